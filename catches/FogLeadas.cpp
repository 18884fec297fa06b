/*
 * Shows one year's members, as the list query returns them, each with their catch log row and its
 * computed state. From there the user can record a log as issued, edit it or mark it handed in
 * today, and print receipts, lists, envelopes and labels. Betolt fills the grid and the per-state
 * counts, but the constructor does not load, so callers such as FogLeadasMutat call Betolt before
 * showing the window. Kiadás, Szerkesztés and Leadva ma all go through Szerkeszt, which writes
 * through the second data set m_leadas, then rereads only the current grid row and shifts the
 * counts by one. The state filter only narrows the rows already loaded, while a year change
 * reloads them.
 */
#include "catches/FogLeadas.h"

#include "catches/FogNaplo.h"
#include "catches/Leadas.h"
#include "catches/rptFogLeadas.h"
#include "foundation/Formats.h"
#include "foundation/Seged.h"
#include "output/rptBoritek.h"
#include "output/rptCimke.h"
#include "platform/db/DataSet.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/WidgetBehaviour.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

// Cell tint for a state: light red for missing, light orange for late, light green for handed in,
// light blue for electronic; NincsLeadva and any other text fall through to an invalid QColor.
QColor allapotSzin(const QString &allapot)
{
    if (allapot == LeadasAllapot::Hianyzik)
        return QColor(255, 205, 205);
    if (allapot == LeadasAllapot::Kesve)
        return QColor(255, 228, 181);
    if (allapot == LeadasAllapot::Leadva)
        return QColor(205, 240, 205);
    if (allapot == LeadasAllapot::ENaplo)
        return QColor(205, 225, 250);
    return {};
}

// Filter values, index-aligned with the combo's four captions: index 0 ("mind") is the empty
// string, meaning no filter, and indexes 1 to 3 are states. NincsLeadva and ENaplo have no entry,
// so they cannot be chosen as filters.
const QStringList Szurok{QString(), LeadasAllapot::Hianyzik, LeadasAllapot::Kesve, LeadasAllapot::Leadva};

} // namespace

