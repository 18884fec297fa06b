/*
 * Shows and edits one member's catch log entries, and supplies two helpers that the catch windows
 * share: the bold title strip and the command factory. Tfrm_FogNaplo filters the log table on the
 * member and lets the list edit each row through Tfrm_FogNaplo_Szerkeszt. That dialog edits the
 * row's fields in place, while its unbound date picker is copied in before exec and back out after
 * it. The species set is opened for each dialog and closed after it. The Sulyok and SulyFeliratok
 * tables give the five weight fields both their grid columns and their edit boxes.
 */
#include "catches/FogNaplo.h"

#include "foundation/Seged.h"
#include "output/Grid2Html.h"
#include "output/Hatarolt.h"
#include "output/rptGridPrint.h"
#include "platform/db/DataSet.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/GridView.h"
#include "platform/ui/Guard.h"
#include "platform/ui/WidgetBehaviour.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

// Vertical centring is always added to the caller's alignment; the label is parented to parent and
// keeps a fixed height.
QLabel *FogasSav(const QString &text, int height, Qt::Alignment alignment, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(15);
    f.setBold(true);
    l->setFont(f);
    l->setFixedHeight(height);
    l->setAlignment(alignment | Qt::AlignVCenter);
    l->setIndent(4);
    return l;
}

QAction *FogasParancs(QWidget *owner, const char *name, const QString &caption, const QString &hint,
                      const QKeySequence &key, QStyle::StandardPixmap icon)
{
    // The action belongs to owner and takes its picture from owner's style; an empty key sequence
    // leaves it without a shortcut.
    auto *a = new QAction(owner->style()->standardIcon(icon), caption, owner);
    a->setObjectName(QLatin1String(name));
    a->setToolTip(hint);
    a->setShortcut(key);
    return a;
}

namespace {

// Parallel tables: entry i is both a weight field and its caption, in the same order in the grid
// and in the dialog; each holds five entries, matching the loops that run to 5.
const char *const Sulyok[] = {"kg1", "kg2", "kg3", "kg4", "kg5"};
const char *const SulyFeliratok[] = {"saját vizek", "más vizek", "Balaton", "Hsz vizek", "egyéb vizek"};

} // namespace

Tfrm_FogNaplo::Tfrm_FogNaplo(int ugyfel, const QString &nev, QWidget *parent)
    : ListWindow(parent), m_fognaplo(new DataSet(this)), m_halfaj(new DataSet(this)), m_ugyfel(ugyfel), m_nev(nev)
{
    setObjectName("frm_FogNaplo");
    setWindowTitle(QStringLiteral("Fogási napló"));
    resize(683, 510);
    setWindowName("frm_FogNaplo", true);
    setEditCaptions(QStringLiteral("Új"), QStringLiteral("Szerkeszt"), QStringLiteral("Töröl"));
    setDeleteQuestion(QStringLiteral("Valóban töröljem a bejegyzést?"));

    auto *aNyomtat = FogasParancs(this, "aNyomtat", QStringLiteral("Nyomtat"), QStringLiteral("Nyomtat"),
                             QKeySequence(Qt::CTRL | Qt::Key_P), QStyle::SP_DialogSaveButton);
    auto *aNyomtatKep = FogasParancs(this, "aNyomtatKep", QStringLiteral("Nyom.kép"), QStringLiteral("Nyomtatási kép"),
                                QKeySequence(Qt::CTRL | Qt::Key_K), QStyle::SP_FileDialogContentsView);
    auto *aExcel = FogasParancs(this, "aExcel", QStringLiteral("Excelbe..."), QStringLiteral("Excelbe..."),
                           QKeySequence(Qt::CTRL | Qt::Key_E), QStyle::SP_DriveFDIcon);
    auto *aHtml = FogasParancs(this, "aHtml", QStringLiteral("Html export"), QStringLiteral("Html export"),
                          QKeySequence(Qt::CTRL | Qt::Key_H), QStyle::SP_DriveNetIcon);
    // Print and preview share one call, and the flag chooses between them; the grid as shown is
    // printed with the member's name.
    const auto nyomtat = [this](bool print) {
        GridNyomtat(*grid(), print, false, windowTitle(), 9, QStringLiteral("kg"), m_nev);
    };
    connect(aNyomtat, &QAction::triggered, this, guarded(this, [nyomtat] { nyomtat(true); }));
    connect(aNyomtatKep, &QAction::triggered, this, guarded(this, [nyomtat] { nyomtat(false); }));
    connect(aExcel, &QAction::triggered, this,
            guarded(this, [this] { HataroltExport(*m_fognaplo, QStringLiteral("Fogasi_naplo.csv"), this); }));
    connect(aHtml, &QAction::triggered, this,
            guarded(this, [this] { Grid2HtmlExport(*grid(), windowTitle(), m_nev, {}, {}, {}, this); }));
    addCommands({aNyomtat, aNyomtatKep});
    addCommands({aExcel, aHtml});

    auto *sav = FogasSav(nev, 33, Qt::AlignLeft, this);
    sav->setObjectName("lblNev");
    addStrip(sav);

    m_fognaplo->setTable("fognaplo");
    // Only this member's entries are read.
    m_fognaplo->setFilter(QStringLiteral("ugyfel=%1").arg(ugyfel));
    m_halfaj->setTable("halfaj");
    std::vector<GridColumn> columns{{"datum", QStringLiteral("dátum")},
                                    {"halfaj_nev", QStringLiteral("halfaj")},
                                    {"sajatviz", QStringLiteral("saját víz azon.")}};
    // Five right-aligned weight columns, then the total.
    for (int i = 0; i < 5; ++i)
        columns.push_back({Sulyok[i], QString::fromUtf8(SulyFeliratok[i]), 0, Qt::AlignRight | Qt::AlignVCenter});
    columns.push_back({"kg", QStringLiteral("össz kg."), 0, Qt::AlignRight | Qt::AlignVCenter});
    setDataSet(m_fognaplo, std::move(columns));
    // Nine shares for nine columns: two of 0.15 and seven of 0.1, adding up to 1.
    setColumnShares({0.15, 0.15, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1}, 44, true);
    setStatusText(StatusText::CountColonPos);
    setPosting(Posting::ByList);
}

