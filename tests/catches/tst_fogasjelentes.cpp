// The catch reports on their laid-out pages: the daily-catch list (the
// window's own rows, the taller band of a remark, the species totals) and the
// catch-log summaries by species and by member over a period.
#include "catches/NapiFogas.h"
#include "catches/rptFognaplo2.h"
#include "catches/rptFognaploOssz.h"
#include "foundation/Beall.h"
#include "output/Kimenet.h"
#include "output/ListaKeret.h"
#include "platform/db/DataSet.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/WidgetBehaviour.h"
#include "tests/support/TestSupport.h"

#include <QDialog>
#include <QLineEdit>
#include <QTest>

namespace {

using Band = ReportBand::Kind;

bool near(double a, double b)
{
    return qAbs(a - b) < 0.05;
}

// Band edges are where the paper's left margin is 10 mm.
constexpr double Margin = 10;

void fogas(int ugyfel, const char *datum, int halfaj, QVariant kg1, QVariant kg2, QVariant kg3, QVariant kg4 = 0,
           QVariant kg5 = 0)
{
    Db::exec("INSERT INTO fognaplo (ugyfel, datum, halfaj, kg1, kg2, kg3, kg4, kg5) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
             {ugyfel, QString::fromLatin1(datum), halfaj, kg1, kg2, kg3, kg4, kg5});
}

} // namespace

class TestFogasJelentes : public QObject {
    Q_OBJECT

    // The summary through the output chooser's preview.
    ReportDocument osszesito(bool tagonkent, const QDate &from, const QDate &to)
    {
        CapturedReports reports;
        KimenetHook::expect(0);
        (tagonkent ? FogNaploOssz2Nyomtat : FogNaploOsszNyomtat)(from, to, nullptr);
        return reports.only();
    }

private slots:
    void initTestCase() { installWidgetBehaviour(); }
    void init()
    {
        m_folder = std::make_unique<TestDataFolder>();
        Beall() = TBeall();
        MessageBoxHook::arm();
        Db::exec("INSERT INTO ugyfel (Ugyfel, Ugyfel_nev, Aktiv, Sorszam) VALUES "
                 "(1, 'Kiss Péter', 'I', 42), (2, 'Nagy Anna', 'I', 7), (3, 'Ács Béla', 'I', 1)");
        Db::exec("INSERT INTO halfaj (halfaj, halfaj_nev) VALUES (1, 'Ponty'), (2, 'Amur'), (3, 'Ponty'), (4, 'Csuka')");
    }
    void cleanup()
    {
        KimenetHook::clear();
        MessageBoxHook::clear();
        m_folder.reset();
    }

    // The list prints the window's rows in its order; a remark takes a second
    // line in a taller band; the totals are the column sums in the weight format.
    void dailyListOfTheWindowsRows()
    {
        Db::exec("INSERT INTO napifogas (ugyfel, datum, tol, ig, ponty, amur, sullo, csuka, egyeb, megjegyzes) VALUES "
                 "(2, '2024-06-15', '05:30:00', '11:15:00', 1234.5, 2, 0, 0, 0, 'zsákmány'),"
                 "(1, '2024-06-14', '06:00:00', '07:00:00', 100, 0, 0, 0, 0, NULL),"
                 "(1, '2024-06-15', '18:05:00', '20:00:00', 0.25, 0, 1.5, NULL, 3, NULL),"
                 "(3, '2024-06-15', NULL, NULL, 1, 1, 1, 1, 1, '')");
        Tfrm_NapiFogas w(QDate(2024, 6, 15));
        w.Tbl()->open();
        CapturedReports reports;
        w.findChild<QAction *>("aNyomtatKep")->trigger();
        const ReportDocument &doc = reports.only();
        QCOMPARE(doc.pages.size(), size_t(1));
        const ReportPage &page = doc.pages[0];
        QVERIFY(page.find("Napi fogások"));
        QVERIFY(page.find("2024.06.15 - 2024.06.15"));
        QCOMPARE(page.find("2024.06.15 - 2024.06.15")->family, QString("Arial"));
        QCOMPARE(column(doc, Band::Detail, Margin + 1.3), QStringList({"Nagy Anna", "Kiss Péter", "Ács Béla"}));
        QCOMPARE(column(doc, Band::Detail, Margin + 66.1), QStringList({"05:30", "18:05", ""}));
        QCOMPARE(column(doc, Band::Detail, Margin + 90.0), QStringList({"1 234,50", "0,25", "1,00"}));
        QCOMPARE(column(doc, Band::Detail, Margin + 145.5), QStringList({"0,00", "", "1,00"}));

        // The remark on the second line of its row, which is taller; the
        // rows' heights from where the next row starts.
        const QStringList remarks = column(doc, Band::Detail, Margin + 2.6);
        QCOMPARE(remarks, QStringList({"zsákmány", "", ""}));
        const ReportText *anna = page.find("Nagy Anna");
        const ReportText *peter = page.find("Kiss Péter");
        const ReportText *bela = page.find("Ács Béla");
        const ReportText *remark = page.find("zsákmány");
        QVERIFY(near(remark->rect.top() - anna->rect.top(), 6.6 - 1.3));
        QVERIFY(near(peter->rect.top() - anna->rect.top(), 11.9)); // with a remark
        QVERIFY(near(bela->rect.top() - peter->rect.top(), 6.6));  // without one
        int rules = 0;
        for (const ReportLine &l : page.lines)
            rules += l.band == Band::Detail;
        QCOMPARE(rules, 3);
        const ReportText *after = nullptr; // Ács Béla's empty remark takes no second line
        for (const ReportText *t : page.textsOf(Band::Summary))
            after = after ? after : t;
        QVERIFY(near(after->rect.top() - bela->rect.top(), 6.6));

        QStringList totals;
        for (const ReportText *t : page.textsOf(Band::Summary))
            totals << t->text;
        QCOMPARE(totals, QStringList({"mindösszesen", "1 235,75", "3,00", "2,50", "1,00", "4,00"}));
    }

