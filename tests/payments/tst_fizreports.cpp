// The payment reports on their laid-out pages: the period with both ends, an
// empty period, groups by key for equal names, the layout of the list by name,
// the CSV export of one type, and the data sheet with payments.
#include "foundation/Beall.h"
#include "foundation/Kodlap.h"
#include "output/Kimenet.h"
#include "payments/rptFizLista.h"
#include "payments/rptUgyfel_reszlFiz.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBoxes.h"
#include "tests/support/TestSupport.h"

#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Band = ReportBand::Kind;

const QDate D1(2024, 4, 15);
const QDate D2(2024, 5, 15);

enum class Jelentes { NevSzerint, Jogcimenkent, Adatlap };

// Each payment expires 365 days after its date, so a payment on D1 (2024-04-15) expires on
// 2025-04-15, the date the layout tests expect in the expiry column.
void fizet(int ugyfel, int fiztip, const QDate &datum, int osszeg)
{
    Db::exec("INSERT INTO ugyfel_fiz (ugyfel, fiztip, datum, lejarat, osszeg) VALUES (?, ?, ?, ?, ?)",
             {ugyfel, fiztip, datum, datum.addDays(365), osszeg});
}

// Lays the report out through its entry, the chooser answered with the preview.
ReportDocument nyomtat(Jelentes j, int id, const QDate &tol = D1, const QDate &ig = D2)
{
    KimenetHook::expect(0);
    CapturedReports out;
    switch (j) {
    case Jelentes::NevSzerint:
        FizListaNyomtat(id, tol, ig);
        break;
    case Jelentes::Jogcimenkent:
        FizLista2Nyomtat(id, tol, ig);
        break;
    case Jelentes::Adatlap:
        AdatlapFizNyomtat(id, tol, ig);
        break;
    }
    return out.only();
}

} // namespace

// The macro lets QTest::addColumn<Jelentes> and QFETCH carry the report kind through the
// data-driven tests.
Q_DECLARE_METATYPE(Jelentes)

class TestFizReports : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDataFolder> m_folder;

private slots:
    void init()
    {
        // Qt Test calls init before each test function and cleanup after it, so every test starts
        // with a new data folder and the rows inserted below.
        m_folder = std::make_unique<TestDataFolder>();
        Beall() = TBeall();
        // The owner's name and town are the header texts that listByNameLayout checks: "Tiszai
        // Horgász Egyesület" on one line and "6720, Szeged" on the next.
        Db::exec("UPDATE tulajdonos SET tulajdonos = 'Tiszai Horgász Egyesület', irsz = '6720', varos = "
                 "'Szeged', cim = 'Kárász u. 1.', telefon = '62/123-456'");
        // Types 1 and 5 are both named 'Tagdíj' so the by-type list must group on the key rather
        // than on the name. Type 2 ('Napijegy') is the type that most tests pay with.
        Db::exec(
            "INSERT INTO fiztip (fiztip, fiztip_nev, ido, osszeg, eves) VALUES "
            "(1, 'Tagdíj', 365, 12000, 'I'), (2, 'Napijegy', 1, 1500, 'N'), (5, 'Tagdíj', 30, 800, 'N')");
        // Members 1 and 2 share the name 'Kovács János', and only their licence numbers tell them
        // apart in the group headers. 'Ács Béla' sorts before them and 'Zala Zoé' after them.
        Db::exec("INSERT INTO ugyfel (Ugyfel, Ugyfel_nev, Horgigszam, Horgaszjegy) VALUES "
                 "(1, 'Kovács János', 'HU-1', 'AJ-1'), (2, 'Kovács János', 'HU-2', 'AJ-2'), "
                 "(3, 'Ács Béla', 'HU-3', 'AJ-3'), (4, 'Zala Zoé', 'HU-4', 'AJ-4')");
    }
    void cleanup()
    {
        KimenetHook::clear();
        MessageBoxHook::clear();
        ReportOutputHook::clear();
        m_folder.reset();
    }

    void periodIncludesBothEnds_data();
    void periodIncludesBothEnds();
    void emptyPeriodGivesFrameAndZero_data();
    void emptyPeriodGivesFrameAndZero();
    void equalNamesPrintOneGroupEach();
    void listByNameLayout();
    void listByTypeLayout();
    void csvOfOneTypeHoldsOnlyItsRows();
    void deletedTypeOrMemberKeptInEveryList_data();
    void deletedTypeOrMemberKeptInEveryList();
    void dataSheetWithPayments_data();
    void dataSheetWithPayments();
};

