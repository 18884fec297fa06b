/*
 * Lists, edits and prints one member's dated notes. Tfrm_Megjegyzes is a list window over
 * ugyf_megj filtered by the member's key, with a read-only memo under the grid. The memo is bound
 * to the same DataSet, so it follows the selected note. Editing goes through
 * Tfrm_Megjegyzes_Szerkeszt, whose bound controls work on the DataSet's current row, except the
 * date: szerkeszt copies the row's date into an unbound picker before showing and back afterwards.
 * UjMegjegyzes uses the same editor on a row inserted into a DataSet of its own, without the list
 * window.
 */
#include "members/Megjegyzes.h"

#include "output/rptMegjegyzes.h"
#include "platform/db/DataSet.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/GridView.h"
#include "platform/ui/Guard.h"
#include "platform/ui/WidgetBehaviour.h"

#include <QAction>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// A fixed-pitch font of 12 pixels, used by both memos so that text lined up with spaces stays
// lined up.
QFont courier()
{
    QFont f(QStringLiteral("Courier New"));
    f.setPixelSize(12);
    return f;
}

// The member's name in bold, in a strip of the given height.
QLabel *nevSav(const QString &nev, int height, QWidget *parent)
{
    auto *l = new QLabel(nev, parent);
    l->setObjectName(QStringLiteral("lblNev"));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setFixedHeight(height);
    l->setIndent(4);
    return l;
}

// Builds a named command with a shortcut; an empty key sequence means no shortcut. The tool tip is
// the hint when one is given, otherwise the caption.
QAction *parancs(QWidget *owner, const char *name, const QString &caption, const QKeySequence &key,
                 const QString &hint = {})
{
    auto *a = new QAction(caption, owner);
    a->setObjectName(QLatin1String(name));
    a->setToolTip(hint.isEmpty() ? caption : hint);
    a->setShortcut(key);
    return a;
}

} // namespace

Tfrm_Megjegyzes::Tfrm_Megjegyzes(int ugyfel, const QString &nev, QWidget *parent)
    : ListWindow(parent), m_megj(new DataSet(this)), m_ugyfel(ugyfel), m_nev(nev)
{
    setObjectName("frm_Megjegyzes");
    setWindowTitle(QStringLiteral("Megjegyzések"));
    resize(439, 423);
    setWindowName("frm_Megjegyzes");
    setEditCaptions(QStringLiteral("Új"), QStringLiteral("Szerkeszt"), QStringLiteral("Töröl"));
    auto *aNyomtatKep = parancs(this, "aNyomtatKep", QStringLiteral("Nyom.kép"), QKeySequence(Qt::CTRL | Qt::Key_K),
                                QStringLiteral("Nyomtatási kép"));
    // The two print commands differ only in the second argument to MegjegyzesNyomtat: false for
    // the preview command and true for the print command.
    auto *aNyomtat = parancs(this, "aNyomtat", QStringLiteral("Nyomtat"), QKeySequence(Qt::CTRL | Qt::Key_P));
    aNyomtatKep->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    aNyomtat->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    // The notes of the member shown in the strip, whatever note is selected.
    connect(aNyomtatKep, &QAction::triggered, this, guarded(this, [this] { MegjegyzesNyomtat(m_ugyfel, false, this); }));
    connect(aNyomtat, &QAction::triggered, this, guarded(this, [this] { MegjegyzesNyomtat(m_ugyfel, true, this); }));
    addCommands({aNyomtatKep, aNyomtat});
    // The member's name goes in a 24-pixel strip above the grid.
    addStrip(nevSav(nev, 24, this));

    m_megj->setTable("ugyf_megj", "idx_datum_desc");
    // The member's key is written as a numeric literal, so only this member's notes are listed.
    m_megj->setFilter(QStringLiteral("ugyfel=%1").arg(ugyfel));
    setDataSet(m_megj, {{"datum", QStringLiteral("dátum"), 76}, {"rovid", QStringLiteral("rövid leírás"), 317}});
    setSortColumn(0);
    setColumnShares({0.33, 0.67}, 44);
    setStatusText(StatusText::CountSlashPos);
    setStatusPanels({100, 50});
    setPosting(Posting::ByList);

    // The memo is read-only and bound to the list's own DataSet, so it shows the full text of
    // whatever note is current; notes are changed only in the dialog.
    auto *memo = new BoundMemo(this);
    memo->setObjectName("DBMemo1");
    memo->setReadOnly(true);
    memo->setFont(courier());
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setMinimumHeight(40);
    memo->bind(m_megj, "megjegyzes");
    addBelowGrid(memo, 129);
}

void Tfrm_Megjegyzes::initNewRow()
{
    m_megj->setValue("ugyfel", m_ugyfel);
    m_megj->setValue("datum", QDate::currentDate());
}