void Tfrm_FogNaplo::initNewRow()
{
    // A new entry starts on today with all five weights at zero; the total field is not set here.
    m_fognaplo->setValue("datum", QDate::currentDate());
    m_fognaplo->setValue("ugyfel", m_ugyfel);
    for (const char *kg : Sulyok)
        m_fognaplo->setValue(QLatin1String(kg), 0.0);
}

void Tfrm_FogNaplo::editRow()
{
    if (!m_fognaplo->isEmpty()) // an empty log has no entry to edit
        ListWindow::editRow();
}

bool Tfrm_FogNaplo::execEditDialog()
{
    // The species as they are now, also those added since the window opened.
    m_halfaj->open();
    // The dialog edits m_fognaplo's current row directly.
    Tfrm_FogNaplo_Szerkeszt dlg(m_fognaplo, m_halfaj, this);
    const bool ok = dlg.szerkeszt();
    m_halfaj->close();
    return ok;
}

Tfrm_FogNaplo_Szerkeszt::Tfrm_FogNaplo_Szerkeszt(DataSet *fognaplo, DataSet *halfaj, QWidget *parent)
    : EditDialog(QStringLiteral("frm_FogNaplo_Szerkeszt"), parent), m_fognaplo(fognaplo)
{
    setWindowTitle(QStringLiteral("Fogási napló"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(438, 208);
    setFont(QFont(QStringLiteral("Tahoma")));

    // The date picker is not bound to the row; szerkeszt copies the date in and out.
    DateTimePicker1 = addControl<BoundDateEdit>("DateTimePicker1", QStringLiteral("dátum"), {8, 24, 133, 21});
    auto *DBLookupComboBox1 =
        addBound<BoundLookupCombo>("DBLookupComboBox1", QStringLiteral("halfaj"), {152, 24, 277, 21}, fognaplo,
                                   "halfaj");
    // The drop-down lists the species set through its halfaj and halfaj_nev fields.
    DBLookupComboBox1->setLookup(halfaj, "halfaj", "halfaj_nev");
    QList<QWidget *> chain{DateTimePicker1, DBLookupComboBox1};
    for (int i = 0; i < 5; ++i) {
        auto *e = addBound<BoundLineEdit>(QStringLiteral("DBEdit%1").arg(i + 1), QString::fromUtf8(SulyFeliratok[i]),
                                          {8 + i * 85, 72, 77, 21}, fognaplo, QLatin1String(Sulyok[i]));
        e->setAlignment(Qt::AlignRight);
        chain << e;
    }
    chain << addBound<BoundLineEdit>("DBEdit6", QStringLiteral("saját víz azonosító"), {8, 120, 141, 21}, fognaplo,
                                       "sajatviz");
    auto *btnOK = addButton(QStringLiteral("btnOK"), QStringLiteral("OK"), {270, 168, 75, 25});
    auto *btnMegsem = addButton(QStringLiteral("btnMegsem"), QStringLiteral("Mégsem"), {354, 168, 75, 25});
    // Tab order: date, species, the five weights, the own-water id, OK, Mégsem.
    setTabOrder(chain << btnOK << btnMegsem);
    connectOkMegsem(btnOK, btnMegsem);
    enableDialogBehaviour(this);
    DateTimePicker1->setFocus();
}

bool Tfrm_FogNaplo_Szerkeszt::szerkeszt()
{
    const QVariant datum = m_fognaplo->value("datum");
    // A null date is shown as today.
    DateTimePicker1->setDateValue(datum.isNull() ? QVariant(QDate::currentDate()) : datum);
    const bool ok = exec() == QDialog::Accepted;
    // Written back after Mégsem too, so a dateless entry gets today's date even on cancel.
    m_fognaplo->setValue("datum", DateTimePicker1->dateValue());
    return ok;
}

void Tfrm_FogNaplo_Szerkeszt::keyPressEvent(QKeyEvent *e)
{
    // Escape is swallowed before the base class sees it.
    if (e->key() == Qt::Key_Escape)
        return;
    EditDialog::keyPressEvent(e);
}

void FogNaploMutat(const QVariant &ugyfel, const QString &nev, QWidget *owner)
{
    Tfrm_FogNaplo w(NullEgesz(ugyfel, 0), nev, owner);
    // The log is opened before the modal window runs and closed after it returns.
    w.Tbl()->open();
    w.exec();
    w.Tbl()->close();
}