Tfrm_FogLeadas::Tfrm_FogLeadas(const QDate &ma, QWidget *parent)
    : ListWindow(parent), m_ma(ma), m_lista(new DataSet(this)), m_leadas(new DataSet(this))
{
    setObjectName("frm_FogLeadas");
    setWindowTitle(QStringLiteral("Fogási naplók leadása"));
    resize(860, 560);
    setWindowName("frm_FogLeadas", true);
    setTitleStrip(QStringLiteral("Fogási naplók leadása  "), QStringLiteral("Ugyfel_nev"));
    searchBox()->setFixedWidth(145);
    setEditCaptions(QStringLiteral("Kiadás"), QStringLiteral("Szerkesztés"), QString());
    // Rows are never deleted from this window, so the delete command is hidden.
    aTorol()->setVisible(false);

    auto *aLeadvaMa =
        FogasParancs(this, "aLeadvaMa", QStringLiteral("Leadva ma"), QStringLiteral("Leadva ma"),
                     QKeySequence(Qt::Key_F9), QStyle::SP_DialogApplyButton);
    auto *aElismerveny = FogasParancs(this, "aElismerveny", QStringLiteral("Elismervény"),
                                      QStringLiteral("Átvételi elismervény"),
                                      QKeySequence(Qt::CTRL | Qt::Key_P), QStyle::SP_FileDialogInfoView);
    auto *aLista =
        FogasParancs(this, "aLista", QStringLiteral("Lista"), QStringLiteral("Lista"),
                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), QStyle::SP_FileDialogListView);
    auto *aNyilvantartas = FogasParancs(this, "aNyilvantartas", QStringLiteral("Nyilvántartás"),
                                        QStringLiteral("Átvételi nyilvántartás"), QKeySequence(),
                                        QStyle::SP_FileDialogDetailedView);
    auto *aBoritek =
        FogasParancs(this, "aBoritek", QStringLiteral("Boríték"), QStringLiteral("Boríték a hiányzóknak"),
                     QKeySequence(), QStyle::SP_MessageBoxInformation);
    auto *aCimke =
        FogasParancs(this, "aCimke", QStringLiteral("Címke"), QStringLiteral("Címke a hiányzóknak"),
                     QKeySequence(), QStyle::SP_FileDialogContentsView);
    connect(aLeadvaMa, &QAction::triggered, this, guarded(this, &Tfrm_FogLeadas::LeadvaMa));
    connect(aElismerveny, &QAction::triggered, this, guarded(this, [this] {
                // The receipt is keyed by the log row, and only a row with a hand-in day
                // qualifies; an empty list or a member with no log row has a null leadva and gets
                // the error instead.
                const QVariant kulcs = m_lista->isEmpty() ? QVariant() : m_lista->value("fognaplo_leadas");
                if (m_lista->isEmpty() || m_lista->value("leadva").isNull())
                    HibaUzenet(QStringLiteral("Elismervény csak leadott naplóról adható."), this);
                else
                    ElismervenyNyomtat(kulcs.toInt(), true, this);
            }));
    connect(aLista, &QAction::triggered, this, guarded(this, [this] {
                // The list receives the year, the combo's visible caption and the matching state
                // value, which is empty for "mind".
                LeadasListaNyomtat(Ev(), m_szuro->currentText(), Szurok.value(m_szuro->currentIndex()), m_ma,
                                   this);
            }));
    connect(aNyilvantartas, &QAction::triggered, this,
            guarded(this, [this] { NyilvantartasNyomtat(Ev(), m_ma, this); }));
    // Envelopes and labels go to the members whose log for the year is
    // missing; with none missing nothing is printed.
    const auto hianyzoknak = [this](std::function<void(const QList<int> &)> nyomtat) {
        // The members are read into a fresh data set for the year shown, so the grid's own filter
        // and current row play no part.
        return guarded(this, [this, nyomtat] {
            DataSet tagok;
            EvTagjai(tagok, Ev(), m_ma, LeadasAllapot::Hianyzik);
            QList<int> kulcsok;
            for (tagok.first(); !tagok.eof(); tagok.next())
                kulcsok << tagok.value(QStringLiteral("Ugyfel")).toInt();
            if (!kulcsok.isEmpty())
                nyomtat(kulcsok);
        });
    };
    connect(aBoritek, &QAction::triggered, this,
            hianyzoknak([this](const QList<int> &tagok) { BoritekNyomtat(tagok, false, this); }));
    connect(aCimke, &QAction::triggered, this,
            hianyzoknak([this](const QList<int> &tagok) { CimkeIvNyomtat(tagok, this); }));
    addCommands({aLeadvaMa, aElismerveny});
    addCommands({aLista, aNyilvantartas, aBoritek, aCimke});

    // The year and the filter above the grid.
    auto *strip = new QWidget(this);
    strip->setObjectName("pnlEv");
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(4, 2, 4, 2);
    m_ev = new QSpinBox(strip);
    m_ev->setObjectName("spnEv");
    m_ev->setRange(1900, 2999);
    // AlapEv picks the default year: a day in January to June gives the previous year, a later day
    // the current one.
    m_ev->setValue(AlapEv(ma));
    m_szuro = new QComboBox(strip);
    m_szuro->setObjectName("cbSzuro");
    // The captions must stay in the order of Szurok, since the combo index picks the filter value.
    m_szuro->addItems({QStringLiteral("mind"), QStringLiteral("hiányzik"), QStringLiteral("késve leadva"),
                       QStringLiteral("leadva")});
    auto *lEv = new QLabel(QStringLiteral("év"), strip);
    lEv->setBuddy(m_ev);
    auto *lSzuro = new QLabel(QStringLiteral("mutat"), strip);
    lSzuro->setBuddy(m_szuro);
    row->addWidget(lEv);
    row->addWidget(m_ev);
    row->addSpacing(16);
    row->addWidget(lSzuro);
    row->addWidget(m_szuro);
    row->addStretch(1);
    addStrip(strip);
    // Connected after setValue above, so construction itself loads nothing; each later year change
    // reloads and recounts through Betolt.
    connect(m_ev, &QSpinBox::valueChanged, this, guarded(this, [this] { Betolt(); }));
    // A filter change neither reloads nor recounts: it only narrows the rows already read, e.g.
    // index 1 filters on the Hianyzik state and index 0 clears the filter.
    connect(m_szuro, &QComboBox::currentIndexChanged, this, guarded(this, [this](int i) {
                m_lista->setFilter(Szurok.value(i).isEmpty()
                                       ? QString()
                                       : QStringLiteral("allapot='%1'").arg(Szurok.value(i)));
            }));

    // The query is only set here; its parameters are bound and it is opened in Betolt.
    m_lista->setQuery(LeadasListaSql());
    // Colour function of the state column, reading the state by row index.
    const auto szin = [this](int r) { return allapotSzin(m_lista->valueAt(r, "allapot").toString()); };
    // Date columns show nothing for a null date rather than formatting it.
    const auto dat = [](const QVariant &v) { return v.isNull() ? QString() : Formats::date(v.toDate()); };
    setDataSet(m_lista,
               {{"Sorszam", QStringLiteral("sorszám"), 0, Qt::AlignCenter, Formats::serial},
                {"Ugyfel_nev", QStringLiteral("név")},
                {"naplo_sorszam", QStringLiteral("napló sorszáma")},
                {"kiadva", QStringLiteral("kiadva"), 0, Qt::AlignCenter, dat},
                {"leadva", QStringLiteral("leadva"), 0, Qt::AlignCenter, dat},
                {"osszesitett", QStringLiteral("összesítve"), 0, Qt::AlignCenter, JelzoSzoveg},
                {"elektronikus", QStringLiteral("e-napló"), 0, Qt::AlignCenter, JelzoSzoveg},
                {"allapot", QStringLiteral("állapot"), 0, Qt::AlignLeft | Qt::AlignVCenter, {}, szin}});
    // One share per column, eight in all, in the order of the column list above.
    setColumnShares({0.09, 0.27, 0.14, 0.11, 0.11, 0.09, 0.07, 0.12}, 44, true);
    // Panel 1 carries the per-state counts that szamokKiir writes.
    setStatusPanels({77, 520});
    // m_leadas is opened only inside Szerkeszt, on one row at a time.
    m_leadas->setTable("fognaplo_leadas");
}

