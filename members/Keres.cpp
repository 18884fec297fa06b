/*
 * Finds members whose text fields or type name contain a piece of text, in a two-tab dialog: the
 * search tab runs the query and the result tab lists the rows found. KeresSql builds the
 * statement, and Kereses runs it in the dialog's own DataSet and switches to the results.
 * ReszletesKereses reads the key of the grid's current row once the dialog is accepted. The grid's
 * model reads that same DataSet, so the row the user selects there is the one whose key is
 * returned.
 */
#include "members/Keres.h"

#include "foundation/Formats.h"
#include "foundation/Seged.h"
#include "platform/db/DataSet.h"
#include "platform/ui/EditDialog.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/WidgetBehaviour.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>

namespace {

// The searched fields in their order; the type's name comes last.
const char *const Mezok[] = {"ugyfel_nev", "szulhely", "telefon", "cim_varos", "cim_cim", "szigszam",
                             "horgigszam", "horgvizsga", "horgaszjegy", "tereng", "tipus_nev"};

} // namespace

// Each field gets its own condition, and the conditions are joined with OR, so a match in any one
// of the eleven fields is enough. For "o'k" the pattern is '%O''K%' and the first condition reads
// (UPPER(ugyfel_nev) LIKE '%O''K%'). Empty text gives '%%', which matches any non-null value.
QString Tfrm_Keres::KeresSql(const QString &text)
{
    // QString::toUpper is what the storage's upper() runs.
    const QString minta = "'%" + text.toUpper().replace('\'', QStringLiteral("''")) + "%'";
    QStringList feltetelek;
    for (const char *mezo : Mezok)
        feltetelek << QStringLiteral("(UPPER(%1) LIKE %2)").arg(QLatin1String(mezo), minta);
    // The left outer join keeps members without a type; for them tipus_nev is null, so only their
    // own fields can match.
    return QStringList{QStringLiteral("SELECT"),
                       QStringLiteral("  ugyfel.*,"),
                       QStringLiteral("  tipus.tipus_nev"),
                       QStringLiteral("FROM ugyfel"),
                       QStringLiteral("  LEFT OUTER JOIN tipus ON (ugyfel.tipus = tipus.tipus)"),
                       "WHERE " + feltetelek.join(QStringLiteral(" OR ")),
                       QStringLiteral("ORDER BY ugyfel.ugyfel_nev;")}
        .join('\n');
}

// m_query is a child of the dialog and is destroyed with it; the grid model below reads it
// directly.
Tfrm_Keres::Tfrm_Keres(QWidget *parent) : QDialog(parent), m_query(new DataSet(this))
{
    setObjectName("frm_Keres");
    setWindowTitle(QStringLiteral("Részletes keresése"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(453, 240);
    setFont(QFont(QStringLiteral("Tahoma")));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    PageControl1->setGeometry(0, 0, 453, 240);
    auto *keres = new QWidget;
    keres->setObjectName("TabSheet1");
    auto *eredmeny = new QWidget;
    eredmeny->setObjectName("TabSheet2");
    PageControl1->addTab(keres, QStringLiteral("Keresés"));
    PageControl1->addTab(eredmeny, QStringLiteral("Eredmény"));

    auto *Label1 = new QLabel(QStringLiteral("Keresendő szöveg"), keres);
    Label1->setObjectName("Label1");
    Label1->setGeometry(16, 16, 321, 16);
    Edit1 = new QLineEdit(keres);
    Edit1->setObjectName("Edit1");
    Edit1->setGeometry(16, 34, 321, 21);
    Label1->setBuddy(Edit1);
    const auto gomb = [](const char *name, const QString &caption, const QRect &geometry, QWidget *tab) {
        auto *b = new QPushButton(caption, tab);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(geometry);
        return b;
    };
    Button1 = gomb("Button1", QStringLiteral("Keres"), {352, 32, 75, 25}, keres);
    auto *Button2 = gomb("Button2", QStringLiteral("Bezár"), {352, 64, 75, 25}, keres);

    auto *DBGrid1 = new GridView(eredmeny);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setGeometry(0, 0, 349, 212);
    auto *model = new GridModel(m_query, this);
    model->setColumns({{"Ugyfel_nev", QStringLiteral("tag"), 140},
                       {"Sorszam", QStringLiteral("sorszám"), 65, Qt::AlignLeft | Qt::AlignVCenter, Formats::serial},
                       {"Horgigszam", QStringLiteral("horgig.szám"), 106}});
    DBGrid1->setGridModel(model);
    DBGrid1->horizontalHeader()->setSectionsClickable(false);
    // Megvan stays disabled until a search has found rows.
    Button3 = gomb("Button3", QStringLiteral("Megvan"), {360, 8, 75, 25}, eredmeny);
    Button3->setEnabled(false);
    auto *Button4 = gomb("Button4", QStringLiteral("Bezár"), {360, 40, 75, 25}, eredmeny);

    // Enter and Esc act on the buttons of the tab shown.
    const auto gombok = [=](int tab) {
        Button1->setDefault(tab == 0);
        Button3->setDefault(tab == 1);
    };
    connect(PageControl1, &QTabWidget::currentChanged, this, gombok);
    // currentChanged does not fire for the tab shown at start, so the defaults are set once by
    // hand.
    gombok(0);
    connect(Button1, &QPushButton::clicked, this, guarded(this, &Tfrm_Keres::Kereses));
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button4, &QPushButton::clicked, this, &QDialog::reject);
    // A double-click anywhere on the grid accepts, also before any search.
    DBGrid1->viewport()->installEventFilter(this);
    enableDialogBehaviour(this, false);
}

// Installed only on the result grid's viewport; the event is passed on, not swallowed.
bool Tfrm_Keres::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonDblClick)
        accept();
    return QDialog::eventFilter(watched, e);
}

void Tfrm_Keres::showEvent(QShowEvent *e)
{
    // Spontaneous show events come from the window system, such as when a minimized window is
    // restored. Only a show by the program places the dialog and focuses the search box.
    if (!e->spontaneous()) {
        applyProgramFontSize(this);
        if (QWidget *owner = parentWidget()) {
            const QRect r = owner->window()->frameGeometry();
            // QRect::right() is left + width - 1, hence the +1. An owner frame at x 100 and 800
            // wide has right() 899, so the dialog's left edge is 900 minus its own frame width.
            move(r.right() + 1 - frameGeometry().width(), r.bottom() + 1 - frameGeometry().height());
        }
        Edit1->setFocus();
    }
    QDialog::showEvent(e);
}

void Tfrm_Keres::Kereses()
{
    m_query->close();
    m_query->setQuery(KeresSql(Edit1->text()));
    m_query->open();
    // On an empty result the dialog stays on the search tab, and Megvan keeps its earlier state.
    if (m_query->isEmpty()) {
        HibaUzenet(QStringLiteral("Nincs ilyen sor, keresés sikertelen"), this);
        return;
    }
    Button3->setEnabled(true); // stays so for the dialog's life
    // The first row becomes the grid's current row, which is the one returned if the user accepts
    // without picking another.
    m_query->first();
    PageControl1->setCurrentIndex(1);
}

int ReszletesKereses(QWidget *owner)
{
    Tfrm_Keres dlg(owner);
    int result = -1;
    // Before any search there is no row to accept: that is a cancel.
    if (dlg.exec() == QDialog::Accepted && dlg.Query()->isOpen())
        result = dlg.Query()->isEmpty() ? 0 : NullEgesz(dlg.Query()->value("Ugyfel"), 0);
    // The query is closed only after the key has been read, whatever the dialog's result.
    dlg.Query()->close();
    return result;
}
