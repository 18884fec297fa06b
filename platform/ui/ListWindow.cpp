/*
 * Builds the common list dialog: actions registered on the window, a toolbar and context menu
 * sharing them, a GridView over a GridModel, and a status bar whose first panel shows the
 * position. Subclasses configure it through setters in their constructors. The layout is a
 * vertical box of toolbar, grid and status bar, into which setTitleStrip, addStrip and
 * addBelowGrid insert widgets. The add, edit and delete actions run through guarded slots that
 * call the virtual hooks. showEvent applies stored placement and styling on the first show only,
 * and done saves the geometry.
 */
#include "platform/ui/ListWindow.h"
#include "platform/db/Session.h"
#include "platform/ui/Rights.h"

#include "foundation/Beall.h"
#include "foundation/Seged.h"
#include "platform/ui/EditDialog.h"
#include "platform/ui/GridView.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MenuStyle.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/SearchBox.h"
#include "platform/ui/WindowPlace.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

namespace {

QFont fixedFont(const QString &family, bool pixels, int size)
{
    QFont f(family);
    if (pixels)
        f.setPixelSize(size);
    else
        f.setPointSize(size);
    f.setBold(true);
    return f;
}

} // namespace

ListWindow::ListWindow(QWidget *parent) : QDialog(parent)
{
    setFont(QFont(QStringLiteral("Tahoma")));

    m_aUj = makeAction("aUj", QStringLiteral("Új sor"), QStyle::SP_FileIcon, {Qt::Key_Insert});
    m_aSzerkeszt = makeAction("aSzerkeszt", QStringLiteral("Szerkeszt"), QStyle::SP_FileDialogDetailedView,
                              {Qt::Key_F2});
    m_aTorol = makeAction("aTorol", QStringLiteral("Sor törlése"), QStyle::SP_TrashIcon,
                          {QKeySequence(Qt::CTRL | Qt::Key_Delete)});
    m_aKeres = makeAction("aKeres", QStringLiteral("Kereső"), QStyle::SP_FileDialogContentsView,
                          {QKeySequence(Qt::CTRL | Qt::Key_F)});
    m_aElfogad = makeAction("aElfogad", QStringLiteral("Elfogad"), QStyle::SP_DialogApplyButton,
                            {Qt::Key_Return, Qt::Key_Enter});
    m_aBezar = makeAction("aBezar", QStringLiteral("Bezár"), QStyle::SP_DialogCloseButton, {Qt::Key_Escape});
    m_aKeres->setVisible(false); // until there is a search box
    // Accept starts disabled and hidden, so Enter and double-click do not accept until chooser
    // mode is set.
    setAcceptMode(false);

    // The hooks work on the data set and may throw, so each action's slot runs inside the guard.
    connect(m_aUj, &QAction::triggered, this, guarded(this, [this] { newRow(); }));
    connect(m_aSzerkeszt, &QAction::triggered, this, guarded(this, [this] { editRow(); }));
    connect(m_aTorol, &QAction::triggered, this, guarded(this, [this] { deleteRow(); }));
    // This slot only moves focus, so it needs no guard.
    connect(m_aKeres, &QAction::triggered, this, [this] {
        if (m_search)
            m_search->setFocus(Qt::ShortcutFocusReason);
    });
    connect(m_aElfogad, &QAction::triggered, this, &QDialog::accept);
    connect(m_aBezar, &QAction::triggered, this, &QDialog::reject);

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolBar->setIconSize(QSize(16, 16));
    m_toolBar->setMovable(false);
    m_toolBar->addActions({m_aUj, m_aSzerkeszt, m_aTorol});
    m_toolBar->addSeparator();
    m_toolBar->addActions({m_aElfogad, m_aBezar});

    m_grid = new GridView(this);
    m_grid->setObjectName(QStringLiteral("grid"));
    connect(m_grid, &QAbstractItemView::doubleClicked, this,
            [this] { (m_acceptMode ? m_aElfogad : m_aSzerkeszt)->trigger(); }); // actions carry their guard

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("gridMenu"));
    m_menu->addActions({m_aUj, m_aSzerkeszt, m_aTorol});
    m_menu->addSeparator();
    m_menu->addAction(m_aKeres);
    m_menu->addSeparator();
    m_menu->addActions({m_aElfogad, m_aBezar});
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_menu->popup(m_grid->viewport()->mapToGlobal(pos)); });

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("statusBar"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_statusBar);
    // With no data set yet, the updateStatus call inside only creates the panels.
    setStatusPanels({77, 50});
}