int Tfrm_FogLeadas::Ev() const
{
    return m_ev->value();
}

void Tfrm_FogLeadas::setEv(int ev)
{
    m_ev->setValue(ev);
}

void Tfrm_FogLeadas::setSzuro(const QString &allapot)
{
    // A state that is not in Szurok, ENaplo for instance, gives indexOf -1, which is clamped to 0,
    // i.e. "mind".
    m_szuro->setCurrentIndex(std::max(0, int(Szurok.indexOf(allapot))));
}

// The year's rows read whole first, which gives the counts; then the filter.
void Tfrm_FogLeadas::Betolt()
{
    // The current filter is saved here so it can be put back after the unfiltered read.
    const QString szuro = m_lista->filter();
    const QVariantMap p = LeadasParameterek(Ev(), m_ma);
    m_lista->close();
    // Every parameter of the list query is rebound while the set is closed, since the year bounds
    // and the deadline follow Ev().
    for (auto it = p.begin(); it != p.end(); ++it)
        m_lista->setParam(it.key(), it.value());
    // Cleared before open so that recordCount covers every row of the year, not just the filtered
    // ones.
    m_lista->setFilter(QString());
    m_lista->open();
    m_szamok.clear();
    // Every known state starts at 0, so a state with no member still shows in the status panel.
    for (const QString &a : Allapotok())
        m_szamok.insert(a, 0);
    const int oszlop = m_lista->fieldIndex("allapot");
    for (int r = 0; r < m_lista->recordCount(); ++r)
        ++m_szamok[m_lista->valueAt(r, oszlop).toString()];
    szamokKiir();
    // An empty saved filter stands for "mind", so nothing is reapplied.
    if (!szuro.isEmpty())
        m_lista->setFilter(szuro);
}

void Tfrm_FogLeadas::szamokKiir()
{
    // States in the order of Allapotok, each written as "state: count", joined by commas.
    QStringList t;
    for (const QString &a : Allapotok())
        t << QStringLiteral("%1: %2").arg(a).arg(m_szamok.value(a));
    statusPanel(1)->setText(t.join(QStringLiteral(", ")));
}

