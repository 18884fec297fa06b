// The walks over a whole data set give the same bytes as ever: the delimited
// exports, the spreadsheets, the HTML page of a grid and the laid-out pages of
// the member, payment and catch reports over a fixed data folder are compared
// with checksums of their output taken once and kept here, the same on the
// file and on a server. The stamp of the time of printing is the only thing
// masked.
#include "catches/rptFognaploOssz.h"
#include "output/Grid2Html.h"
#include "output/Hatarolt.h"
#include "output/Kimenet.h"
#include "output/rptUgyfel.h"
#include "payments/rptFizLista.h"
#include "platform/db/DataSet.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBoxes.h"
#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDate>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

namespace {

// A small linear congruential generator: the same members on every machine
// and standard library.
class Lcg {
public:
    // Advances the state one step and returns a number in 0..n-1 taken from bits 33 to 63 of the
    // new state, which are below 2^31. n must be positive, since the modulo is taken by
    // unsigned(n). Every call advances the state once, so the order of calls fixes every value
    // that follows.
    int below(int n)
    {
        // The arithmetic wraps modulo 2^64 on unsigned long long, so the sequence from the fixed
        // seed is the same on every platform.
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return int((m_state >> 33) % unsigned(n));
    }
    // The array is taken by reference so N is deduced from its declaration; each pick uses exactly
    // one draw.
    template <size_t N> const char *pick(const char *const (&list)[N]) { return list[below(int(N))]; }
    // Gives an ISO text date between the first day of fromYear and 365 * years - 1 days later. For
    // example, date(1940, 70) adds 0..25549 days. Because of leap days, the last reachable day
    // falls a little before the end of the final year.
    QString date(int fromYear, int years)
    {
        return QDate(fromYear, 1, 1).addDays(below(365 * years)).toString(Qt::ISODate);
    }

private:
    // Fixed seed: each Lcg starts the same sequence, so fill() writes the same rows every run.
    unsigned long long m_state = 20240501ULL;
};

// Spellings with letters the single-byte code page has, lacks, or sorts specially, so the name
// order and the encodings are exercised.
const char *const Family[] = {"Kovács", "Nagy", "Ördög", "Őri", "Ábrahám", "Csóka", "Czakó", "Szűcs",
                              "Zsigmond", "Gyurkó", "Éles", "Ürge", "Ötvös", "Dzsida", "Kis", "Kiss"};
const char *const Given[] = {"László", "Ödön", "Ágnes", "Győző", "Tünde", "Nóra", "Ñandú", "Örs"};
const char *const Towns[] = {"Kecskemét", "Szeged", "Győr", "Hódmezővásárhely", "Érd"};
// Texts with the delimiters, both qualifiers, line breaks and a character the
// code page lacks.
const char *const Remarks[] = {"Vízőr; \"Öreg\" tag", "első sor\r\nmásodik sor", "O'Brien, a vendég",
                               "tab\there", "€ 100 | kész", "Ωmega"};

// Fills the open data folder: membership types, members (nulls in every
// optional field now and then), payments, fish species and catch-log entries.
void fill()
{
    // One generator for the whole fill, so adding, removing or reordering any draw below shifts
    // every later value and changes all the checksums.
    Lcg g;
    // All inserts go into one transaction, which is committed at the end of the function.
    Db::Transaction tr;
    const char *const types[] = {"Felnőtt", "Ifjúsági", "Gyermek", "Nyugdíjas"};
    for (int t = 0; t < 4; ++t)
        Db::exec("INSERT INTO tipus (Tipus, Tipus_nev, szin) VALUES (?, ?, ?)",
                 {t + 1, QString::fromUtf8(types[t]), t == 0 ? -1 : 0xC0FFC0 + t});
    for (int i = 1; i <= 160; ++i) {
        // Draws once after v is built: below(100) < percentNull turns v into a null. With 85,
        // about 85 draws in 100 give null. v's own draws are still consumed, so the sequence does
        // not depend on which branch is taken.
        const auto maybe = [&](const QVariant &v, int percentNull) {
            return g.below(100) < percentNull ? QVariant() : v;
        };
        const QString name = QString::fromUtf8(g.pick(Family)) + ' ' + QString::fromUtf8(g.pick(Given));
        // A braced list evaluates its elements left to right, so the draws for the columns happen
        // in the order written.
        Db::exec("INSERT INTO ugyfel (Ugyfel, Ugyfel_nev, Sorszam, Tipus, Szulhely, Dat_szul, Telefon, Cim_irsz,"
                 " Cim_varos, Cim_cim, Horgigszam, Horgaszjegy, Dat_tag, Dat_kilep, Megjegyzes, Aktiv, anya,"
                 " fognaplead, horgaszhelym2) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                 {i, name, maybe(1000 + g.below(9000), 5), maybe(1 + g.below(5), 10),
                  maybe(QString::fromUtf8(g.pick(Towns)), 20), maybe(g.date(1940, 70), 10),
                  maybe(QStringLiteral("+36 30 %1").arg(g.below(10000000), 7, 10, QLatin1Char('0')), 30),
                  QString::number(1000 + g.below(9000)), QString::fromUtf8(g.pick(Towns)),
                  maybe(QStringLiteral("Fő u. %1.").arg(1 + g.below(120)), 5),
                  maybe(QStringLiteral("%1/%2").arg(g.below(99)).arg(g.below(999999)), 10),
                  maybe(QStringLiteral("HJ-%1").arg(g.below(9999999)), 10), maybe(g.date(1985, 39), 5),
                  maybe(g.date(2000, 24), 85), maybe(QString::fromUtf8(g.pick(Remarks)), 50),
                  QString::fromLatin1(g.below(10) ? "I" : "N"), maybe(QStringLiteral("Anya %1").arg(i), 40),
                  QString::fromLatin1(g.below(2) ? "I" : "N"), maybe(g.below(40), 80)});
    }
    const char *const fiztip[] = {"Tagdíj", "Napijegy", "Területi engedély"};
    for (int f = 0; f < 3; ++f)
        Db::exec("INSERT INTO fiztip (fiztip_nev, ido, osszeg, eves) VALUES (?, 365, ?, 'N')",
                 {QString::fromUtf8(fiztip[f]), 1500 * (f + 1)});
    // Payment dates span two years from the start of 2023, so the 2024 payment reports pick up
    // only part of these rows.
    for (int k = 0; k < 300; ++k) {
        const QString datum = g.date(2023, 2);
        Db::exec("INSERT INTO ugyfel_fiz (ugyfel, fiztip, datum, lejarat, osszeg) VALUES (?, ?, ?, ?, ?)",
                 {1 + g.below(160), 1 + g.below(3), datum, datum.left(4) + QStringLiteral("-12-31"),
                  500 * g.below(40)});
    }
    const char *const species[] = {"Ponty", "Süllő", "Csuka", "Kárász"};
    for (const char *s : species)
        Db::exec("INSERT INTO halfaj (halfaj_nev) VALUES (?)", {QString::fromUtf8(s)});
    for (int k = 0; k < 300; ++k) {
        // About one entry in 20 has no species, which gives the catch reports a group with a null
        // key.
        QVariantList binds{1 + g.below(160), g.date(2024, 1), g.below(20) ? QVariant(1 + g.below(4)) : QVariant()};
        for (int c = 0; c < 5; ++c)
            binds << (g.below(10) ? QVariant(g.below(400) / 40.0) : QVariant());
        binds << QString::fromUtf8(g.pick(Towns));
        Db::exec("INSERT INTO fognaplo (ugyfel, datum, halfaj, kg1, kg2, kg3, kg4, kg5, sajatviz)"
                 " VALUES (?,?,?,?,?,?,?,?,?)",
                 binds);
    }
    tr.commit();
}

