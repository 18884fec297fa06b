/*
 * Lists the members who owe the year set in the spin box. The list query leaves out the detail
 * columns; instead, three calculated fields fetch them one member at a time and cache them in
 * m_reszletek, so only the rows that are shown cost extra queries. The constructor sets the query
 * but does not open it, so Megnyit must run before the window is shown. Megnyit reads one step at
 * once and m_olvaso reads the rest in steps. The marks in m_jelolt decide which members the
 * letter, envelope, label and reminder commands act on. Editing opens the member's payments and
 * then reads that row again.
 */
#include "payments/Tagdijhatralek.h"

#include "foundation/Formats.h"
#include "foundation/Seged.h"
#include "output/ListaKeret.h"
#include "output/ListaKimenet.h"
#include "output/rptBoritek.h"
#include "output/rptCimke.h"
#include "payments/Befizet.h"
#include "payments/Tagdij.h"
#include "payments/rptFelszolitas.h"
#include "platform/db/DataSet.h"
#include "platform/ui/GridView.h"
#include "platform/ui/Guard.h"
#include "platform/ui/SzovegBeker.h"
#include "platform/ui/WorkAfterPaint.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QToolBar>

#include <functional>

namespace {

constexpr Qt::Alignment Jobbra = Qt::AlignRight | Qt::AlignVCenter;

// The list is read OlvasasLepes rows at a time: one such read is the first
// screen; after it is painted, each step reads for about OlvasasIdo ms, so
// the window answers the keys and paints between the steps.
constexpr int OlvasasLepes = 250;
constexpr int OlvasasIdo = 50;

// A date the statement gives as stored text ("2027-03-02").
QString datumSzoveg(const QVariant &v)
{
    // Text that does not parse as an ISO date, such as NULL or empty, gives an empty cell rather
    // than a default date.
    const QDate d = QDate::fromString(v.toString(), Qt::ISODate);
    return d.isValid() ? Formats::date(d) : QString();
}

// The same conversion as datumSzoveg, but in the report's date format.
QString datumJelentesben(const QVariant &v)
{
    const QDate d = QDate::fromString(v.toString(), Qt::ISODate);
    return d.isValid() ? Formats::reportDate(d) : QString();
}

// Adds :ev to the two year bounds, since the detail columns count that year's reminders.
QVariantMap parameterek(int ev)
{
    QVariantMap p = TagdijParameterek(ev);
    p.insert(QStringLiteral("ev"), ev);
    return p;
}

} // namespace

namespace {

// The details of the member whose key is ugyfel (an expression): the last fee
// payment and the reminders of the year :ev.
QString reszletOszlopok(const QString &ugyfel)
{
    // The member expression is inserted three times: "u.Ugyfel" gives subqueries tied to the
    // list's rows, while ":ugyfel" gives a query that stands alone for a single member. The last
    // payment is the latest fee-type payment date in any year, not only the chosen one.
    return QStringLiteral("(SELECT max(f.datum) FROM ugyfel_fiz f WHERE f.ugyfel = %1 AND %2) AS utolso_befizetes,\n"
                          "  (SELECT count(*) FROM felszolitas s WHERE s.ugyfel = %1 AND s.ev = :ev) AS felszolitva,\n"
                          "  (SELECT max(s.datum) FROM felszolitas s WHERE s.ugyfel = %1 AND s.ev = :ev) AS utoljara")
        .arg(ugyfel, TagdijTipusSql(QStringLiteral("f")));
}

// The order matches the columns of reszletOszlopok, so calculated field i reads column i, and
// index 1 is the integer count.
const char *const ReszletMezok[] = {"utolso_befizetes", "felszolitva", "utoljara"};

} // namespace

QString TagdijhatralekSql(bool reszletek)
{
    // %1 is either empty or the detail columns behind a comma; %2 is the arrears condition.
    // Sorting by key after name keeps rows with the same name in a fixed order.
    return QStringLiteral("SELECT u.Ugyfel, u.Sorszam, u.Ugyfel_nev, t.Tipus_nev, u.Cim_irsz, u.Cim_varos, u.Cim_cim,\n"
                          "  u.Horgigszam%1\n"
                          "FROM ugyfel u LEFT JOIN tipus t ON t.Tipus = u.Tipus\n"
                          "WHERE %2\n"
                          "ORDER BY u.Ugyfel_nev, u.Ugyfel")
        .arg(reszletek ? ",\n  " + reszletOszlopok(QStringLiteral("u.Ugyfel")) : QString(),
             TagdijHatralekSql(QStringLiteral("u")));
}