void TestFizReports::periodIncludesBothEnds_data()
{
    QTest::addColumn<Jelentes>("jelentes");
    QTest::addColumn<int>("id");
    QTest::newRow("list by name") << Jelentes::NevSzerint << -1;
    QTest::newRow("list by type") << Jelentes::Jogcimenkent << -1;
    QTest::newRow("data sheet") << Jelentes::Adatlap << 3;
}

// The bounds are checked from both sides: one payment falls a day before D1, one on D1, one on D2
// and one a day after D2. Each amount has its own digit (1, 20, 300, 4000), so any row that leaks
// in changes both the list and the total. Only 20 and 300 may show, summing to 320.
void TestFizReports::periodIncludesBothEnds()
{
    QFETCH(Jelentes, jelentes);
    QFETCH(int, id);
    fizet(3, 2, D1.addDays(-1), 1);
    fizet(3, 2, D1, 20);
    fizet(3, 2, D2, 300);
    fizet(3, 2, D2.addDays(1), 4000);
    const ReportDocument doc = nyomtat(jelentes, id);
    QStringList amounts;
    // This relies on the amount being the only bold text in a detail band.
    for (const ReportText *t : textsOf(doc, Band::Detail))
        if (t->bold)
            amounts << t->text;
    QCOMPARE(amounts, QStringList({"20", "300"}));
    QVERIFY(findIn(doc, "320"));
}

void TestFizReports::emptyPeriodGivesFrameAndZero_data()
{
    QTest::addColumn<Jelentes>("jelentes");
    QTest::addColumn<int>("id");
    QTest::newRow("by name, all") << Jelentes::NevSzerint << -1;
    QTest::newRow("by name, a member with payments outside") << Jelentes::NevSzerint << 3;
    QTest::newRow("by type, all") << Jelentes::Jogcimenkent << -1;
    QTest::newRow("by type, one type") << Jelentes::Jogcimenkent << 2;
}

// Both payments of member 3 lie just outside the period. Each report must still print one page
// with its title, period and page number, no group or detail bands, and a summary that holds only
// the label and 0.
void TestFizReports::emptyPeriodGivesFrameAndZero()
{
    QFETCH(Jelentes, jelentes);
    QFETCH(int, id);
    fizet(3, 2, D1.addDays(-1), 1500);
    fizet(3, 2, D2.addDays(1), 1500);
    const ReportDocument doc = nyomtat(jelentes, id);
    QCOMPARE(doc.pageCount(), 1);
    const ReportPage &p = doc.pages.front();
    QVERIFY(p.find("Befizetések"));
    QVERIFY(p.find("2024.04.15 - 2024.05.15"));
    QVERIFY(p.find("oldal: 1"));
    QVERIFY(p.textsOf(Band::GroupHeader).empty());
    QVERIFY(p.textsOf(Band::Detail).empty());
    QVERIFY(p.textsOf(Band::GroupFooter).empty());
    QStringList summary;
    for (const ReportText *t : p.textsOf(Band::Summary))
        summary << t->text;
    QCOMPARE(summary, QStringList({"mindösszesen", "0"}));
}