QAction *ListWindow::makeAction(const char *name, const QString &caption, QStyle::StandardPixmap icon,
                                const QList<QKeySequence> &shortcuts)
{
    auto *a = new QAction(style()->standardIcon(icon), caption, this);
    a->setObjectName(QLatin1String(name));
    a->setToolTip(caption);
    a->setShortcuts(shortcuts);
    addAction(a); // shortcuts work anywhere in the window
    return a;
}

void ListWindow::setWindowName(const QString &name, bool restoreSize)
{
    m_windowName = name;
    m_restoreSize = restoreSize;
}

void ListWindow::setTitleStrip(const QString &caption, const QString &searchField)
{
    auto *strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("titleStrip"));
    strip->setFixedHeight(33);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(2, 0, 0, 0);
    if (!searchField.isEmpty()) {
        m_searchField = searchField;
        m_search = new QLineEdit(strip);
        m_search->setObjectName(QStringLiteral("edtKereso"));
        m_search->setFixedWidth(121);
        m_search->setFont(fixedFont(QStringLiteral("Tahoma"), false, 8));
        // In accept mode Enter is the accept action's shortcut and never reaches the box.
        installSearchBox(m_grid, m_search, guarded(this, [this](const QString &text) { search(text); }));
        row->addWidget(m_search);
        m_aKeres->setVisible(true);
    }
    auto *title = new QLabel(caption, strip);
    title->setObjectName(QStringLiteral("lblCim"));
    title->setFont(fixedFont(QStringLiteral("Arial"), true, 15));
    title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(title, 1);
    // Index 1 places the strip right after the toolbar and ahead of the grid.
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, strip);
}

void ListWindow::setEditCaptions(const QString &uj, const QString &szerkeszt, const QString &torol)
{
    // Each action gets the same text as caption and tooltip.
    for (auto [a, caption] : {std::pair{m_aUj, uj}, {m_aSzerkeszt, szerkeszt}, {m_aTorol, torol}}) {
        a->setText(caption);
        a->setToolTip(caption);
    }
}

void ListWindow::setReferenceList()
{
    // A user with the right keeps the three editing actions. For others, each is refused with the
    // reference-editor hint.
    if (session().mayEditReference())
        return;
    for (QAction *a : {m_aUj, m_aSzerkeszt, m_aTorol})
        refuseCommand(a, QString::fromUtf8(ReferenceEditorHint));
}

void ListWindow::addCommands(const QList<QAction *> &actions)
{
    addActions(actions);
    QAction *before = m_aElfogad;
    for (QWidget *w : {static_cast<QWidget *>(m_toolBar), static_cast<QWidget *>(m_menu)}) {
        // The commands, then a separator, go just ahead of aElfogad. This keeps the group before
        // the accept and close actions in both the toolbar and the menu.
        w->insertActions(before, actions);
        auto *separator = new QAction(w);
        separator->setSeparator(true);
        w->insertAction(before, separator);
    }
}

void ListWindow::addStrip(QWidget *strip)
{
    auto *box = static_cast<QVBoxLayout *>(layout());
    // Once addBelowGrid has moved the grid into the splitter, the grid is no longer in the box, so
    // the splitter's position is used.
    box->insertWidget(box->indexOf(m_splitter ? static_cast<QWidget *>(m_splitter) : m_grid), strip);
}

void ListWindow::addBelowGrid(QWidget *below, int height)
{
    auto *box = static_cast<QVBoxLayout *>(layout());
    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setObjectName(QStringLiteral("splitter"));
    m_splitter->setChildrenCollapsible(false);
    // The splitter takes the grid's place and stretch. Adding the grid to it then moves the grid
    // out of the box.
    box->insertWidget(box->indexOf(m_grid), m_splitter, 1);
    m_splitter->addWidget(m_grid);
    m_splitter->addWidget(below);
    // Only the grid grows and shrinks with the window; the widget below keeps its size.
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
    // The height is applied on the first show, when the splitter has its real height.
    m_belowHeight = height;
}

void ListWindow::setDataSet(DataSet *ds, std::vector<GridColumn> columns)
{
    m_ds = ds;
    // The grid's titles are the fields' captions: the exports' headers use them too.
    for (const GridColumn &c : columns)
        ds->setDisplayLabel(c.field, c.title);
    // The display labels are set before the model is built over the data set.
    m_model = new GridModel(ds, this);
    m_model->setColumns(std::move(columns));
    m_grid->setGridModel(m_model);
    // The first status panel is refreshed on a move, a reload and appended rows.
    connect(ds, &DataSet::currentChanged, this, &ListWindow::updateStatus);
    connect(ds, &DataSet::dataReset, this, &ListWindow::updateStatus);
    connect(ds, &DataSet::rowsAppended, this, &ListWindow::updateStatus);
    updateStatus();
}