Tfrm_Tagdijhatralek::Tfrm_Tagdijhatralek(QWidget *parent)
    : ListWindow(parent), m_lista(new DataSet(this))
{
    setObjectName("frm_Tagdijhatralek");
    setWindowTitle(QStringLiteral("Tagdíjhátralékosok"));
    resize(900, 480);
    setWindowName("frm_Tagdijhatralek", true);
    toolBar()->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);

    // The list edits nothing: the payments take the place of the edit command.
    for (QAction *a : {aUj(), aTorol()}) {
        // Hidden and disabled, so neither the toolbar nor their shortcuts can add or delete rows.
        a->setVisible(false);
        a->setEnabled(false);
    }
    aSzerkeszt()->setText(QStringLiteral("Befizetések"));
    aSzerkeszt()->setToolTip(QStringLiteral("A tag befizetései"));
    // Enter, Return and F4 all run the edit command, which here opens the payments window.
    aSzerkeszt()->setShortcuts({Qt::Key_Return, Qt::Key_Enter, Qt::Key_F4});

    // Builds a command with a standard icon, with the caption as its tooltip, and connects it
    // through guarded.
    const auto parancs = [this](const char *name, const QString &caption, QStyle::StandardPixmap icon,
                                const QKeySequence &key, auto slot) {
        auto *a = new QAction(style()->standardIcon(icon), caption, this);
        a->setObjectName(QLatin1String(name));
        a->setToolTip(caption);
        a->setShortcut(key);
        connect(a, &QAction::triggered, this, guarded(this, slot));
        return a;
    };
    auto *aNyomtat = parancs("aNyomtat", QStringLiteral("Nyomtatás"), QStyle::SP_FileDialogContentsView,
                             QKeySequence(Qt::CTRL | Qt::Key_P), [this] { Nyomtat(); });
    // The letters, envelopes and labels of the marked members or of the whole
    // list; an empty list prints nothing (an empty set means every member to
    // the label sheet).
    const auto tagoknak = [this](std::function<void(const QList<int> &)> nyomtat) {
        // The members are collected when the command fires, so marks made at any time count, and
        // Kivalasztott first reads the whole list.
        return [this, nyomtat] {
            const QList<int> tagok = Kivalasztott();
            if (!tagok.isEmpty())
                nyomtat(tagok);
        };
    };
    auto *aLevel = parancs("aLevel", QStringLiteral("Felszólító levél"), QStyle::SP_FileDialogDetailedView,
                           QKeySequence(Qt::CTRL | Qt::Key_L), tagoknak([this](const QList<int> &tagok) {
                               FelszolitasLevel(tagok, ev(), this);
                               // The letters are followed by dropping the cached details and
                               // repainting, so the reminder columns are read again.
                               reszletekUjra();
                           }));
    auto *aBoritek = parancs("aBoritek", QStringLiteral("Boríték"), QStyle::SP_MessageBoxInformation, {},
                             tagoknak([this](const QList<int> &tagok) { BoritekNyomtat(tagok, false, this); }));
    auto *aCimke = parancs("aCimke", QStringLiteral("Címke"), QStyle::SP_FileDialogListView, {},
                           tagoknak([this](const QList<int> &tagok) { CimkeIvNyomtat(tagok, this); }));
    auto *aRogzit = parancs("aRogzit", QStringLiteral("Felszólítás rögzítése"), QStyle::SP_DialogSaveButton, {},
                            [this] { Rogzit(); });
    auto *aJelol = parancs("aJelol", QStringLiteral("Jelölés"), QStyle::SP_DialogApplyButton,
                           QKeySequence(Qt::Key_Space), [this] { Jelol(); });
    addCommands({aNyomtat, aLevel, aBoritek, aCimke, aRogzit, aJelol});

    // The year at the top; the list follows it.
    auto *savo = new QWidget(this);
    auto *sor = new QHBoxLayout(savo);
    sor->setContentsMargins(6, 4, 6, 4);
    auto *felirat = new QLabel(QStringLiteral("év"), savo);
    m_ev = new QSpinBox(savo);
    m_ev->setObjectName("edtEv");
    m_ev->setRange(1900, 2999);
    m_ev->setValue(QDate::currentDate().year());
    felirat->setBuddy(m_ev);
    sor->addWidget(felirat);
    sor->addWidget(m_ev);
    sor->addStretch(1);
    addStrip(savo);
    // Each change of year reopens the list, and Megnyit also clears the marks.
    connect(m_ev, &QSpinBox::valueChanged, this, guarded(this, [this] { Megnyit(); }));
    m_olvaso = new WorkAfterPaint(grid()->viewport(), OlvasasIdo, [this] { return m_lista->fetchMore(OlvasasLepes); });
    connect(m_olvaso, &WorkAfterPaint::progressed, this, [this] { Allapot(); });

    // Opened without details: the main query runs no per-row subqueries, and the calculated fields
    // below supply those columns.
    m_lista->setQuery(TagdijhatralekSql(false), parameterek(ev()));
    for (int i = 0; i < 3; ++i)
        m_lista->addCalculatedField(QString::fromLatin1(ReszletMezok[i]), i == 1 ? Schema::Type::Integer : Schema::Type::Text,
                                    [this, i](const Record &r) {
                                        const int k = r.value(QStringLiteral("Ugyfel")).toInt();
                                        // The first of the three fields asked for a member runs
                                        // one query for all three and stores them; the other two
                                        // are then served from the cache.
                                        auto it = m_reszletek.find(k);
                                        if (it == m_reszletek.end()) {
                                            Db::Statement st("SELECT " + reszletOszlopok(QStringLiteral(":ugyfel")));
                                            st.bind(QVariantMap{{QStringLiteral("ugyfel"), k},
                                                                {QStringLiteral("ev"), ev()}});
                                            // When the statement gives no row, three nulls are
                                            // stored, so that member is not queried again until
                                            // the cache is cleared.
                                            QVariantList v{{}, {}, {}};
                                            if (st.step())
                                                v = {st.column(0), st.column(1), st.column(2)};
                                            it = m_reszletek.insert(k, v);
                                        }
                                        return it->value(i);
                                    });
    const auto jelolt = [this](int row) {
        // isOpen is checked before the key is read; a marked row gets pale yellow, and an unmarked
        // one gets an invalid colour.
        const bool j = m_lista->isOpen() && m_jelolt.contains(m_lista->valueAt(row, QStringLiteral("Ugyfel")).toInt());
        return j ? QColor(255, 236, 160) : QColor();
    };
    std::vector<GridColumn> oszlopok{{"Sorszam", QStringLiteral("sorszám"), 58, Jobbra},
                                     {"Ugyfel_nev", QStringLiteral("név"), 180},
                                     {"Tipus_nev", QStringLiteral("típus"), 75},
                                     {"Cim_irsz", QStringLiteral("irsz."), 42},
                                     {"Cim_varos", QStringLiteral("város"), 100},
                                     {"Cim_cim", QStringLiteral("cím"), 140},
                                     {"utolso_befizetes", QStringLiteral("utolsó befizetés"), 100, Qt::AlignLeft | Qt::AlignVCenter, datumSzoveg},
                                     {"felszolitva", QStringLiteral("felszólítva"), 68, Jobbra},
                                     {"utoljara", QStringLiteral("utoljára"), 100, Qt::AlignLeft | Qt::AlignVCenter, datumSzoveg}};
    // Every column gets the same function, so a mark colours the whole row.
    for (GridColumn &c : oszlopok)
        c.background = jelolt;
    setDataSet(m_lista, oszlopok);
    // Allapot writes to panel 1.
    setStatusPanels({77, 300});
    connect(m_lista, &DataSet::dataReset, this, [this] {
        m_reszletek.clear();  // a reminder or payment recorded meanwhile shows
        Allapot();
    });

    // The fee is taken from the first settings row by key; NULL becomes -1, and the status then
    // shows no sum.
    const QVariant osszeg = Db::scalar(QStringLiteral("SELECT tagdij_osszeg FROM beallit ORDER BY beallit LIMIT 1"));
    m_osszeg = osszeg.isNull() ? -1 : osszeg.toLongLong();
}