bool Tfrm_Megjegyzes::execEditDialog()
{
    // The dialog is run through szerkeszt rather than a bare exec, so the date picker's value also
    // reaches the row.
    Tfrm_Megjegyzes_Szerkeszt dlg(m_megj, m_nev, this);
    return dlg.szerkeszt();
}

Tfrm_Megjegyzes_Szerkeszt::Tfrm_Megjegyzes_Szerkeszt(DataSet *megj, const QString &nev, QWidget *parent)
    : EditDialog(QStringLiteral("frm_Megjegyzes_Szerkeszt"), parent), m_megj(megj)
{
    setWindowTitle(QStringLiteral("Megjegyzés szerkesztés"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(521, 352);
    setFont(QFont(QStringLiteral("Tahoma")));

    // The toolbar starts 40 pixels high at the top. When its captions need more room, firstShow
    // grows it and shifts everything below it.
    auto *eszkozok = m_eszkozok = new QToolBar(this);
    eszkozok->setObjectName("toolBar");
    // Captions under the icons, so that every command fits the dialog's width.
    eszkozok->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    eszkozok->setIconSize(QSize(16, 16));
    eszkozok->setGeometry(0, 0, 521, 40);
    auto *sav = nevSav(nev, 20, this);
    sav->setGeometry(0, 40, 521, 20);

    // Unlike the edits beside it, the date is not bound to a field; szerkeszt loads its value and
    // stores it back.
    Date1 = addControl<BoundDateEdit>("Date1", QStringLiteral("dátum"), {8, 82, 105, 21});
    auto *DBEdit4 = addBound<BoundLineEdit>("DBEdit4", QStringLiteral("rövid leírás"), {120, 82, 393, 21}, megj, "rovid");
    DBMemo1 = addBound<BoundMemo>("DBMemo1", QStringLiteral("megjegyzés szövege"), {0, 143, 521, 209}, megj,
                                  "megjegyzes");
    DBMemo1->setFont(courier());
    DBMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabOrder({Date1, DBEdit4, DBMemo1});

    // The editing commands act on the edit that has the focus; the toolbar takes none.
    const auto szerkesztoben = [this](auto edit, auto memo) {
        return [this, edit, memo] {
            if (auto *e = qobject_cast<QLineEdit *>(focusWidget()))
                (e->*edit)();
            else if (auto *m = qobject_cast<QPlainTextEdit *>(focusWidget()))
                (m->*memo)();
        };
    };
    auto *aDatumBeszur = parancs(this, "aDatumBeszur", QStringLiteral("Dátum"), {},
                                 QStringLiteral("Dátum beszúrása szövegbe"));
    auto *EditCut1 = parancs(this, "EditCut1", QStringLiteral("Kivág"), QKeySequence(Qt::CTRL | Qt::Key_X));
    auto *EditCopy1 = parancs(this, "EditCopy1", QStringLiteral("Másol"), QKeySequence(Qt::CTRL | Qt::Key_C));
    auto *EditPaste1 = parancs(this, "EditPaste1", QStringLiteral("Beilleszt"), QKeySequence(Qt::CTRL | Qt::Key_V));
    auto *EditUndo1 = parancs(this, "EditUndo1", QStringLiteral("Visszavon"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    auto *aElfogad = parancs(this, "aElfogad", QStringLiteral("Elfogad"), {});
    // Return and the keypad's Enter are separate keys, so both are bound to accept.
    aElfogad->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    auto *aBezar = parancs(this, "aBezar", QStringLiteral("Bezár"), QKeySequence(Qt::Key_Escape));
    // The desktop theme's edit icons; where it has none the caption stands alone.
    const std::pair<QAction *, const char *> temaIkonok[] = {{EditCut1, "edit-cut"},
                                                             {EditCopy1, "edit-copy"},
                                                             {EditPaste1, "edit-paste"},
                                                             {EditUndo1, "edit-undo"}};
    for (const auto &[a, nev] : temaIkonok)
        a->setIcon(QIcon::fromTheme(QLatin1String(nev)));
    const std::pair<QAction *, QStyle::StandardPixmap> ikonok[] = {{aDatumBeszur, QStyle::SP_FileDialogDetailedView},
                                                                  {aElfogad, QStyle::SP_DialogApplyButton},
                                                                  {aBezar, QStyle::SP_DialogCloseButton}};
    for (const auto &[a, ikon] : ikonok)
        a->setIcon(style()->standardIcon(ikon));
    // The commands are added to the dialog itself, so their shortcuts work anywhere in it, not
    // only through the toolbar or the menu.
    for (QAction *a : {aDatumBeszur, EditCut1, EditCopy1, EditPaste1, EditUndo1, aElfogad, aBezar})
        addAction(a);
    connect(aDatumBeszur, &QAction::triggered, this, guarded(this, &Tfrm_Megjegyzes_Szerkeszt::DatumBeszur));
    connect(EditCut1, &QAction::triggered, this, szerkesztoben(&QLineEdit::cut, &QPlainTextEdit::cut));
    connect(EditCopy1, &QAction::triggered, this, szerkesztoben(&QLineEdit::copy, &QPlainTextEdit::copy));
    connect(EditPaste1, &QAction::triggered, this, szerkesztoben(&QLineEdit::paste, &QPlainTextEdit::paste));
    connect(EditUndo1, &QAction::triggered, this, szerkesztoben(&QLineEdit::undo, &QPlainTextEdit::undo));
    connect(aElfogad, &QAction::triggered, this, &QDialog::accept);
    connect(aBezar, &QAction::triggered, this, &QDialog::reject);
    eszkozok->addAction(aDatumBeszur);
    eszkozok->addSeparator();
    eszkozok->addActions({EditCut1, EditCopy1, EditPaste1});
    eszkozok->addSeparator();
    eszkozok->addAction(EditUndo1);
    eszkozok->addSeparator();
    eszkozok->addActions({aElfogad, aBezar});

    // This menu replaces the memo's own context menu and offers the toolbar's commands except the
    // date stamp. It is a child of the memo and pops up at the click point mapped to screen
    // coordinates.
    auto *menu = new QMenu(DBMemo1);
    menu->setObjectName("memoMenu");
    menu->addAction(EditUndo1);
    menu->addSeparator();
    menu->addActions({EditCut1, EditCopy1, EditPaste1});
    menu->addSeparator();
    menu->addActions({aElfogad, aBezar});
    DBMemo1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBMemo1, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint &p) { menu->popup(DBMemo1->mapToGlobal(p)); });
    enableDialogBehaviour(this);
    Date1->setFocus();
}

// Example: the toolbar is 40 high and its size hint is 52, so tobb is 12. Every direct child
// widget except the toolbar moves down 12, the toolbar becomes 52 high and the dialog 364 high
// instead of 352. Child windows are skipped, since they are not placed inside the dialog.
void Tfrm_Megjegyzes_Szerkeszt::firstShow()
{
    // The captions under the icons grow with the program font size: the tool
    // bar takes their height, and the dialog grows by the same below it.
    const int tobb = m_eszkozok->sizeHint().height() - m_eszkozok->height();
    if (tobb <= 0)
        return;
    for (QWidget *w : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (w != m_eszkozok && !w->isWindow())
            w->move(w->x(), w->y() + tobb);
    m_eszkozok->resize(m_eszkozok->width(), m_eszkozok->sizeHint().height());
    setFixedSize(width(), height() + tobb);
}

bool Tfrm_Megjegyzes_Szerkeszt::szerkeszt()
{
    // Date1 is unbound, so the row's date is copied in before the dialog shows.
    Date1->setDateValue(m_megj->value("datum"));
    const bool ok = exec() == QDialog::Accepted;
    m_megj->setValue("datum", Date1->dateValue());
    return ok;
}

void Tfrm_Megjegyzes_Szerkeszt::DatumBeszur()
{
    // The stamp is 22 characters: 3 for "-- ", 16 for the date and time pattern with its 24-hour
    // HH, and 3 for " --".
    const QString stamp =
        "-- " + QDateTime::currentDateTime().toString(QStringLiteral("yyyy.MM.dd HH:mm")) + " --";
    QTextCursor c = DBMemo1->textCursor();
    // The selection's start is taken before insertText replaces the selection, and it is where the
    // stamp begins. The cursor then selects the stamp, for example from position 10 to 32.
    const int start = c.selectionStart();
    c.insertText(stamp);
    c.setPosition(start);
    c.setPosition(start + int(stamp.size()), QTextCursor::KeepAnchor);
    DBMemo1->setTextCursor(c);
}

void MegjegyzesLista(const QVariant &ugyfel, const QString &nev, QWidget *owner)
{
    if (ugyfel.isNull())
        return;
    Tfrm_Megjegyzes w(ugyfel.toInt(), nev, owner);
    // The table is opened for the modal run and closed after it.
    w.Tbl()->open();
    w.exec();
    w.Tbl()->close();
}

void UjMegjegyzes(const QVariant &ugyfel, const QString &nev, QWidget *owner)
{
    if (ugyfel.isNull())
        return;
    // This DataSet belongs to the call, covers the whole table with no filter, and is gone when
    // the function returns.
    DataSet megj;
    megj.setTable("ugyf_megj");
    megj.open();
    megj.insert();
    megj.setValue("ugyfel", ugyfel);
    megj.setValue("datum", QDate::currentDate());
    // The editor runs in the callback handed to postAfterDialog. The callback returns the editor's
    // szerkeszt result, which is true for OK.
    postAfterDialog(megj, owner, [&] {
        Tfrm_Megjegyzes_Szerkeszt dlg(&megj, nev, owner);
        return dlg.szerkeszt();
    });
}