// Hex digest of the bytes, compared against the checksums kept in the data tables.
QString sha256(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// The members of a workbook but its document properties (which carry the
// time of writing), each named, in archive order.
QByteArray workbookBytes(const QString &name)
{
    // unzip -Z1 prints only the archive's member names, one per line, in archive order.
    QProcess list;
    list.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), name});
    // A failed listing returns a marker, not an empty array, so the size check and the checksum
    // both fail visibly.
    if (!list.waitForFinished(60000) || list.exitCode() != 0)
        return "<unreadable>";
    QByteArray all;
    for (const QByteArray &member : list.readAllStandardOutput().split('\n')) {
        // The split leaves an empty last element after the final newline; docProps/core.xml is
        // skipped because it holds the time of writing.
        if (member.isEmpty() || member == "docProps/core.xml")
            continue;
        QProcess unzip;
        // -p sends the member's uncompressed contents to standard output, so XML is compared, not
        // the compressed bytes, which could change with compression or time fields.
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), name, QString::fromUtf8(member)});
        if (!unzip.waitForFinished(60000))
            return "<unreadable>";
        // Each member's name is placed before its contents, so a renamed or moved member changes
        // the checksum even when the contents stay the same.
        all += member + '\n' + unzip.readAllStandardOutput();
    }
    return all;
}