void ListWindow::setStatusPanels(const QList<int> &widths)
{
    // Calling again replaces the old panels instead of adding to them.
    qDeleteAll(m_panels);
    m_panels.clear();
    for (int i = 0; i < widths.size(); ++i) {
        auto *panel = new QLabel(m_statusBar);
        panel->setObjectName(QStringLiteral("statusPanel%1").arg(i));
        panel->setFixedWidth(widths[i]);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        if (i == 0)
            panel->setAlignment(Qt::AlignCenter);
        m_statusBar->addWidget(panel);
        m_panels.append(panel);
    }
    updateStatus();
}

void ListWindow::setAcceptMode(bool on)
{
    m_acceptMode = on;
    m_aElfogad->setEnabled(on);
    m_aElfogad->setVisible(on);
}

void ListWindow::search(const QString &text)
{
    if (m_ds && m_ds->isOpen())
        m_ds->seekPrefix(m_searchField, text);
}

void ListWindow::updateStatus()
{
    // value(0) gives null when there are no panels.
    QLabel *panel = m_panels.value(0);
    if (!panel)
        return;
    if (!m_ds || !m_ds->isOpen() || m_ds->isEmpty())
        panel->clear();
    else if (m_statusText == StatusText::CountColonPos)
        panel->setText(PozicioSzoveg(*m_ds));
    else
        panel->setText(QStringLiteral("%1 / %2").arg(m_ds->recordCount()).arg(m_ds->recNo()));
}

void ListWindow::newRow()
{
    m_ds->insert();
    // initNewRow fills the inserted row before the dialog shows it.
    initNewRow();
    runEditDialog();
}

void ListWindow::editRow()
{
    m_ds->edit();
    runEditDialog();
}

// A dialog that posts leaves the data set browsing after its OK, and the
// cancel below does nothing then; otherwise the list posts.
void ListWindow::runEditDialog()
{
    if (m_posting == Posting::ByList) {
        // The list posts, and postAfterDialog decides when the dialog runs again.
        postAfterDialog(*m_ds, this, [this] { return execEditDialog(); });
        return;
    }
    execEditDialog();
    m_ds->cancel();
}

void ListWindow::deleteRow()
{
    // An empty list asks no question.
    if (m_ds->isEmpty())
        return;
    if (KerdesUzenet(m_deleteQuestion, QStringLiteral("Megerősítés"), this))
        m_ds->remove();
}

void ListWindow::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (m_wasShown)
        return;
    m_wasShown = true;
    if (!m_windowName.isEmpty()) {
        const QRect g = geometry();
        // The current geometry is the default; the stored values override what they cover.
        int left = g.x(), top = g.y(), w = g.width(), h = g.height();
        if (m_restoreSize)
            AblakMeretBetolt(m_windowName, left, top, w, h);
        else
            AblakHelyBetolt(m_windowName, left, top);
        placeWindow(this, QRect(left, top, w, h));
    }
    applyProgramFontSize(this);
    // Every button of the toolbar stays reachable, whatever the font gives it.
    if (width() < m_toolBar->sizeHint().width())
        resize(m_toolBar->sizeHint().width(), height());
    if (m_model && m_sortColumn >= 0)
        m_model->setSortColumn(m_sortColumn, colorFromBgr(Beall().SorrendSzin));
    if (m_splitter)
        m_splitter->setSizes({m_splitter->height() - m_belowHeight, m_belowHeight});
    MenuRajzolBeallit(this);
    m_grid->setFocus();
}

int ListWindow::choose(const QString &keyField, int key)
{
    m_ds->open();
    m_ds->locate(keyField, key);
    // A rejected dialog returns -1. The data set is closed on either path.
    int result = -1;
    if (exec() == QDialog::Accepted)
        result = m_ds->isEmpty() ? 0 : NullEgesz(m_ds->value(keyField), 0);
    m_ds->close();
    return result;
}

void ListWindow::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    if (m_firstColumnRest >= 0)
        m_grid->setColumnWidth(0, m_grid->width() - m_firstColumnRest);
    for (int c = 0; c < m_shares.size(); ++c) {
        const double w = (m_grid->width() - m_sharesRest) * m_shares[c];
        // For example, a 600 px grid with rest 40 and share 0.3335 gives 186.76, which is 186
        // truncated or 187 rounded.
        m_grid->setColumnWidth(c, m_sharesRounded ? qRound(w) : int(w));
    }
}

void ListWindow::done(int result)
{
    if (!m_windowName.isEmpty())
        AblakMeretMent(m_windowName, geometry().x(), geometry().y(), width(), height());
    QDialog::done(result);
}
