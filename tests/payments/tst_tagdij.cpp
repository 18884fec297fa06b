// The membership fee: the rule of a paid year, the reminders recorded, the
// reminder letter's placeholders and its pages.
#include "output/Kimenet.h"
#include "payments/Befizet.h"
#include "payments/Tagdij.h"
#include "payments/rptFelszolitas.h"
#include "platform/db/Database.h"
#include "tests/support/TestSupport.h"

#include <QLabel>
#include <QTest>

namespace {

// Types: 1 "Tagdíj" (fee), 2 "Horgászjegy" (not a fee), 3 "Tagdíj ifjúsági" (fee).
void tipusok()
{
    Db::exec("INSERT INTO fiztip (fiztip, fiztip_nev, ido, osszeg, eves, tagdij) VALUES "
             "(1, 'Tagdíj', 365, 12000, 'I', 'I'), (2, 'Horgászjegy', 365, 30000, 'I', 'N'), "
             "(3, 'Tagdíj ifjúsági', 365, 6000, 'I', 'I')");
}

// Sorszam is ten times the key, so member 1 prints as #10 and member 2 as #20 in the letters;
// kilep defaults to an empty QVariant, the member with no leaving date.
void tag(int id, const QString &nev, const QString &aktiv = "I", const QVariant &kilep = {})
{
    Db::exec("INSERT INTO ugyfel (Ugyfel, Ugyfel_nev, Sorszam, Aktiv, Dat_kilep, Cim_irsz, Cim_varos, Cim_cim) "
             "VALUES (?, ?, ?, ?, ?, '6720', 'Szeged', 'Kárász u. 1.')",
             {id, nev, id * 10, aktiv, kilep});
}

// Every payment is 1000; datum is the day it was paid and lejarat the date the rows expect back as
// paid-until, both as ISO text.
void fizet(int ugyfel, int fiztip, const char *datum, const char *lejarat)
{
    Db::exec("INSERT INTO ugyfel_fiz (ugyfel, fiztip, datum, lejarat, osszeg) VALUES (?, ?, ?, ?, 1000)",
             {ugyfel, fiztip, QString(datum), QString(lejarat)});
}

} // namespace

class TestTagdij : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDataFolder> m_folder;