int Tfrm_Tagdijhatralek::ev() const { return m_ev->value(); }

void Tfrm_Tagdijhatralek::Megnyit()
{
    // Marks belong to one year's list, so they are dropped before the list is reopened.
    m_jelolt.clear();
    const QVariantMap p = parameterek(ev());
    for (auto it = p.cbegin(); it != p.cend(); ++it)
        m_lista->setParam(it.key(), it.value());
    m_olvaso->stop();  // no step of the former list runs while this one opens
    // Opened unread and one step read at once; the reader starts only when that first fetchMore
    // returns true.
    m_lista->openUnread();
    if (m_lista->fetchMore(OlvasasLepes))
        m_olvaso->start();
    Allapot();
}

void Tfrm_Tagdijhatralek::Allapot()
{
    const int n = m_lista->isOpen() ? m_lista->recordCount() : 0;
    // While rows are still being read, it shows the count read so far. Once all are read and a fee
    // is set, it adds count times fee: 12 members at 5000 give 60000, grouped.
    QString s = !m_lista->allRead() ? QStringLiteral("olvasás… %1 tag").arg(n)
                : m_osszeg >= 0     ? QStringLiteral("%1 tag, %2 Ft").arg(n).arg(Formats::grouped(m_osszeg * n))
                                    : QStringLiteral("%1 tag").arg(n);
    if (!m_jelolt.isEmpty())
        s += QStringLiteral(", jelölve: %1").arg(m_jelolt.size());
    statusPanel(1)->setText(s);
}