// Two members named alike, and two types named alike, whose payments
// interleave by date: each prints as one group with its own total.
void TestFizReports::equalNamesPrintOneGroupEach()
{
    // Members 1 and 2 alternate by date, as do types 1 and 5, so grouping by name alone would
    // merge the pairs. By name: member 1 gives 100+3=103, member 2 gives 20+4000=4020, and member
    // 3 gives 50000. The grand total is 54123.
    fizet(1, 1, D1.addDays(1), 100);
    fizet(2, 1, D1.addDays(2), 20);
    fizet(1, 5, D1.addDays(3), 3);
    fizet(2, 5, D1.addDays(4), 4000);
    fizet(3, 2, D1.addDays(5), 50000);

    const ReportDocument byName = nyomtat(Jelentes::NevSzerint, -1);
    // The left edges given to column are the same as in listByNameLayout: 10 for the name, 70.9
    // for the licence and 129.1 for the sums. The two Kovács János groups follow in key order,
    // shown by AJ-1 before AJ-2.
    QCOMPARE(column(byName, Band::GroupHeader, 10),
             QStringList({"Ács Béla", "Kovács János", "Kovács János"}));
    QCOMPARE(column(byName, Band::GroupHeader, 70.9), QStringList({"AJ-3", "AJ-1", "AJ-2"}));
    QCOMPARE(column(byName, Band::GroupFooter, 129.1), QStringList({"50 000", "103", "4 020"}));
    QCOMPARE(column(byName, Band::Summary, 129.1), QStringList{"54 123"});

    const ReportDocument byType = nyomtat(Jelentes::Jogcimenkent, -1);
    // By type: Napijegy sorts first with 50000, type 1 Tagdíj gets 100+20=120, and type 5 Tagdíj
    // gets 3+4000=4003.
    QCOMPARE(column(byType, Band::GroupHeader, 15.3), QStringList({"Napijegy", "Tagdíj", "Tagdíj"}));
    QCOMPARE(column(byType, Band::GroupFooter, 139.6), QStringList({"50 000", "120", "4 003"}));
    QCOMPARE(column(byType, Band::Summary, 139.6), QStringList{"54 123"});
}

void TestFizReports::listByNameLayout()
{
    // A single payment makes the amount 12 000 appear in exactly three places, and its D1 date and
    // one-year expiry fill the detail columns.
    fizet(1, 1, D1, 12000);
    const ReportDocument doc = nyomtat(Jelentes::NevSzerint, -1);
    const ReportPage &p = doc.pages.front();
    struct Elvart {
        const char *text;
        Band band;
        double left, top, width, size;
        bool bold, italic, right;
        const char *family;
    };
    // Band tops: page header 10, group header 40.1, detail 48.0, group footer 54.6, summary 63.9.
    const Elvart elvart[] = {
        {"névsorban", Band::PageHeader, 10, 19.3, 190, 10, true, false, false, "Tahoma"},
        {"2024.04.15 - 2024.05.15", Band::PageHeader, 10, 24.6, 190, 10, false, false, false, "Arial"},
        {"dátum", Band::PageHeader, 27.2, 33.8, 25.5, 10, false, true, false, "Arial"},
        {"jogcím", Band::PageHeader, 53.7, 33.8, 74.4, 10, false, true, false, "Arial"},
        {"lejárat", Band::PageHeader, 129.1, 33.8, 26.8, 10, false, true, false, "Arial"},
        {"összeg", Band::PageHeader, 156.8, 33.8, 32.1, 10, false, true, true, "Arial"},
        {"6720, Szeged", Band::PageHeader, 141, 16.6, 59, 10, false, false, true, "Arial"},
        {"Tiszai Horgász Egyesület", Band::PageHeader, 141, 11.3, 59, 10, true, false, true, "Tahoma"},
        {"Kovács János", Band::GroupHeader, 10, 41.4, 59.9, 11, true, false, false, "Arial"},
        {"AJ-1", Band::GroupHeader, 70.9, 41.4, 32.1, 11, true, false, false, "Arial"},
        {"2024. 04. 15.", Band::Detail, 27.2, 49.3, 25.5, 10, false, false, false, "Arial"},
        {"Tagdíj", Band::Detail, 53.7, 49.3, 74.4, 10, false, false, false, "Arial"},
        {"2025. 04. 15.", Band::Detail, 129.1, 49.3, 26.8, 10, false, false, false, "Arial"},
        {"összesen", Band::GroupFooter, 101.3, 57.2, -1, 10, false, true, false, "Arial"},
        {"mindösszesen", Band::Summary, 101.3, 66.5, -1, 10, false, true, false, "Arial"},
    };
    // The inner loop keeps the last text in the band that matches, and every property is compared
    // within 0.05 mm. A width of -1 in the table means the box must be as wide as its text.
    for (const Elvart &e : elvart) {
        const ReportText *t = nullptr;
        for (const ReportText *c : p.textsOf(e.band))
            if (c->text == QString::fromUtf8(e.text))
                t = c;
        QVERIFY2(t, e.text);
        QVERIFY2(qAbs(t->rect.left() - e.left) < 0.05, e.text);
        QVERIFY2(qAbs(t->rect.top() - e.top) < 0.05, e.text);
        if (e.width > 0)
            QVERIFY2(qAbs(t->rect.width() - e.width) < 0.05, e.text);
        else // as wide as its text, which the painter would cut at the box
            QVERIFY2(qAbs(t->rect.width() - textWidthMm(t->text, t->font())) < 0.05, e.text);
        QCOMPARE(t->size, e.size);
        QCOMPARE(t->bold, e.bold);
        QCOMPARE(t->italic, e.italic);
        QCOMPARE(bool(t->alignment & Qt::AlignRight), e.right);
        QCOMPARE(t->family, QString::fromLatin1(e.family));
    }
    // The amounts: right-aligned and bold, the detail's in its column, the sums 59.9 mm wide.
    const std::vector<const ReportText *> amounts = [&] {
        std::vector<const ReportText *> out;
        for (const ReportText &t : p.texts())
            if (t.text == "12 000")
                out.push_back(&t);
        return out;
    }();
    QCOMPARE(int(amounts.size()), 3);
    QCOMPARE(amounts[0]->band, Band::Detail);
    QVERIFY(qAbs(amounts[0]->rect.left() - 156.8) < 0.05 && qAbs(amounts[0]->rect.width() - 32.1) < 0.05);
    for (const ReportText *s : {amounts[1], amounts[2]})
        QVERIFY(s->bold && (s->alignment & Qt::AlignRight) && qAbs(s->rect.left() - 129.1) < 0.05 &&
                qAbs(s->rect.width() - 59.9) < 0.05);
    QCOMPARE(amounts[1]->band, Band::GroupFooter);
    QCOMPARE(amounts[2]->band, Band::Summary);
    // Footer: product line and identifier.
    QVERIFY(p.find("VORN V1.x"));
    QVERIFY(p.find("qrFizLista"));
    // Rules: the group header's 2-pixel silver rule at its bottom, the footer's at top and bottom.
    int twoPixel = 0;
    // The count is 5: one rule under the group header, two on the group footer and two on the
    // summary.
    for (const ReportLine &l : p.lines)
        if (qAbs(l.width - 2 * MmPerPixel) < 1e-6 && l.colour == QColor(192, 192, 192) &&
            (l.band == Band::GroupHeader || l.band == Band::GroupFooter || l.band == Band::Summary))
            ++twoPixel;
    QCOMPARE(twoPixel, 5);
}