void Tfrm_FogLeadas::search(const QString &text)
{
    // Before Betolt has opened the list, or with an empty box, nothing is searched.
    if (!m_lista->isOpen() || text.isEmpty())
        return;
    bool szam = false;
    const int n = text.toInt(&szam);
    // Digits are tried first as the member's serial number, e.g. "12" jumps to Sorszam 12; if none
    // matches, the text is searched as a name.
    if (szam && m_lista->locate("Sorszam", n))
        return;
    // Name first, then Horgigszam, both case-insensitive partial matches; if neither matches, the
    // current row stays.
    if (!m_lista->locate("Ugyfel_nev", text, DataSet::CaseInsensitive | DataSet::PartialKey))
        m_lista->locate("Horgigszam", text, DataSet::CaseInsensitive | DataSet::PartialKey);
}

void Tfrm_FogLeadas::showEvent(QShowEvent *e)
{
    ListWindow::showEvent(e);
    // Typing goes straight to the search box once the window appears.
    searchBox()->setFocus();
}

void Tfrm_FogLeadas::newRow()
{
    Szerkeszt(true, false);
}

void Tfrm_FogLeadas::editRow()
{
    Szerkeszt(false, false);
}

void Tfrm_FogLeadas::LeadvaMa()
{
    Szerkeszt(false, true);
}

void Tfrm_FogLeadas::Szerkeszt(bool kiadas, bool gyors)
{
    // With no current member there is nothing to edit.
    if (m_lista->isEmpty())
        return;
    // Member fields are read before the dialog, since refreshCurrent afterwards rereads this row.
    const int ugyfel = m_lista->value("Ugyfel").toInt();
    const QVariant kulcs = m_lista->value("fognaplo_leadas");
    const QString nev = m_lista->value("Ugyfel_nev").toString();
    // Kiadás only creates rows, so a member who already has one for the year is refused and
    // pointed to Szerkesztés.
    if (kiadas && !kulcs.isNull()) {
        HibaUzenet(QStringLiteral("%1 %2. évi fogási naplója már szerepel a nyilvántartásban; "
                                  "a Szerkesztés (F2) módosítja.")
                       .arg(nev)
                       .arg(Ev()),
                   this);
        return;
    }
    // With no row yet, all three commands create one, but only Kiadás sets the issue day, so
    // Szerkesztés and Leadva ma leave kiadva empty.
    if (kulcs.isNull()) {
        // Opened on key 0 only so that the table can take the insert; the inserted row is the one
        // written.
        m_leadas->setFilter(QStringLiteral("fognaplo_leadas=0"));
        m_leadas->open();
        m_leadas->insert();
        m_leadas->setValue("ugyfel", ugyfel);
        m_leadas->setValue("ev", Ev());
        // A log issued without its own number takes the member's free field.
        m_leadas->setValue("sorszam", m_lista->value("fognaplo"));
        if (kiadas)
            m_leadas->setValue("kiadva", m_ma);
    } else {
        // An existing row opens on its own key and goes into edit mode.
        m_leadas->setFilter(QStringLiteral("fognaplo_leadas=%1").arg(kulcs.toInt()));
        m_leadas->open();
        m_leadas->edit();
    }
    // "Leadva ma" on a log not handed in yet: today, summarised; one handed in keeps its values.
    if (gyors && m_leadas->value("leadva").isNull()) {
        m_leadas->setValue("leadva", m_ma);
        m_leadas->setValue("osszesitett", QStringLiteral("I"));
    }
    // The state before the edit, used afterwards to move this member from one count to another.
    const QString elotte = m_lista->value("allapot").toString();
    Tfrm_FogLeadas_Szerkeszt dlg(m_leadas, QStringLiteral("%1 - %2. évi fogási napló").arg(nev).arg(Ev()),
                                 gyors, this);
    // The dialog runs inside postAfterDialog, which is told whether it was accepted and returns
    // kesz.
    const bool kesz = postAfterDialog(*m_leadas, this, [&dlg] { return dlg.exec() == QDialog::Accepted; });
    // Closed on both paths, so the next Szerkeszt reopens it with its own filter.
    m_leadas->close();
    if (!kesz)
        return;
    // The member's fognaplead flag is recomputed from the log of the year before m_ma, which need
    // not be Ev().
    JelzoIgazit(ugyfel, m_ma);
    // Only the current row is reread, by Ugyfel, so its computed state is up to date without
    // reloading the list.
    m_lista->refreshCurrent("Ugyfel");
    // The counts shift by one, e.g. a missing log handed in today takes Hianyzik from 4 to 3 and
    // Leadva from 9 to 10; an edit that keeps the state removes and adds on the same key.
    --m_szamok[elotte];
    ++m_szamok[m_lista->value("allapot").toString()];
    szamokKiir();
}