private slots:
    // Each test starts with a new data folder, and the output hook is cleared so an answer set
    // with expect() in one test does not reach the next.
    void init()
    {
        m_folder = std::make_unique<TestDataFolder>();
        KimenetHook::clear();
    }
    void cleanup() { m_folder.reset(); }

    // Each row lists member 1's payments as "type paid-on expires-on" with the 2026 state
    // expected: a fee paid as late as December 2026 counts, one paid in 2027 does not, one
    // expiring within 2026 does not, and a member who is inactive or left before 2026 never owes.
    void feeRule_data()
    {
        QTest::addColumn<QStringList>("payments");  // "fiztip datum lejarat"
        QTest::addColumn<QString>("aktiv");
        QTest::addColumn<QString>("kilep");
        QTest::addColumn<QString>("paidUntil");  // of 2026; empty when unpaid
        QTest::addColumn<bool>("owes");
        QTest::newRow("paid in the year") << QStringList{"1 2026-02-10 2026-12-31"} << "I" << "" << "2026-12-31" << false;
        QTest::newRow("paid in December for the next year")
            << QStringList{"1 2025-12-20 2026-12-31"} << "I" << "" << "2026-12-31" << false;
        QTest::newRow("paid in December of the year for the next")
            << QStringList{"1 2026-12-20 2027-12-31"} << "I" << "" << "2027-12-31" << false;
        QTest::newRow("expired in the year") << QStringList{"1 2025-06-01 2026-05-31"} << "I" << "" << "" << true;
        QTest::newRow("paid after the year") << QStringList{"1 2027-01-05 2027-12-31"} << "I" << "" << "" << true;
        QTest::newRow("a non-fee type only") << QStringList{"2 2026-02-10 2026-12-31"} << "I" << "" << "" << true;
        // The fee with the later expiry wins, 2027-02-28 over 2026-12-31, while the non-fee type 2
        // running to 2028 is ignored.
        QTest::newRow("several fee types")
            << QStringList{"3 2026-01-10 2026-12-31", "1 2026-03-01 2027-02-28", "2 2026-03-01 2028-12-31"} << "I"
            << "" << "2027-02-28" << false;
        // Type 9 is never inserted into fiztip, so a payment with it does not count as a fee.
        QTest::newRow("a deleted type") << QStringList{"9 2026-02-10 2026-12-31"} << "I" << "" << "" << true;
        QTest::newRow("no payments") << QStringList{} << "I" << "" << "" << true;
        // Leaving on 2025-12-31 ends the duty before 2026; leaving on 2026-01-01 still falls in
        // the year, so that member owes.
        QTest::newRow("left before the year") << QStringList{} << "I" << "2025-12-31" << "" << false;
        QTest::newRow("left in the year") << QStringList{} << "I" << "2026-01-01" << "" << true;
        QTest::newRow("inactive") << QStringList{} << "N" << "" << "" << false;
        QTest::newRow("inactive, paid") << QStringList{"1 2026-02-10 2026-12-31"} << "N" << "" << "2026-12-31" << false;
    }
    void feeRule()
    {
        QFETCH(QStringList, payments);
        QFETCH(QString, aktiv);
        QFETCH(QString, kilep);
        QFETCH(QString, paidUntil);
        QFETCH(bool, owes);
        tipusok();
        tag(1, "Kiss Anna", aktiv, kilep.isEmpty() ? QVariant() : QVariant(kilep));
        tag(2, "Más Béla");
        // Member 2 has paid 2026 and is active, so the SQL list below holds member 1 exactly when
        // owes is true.
        fizet(2, 1, "2026-01-01", "2026-12-31");  // another member's fee never counts
        for (const QString &p : payments) {
            const QStringList f = p.split(' ');
            fizet(1, f[0].toInt(), qPrintable(f[1]), qPrintable(f[2]));
        }
        const TagdijAllapot a = TagdijAllapota(1, 2026);
        QCOMPARE(a.rendezveIg.toString(Qt::ISODate), paidUntil);
        QCOMPARE(a.tartozik, owes);

        // The SQL form gives the same answer over all members.
        Db::Statement st("SELECT u.Ugyfel FROM ugyfel u WHERE " + TagdijHatralekSql("u"));
        st.bind(TagdijParameterek(2026));
        QStringList owing;
        while (st.step())
            owing << st.column(0).toString();
        QCOMPARE(owing, owes ? QStringList{"1"} : QStringList{});
    }

    void placeholders_data()
    {
        QTest::addColumn<QString>("minta");
        QTest::addColumn<QString>("expected");
        QTest::newRow("every placeholder")
            << "{nev}|{ev}|{osszeg}|{hatarido}|{szamlaszam}|{sorszam}|{felszolitas}"
            << "Kiss Anna|2026|12 000|március 31.|11773000-12345678|00010|2";
        QTest::newRow("twice, and in words") << "Kedves {nev}! {nev}, a {ev}. évi" << "Kedves Kiss Anna! Kiss Anna, a 2026. évi";
        // Only known names in exact braces are replaced; an accented name, an unclosed brace, an
        // unknown name and empty braces all stay as written.
        QTest::newRow("unknown and broken braces stay") << "{név} {nev {x} {}" << "{név} {nev {x} {}";
        QTest::newRow("adjacent placeholders") << "{hatarido}{ev}" << "március 31.2026";
        QTest::newRow("none") << "Tisztelt Tagunk!" << "Tisztelt Tagunk!";
    }
    void placeholders()
    {
        QFETCH(QString, minta);
        QFETCH(QString, expected);
        const QHash<QString, QString> ertekek{{"nev", "Kiss Anna"},          {"ev", "2026"},
                                             {"osszeg", "12 000"},          {"hatarido", "március 31."},
                                             {"szamlaszam", "11773000-12345678"}, {"sorszam", "00010"},
                                             {"felszolitas", "2"}};
        QCOMPARE(FelszolitasSzoveg(minta, ertekek), expected);
    }

    // The letters count the reminders of the year: the first letter says 1,
    // one after two recorded says 3; a reminder of another year does not count.
    void letterTextAndReminderNumber()
    {
        tipusok();
        tag(1, "Kiss Anna");
        tag(2, "Ádám Éva");
        Db::exec("UPDATE beallit SET tagdij_osszeg = 12000, tagdij_hatarido = 'április 30.', "
                 "felsz_szoveg = 'Kedves {nev}! {ev}: {osszeg} Ft, {hatarido}, {szamlaszam}, #{sorszam}, {felszolitas}.'");
        Db::exec("UPDATE tulajdonos SET tulajdonos = 'Tisza Horgász Egyesület', irsz = '6720', varos = 'Szeged', "
                 "cim = 'Part u. 2.', bankszamlaszam = '11773000-12345678'");
        // The same key twice records two reminders for member 2, which Felszolitasok counts as 2
        // below.
        FelszolitasRogzit({2, 2}, 2026, QDate(2026, 3, 1), "telefon");
        // This reminder belongs to 2025, so member 1's 2026 letter still says 1.
        FelszolitasRogzit({1}, 2025, QDate(2025, 3, 1), "levél");

        QList<int> keys;
        // Key 77 has no member and gets no letter; keys receives the member of each page in page
        // order.
        const ReportDocument doc = FelszolitasLevelek({1, 2, 77}, 2026, QDate(2026, 4, 2), &keys);
        QCOMPARE(keys, (QList<int>{2, 1}));  // name order; a key of no member gives no letter
        QCOMPARE(doc.pageCount(), 2);
        // Reminder number 3 is the two recorded plus this letter, and #20 is member 2's Sorszam.
        QVERIFY(doc.pages[0].find("Kedves Ádám Éva! 2026: 12 000 Ft, április 30., 11773000-12345678, #20, 3."));
        QVERIFY(doc.pages[1].find("Kedves Kiss Anna! 2026: 12 000 Ft, április 30., 11773000-12345678, #10, 1."));
        QVERIFY(doc.pages[1].find("Szeged, 2026. április 2."));
        QVERIFY(doc.pages[1].find(QStringLiteral("Tárgy: tagdíjfizetési felszólítás")));
        QVERIFY(doc.pages[1].find(QStringLiteral("Tisza Horgász Egyesület")));
        // Building the letters records nothing: the count stays at the two reminders recorded
        // above, with 1 March as the last.
        QCOMPARE(Felszolitasok(2, 2026).db, 2);
        QCOMPARE(Felszolitasok(2, 2026).utoljara, QDate(2026, 3, 1));
        QCOMPARE(Felszolitasok(1, 2026).db, 0);
    }

    // The address stands in the window of the envelope (20 mm from the left,
    // 45 mm from the top, 90 x 45 mm); the sender above it.
    void addressInTheEnvelopeWindow()
    {
        tag(1, "Kiss Anna");
        const ReportDocument doc = FelszolitasLevelek({1}, 2026, QDate(2026, 4, 2));
        QCOMPARE(doc.pageSize, QSizeF(210, 297));
        for (const char *text : {"Kiss Anna", "Szeged", "Kárász u. 1.", "6720"}) {
            const ReportText *t = nullptr;
            for (const ReportText &r : doc.pages[0].texts())
                if (r.text == QString::fromUtf8(text) && r.rect.top() > 40)
                    t = &r;
            QVERIFY2(t, text);
            // The whole rectangle must lie inside CimAblak, not just a corner of it.
            QVERIFY2(CimAblak.contains(t->rect), text);
        }
    }

    // A body longer than a page goes on over the next one, nothing cut, and
    // the next letter starts on a page of its own.
    void longTextIsNotCut()
    {
        tag(1, "Kiss Anna");
        tag(2, "Nagy Béla");
        QStringList bekezdesek;
        // Sixty paragraphs, each long enough to wrap, are joined with line breaks into the letter
        // template, with {nev} so each member's copy differs.
        for (int i = 1; i <= 60; ++i)
            bekezdesek << QStringLiteral("%1. bekezdés {nev} számára, amely elég hosszú ahhoz, hogy a sor végén tördelni "
                                         "kelljen a szöveget.")
                              .arg(i);
        Db::exec("UPDATE beallit SET felsz_szoveg = ?", {bekezdesek.join("\n")});
        const ReportDocument doc = FelszolitasLevelek({1, 2}, 2026, QDate(2026, 4, 2));
        QVERIFY(doc.pageCount() >= 4);
        QString all;
        int nagyBelaPage = -1;
        for (int p = 0; p < doc.pageCount(); ++p) {
            for (const ReportText &t : doc.pages[size_t(p)].texts()) {
                all += t.text + '\n';
                // No text may reach into the 15 mm bottom margin; 0.01 allows for floating point
                // rounding.
                QVERIFY(t.rect.bottom() <= 297 - 15 + 0.01);
                if (t.text == "Nagy Béla" && nagyBelaPage < 0)
                    nagyBelaPage = p;
            }
        }
        for (int i = 1; i <= 60; ++i)
            for (const char *nev : {"Kiss Anna", "Nagy Béla"})
                QVERIFY2(all.simplified().contains(QStringLiteral("%1. bekezdés %2 számára, amely elég hosszú ahhoz, hogy a "
                                                                  "sor végén tördelni kelljen a szöveget.")
                                                       .arg(i)
                                                       .arg(QString::fromUtf8(nev))),
                         qPrintable(QString::number(i)));
        // Kiss Anna's letter comes first in name order; Nagy Béla's name first appearing on page 2
        // or later, on a page with the subject line, shows his letter started a page of its own.
        QVERIFY(nagyBelaPage >= 2);
        QVERIFY(doc.pages[size_t(nagyBelaPage)].find("Tárgy: tagdíjfizetési felszólítás"));
    }

    // The payments window names the reminders of the current year only.
    void paymentsWindowShowsTheYearsReminders()
    {
        tag(1, "Kiss Anna");
        // The window shows the reminders of today's year, so the dates are built from it.
        const int ev = QDate::currentDate().year();
        {
            // This window is destroyed at the end of the scope, before any reminder exists, and
            // shows an empty panel.
            Tfrm_Befizet w(1, "Kiss Anna", {});
            QCOMPARE(w.statusPanel(1)->text(), QString());
        }
        FelszolitasRogzit({1}, ev, QDate(ev, 3, 2), "levél");
        // Recorded after the 2 March one, yet the panel names 2 March as last: the latest date
        // wins, not the latest entry.
        FelszolitasRogzit({1}, ev, QDate(ev, 1, 20), "telefon");
        // Three reminders of the previous year add nothing to the count of 2.
        FelszolitasRogzit({1, 1, 1}, ev - 1, QDate(ev - 1, 5, 1), "levél");
        Tfrm_Befizet w(1, "Kiss Anna", {});
        QCOMPARE(w.statusPanel(1)->text(), QStringLiteral("felszólítva: 2, utoljára %1.03.02").arg(ev));
    }

    // The preview records nothing; the print records one "levél" a letter,
    // dated today, in the year of the letters.
    void remindersRecordedOnlyOnPrint_data()
    {
        // choice is the answer the output step is given: 0 preview, 1 print, -1 cancel.
        QTest::addColumn<int>("choice");
        QTest::addColumn<int>("rows");
        QTest::newRow("preview") << 0 << 0;
        QTest::newRow("print") << 1 << 2;
        QTest::newRow("cancel") << -1 << 0;
    }
    void remindersRecordedOnlyOnPrint()
    {
        QFETCH(int, choice);
        QFETCH(int, rows);
        tag(1, "Kiss Anna");
        tag(2, "Ádám Éva");
        CapturedReports captured;
        KimenetHook::expect(choice);
        FelszolitasLevel({1, 2}, 2026);
        QCOMPARE(int(captured.docs.size()), choice < 0 ? 0 : 1);
        const QString ma = QDate::currentDate().toString(Qt::ISODate);
        QStringList expected;
        // Letters go in name order, so Ádám Éva (2) is recorded before Kiss Anna (1), each dated
        // today in 2026 as "levél".
        for (int i = 0; i < rows; ++i)
            expected << QStringLiteral("%1|2026|%2|levél").arg(i == 0 ? 2 : 1).arg(ma);
        QCOMPARE(storedRows("SELECT ugyfel, ev, datum, mod FROM felszolitas ORDER BY felszolitas"), expected);
    }
};

QTEST_MAIN(TestTagdij)
#include "tst_tagdij.moc"