void TestFizReports::listByTypeLayout()
{
    // One Napijegy payment by member 1 on D1 fills every column of the by-type list.
    fizet(1, 2, D1, 1500);
    const ReportDocument doc = nyomtat(Jelentes::Jogcimenkent, -1);
    const ReportPage &p = doc.pages.front();
    QVERIFY(p.find("Jogcímenként"));
    QVERIFY(p.find("qrFizLista2"));
    const struct {
        const char *text;
        Band band;
        double left;
    } elvart[] = {{"dátum", Band::PageHeader, 11.3},
                  {"tag", Band::PageHeader, 37.8},
                  {"állami horgászjegy", Band::PageHeader, 113.2},
                  {"lejárat", Band::PageHeader, 146.3},
                  {"összeg", Band::PageHeader, 174.0},
                  {"Napijegy", Band::GroupHeader, 15.3},
                  {"2024. 04. 15.", Band::Detail, 11.3},
                  {"Kovács János", Band::Detail, 37.8},
                  {"AJ-1", Band::Detail, 113.2},
                  {"2025. 04. 15.", Band::Detail, 146.3},
                  {"1 500", Band::Detail, 174.0},
                  {"összesen", Band::GroupFooter, 101.3}};
    for (const auto &e : elvart) {
        const ReportText *t = p.find(QString::fromUtf8(e.text));
        QVERIFY2(t, e.text);
        QCOMPARE(t->band, e.band);
        QVERIFY2(qAbs(t->rect.left() - e.left) < 0.05, e.text);
    }
    // The type's footer has thin rules, the summary 2-pixel ones.
    for (const ReportLine &l : p.lines) {
        if (l.band == Band::GroupFooter)
            QVERIFY(qAbs(l.width - MmPerPixel) < 1e-6);
        if (l.band == Band::Summary)
            QVERIFY(qAbs(l.width - 2 * MmPerPixel) < 1e-6);
    }
}