QList<int> Tfrm_Tagdijhatralek::Kivalasztott()
{
    // Reads everything first, so recordCount covers the whole list and not only the rows read so
    // far.
    m_lista->fetchAll();
    QList<int> out;
    for (int r = 0; r < m_lista->recordCount(); ++r) {
        const int k = m_lista->valueAt(r, QStringLiteral("Ugyfel")).toInt();
        // An empty mark set lets every row through.
        if (m_jelolt.isEmpty() || m_jelolt.contains(k))
            out << k;
    }
    return out;
}

void Tfrm_Tagdijhatralek::Jelol()
{
    if (m_lista->isEmpty())
        return;
    const int k = m_lista->value(QStringLiteral("Ugyfel")).toInt();
    // remove returns false when the key was not marked, and then it is inserted, so pressing Space
    // twice on the same row leaves it unmarked.
    if (!m_jelolt.remove(k))
        m_jelolt.insert(k);
    // The repaint is what makes the row colour change, since the background is computed while
    // painting.
    grid()->viewport()->update();
    Allapot();
}

void Tfrm_Tagdijhatralek::reszletekUjra()
{
    // The whole cache is dropped; only rows that are painted again query their details again.
    m_reszletek.clear();
    grid()->viewport()->update();
}

void Tfrm_Tagdijhatralek::editRow()
{
    if (m_lista->isEmpty())
        return;
    // The payments are written while no read of the list is open.
    m_lista->fetchAll();
    // The key is read before the modal window opens, because it is still needed afterwards to drop
    // this member's cache entry.
    const int ugyfel = m_lista->value(QStringLiteral("Ugyfel")).toInt();
    BefizetMutat(ugyfel, m_lista->value(QStringLiteral("Ugyfel_nev")).toString(),
                 m_lista->value(QStringLiteral("Horgigszam")).toString(), this);
    // Only this member's row is read again: it leaves when the year is paid now.
    m_reszletek.remove(ugyfel);
    m_lista->refreshCurrent(QStringLiteral("Ugyfel"));
}