    // A period whose from and to days both count, species totalled by name,
    // entries without a (living) species totalled in a line without a name, as
    // the catch log shows them, and an empty weight adding 0 to the total
    // while its other weights count in their own columns.
    void summaryBySpecies()
    {
        fogas(1, "2024-05-01", 1, 1, 0, 0);          // from day
        fogas(2, "2024-05-31", 3, 0.5, 0, 0, 0, 1); // to day, the other Ponty
        fogas(1, "2024-05-15", 2, 2, QVariant(), 1); // kg2 empty
        fogas(1, "2024-04-30", 1, 100, 0, 0);        // before
        fogas(1, "2024-06-01", 4, 100, 0, 0);        // after
        fogas(1, "2024-05-10", 9, 100, 0, 0);        // a deleted species
        Db::exec("INSERT INTO fognaplo (ugyfel, datum, kg1) VALUES (1, '2024-05-10', 100)"); // none
        const ReportDocument doc = osszesito(false, QDate(2024, 5, 1), QDate(2024, 5, 31));
        const ReportPage &page = doc.pages[0];
        QVERIFY(page.find("Fogási napló halfajonként"));
        QVERIFY(page.find("2024.05.01 - 2024.05.31"));
        QCOMPARE(column(doc, Band::Detail, Margin + 1.3), QStringList({"", "Amur", "Ponty"}));
        QCOMPARE(column(doc, Band::Detail, Margin + 56.9), QStringList({"200,0", "2,0", "1,5"}));  // saját
        QCOMPARE(column(doc, Band::Detail, Margin + 78.1), QStringList({"0,0", "", "0,0"}));       // más: one empty
        QCOMPARE(column(doc, Band::Detail, Margin + 99.2), QStringList({"0,0", "1,0", "0,0"}));    // Balaton
        QCOMPARE(column(doc, Band::Detail, Margin + 141.6), QStringList({"0,0", "0,0", "1,0"}));   // egyéb
        QCOMPARE(column(doc, Band::Detail, Margin + 162.7), QStringList({"200,0", "3,0", "2,5"})); // össz
        QCOMPARE(column(doc, Band::Summary, Margin + 162.7), QStringList({"205,5"}));
        QCOMPARE(column(doc, Band::Summary, Margin + 56.9), QStringList({"203,5"}));
        // The footer names the report, not the page's title.
        bool footer = false;
        for (const ReportText *t : page.textsOf(Band::PageFooter))
            footer = footer || t->text == "Fogási napló összesen";
        QVERIFY(footer);
    }