void TestFizReports::csvOfOneTypeHoldsOnlyItsRows()
{
    // In the period, type 2 is paid by member 1 on D1 and member 4 on D2. The type 1 payment and
    // the type 2 payment on the day after D2 must both stay out of the file.
    fizet(1, 2, D1, 1500);
    fizet(3, 1, D1.addDays(1), 12000);
    fizet(4, 2, D2, 1501);
    fizet(4, 2, D2.addDays(1), 1502);
    QTemporaryDir dir;
    const QString file = dir.filePath("fiz.csv");
    // The chooser is answered with the choice that opens the file dialog driven below instead of
    // the preview.
    KimenetHook::expect(2);
    MessageBoxHook::arm();
    CapturedReports out;
    QString proposed;
    // The proposed file name is read before the edit is overwritten with the temporary path, and
    // the test then checks that it ends in "Befizetések.csv".
    QVERIFY(driveModal([&] { FizLista2Nyomtat(2, D1, D2); },
                       [&](QDialog *dlg) {
                           auto *edit = dlg->findChild<QLineEdit *>("Edit1");
                           proposed = edit->text();
                           edit->setText(file);
                           dlg->findChild<QPushButton *>("Button1")->click();
                           dlg->findChild<QPushButton *>("Button2")->click();
                       }));
    // The export lays out no report document; its output is only the file.
    QVERIFY(out.docs.empty());
    QCOMPARE(QFileInfo(proposed).fileName(), QStringLiteral("Befizetések.csv"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The file is read as CP1250 and split on CRLF. Three lines are expected: lines[0], which is
    // not checked, and one row for each matching payment, in date order.
    const QStringList lines = Kodlap::fromCp1250(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines[1].startsWith("1;Kovács János;HU-1;AJ-1;2;Napijegy;2024. 04. 15.;"), qPrintable(lines[1]));
    QVERIFY2(lines[2].startsWith("4;Zala Zoé;HU-4;AJ-4;2;Napijegy;2024. 05. 15.;"), qPrintable(lines[2]));
}

void TestFizReports::deletedTypeOrMemberKeptInEveryList_data()
{
    QTest::addColumn<Jelentes>("jelentes");
    QTest::addColumn<int>("id");
    QTest::addColumn<double>("groupLeft");
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<QStringList>("payments");
    QTest::addColumn<QString>("total");
    QTest::newRow("by name, all") << Jelentes::NevSzerint << -1 << 10.0 << QStringList({"", "Kovács János"})
                                  << QStringList({"3 000", "100", "20"}) << "3 120";
    QTest::newRow("by name, one member") << Jelentes::NevSzerint << 1 << 10.0 << QStringList({"Kovács János"})
                                         << QStringList({"100", "20"}) << "120";
    QTest::newRow("by type, all") << Jelentes::Jogcimenkent << -1 << 15.3
                                  << QStringList({"", "Napijegy", "Tagdíj"}) << QStringList({"20", "3 000", "100"})
                                  << "3 120";
}

// A payment whose type or member was deleted since is listed under an empty
// name, as the payments window shows it, so every list of a period adds up
// to the same total.
void TestFizReports::deletedTypeOrMemberKeptInEveryList()
{
    // Payments under a type or member that does not exist must still be listed, under an empty
    // group name, and each list must add up to the same total of 100+20+3000=3120.
    QFETCH(Jelentes, jelentes);
    QFETCH(int, id);
    QFETCH(double, groupLeft);
    QFETCH(QStringList, groups);
    QFETCH(QStringList, payments);
    QFETCH(QString, total);
    // These three rows are the payment under a valid type and member, the one under the missing
    // type 9 and the one under the missing member 99.
    fizet(1, 1, D1, 100);
    fizet(1, 9, D1.addDays(1), 20);    // no such type
    fizet(99, 2, D1.addDays(2), 3000); // no such member
    const ReportDocument doc = nyomtat(jelentes, id);
    // The empty name sorts first. When the list is by name and limited to member 1, member 99's
    // 3000 drops out but the type 9 payment stays, which gives 120.
    QCOMPARE(column(doc, Band::GroupHeader, groupLeft), groups);
    QStringList amounts;
    for (const ReportText *t : textsOf(doc, Band::Detail))
        if (t->bold)
            amounts << t->text;
    QCOMPARE(amounts, payments);
    QStringList summary;
    for (const ReportText *t : textsOf(doc, Band::Summary))
        summary << t->text;
    QCOMPARE(summary, QStringList({"mindösszesen", total}));
}

void TestFizReports::dataSheetWithPayments_data()
{
    QTest::addColumn<int>("ugyfel");
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<QString>("total");
    QTest::newRow("payments in the period") << 1 << QStringList({"Tagdíj", "Napijegy"}) << "13 500";
    QTest::newRow("payments outside only") << 3 << QStringList() << "0";
    QTest::newRow("no payments at all") << 4 << QStringList() << "0";
}

// The member's block, the payment section with this member's payments of the
// period, and the total; a member without any still gets the sheet.
void TestFizReports::dataSheetWithPayments()
{
    QFETCH(int, ugyfel);
    QFETCH(QStringList, types);
    QFETCH(QString, total);
    // Member 1 pays 12000 on D1 and 1500 on D2, so the total is 13500; the 9 paid the day after D2
    // falls outside. The 777 belongs to member 2. Member 3 has only a payment before the period,
    // and member 4 has none at all.
    fizet(1, 1, D1, 12000);
    fizet(1, 2, D2, 1500);
    fizet(1, 2, D2.addDays(1), 9);
    fizet(2, 1, D1, 777);
    fizet(3, 2, D1.addDays(-1), 5);
    const ReportDocument doc = nyomtat(Jelentes::Adatlap, ugyfel);
    QCOMPARE(doc.pageCount(), 1);
    const ReportPage &p = doc.pages.front();
    // The expected name is read from the member's own row, so one check covers every data row.
    const QString nev = Db::scalar("SELECT Ugyfel_nev FROM ugyfel WHERE Ugyfel = ?", {ugyfel}).toString();
    const ReportText *name = p.find(nev);
    QVERIFY(name);
    QCOMPARE(name->band, Band::GroupHeader);
    QVERIFY(qAbs(name->rect.left() - 14.0) < 0.05);
    // Items designed at the left edge stand 1.3 mm in.
    const ReportText *sorszam = p.find("sorszám");
    QVERIFY(sorszam && qAbs(sorszam->rect.left() - 11.3) < 0.05);
    QVERIFY(!p.find("megjegyzés"));
    // The section heading starts 8.7 mm in and is 189.5 mm wide.
    const ReportText *section = p.find("Tagdíj fizetési adatok");
    QVERIFY(section);
    QVERIFY(qAbs(section->rect.left() - 8.7) < 0.05 && qAbs(section->rect.width() - 189.5) < 0.05);
    // The type names in the 19.3 mm column list the payments of the period in date order: Tagdíj,
    // then Napijegy for member 1, and nothing for the others.
    QCOMPARE(column(doc, Band::Detail, 19.3), types);
    // One payment line, closed by its rule, per payment: none without payments.
    const auto detailRules = std::count_if(p.lines.begin(), p.lines.end(),
                                           [](const ReportLine &l) { return l.band == Band::Detail; });
    // Each payment line carries one rule in the detail band, so the rule count must equal the
    // number of payments, which is zero for members without any.
    QCOMPARE(int(detailRules), int(types.size()));
    QStringList footer;
    for (const ReportText *t : p.textsOf(Band::GroupFooter))
        footer << t->text;
    QCOMPARE(footer, QStringList({"összesen", total}));
    QVERIFY(p.find("qrUgyfel_reszlFiz"));
    QVERIFY(p.find("Adatlap"));
}

// QTEST_MAIN builds the program entry, and the moc include is needed because the Q_OBJECT test
// class is declared in this source file.
QTEST_MAIN(TestFizReports)
#include "tst_fizreports.moc"