void Tfrm_Tagdijhatralek::Nyomtat()
{
    // A separate data set with the full query including details, so the report neither moves nor
    // rereads the window's list; it covers every debtor of the year and ignores the marks.
    DataSet query;
    query.setQuery(TagdijhatralekSql(), parameterek(ev()));
    ReportDefinition def;
    ReportBand &header = ListaKeret(def, QStringLiteral("Tagdíjhátralék %1").arg(ev()),
                                    QStringLiteral("a tagdíjat nem rendezett aktív tagok"), {},
                                    QStringLiteral("qrTagdijhatralek"), QStringLiteral("VORN V1.x"));
    ReportBand &detail = def.addBand(ReportBand::Kind::Detail, 6.0);
    detail.bottomRule = 1;
    struct Oszlop {
        const char *felirat;
        const char *mezo;
        double bal, szeles;
        bool jobbra;
        bool datum;
    };
    // Each entry gives a left edge and a width, shared by the header label and the detail field so
    // they line up; the type and the last reminder date are not printed.
    static const Oszlop oszlopok[] = {{"sorszám", "Sorszam", 0, 13, true, false},
                                      {"név", "Ugyfel_nev", 15, 54, false, false},
                                      {"irsz.", "Cim_irsz", 70, 10, false, false},
                                      {"város", "Cim_varos", 81, 28, false, false},
                                      {"cím", "Cim_cim", 110, 38, false, false},
                                      {"utolsó bef.", "utolso_befizetes", 149, 20, false, true},
                                      {"felsz.", "felszolitva", 170, 20, true, false}};
    for (const Oszlop &o : oszlopok) {
        const Qt::Alignment a = o.jobbra ? Qt::AlignRight : Qt::AlignLeft;
        // Labels sit at y 23.8 in the header band that ListaKeret returns; only the column flagged
        // as a date gets the report date format.
        header.add(ReportItem::label(QRectF(o.bal, 23.8, o.szeles, 0), QString::fromUtf8(o.felirat),
                                     reportFont(9, false, true), a));
        ReportItem &i = detail.add(
            ReportItem::fieldItem(QRectF(o.bal, 1.0, o.szeles, 0), QString::fromLatin1(o.mezo), reportFont(9), a));
        if (o.datum)
            i.format = datumJelentesben;
    }
    ReportBand &osszesen = def.addBand(ReportBand::Kind::Summary, 8);
    osszesen.topRule = 2;
    // Counts the rows of the report's data, or gives 0 when it has none.
    osszesen.add(ReportItem::computed(QRectF(0, 2, 190, 0),
                                      [](const ReportContext &c) {
                                          return QStringLiteral("összesen: %1 tag").arg(c.data ? c.data->recordCount() : 0);
                                      },
                                      reportFont(10, true)));
    ListaKimenet(def, query, {}, this);
}

void Tfrm_Tagdijhatralek::Rogzit()
{
    if (m_lista->isEmpty())
        return;
    m_lista->fetchAll();  // the reminders are written while no read of the list is open
    QList<int> tagok;
    // With no marks, only the current row is recorded, unlike Kivalasztott, which would take the
    // whole list; with marks, the marked members are used.
    if (m_jelolt.isEmpty())
        tagok << m_lista->value(QStringLiteral("Ugyfel")).toInt();
    else
        tagok = Kivalasztott();
    // Pre-filled as the default answer of the prompt.
    QString mod = QStringLiteral("telefon");
    if (!SzovegBeker(QStringLiteral("Felszólítás rögzítése"),
                     QStringLiteral("A felszólítás módja (%1 tag, %2):").arg(tagok.size()).arg(ev()), {}, mod, this))
        return;
    // Cut to 20 characters after trimming; an answer that is blank after trimming records nothing.
    mod = mod.trimmed().left(20);
    if (mod.isEmpty())
        return;
    // The reminder is dated today but filed under the year in the spin box, which need not be the
    // current one.
    FelszolitasRogzit(tagok, ev(), QDate::currentDate(), mod);
    reszletekUjra();
}

void TagdijhatralekMutat(QWidget *owner)
{
    // The window is on the stack; Megnyit runs before exec because the constructor leaves the list
    // closed.
    Tfrm_Tagdijhatralek w(owner);
    w.Megnyit();
    w.exec();
    w.Tbl()->close();
}