    // By member: a group per member in member order with its species and
    // totals, a member deleted meanwhile kept under an empty name, grand totals
    // at the end.
    void summaryByMember()
    {
        fogas(2, "2024-05-02", 1, 1, 0, 0);
        fogas(1, "2024-05-03", 2, 2, 0, 0);
        fogas(1, "2024-05-04", 3, 1.5, 0, 1);
        fogas(2, "2024-05-05", 4, 0, 4, 0);
        fogas(5, "2024-05-06", 1, 50, 0, 0); // no such member
        const ReportDocument doc = osszesito(true, QDate(2024, 5, 1), QDate(2024, 5, 31));
        QVERIFY(doc.pages[0].find("Fogási napló tagonként"));
        QCOMPARE(column(doc, Band::GroupHeader, Margin + 1.3), QStringList({"Kiss Péter", "Nagy Anna", ""}));
        QCOMPARE(column(doc, Band::GroupHeader, Margin + 156.1), QStringList({"00042", "00007", ""}));
        QCOMPARE(column(doc, Band::Detail, Margin + 162.7).size(), 5);
        QCOMPARE(column(doc, Band::GroupFooter, Margin + 162.7), QStringList({"4,5", "5,0", "50,0"}));
        QCOMPARE(column(doc, Band::GroupFooter, Margin + 99.2), QStringList({"1,0", "0,0", "0,0"}));
        QCOMPARE(column(doc, Band::Summary, Margin + 162.7), QStringList({"59,5"}));
    }

    // The two summaries of one period end in the same grand total, whatever
    // became of an entry's member or species since.
    void bothSummariesGiveTheSameTotal_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("a deleted member") << "(9, '2024-05-06', 1, 50)";
        QTest::newRow("a deleted species") << "(1, '2024-05-06', 9, 50)";
        QTest::newRow("no species") << "(1, '2024-05-06', NULL, 50)";
    }
    void bothSummariesGiveTheSameTotal()
    {
        QFETCH(QString, entry);
        fogas(2, "2024-05-02", 1, 15, 0, 0);
        Db::exec("INSERT INTO fognaplo (ugyfel, datum, halfaj, kg1) VALUES " + entry);
        for (const bool tagonkent : {false, true}) {
            const ReportDocument doc = osszesito(tagonkent, QDate(2024, 5, 1), QDate(2024, 5, 31));
            QCOMPARE(column(doc, Band::Summary, Margin + 162.7), QStringList({"65,0"}));
        }
    }

    // A period without entries: header, footer and a summary of zeros.
    void emptyPeriodPrintsZeros_data()
    {
        QTest::addColumn<bool>("tagonkent");
        QTest::newRow("by species") << false;
        QTest::newRow("by member") << true;
    }
    void emptyPeriodPrintsZeros()
    {
        QFETCH(bool, tagonkent);
        fogas(1, "2024-05-02", 1, 1, 0, 0);
        const ReportDocument doc = osszesito(tagonkent, QDate(2023, 1, 1), QDate(2023, 12, 31));
        QCOMPARE(doc.pages.size(), size_t(1));
        QVERIFY(doc.pages[0].textsOf(Band::Detail).empty());
        QVERIFY(!doc.pages[0].textsOf(Band::PageHeader).empty());
        QVERIFY(!doc.pages[0].textsOf(Band::PageFooter).empty());
        QStringList totals;
        for (const ReportText *t : doc.pages[0].textsOf(Band::Summary))
            totals << t->text;
        QCOMPARE(totals, QStringList({"mindösszesen", "0,0", "0,0", "0,0", "0,0", "0,0", "0,0"}));
    }

    // The CSV choice exports the query's rows under the report's title.
    void csvProposesTheReportTitle_data()
    {
        QTest::addColumn<bool>("tagonkent");
        QTest::newRow("by species") << false;
        QTest::newRow("by member") << true;
    }
    void csvProposesTheReportTitle()
    {
        QFETCH(bool, tagonkent);
        fogas(1, "2024-05-02", 1, 1, 0, 0);
        KimenetHook::expect(2);
        QString proposed;
        QVERIFY(driveModal([&] { (tagonkent ? FogNaploOssz2Nyomtat : FogNaploOsszNyomtat)(
                                     QDate(2024, 5, 1), QDate(2024, 5, 31), nullptr); },
                           [&](QDialog *d) {
                               proposed = d->findChild<QLineEdit *>("Edit1")->text();
                               d->reject();
                           }));
        QCOMPARE(proposed, QString("Fogási napló összesen.csv"));
    }

private:
    std::unique_ptr<TestDataFolder> m_folder;
};

QTEST_MAIN(TestFogasJelentes)
#include "tst_fogasjelentes.moc"
