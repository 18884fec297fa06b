/*
 * The daily-catches list window and the dialog that edits one catch. The constructor builds the
 * period, print, preview, Excel and HTML actions and places them in the toolbar and the context
 * menu. It binds the napifogas table to a grid with name, date and time columns plus five weight
 * columns, then applies today as the period. IdoszakAlkalmaz sets the filter, m_also/m_felso and
 * the strip text together, so the three stay in step. A new catch first needs a member from
 * TagValaszt, held in m_ujTag for initNewRow; an edit goes through Tfrm_NapiFogas_Szerkeszt bound
 * to the same data set.
 */
#include "catches/NapiFogas.h"

#include "catches/FogNaplo.h"
#include "catches/Torzsugyfel.h"
#include "catches/rptFognaplo2.h"
#include "foundation/Formats.h"
#include "output/Grid2Html.h"
#include "output/Hatarolt.h"
#include "payments/Idoszak.h"
#include "platform/db/DataSet.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/GridView.h"
#include "platform/ui/Guard.h"
#include "platform/ui/WidgetBehaviour.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

namespace {

// Field names of the five weight columns. Index i here belongs with index i in FogasFeliratok; the
// grid columns, initNewRow and the edit dialog all walk both arrays in step.
const char *const Fogasok[] = {"ponty", "amur", "sullo", "csuka", "egyeb"};
// The labels are UTF-8 bytes and are always read through QString::fromUtf8.
const char *const FogasFeliratok[] = {"ponty", "amúr", "süllő", "csuka", "egyéb"};

} // namespace

Tfrm_NapiFogas::Tfrm_NapiFogas(const QDate &ma, QWidget *parent)
    : ListWindow(parent), m_napifogas(new DataSet(this))
{
    setObjectName("frm_NapiFogas");
    setWindowTitle(QStringLiteral("Napi fogások"));
    resize(795, 640);
    setWindowName("frm_NapiFogas");
    setEditCaptions(QStringLiteral("Új sor"), QStringLiteral("Szerkeszt"), QStringLiteral("Töröl"));
    aUj()->setToolTip(QStringLiteral("Új"));

    auto *aSzur = FogasParancs(this, "aSzur", QStringLiteral("Időszak"), QStringLiteral("Dátum időszak szűrés"),
                          QKeySequence(Qt::CTRL | Qt::Key_S), QStyle::SP_FileDialogDetailedView);
    auto *aNyomtat = FogasParancs(this, "aNyomtat", QStringLiteral("Nyomtat"), QStringLiteral("Nyomtat"),
                             QKeySequence(Qt::CTRL | Qt::Key_P), QStyle::SP_DialogSaveButton);
    auto *aNyomtatKep = FogasParancs(this, "aNyomtatKep", QStringLiteral("Nyomtatási kép"), QStringLiteral("Nyomtatási kép"),
                                QKeySequence(Qt::CTRL | Qt::Key_K), QStyle::SP_FileDialogContentsView);
    auto *aExcelbe = FogasParancs(this, "aExcelbe", QStringLiteral("Excelbe..."), QStringLiteral("Excelbe..."),
                             QKeySequence(Qt::CTRL | Qt::Key_E), QStyle::SP_DriveFDIcon);
    auto *aHtml = FogasParancs(this, "aHtml", QStringLiteral("Html export"), QStringLiteral("Html export"),
                          QKeySequence(Qt::CTRL | Qt::Key_H), QStyle::SP_DriveNetIcon);
    connect(aSzur, &QAction::triggered, this, guarded(this, &Tfrm_NapiFogas::Szur));
    // One print routine serves two actions: aNyomtat passes true to print, and aNyomtatKep passes
    // false for the preview.
    const auto nyomtat = [this](bool print) { NapiFogasNyomtat(*m_napifogas, idoszakSzoveg(), print, this); };
    connect(aNyomtat, &QAction::triggered, this, guarded(this, [nyomtat] { nyomtat(true); }));
    connect(aNyomtatKep, &QAction::triggered, this, guarded(this, [nyomtat] { nyomtat(false); }));
    connect(aExcelbe, &QAction::triggered, this, guarded(this, [this] { HataroltExport(*m_napifogas, {}, this); }));
    // A row per catch under a grey row per day, with the weights totalled.
    connect(aHtml, &QAction::triggered, this, guarded(this, [this] {
                // The semicolon list names the totalled columns and has to match Fogasok. The rows
                // are grouped under day rows by the datum field.
                Grid2HtmlExport(*grid(), QStringLiteral("Napi fogások"), idoszakSzoveg(),
                                QStringLiteral("ponty;amur;sullo;csuka;egyeb"), QStringLiteral("datum"), {}, this);
            }));

    // "Időszak" comes first; "Nyomtat" carries the print menu, a submenu in the grid's menu.
    addActions({aSzur, aNyomtatKep, aExcelbe, aHtml});
    // In both the toolbar and the context menu, aSzur and a separator go in front of aUj, so the
    // period command comes first.
    for (QWidget *w : {static_cast<QWidget *>(toolBar()), static_cast<QWidget *>(contextMenu())}) {
        w->insertAction(aUj(), aSzur);
        auto *separator = new QAction(w);
        separator->setSeparator(true);
        w->insertAction(aUj(), separator);
    }
    // This has to run before the widgetForAction lookup below, which needs aNyomtat's button on
    // the toolbar.
    addCommands({aNyomtat});
    auto *nyomtatMenu = new QMenu(QStringLiteral("Nyomtatás"), this);
    nyomtatMenu->setObjectName("pmNyomtat");
    nyomtatMenu->addActions({aNyomtat, aNyomtatKep});
    nyomtatMenu->addSeparator();
    nyomtatMenu->addActions({aExcelbe, aHtml});
    auto *gomb = qobject_cast<QToolButton *>(toolBar()->widgetForAction(aNyomtat));
    gomb->setMenu(nyomtatMenu);
    gomb->setPopupMode(QToolButton::MenuButtonPopup);
    // In the context menu the submenu takes aNyomtat's place: it is inserted in front of the
    // action, which is then removed.
    contextMenu()->insertMenu(aNyomtat, nyomtatMenu);
    contextMenu()->removeAction(aNyomtat);

    m_sav = FogasSav({}, 24, Qt::AlignHCenter, this);
    m_sav->setObjectName("lblIdoszak");
    addStrip(m_sav);

    m_napifogas->setTable("napifogas");
    std::vector<GridColumn> columns{
        {"ugyfel_nev", QStringLiteral("tag neve"), 0, Qt::AlignLeft | Qt::AlignVCenter,
         FogasTagNev},
        {"datum", QStringLiteral("dátum"), 0, Qt::AlignLeft | Qt::AlignVCenter, FogasDatum},
        {"tol", QStringLiteral("tól"), 0, Qt::AlignLeft | Qt::AlignVCenter, FogasIdo},
        {"ig", QStringLiteral("ig"), 0, Qt::AlignLeft | Qt::AlignVCenter, FogasIdo}};
    // Each weight column is right-aligned and uses the Suly2 format.
    for (int i = 0; i < 5; ++i)
        columns.push_back({Fogasok[i], QString::fromUtf8(FogasFeliratok[i]), 0, Qt::AlignRight | Qt::AlignVCenter, Suly2});
    setDataSet(m_napifogas, std::move(columns));
    m_napifogas->setDisplayLabel("megjegyzes", QStringLiteral("megjegyzés")); // no column, but exported
    setSortColumn(0);
    // The nine shares match the four fixed columns plus the five weights. Any change to the
    // columns needs this list changed as well.
    setColumnShares({0.15, 0.15, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1}, 44, true);
    setStatusText(StatusText::CountSlashPos);
    setPosting(Posting::ByList);
    // This must come last because it uses m_sav and the table set just above. The data set is not
    // opened here; NapiFogasMutat opens it.
    IdoszakAlkalmaz(ma, ma);
}