Tfrm_FogLeadas_Szerkeszt::Tfrm_FogLeadas_Szerkeszt(DataSet *leadas, const QString &cim, bool gyors,
                                                   QWidget *parent)
    : EditDialog(QLatin1String(gyors ? "frm_FogLeadas_Ma" : "frm_FogLeadas_Szerkeszt"), parent)
{
    setWindowTitle(cim);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Tahoma")));
    QList<QWidget *> chain;
    QPushButton *ok, *megsem;
    // Leadva ma shows only the hand-in day, the summarised box and the serial number.
    if (gyors) {
        setFixedSize(300, 150);
        chain << addBound<BoundDateEdit>("dtLeadva", QStringLiteral("leadva"), {8, 24, 133, 21}, leadas,
                                         "leadva")
              << addBoundCheckBox("cbOsszesitett", QStringLiteral("összesítve"), {160, 26}, leadas,
                                  "osszesitett")
              << addBound<BoundLineEdit>("edSorszam", QStringLiteral("napló sorszáma"), {8, 72, 200, 21},
                                         leadas, "sorszam");
        ok = addButton(QStringLiteral("btnOK"), QStringLiteral("OK"), {132, 112, 75, 25});
        megsem = addButton(QStringLiteral("btnMegsem"), QStringLiteral("Mégsem"), {216, 112, 75, 25});
    } else {
        // The full edit covers the serial number, the issue and hand-in days, both flags and a
        // remark.
        setFixedSize(420, 200);
        chain << addBound<BoundLineEdit>("edSorszam", QStringLiteral("napló sorszáma"), {8, 24, 200, 21},
                                         leadas, "sorszam")
              << addBound<BoundDateEdit>("dtKiadva", QStringLiteral("kiadva"), {8, 72, 133, 21}, leadas,
                                         "kiadva")
              << addBound<BoundDateEdit>("dtLeadva", QStringLiteral("leadva"), {152, 72, 133, 21}, leadas,
                                         "leadva")
              << addBoundCheckBox("cbOsszesitett", QStringLiteral("összesítve"), {300, 74}, leadas,
                                  "osszesitett")
              << addBoundCheckBox("cbElektronikus", QStringLiteral("e-napló"), {300, 26}, leadas,
                                  "elektronikus")
              << addBound<BoundLineEdit>("edMegjegyzes", QStringLiteral("megjegyzés"), {8, 120, 404, 21},
                                         leadas, "megjegyzes");
        ok = addButton(QStringLiteral("btnOK"), QStringLiteral("OK"), {252, 164, 75, 25});
        megsem = addButton(QStringLiteral("btnMegsem"), QStringLiteral("Mégsem"), {336, 164, 75, 25});
    }
    // Tab runs through the fields in chain order, then OK, then Mégsem.
    setTabOrder(chain << ok << megsem);
    connectOkMegsem(ok, megsem);
    // After this, focus goes to OK in the quick dialog and to the first field in the full one.
    enableDialogBehaviour(this);
    (gyors ? static_cast<QWidget *>(ok) : chain.first())->setFocus();
}

void FogLeadasMutat(QWidget *owner)
{
    // The window counts from the day it is opened.
    Tfrm_FogLeadas w(QDate::currentDate(), owner);
    w.Betolt();
    w.exec();
    // The list is closed once the modal window returns.
    w.Lista()->close();
}