// Every item of every page: its place, text, font, colour, band and row.
QByteArray pagesBytes(const ReportDocument &doc)
{
    // Matches a whole text of the form "YYYY. MM. DD. H:MM:SS". Only such texts are replaced by
    // <stamp>, so any other date-like text still counts.
    static const QRegularExpression stamp(QStringLiteral("^\\d{4}\\. \\d\\d\\. \\d\\d\\. \\d{1,2}:\\d\\d:\\d\\d$"));
    QByteArray out;
    // Four fixed decimals, so tiny floating-point differences beyond that do not change the bytes,
    // but any real layout shift does.
    const auto rect = [](const QRectF &r) {
        return QStringLiteral("%1,%2,%3,%4").arg(r.x(), 0, 'f', 4).arg(r.y(), 0, 'f', 4).arg(r.width(), 0, 'f', 4)
            .arg(r.height(), 0, 'f', 4);
    };
    // Header line: title, page size, and the landscape flag as a number.
    out += QStringLiteral("%1|%2x%3|%4\n")
               .arg(doc.title)
               .arg(doc.pageSize.width())
               .arg(doc.pageSize.height())
               .arg(doc.landscape)
               .toUtf8();
    for (const ReportPage &page : doc.pages) {
        out += "page\n";
        // Each text item becomes one line giving place, text, font, style flags, colour name,
        // alignment, wrapping, band and row, so a change in any one of them changes the digest.
        for (const ReportText &t : page.texts())
            out += QStringLiteral("T %1|%2|%3|%4|%5%6%7|%8|%9|%10|%11|%12\n")
                       .arg(rect(t.rect), stamp.match(t.text).hasMatch() ? QStringLiteral("<stamp>") : t.text,
                            t.family)
                       .arg(t.size)
                       .arg(int(t.bold))
                       .arg(int(t.italic))
                       .arg(int(t.underline))
                       .arg(t.colour.name())
                       .arg(int(t.alignment))
                       .arg(int(t.wordWrap))
                       .arg(int(t.band))
                       .arg(t.row)
                       .toUtf8();
        for (const ReportLine &l : page.lines)
            out += QStringLiteral("L %1,%2,%3,%4|%5|%6|%7\n")
                       .arg(l.line.x1(), 0, 'f', 4)
                       .arg(l.line.y1(), 0, 'f', 4)
                       .arg(l.line.x2(), 0, 'f', 4)
                       .arg(l.line.y2(), 0, 'f', 4)
                       .arg(l.width)
                       .arg(l.colour.name())
                       .arg(int(l.band))
                       .toUtf8();
        for (const ReportPicture &p : page.pictures)
            out += QStringLiteral("P %1|%2\n").arg(rect(p.rect)).arg(p.image.cacheKey() ? p.image.width() : 0).toUtf8();
    }
    return out;
}

// Chooses which table the export test opens.
enum class Source { Members, Catches };

} // namespace
// Needed so Source can be a column in QTest::addColumn and be read back by QFETCH.
Q_DECLARE_METATYPE(Source)