QString Tfrm_NapiFogas::idoszakSzoveg() const
{
    // The strip, the printed report and the HTML export all use this same text for the period.
    return Formats::reportDate(m_also) + QStringLiteral(" - ") + Formats::reportDate(m_felso);
}

void Tfrm_NapiFogas::IdoszakAlkalmaz(const QDate &also, const QDate &felso)
{
    // Dates compare as whole days; a catch without a date is in no period.
    m_napifogas->setFilter(QStringLiteral("(datum>='%1') and (datum<='%2')")
                               .arg(Formats::date(also), Formats::date(felso)));
    // The bounds are stored only after the filter is set, so Szur opens its dialog on the period
    // actually in force.
    m_also = also;
    m_felso = felso;
    m_sav->setText(idoszakSzoveg());
}

void Tfrm_NapiFogas::Szur()
{
    // The dialog works on copies. They are applied only when IdoszakMegad returns true, so a
    // cancel keeps the old period.
    QDate also = m_also, felso = m_felso;
    if (IdoszakMegad(also, felso, {}, this))
        IdoszakAlkalmaz(also, felso);
}

void Tfrm_NapiFogas::NapiFogasSzerkeszt(bool uj)
{
    if (uj) {
        // -1 means no member was accepted, and then no row is started. A 0 from the picker still
        // starts a row.
        m_ujTag = TagValaszt(-1, this);
        if (m_ujTag != -1)
            ListWindow::newRow();
    } else if (!m_napifogas->isEmpty()) { // an empty list has no catch to edit
        ListWindow::editRow();
    }
}

// Both overrides send the list's commands through NapiFogasSzerkeszt, so the member picker runs
// before every new row.
void Tfrm_NapiFogas::newRow()
{
    NapiFogasSzerkeszt(true);
}

void Tfrm_NapiFogas::editRow()
{
    NapiFogasSzerkeszt(false);
}

void Tfrm_NapiFogas::initNewRow()
{
    // The time is read once, so tol and ig start out equal. The date is today's, whatever period
    // is shown.
    const QTime most = QTime::currentTime();
    m_napifogas->setValue("ugyfel", m_ujTag);
    m_napifogas->setValue("datum", QDate::currentDate());
    m_napifogas->setValue("tol", most);
    m_napifogas->setValue("ig", most);
    // The weights start at 0.0 rather than null.
    for (const char *f : Fogasok)
        m_napifogas->setValue(QLatin1String(f), 0.0);
}

bool Tfrm_NapiFogas::execEditDialog()
{
    // The dialog edits the list's current row; the list does the posting (Posting::ByList).
    Tfrm_NapiFogas_Szerkeszt dlg(m_napifogas, this);
    return dlg.exec() == QDialog::Accepted;
}

Tfrm_NapiFogas_Szerkeszt::Tfrm_NapiFogas_Szerkeszt(DataSet *napifogas, QWidget *parent)
    : EditDialog(QStringLiteral("frm_NapiFogas_Szerkeszt"), parent)
{
    setWindowTitle(QStringLiteral("Napi fogás szerkesztés"));
    resize(461, 201);
    setFont(QFont(QStringLiteral("Tahoma")));

    // The member's name is only a label here. The member of a catch cannot be changed in this
    // dialog.
    auto *DBText1 = addBound<BoundLabel>("DBText1", QStringLiteral("tag neve"), {8, 24, 445, 20}, napifogas,
                                         "ugyfel_nev");
    DBText1->setDisplayFormat(FogasTagNev);
    QFont nevBetu(QStringLiteral("Arial"));
    nevBetu.setPixelSize(15);
    nevBetu.setBold(true);
    DBText1->setFont(nevBetu);

    auto *DBEdit1 = addBound<BoundLineEdit>("DBEdit1", QStringLiteral("dátum"), {8, 72, 97, 21}, napifogas, "datum");
    // The mask allows digits only, in year.month.day layout; '_' marks an unfilled place.
    DBEdit1->setInputMask(QStringLiteral("9999.99.99;_"));
    DBEdit1->setDisplayFormat(FogasDatum);
    DBEdit1->setRequired(true); // a catch without a date shows in no period
    auto *DBEdit2 = addBound<BoundLineEdit>("DBEdit2", QStringLiteral("tól"), {113, 72, 45, 21}, napifogas, "tol");
    auto *DBEdit3 = addBound<BoundLineEdit>("DBEdit3", QStringLiteral("ig"), {166, 72, 45, 21}, napifogas, "ig");
    // Both time fields are masked as hh:mm and share one display format.
    for (BoundLineEdit *e : {DBEdit2, DBEdit3}) {
        e->setInputMask(QStringLiteral("99:99;_"));
        e->setDisplayFormat(FogasIdo);
    }
    auto *DBEdit9 =
        addBound<BoundLineEdit>("DBEdit9", QStringLiteral("megjegyzés"), {219, 72, 189, 21}, napifogas, "megjegyzes");
    // Tab order: date, from, to, the five weights, then the remark, OK and Mégsem. The remark sits
    // beside the times on screen but comes after the weights in tab order.
    QList<QWidget *> chain{DBEdit1, DBEdit2, DBEdit3};
    for (int i = 0; i < 5; ++i) {
        // These are named DBEdit4 to DBEdit8, each 85 px apart. The last one starts at x 348 and
        // ends at 425, inside the dialog's width of 461.
        auto *e = addBound<BoundLineEdit>(QStringLiteral("DBEdit%1").arg(i + 4), QString::fromUtf8(FogasFeliratok[i]),
                                          {8 + i * 85, 120, 77, 21}, napifogas, QLatin1String(Fogasok[i]));
        e->setAlignment(Qt::AlignRight);
        chain << e;
    }
    auto *btnOK = addButton(QStringLiteral("btnOK"), QStringLiteral("OK"), {294, 164, 75, 25});
    auto *btnMegsem = addButton(QStringLiteral("btnMegsem"), QStringLiteral("Mégsem"), {378, 164, 75, 25});
    setTabOrder(chain << DBEdit9 << btnOK << btnMegsem);
    connectOkMegsem(btnOK, btnMegsem);
    enableDialogBehaviour(this);
    DBEdit1->setFocus();
}

void NapiFogasMutat(QWidget *owner)
{
    // The window covers today only. Its table is opened before the modal exec and closed after it
    // returns.
    Tfrm_NapiFogas w(QDate::currentDate(), owner);
    w.Tbl()->open();
    w.exec();
    w.Tbl()->close();
}