class TestOutputIdentity : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test row: each row gets a fresh data folder filled with the same rows.
    void init()
    {
        m_folder = std::make_unique<TestDataFolder>();
        MessageBoxHook::arm();
        fill();
    }
    void cleanup()
    {
        MessageBoxHook::clear();
        KimenetHook::clear();
        // The folder is released last, after both hooks are cleared.
        m_folder.reset();
    }

    // The export dialog over the member list in name order (stored, looked-up
    // and calculated fields) and over the catch log (reals, an empty weight).
    void exports_data()
    {
        QTest::addColumn<Source>("source");
        QTest::addColumn<QString>("file");
        // Object names looked up with findChild in the export dialog; every one must exist, or the
        // call dereferences null.
        QTest::addColumn<QStringList>("checked"); // radio buttons and check boxes switched on
        QTest::addColumn<QString>("checksum");
        QTest::newRow("members csv") << Source::Members << "ki.csv" << QStringList{} 
            << "cec3f188f262bdada5b3c855bece4157d8948409bb110277a96ac845c7d68ed3";
        QTest::newRow("members csv, tab, quotes, memos, names")
            << Source::Members << "ki.txt" << QStringList{"rbTabulator", "rbIdezojel", "CheckBox1", "CheckBox2"}
            
            << "c2d9733dd4017334ddf0fca0b56eda9b0d962449fbf24946cde5cb54d9450567";
        QTest::newRow("members csv, comma, apostrophe, no header")
            << Source::Members << "ki.csv" << QStringList{"rbVesszo", "rbAposztrof", "CheckBox3"} 
            << "bf97c12a92e742a2cebc51f8e285ef6bb5a2d3b33305cd913825cccc04e35098";
        QTest::newRow("members xls") << Source::Members << "ki.xls" << QStringList{} 
            << "556404acfd293eb29d8ee87cc80886376ebf82ea89322d8cfeb1686f4f89c9cc";
        QTest::newRow("members xlsx") << Source::Members << "ki.xlsx" << QStringList{} 
            << "950bb1e92c7dd4e410009dfe33b2b162db9ae09c868043d8c4003e35d5e5f77b";
        QTest::newRow("catches csv") << Source::Catches << "ki.csv" << QStringList{"rbCso", "CheckBox1"} 
            << "9a5c0a3eb9eaee6e1eea7c000fb985a3bd34a6f3993a6f2ba3d5f5eb475ff74a";
        QTest::newRow("catches xls") << Source::Catches << "ki.xls" << QStringList{} 
            << "c7b435b58c84d27bdeb9f8a810787eca3de8e182c1c579b80b00ba6b0fda9861";
        QTest::newRow("catches xlsx") << Source::Catches << "ki.xlsx" << QStringList{} 
            << "9e603d788ca693da3b82b0b46a561dde5ac60a1c33174b8f2603984b1950a1d6";
    }
    void exports()
    {
        QFETCH(Source, source);
        QFETCH(QString, file);
        QFETCH(QStringList, checked);
        QFETCH(QString, checksum);
        DataSet ds;
        // Members are ordered by name through the second argument; the catch log is opened without
        // an order field.
        if (source == Source::Members)
            ds.setTable(QStringLiteral("ugyfel"), QStringLiteral("Ugyfel_nev"));
        else
            ds.setTable(QStringLiteral("fognaplo"));
        ds.open();
        // Sets a display label for the name column, which the header-writing rows can print.
        ds.setDisplayLabel(QStringLiteral("Ugyfel_nev"), QStringLiteral("Név"));
        const QString path = m_folder->root() + '/' + file;
        Tfrm_Hatarolt dlg(ds, path);
        for (const QString &name : checked)
            dlg.findChild<QAbstractButton *>(name)->setChecked(true);
        // Clicking Button1 starts the export that writes to path.
        dlg.findChild<QPushButton *>(QStringLiteral("Button1"))->click();
        // Only .xlsx is read member by member, to drop its time-stamped properties; every other
        // format is hashed byte for byte.
        const QByteArray bytes = file.endsWith(QLatin1String(".xlsx")) ? workbookBytes(path) : fileBytes(path);
        // Guards against a row whose file is nearly empty.
        QVERIFY(bytes.size() > 1000);
        QCOMPARE(sha256(bytes), checksum);
        // The walk leaves the data set past its last row, as ever.
        QVERIFY(ds.eof());
    }

    // The HTML page of a member grid, plain and with totals and groups.
    void htmlPage_data()
    {
        QTest::addColumn<QString>("sums");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("checksum");
        QTest::newRow("plain") << "" << "" 
            << "57a0604904f12947ddfb34dfec232267aa3a265a6566fc99624968adb475d851";
        QTest::newRow("totals, groups by town") << "Sorszam;horgaszhelym2" << "Cim_varos" 
            << "d112fee27082df009d2c8ecadb3b65aeb5f8fc8633322976588db1eb6aa36191";
    }
    void htmlPage()
    {
        QFETCH(QString, sums);
        QFETCH(QString, group);
        QFETCH(QString, checksum);
        DataSet ds;
        // With a group field, the rows are ordered by it so equal towns sit together; otherwise
        // they are ordered by name.
        ds.setTable(QStringLiteral("ugyfel"), group.isEmpty() ? QStringLiteral("Ugyfel_nev") : group);
        ds.open();
        GridModel model(&ds);
        // Each column gives a field, a header, a width and an optional alignment.
        model.setColumns({{QStringLiteral("Ugyfel_nev"), QStringLiteral("Név"), 180},
                          {QStringLiteral("Sorszam"), QStringLiteral("Sorszám"), 60, Qt::AlignRight},
                          {QStringLiteral("Cim_varos"), QStringLiteral("Város"), 120},
                          {QStringLiteral("Dat_szul"), QStringLiteral("Született"), 80},
                          {QStringLiteral("horgaszhelym2"), QStringLiteral("m²"), 40, Qt::AlignRight},
                          {QStringLiteral("tipus_nev"), QStringLiteral("Típus"), 100},
                          {QStringLiteral("Megjegyzes"), QStringLiteral("Megj."), 100}});
        GridView grid;
        grid.setGridModel(&model);
        grid.resize(800, 400);
        // The second title carries &, < and > and accented letters, so the escaping and the code
        // page both affect the checksum.
        QStringList lines = Grid2Html::page(grid, {QStringLiteral("Teljes lista"),
                                                   QStringLiteral("Ödön & <Tünde>"), sums, group})
                                .lines();
        static const QRegularExpression stamp(QStringLiteral("^<p><font face=\"Verdana\" size=\"1\">\\d{4}\\.\\d\\d\\.\\d\\d \\d\\d:\\d\\d:\\d\\d</font></p>$"));
        // The regex is anchored, so only whole lines match. Equal first and last indexes mean at
        // most one stamp line. If there is none, both are -1, which the next check rejects.
        QCOMPARE(lines.indexOf(stamp), lines.lastIndexOf(stamp));
        QVERIFY(lines.indexOf(stamp) > 0);
        // Only the printing time is masked; everything else on the page must match.
        lines[lines.indexOf(stamp)] = QStringLiteral("<stamp>");
        const QString file = m_folder->root() + QStringLiteral("/lista.htm");
        // Lines go through the same code-page writer as the program's own page, so the checksum
        // covers the encoded bytes and not the QString.
        Cp1250Lines page;
        for (const QString &line : lines)
            page.add(line);
        Grid2Html::writePage(file, page);
        QCOMPARE(sha256(fileBytes(file)), checksum);
    }

    // The laid-out pages of the reports, item for item.
    void reportPages_data()
    {
        QTest::addColumn<int>("report");
        QTest::addColumn<QString>("checksum");
        QTest::newRow("members by name") << 0 
            << "3fe617093ba2a4e2f5fad1e671e97c23fd2fe12d6b663336ba4e7a5d3efaf5fd";
        QTest::newRow("members by ID card, type 2") << 1 
            << "12ef819e158c84db6bf5d23f6649275703cc44eae0a93d057fb07fc79d1ed7b4";
        QTest::newRow("payments by name") << 2 
            << "204cc8457d115f1632a361ee1d867e45236a986f78d8a0f4d42fedd2cee1ca73";
        QTest::newRow("payments by type") << 3 
            << "aa98f9e1ccffaf9954a321bad361ba26f2b1dea6e229ce68e14e344ca4754c5a";
        QTest::newRow("catches by species") << 4 
            << "18ceb6ddb7ed6259ec27ffeee8aff0681506b8371285025c21774eb8621d4ee5";
        QTest::newRow("catches by member") << 5 
            << "2509631b74d4ac51888605eab0932e96bb8ae37df282387bf17c8bae59f3a260";
    }
    void reportPages()
    {
        QFETCH(int, report);
        QFETCH(QString, checksum);
        KimenetHook::expect(0);
        CapturedReports out;
        // One calendar year as the date range for the payment and catch reports.
        const QDate from(2024, 1, 1), to(2024, 12, 31);
        switch (report) {
        case 0: UgyfelListaNyomtat(QString()); break;
        case 1: UgyfelLista2Nyomtat(QStringLiteral("tipus=2")); break;
        case 2: FizListaNyomtat(-1, from, to); break;
        case 3: FizLista2Nyomtat(-1, from, to); break;
        case 4: FogNaploOsszNyomtat(from, to); break;
        case 5: FogNaploOssz2Nyomtat(from, to); break;
        }
        const ReportDocument &doc = out.only();
        // Reports 0 to 3 must run past one page, so page breaks and repeated headers count in the
        // checksum. The catch summaries (4 and 5) may fit on one page.
        QVERIFY(doc.pageCount() > 1 || report >= 4);
        QCOMPARE(sha256(pagesBytes(doc)), checksum);
    }

private:
    // Created in init and reset in cleanup, so no row sees another row's files.
    std::unique_ptr<TestDataFolder> m_folder;
};

// Creates the application object and runs every private slot as a test, with init and cleanup
// around each data row.
QTEST_MAIN(TestOutputIdentity)
#include "tst_outputidentity.moc"
