// The register of catch logs handed in: the deadline, the state of a log for a
// year, the flag fognaplead kept in step, one row a member and year; the
// returns window (year, quick search, F9, Kiadás, filter, counts); the
// receipt, the register, the missing members' labels; the summary by water.
#include "catches/FogLeadas.h"
#include "catches/Leadas.h"
#include "catches/rptFogLeadas.h"
#include "catches/rptFognaploOssz.h"
#include "foundation/Beall.h"
#include "output/Kimenet.h"
#include "output/rptBoritek.h"
#include "output/rptCimke.h"
#include "platform/db/DataSet.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/WidgetBehaviour.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using Band = ReportBand::Kind;

// The day the window counts from in the tests: after the 2026 logs' deadline.
const QDate Ma(2027, 3, 10);

// Reads one member's state the way the window's list shows it. The year's list is built for the
// given day, the member's row is looked up in it, and a marker string is returned when the member
// is absent. The marker keeps "not in the list" apart from any state, so stateOfALog can check
// that the single-member rule and the list agree, including on who the list leaves out.
QString allapotListaban(int ugyfel, int ev, const QDate &ma)
{
    // A fresh data set for each call, so no earlier filter or position carries over.
    DataSet ds;
    // Called without a state filter, so every member the year's list holds is present, whatever
    // their state.
    EvTagjai(ds, ev, ma);
    // locate moves the current row to the member, and value then reads that member's "allapot".
    // Without it, value would read whichever row happened to be current.
    return ds.locate("Ugyfel", ugyfel) ? ds.value("allapot").toString()
                                       : QStringLiteral("(nincs a listában)");
}

} // namespace

// Tests for the register of handed-in logs. init seeds seven members and four 2026 rows against
// today's date Ma (2027-03-10), so with the default 02.28 deadline the 2026 logs are already due.
class TestFogLeadas : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDataFolder> m_folder;

private slots:
    // The shared widget behaviour is installed once for the whole run, before any window is built.
    void initTestCase() { installWidgetBehaviour(); }
    // Every test starts from its own data folder, default settings and an armed message-box hook,
    // and then seeds the same members and 2026 rows.
    void init()
    {
        // A new folder for each test, released in cleanup, so rows written by one test never reach
        // the next.
        m_folder = std::make_unique<TestDataFolder>();
        // Resets the settings object to a default TBeall, so nothing set during an earlier test
        // carries over.
        Beall() = TBeall();
        // Armed so that message boxes are recorded rather than shown; oneRowAMemberAndYear reads
        // the recorded text through MessageBoxHook::shown().
        MessageBoxHook::arm();
        // 4 left before 2026; 7 is inactive without a leaving date.
        Db::exec(
            "INSERT INTO ugyfel (Ugyfel, Ugyfel_nev, Sorszam, Horgigszam, Aktiv, Dat_belep, Dat_kilep, "
            "Cim_irsz,"
            " Cim_varos, Cim_cim, fognaplead) VALUES "
            "(1, 'Kiss Péter', 42, 'HU-111', 'I', '2020-01-01', NULL, '6720', 'Szeged', 'Fő utca 1.', 'N'),"
            "(2, 'Nagy Anna', 7, 'HU-222', 'I', '2019-03-01', NULL, '1011', 'Budapest', 'Vár utca 2.', 'N'),"
            "(3, 'Ács Béla', 1, 'HU-333', 'I', NULL, NULL, '7621', 'Pécs', 'Tó utca 3.', 'N'),"
            "(4, 'Kilépett Kornél', 5, 'HU-444', 'N', '2010-01-01', '2025-05-01', '8000', 'Fehérvár', 'Kő u. "
            "4.', 'N'),"
            "(5, 'Elektron Emese', 9, 'HU-555', 'I', '2021-01-01', NULL, '9021', 'Győr', 'Híd u. 5.', 'N'),"
            "(6, 'Késő Károly', 11, 'HU-666', 'I', '2022-01-01', NULL, '4025', 'Debrecen', 'Sas u. 6.', 'N'),"
            "(7, 'Alvó Aladár', 13, 'HU-777', 'N', '2015-01-01', NULL, '3525', 'Miskolc', 'Fa u. 7.', 'N')");
        // The 2026 rows, traced against Ma. Member 1 handed in 2027-02-10, before the 2027-02-28
        // deadline, so "leadva". Member 6 handed in 2027-03-05, after it, so "késve leadva".
        // Member 5 is electronic, so "e-napló". Member 3 was issued a log but never handed it in,
        // so "hiányzik". Member 2 has no row and is also "hiányzik". That gives the counts 1, 1,
        // 2, 0, 1 that the later tests expect.
        Db::exec("INSERT INTO fognaplo_leadas (ugyfel, ev, sorszam, kiadva, leadva, osszesitett, "
                 "elektronikus) VALUES "
                 "(1, 2026, 'FN-1', '2026-01-10', '2027-02-10', 'I', NULL),"
                 "(6, 2026, 'FN-6', '2026-01-10', '2027-03-05', 'N', NULL),"
                 "(5, 2026, NULL, NULL, NULL, NULL, 'I'),"
                 "(3, 2026, 'FN-3', '2026-01-15', NULL, NULL, NULL)");
    }
    // Hooks are cleared before the folder is dropped, so no expected choice or recorded box
    // outlives its test.
    void cleanup()
    {
        KimenetHook::clear();
        MessageBoxHook::clear();
        m_folder.reset();
    }

    // The setting is month.day, and the deadline falls in the year after the log's year. A 29
    // February setting moves to the 28th in a common year. An empty, impossible or non-numeric
    // setting falls back to 28 February.
    void deadline_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("ev");
        QTest::addColumn<QDate>("hatarido");
        QTest::newRow("default") << "02.28" << 2026 << QDate(2027, 2, 28);
        QTest::newRow("29 February, common year") << "02.29" << 2026 << QDate(2027, 2, 28);
        QTest::newRow("29 February, leap year") << "02.29" << 2027 << QDate(2028, 2, 29);
        QTest::newRow("another day") << "03.15" << 2026 << QDate(2027, 3, 15);
        QTest::newRow("one digit") << "3.1" << 2026 << QDate(2027, 3, 1);
        QTest::newRow("empty: default") << "" << 2026 << QDate(2027, 2, 28);
        QTest::newRow("no such day: default") << "02.30" << 2026 << QDate(2027, 2, 28);
        QTest::newRow("words: default") << "február" << 2026 << QDate(2027, 2, 28);
    }
    // LeadasiHatarido is checked on its own, without any stored settings or window.
    void deadline()
    {
        QFETCH(QString, setting);
        QFETCH(int, ev);
        QFETCH(QDate, hatarido);
        // For example, setting "3.1" with ev 2026 gives 2027-03-01: one-digit month and day parts
        // are accepted.
        QCOMPARE(LeadasiHatarido(ev, setting), hatarido);
    }

    // The default year turns over on 1 July. Up to 30 June the window proposes last year's logs,
    // and from July it proposes this year's.
    void defaultYear_data()
    {
        QTest::addColumn<QDate>("ma");
        QTest::addColumn<int>("ev");
        QTest::newRow("January") << QDate(2027, 1, 2) << 2026;
        QTest::newRow("end of June") << QDate(2027, 6, 30) << 2026;
        QTest::newRow("July") << QDate(2027, 7, 1) << 2027;
        QTest::newRow("December") << QDate(2027, 12, 31) << 2027;
    }
    void defaultYear()
    {
        QFETCH(QDate, ma);
        QFETCH(int, ev);
        QCOMPARE(AlapEv(ma), ev);
        // The window opened on the same day must take the same year that AlapEv returns, so the
        // two cannot drift apart.
        Tfrm_FogLeadas w(ma);
        QCOMPARE(w.Ev(), ev);
    }

    // Each case describes member 2's row for year ev, an optional leaving date for member 2, the
    // deadline setting and the day of reading. It gives the expected state and whether member 2
    // appears in the year's list at all.
    void stateOfALog_data()
    {
        QTest::addColumn<QString>("setting"); // deadline
        QTest::addColumn<QString>("sor");     // member 2's row of the year: leadva|elektronikus, "-" for none
        QTest::addColumn<QString>("kilepett"); // member 2's leaving date
        QTest::addColumn<int>("ev");
        QTest::addColumn<QDate>("ma");
        QTest::addColumn<QString>("allapot");
        QTest::addColumn<bool>("listaban");
        // The deadline day itself still counts as in time: 2027-02-28 against a 2027-02-28
        // deadline gives "leadva".
        QTest::newRow("in time on the deadline day") << "02.28"
                                                     << "2027-02-28|"
                                                     << "" << 2026 << Ma << "leadva" << true;
        QTest::newRow("late the day after") << "02.28"
                                            << "2027-03-01|"
                                            << "" << 2026 << Ma << "késve leadva" << true;
        QTest::newRow("handed in before the year ended") << "02.28"
                                                         << "2026-11-30|"
                                                         << "" << 2026 << Ma << "leadva" << true;
        // Without a handed-in date, the state changes from "nincs leadva" to "hiányzik" only on
        // the day after the deadline. The next case reads on the deadline day itself and still
        // gets "nincs leadva".
        QTest::newRow("missing the day after") << "02.28"
                                               << "|"
                                               << "" << 2026 << QDate(2027, 3, 1) << "hiányzik" << true;
        QTest::newRow("before the deadline") << "02.28"
                                             << "|"
                                             << "" << 2026 << QDate(2027, 2, 28) << "nincs leadva" << true;
        // An electronic log is "e-napló" whether or not it has a handed-in date. The following
        // case shows that even a late date does not turn it into "késve leadva".
        QTest::newRow("electronic") << "02.28"
                                    << "|I"
                                    << "" << 2026 << Ma << "e-napló" << true;
        QTest::newRow("electronic, also handed in late") << "02.28"
                                                         << "2027-03-05|I"
                                                         << "" << 2026 << Ma << "e-napló" << true;
        QTest::newRow("no row, after the deadline") << "02.28"
                                                    << "-"
                                                    << "" << 2026 << Ma << "hiányzik" << true;
        QTest::newRow("no row, before the deadline")
            << "02.28"
            << "-"
            << "" << 2026 << QDate(2027, 1, 5) << "nincs leadva" << true;
        // A member who left during the year is still expected to hand in that year's log.
        QTest::newRow("member left during the year") << "02.28"
                                                     << "-"
                                                     << "2026-06-30" << 2026 << Ma << "hiányzik" << true;
        // Having left before the year began takes the member out of the year's list. NaploAllapot
        // still answers "hiányzik" for that member when asked directly.
        QTest::newRow("member left before the year") << "02.28"
                                                     << "-"
                                                     << "2025-12-31" << 2026 << Ma << "hiányzik" << false;
        // A row for the year brings a member who had already left back into the list, with that
        // row's state.
        QTest::newRow("left before, yet a log of the year") << "02.28"
                                                            << "2027-02-01|"
                                                            << "2025-12-31" << 2026 << Ma << "leadva" << true;
        // With the 02.29 setting in common-year 2027, the deadline is 2027-02-28, so the 28th is
        // in time and 1 March is late.
        QTest::newRow("29 February deadline, common year: 28th in time")
            << "02.29"
            << "2027-02-28|"
            << "" << 2026 << Ma << "leadva" << true;
        QTest::newRow("29 February deadline, common year: 1 March late")
            << "02.29"
            << "2027-03-01|"
            << "" << 2026 << Ma << "késve leadva" << true;
        QTest::newRow("29 February deadline, leap year: 29th in time")
            << "02.29"
            << "2028-02-29|"
            << "" << 2027 << QDate(2028, 3, 10) << "leadva" << true;
        // A 03.15 setting moves the deadline past Ma. A log handed in on 03-10 is then in time,
        // and a missing one is only "nincs leadva".
        QTest::newRow("a later deadline") << "03.15"
                                          << "2027-03-10|"
                                          << "" << 2026 << Ma << "leadva" << true;
        QTest::newRow("a later deadline, not yet missing") << "03.15"
                                                           << "|"
                                                           << "" << 2026 << Ma << "nincs leadva" << true;
    }
    // The one rule, read for one member and in the year's list alike.
    void stateOfALog()
    {
        QFETCH(QString, setting);
        QFETCH(QString, sor);
        QFETCH(QString, kilepett);
        QFETCH(int, ev);
        QFETCH(QDate, ma);
        QFETCH(QString, allapot);
        QFETCH(bool, listaban);
        // NaploAllapot takes no deadline argument, so the case's setting is written into the
        // stored beallit row before the state is read.
        Db::exec("UPDATE beallit SET fognaplo_hatarido = ?", {setting});
        // An empty string is stored as NULL, so member 2 then has no leaving date at all.
        Db::exec("UPDATE ugyfel SET Dat_kilep = ? WHERE Ugyfel = 2",
                 {kilepett.isEmpty() ? QVariant() : kilepett});
        // "-" means member 2 has no row for the year; init gives member 2 none.
        if (sor != "-") {
            // "|" splits into two empty parts, which gives a row whose leadva and elektronikus are
            // both NULL: issued but not handed in.
            const QStringList r = sor.split('|');
            // Each empty part becomes NULL rather than an empty string, so the state rule sees a
            // missing date or flag.
            Db::exec("INSERT INTO fognaplo_leadas (ugyfel, ev, leadva, elektronikus) VALUES (2, ?, ?, ?)",
                     {ev, r[0].isEmpty() ? QVariant() : r[0], r[1].isEmpty() ? QVariant() : r[1]});
        }
        // The single-member rule is checked first, for member 2, year ev and day ma.
        QCOMPARE(NaploAllapot(2, ev, ma), allapot);
        // The same state must come back from the year's list, or the marker when the case expects
        // member 2 to be left out.
        QCOMPARE(allapotListaban(2, ev, ma), listaban ? allapot : QStringLiteral("(nincs a listában)"));
    }

    // Who the year's list holds: members of the year and anyone with a row of it.
    void membersOfTheYear()
    {
        // The list for 2026 is read on Ma, which is after the default deadline.
        DataSet ds;
        // No filter is given, so every member of the year is listed.
        EvTagjai(ds, 2026, Ma);
        QStringList nevek;
        for (int r = 0; r < ds.recordCount(); ++r)
            nevek << ds.valueAt(r, "Ugyfel_nev").toString() + ":" + ds.valueAt(r, "allapot").toString();
        // The list is in name order. Kilépett Kornél, who left in 2025, and Alvó Aladár, who is
        // inactive, are not in it.
        QCOMPARE(nevek, QStringList({"Ács Béla:hiányzik", "Elektron Emese:e-napló",
                                     "Késő Károly:késve leadva", "Kiss Péter:leadva", "Nagy Anna:hiányzik"}));
        // The optional state argument keeps only the rows in that state; here that is members 3
        // and 2.
        EvTagjai(ds, 2026, Ma, QStringLiteral("hiányzik"));
        // Two rows are left, matching the two "hiányzik" entries in the unfiltered list.
        QCOMPARE(ds.recordCount(), 2);
        // The counts cover every state, including those with zero members, such as "nincs leadva"
        // here.
        const QMap<QString, int> n = AllapotSzamok(2026, Ma);
        QCOMPARE(
            n,
            (QMap<QString, int>{
                {"leadva", 1}, {"késve leadva", 1}, {"hiányzik", 2}, {"nincs leadva", 0}, {"e-napló", 1}}));
    }

    // A second row of the same member and year is refused by the storage, and
    // "Kiadás" on a member who has one says so and writes nothing.
    void oneRowAMemberAndYear()
    {
        // The storage must reject the duplicate by itself, so the insert is expected to throw
        // DbError.
        try {
            Db::exec("INSERT INTO fognaplo_leadas (ugyfel, ev) VALUES (3, 2026)");
            QFAIL("a second row of a member and year was stored");
        } catch (const DbError &e) {
            // The message starts with the duplicate-key wording and names both key columns, member
            // and year.
            QVERIFY2(e.message().startsWith(QStringLiteral("Ismétlődő kulcs")), qPrintable(e.message()));
            QVERIFY2(e.message().contains("fognaplo_leadas.ugyfel, fognaplo_leadas.ev"),
                     qPrintable(e.message()));
        }
        // The key is the pair, so the same member in 2027 is accepted as a new row.
        Db::exec("INSERT INTO fognaplo_leadas (ugyfel, ev) VALUES (3, 2027)"); // another year is another row

        // The window defaults to 2026 on Ma, the year in which member 3 already has a row.
        Tfrm_FogLeadas w(Ma);
        // Betolt fills the list; locate on the next lines depends on it.
        w.Betolt();
        // The window is shown and waited for, so that key clicks reach a visible window.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Member 3 becomes the current row, which the Insert key then acts on.
        QVERIFY(w.Lista()->locate("Ugyfel", 3));
        // The window is activated and waited for, so the key lands in it and not in some other
        // window.
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Insert on a member who already has a row for the year opens no dialog; driveModals
        // counts none.
        const int modals = driveModals([&] { QTest::keyClick(&w, Qt::Key_Insert); }, [](QDialog *) {});
        QCOMPARE(modals, 0);
        // Exactly one message box explains this, and its text names the member, the year and the
        // F2 way to edit.
        QCOMPARE(MessageBoxHook::shown().size(), 1);
        QCOMPARE(
            MessageBoxHook::shown().first().text,
            QStringLiteral("Ács Béla 2026. évi fogási naplója már szerepel a nyilvántartásban; a Szerkesztés "
                           "(F2) módosítja."));
        // Member 3 still has only the 2026 and 2027 rows, so nothing was written.
        QCOMPARE(storedRows("SELECT ev FROM fognaplo_leadas WHERE ugyfel = 3 ORDER BY ev"),
                 QStringList({"2026", "2027"}));
    }

    // Today is Ma, so "the year before" is 2026 in every case. The flag follows the 2026 log
    // whichever year's row was written. Example: F9 on member 2's 2025 log leaves "N", because
    // 2026 is still missing. Issuing member 2's 2027 log turns a stale "I" into "N".
    void flagFollowsTheRegister_data()
    {
        QTest::addColumn<int>("ugyfel");
        QTest::addColumn<int>("ev");
        QTest::addColumn<QString>("parancs"); // F9, Ins or F2 (with the e-napló box ticked)
        QTest::addColumn<QString>("elotte");  // fognaplead before
        QTest::addColumn<QString>("utana");
        QTest::newRow("last year's log handed in") << 2 << 2026 << "F9"
                                                   << "N"
                                                   << "I";
        QTest::newRow("an older log handed in") << 2 << 2025 << "F9"
                                                << "N"
                                                << "N";
        QTest::newRow("this year's log issued, last year's missing") << 2 << 2027 << "Ins"
                                                                     << "I"
                                                                     << "N";
        QTest::newRow("this year's log issued, last year's handed in") << 1 << 2027 << "Ins"
                                                                       << "N"
                                                                       << "I";
        QTest::newRow("last year's log kept electronically") << 2 << 2026 << "F2"
                                                             << "N"
                                                             << "I";
    }
    // Every row written through the window sets the member's flag from the
    // log of the year before today's: handed in (or electronic) "I", else "N".
    void flagFollowsTheRegister()
    {
        QFETCH(int, ugyfel);
        QFETCH(int, ev);
        QFETCH(QString, parancs);
        QFETCH(QString, elotte);
        QFETCH(QString, utana);
        // The flag starts at "elotte". Where that differs from "utana", the result shows that
        // writing the row rewrote the flag.
        Db::exec("UPDATE ugyfel SET fognaplead = ? WHERE Ugyfel = ?", {elotte, ugyfel});
        Tfrm_FogLeadas w(Ma);
        // The year is set before Betolt, so the list holds that year's rows.
        w.setEv(ev);
        w.Betolt();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.Lista()->locate("Ugyfel", ugyfel));
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The command name is mapped to its key; every value other than F9 and Ins means F2.
        const Qt::Key key = parancs == "F9" ? Qt::Key_F9 : parancs == "Ins" ? Qt::Key_Insert : Qt::Key_F2;
        // Exactly one dialog opens, and it is accepted through its OK button.
        QVERIFY(driveModal([&] { QTest::keyClick(&w, key); },
                           [&](QDialog *d) {
                               // For F2, ticking the electronic box is the change that is saved.
                               if (parancs == "F2")
                                   d->findChild<QCheckBox *>("cbElektronikus")->click();
                               d->findChild<QPushButton *>("btnOK")->click();
                           }));
        // Only the member's stored flag is compared; it must equal "utana".
        QCOMPARE(storedRows("SELECT fognaplead FROM ugyfel WHERE Ugyfel = ?", {ugyfel}), QStringList{utana});
    }

    // The officer's winter: the window on last year, the counts, a name typed
    // and F9 with Enter: handed in today, summarised; the filter and the counts follow.
    void returnsWindow()
    {
        // Member 1's own number field. Issuing a 2027 log later proposes it as the log's serial
        // number.
        Db::exec("UPDATE ugyfel SET fognaplo = 'SZ-77' WHERE Ugyfel = 1");
        Tfrm_FogLeadas w(Ma);
        w.Betolt();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The window's title and its default year of 2026 are checked first.
        QCOMPARE(w.windowTitle(), QStringLiteral("Fogási naplók leadása"));
        QCOMPARE(w.Ev(), 2026);
        QStringList titles;
        for (int c = 0; c < w.model()->columnCount(); ++c)
            titles << w.model()->headerData(c, Qt::Horizontal).toString();
        // There are eight columns, with "állapot" computed last.
        QCOMPARE(titles, QStringList({"sorszám", "név", "napló sorszáma", "kiadva", "leadva", "összesítve",
                                      "e-napló", "állapot"}));
        // The same five members as membersOfTheYear.
        QCOMPARE(w.Lista()->recordCount(), 5);
        // Row 3 is Kiss Péter, fourth in name order. The serial number 42 shows zero-padded to
        // five digits, the date is in dotted form, and the summarised flag "I" shows as "igen".
        QCOMPARE(w.model()->index(3, 0).data().toString(), QStringLiteral("00042"));
        QCOMPARE(w.model()->index(3, 4).data().toString(), QStringLiteral("2027. 02. 10."));
        QCOMPARE(w.model()->index(3, 5).data().toString(), QStringLiteral("igen"));
        QCOMPARE(w.model()->index(3, 7).data().toString(), QStringLiteral("leadva"));
        const QString kezdet =
            QStringLiteral("leadva: 1, késve leadva: 1, hiányzik: 2, nincs leadva: 0, e-napló: 1");
        // The second status panel holds the year's counts, the same figures as AllapotSzamok.
        QCOMPARE(w.statusPanel(1)->text(), kezdet);

        // The focus starts in the search box: name, licence number or serial number.
        QCOMPARE(QApplication::focusWidget(), w.searchBox());
        // "HU-33" finds Ács Béla by licence number (HU-333), "42" finds Kiss Péter by serial
        // number, and lowercase "nag" finds Nagy Anna by name.
        typeText(w.searchBox(), "HU-33");
        QCOMPARE(w.Lista()->value("Ugyfel_nev").toString(), QStringLiteral("Ács Béla"));
        // The box is emptied between searches, so each typed text is searched on its own.
        w.searchBox()->clear();
        typeText(w.searchBox(), "42");
        QCOMPARE(w.Lista()->value("Ugyfel_nev").toString(), QStringLiteral("Kiss Péter"));
        w.searchBox()->clear();
        typeText(w.searchBox(), "nag");
        QCOMPARE(w.Lista()->value("Ugyfel_nev").toString(), QStringLiteral("Nagy Anna"));

        // F9: today, summarised, the serial number; Enter accepts.
        QStringList seen;
        // F9 is sent to the widget that has focus, the search box, so the command works without
        // going back to the grid.
        QVERIFY(driveModal([&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9); },
                           [&](QDialog *d) {
                               // Records the dialog's name, the proposed date, the summarised box
                               // (as 0 or 1) and the serial number. Member 2 had no row, so the
                               // serial number is empty.
                               seen << d->objectName() << d->findChild<QDateEdit *>("dtLeadva")->text()
                                    << QString::number(
                                           d->findChild<QCheckBox *>("cbOsszesitett")->isChecked())
                                    << d->findChild<QLineEdit *>("edSorszam")->text();
                               // Return on the first focused control accepts; dialogKeys shows
                               // that focus starts on btnOK.
                               QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                           }));
        // The dialog proposes today's date and a ticked summarised box.
        QCOMPARE(seen, QStringList({"frm_FogLeadas_Ma", "2027. 03. 10.", "1", ""}));
        // The new 2026 row is stored with today's date and "I". 2027-03-10 is after the deadline.
        QCOMPARE(storedRows("SELECT ugyfel, ev, leadva, osszesitett FROM fognaplo_leadas WHERE ugyfel = 2"),
                 QStringList{"2|2026|2027-03-10|I"});
        QCOMPARE(w.Lista()->value("Ugyfel_nev").toString(), QStringLiteral("Nagy Anna"));
        // The current row stays on Nagy Anna, now shown as late.
        QCOMPARE(w.Lista()->value("allapot").toString(), QStringLiteral("késve leadva"));
        // Counts after the change: late 1→2 and missing 2→1, with the other counts unchanged.
        QCOMPARE(w.statusPanel(1)->text(),
                 QStringLiteral("leadva: 1, késve leadva: 2, hiányzik: 1, nincs leadva: 0, e-napló: 1"));

        // F9 on a log issued before, the summarised box unticked: its serial number stays.
        QVERIFY(w.Lista()->locate("Ugyfel", 3));
        // The window is activated again after the dialog closes, so the next F9 reaches it.
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(driveModal([&] { QTest::keyClick(&w, Qt::Key_F9); },
                           [&](QDialog *d) {
                               // A log issued earlier shows its serial number "FN-3" in the
                               // dialog.
                               QCOMPARE(d->findChild<QLineEdit *>("edSorszam")->text(),
                                        QStringLiteral("FN-3"));
                               // The box is ticked by default, so this click unticks it, and "N"
                               // is stored.
                               d->findChild<QCheckBox *>("cbOsszesitett")->click();
                               // Focus is put on OK so that Return presses it.
                               d->findChild<QPushButton *>("btnOK")->setFocus();
                               QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                           }));
        // The serial number and the day of issue stay as they were; only the handed-in day and the
        // flag are written.
        QCOMPARE(
            storedRows("SELECT sorszam, kiadva, leadva, osszesitett FROM fognaplo_leadas WHERE ugyfel = 3"),
            QStringList{"FN-3|2026-01-15|2027-03-10|N"});
        // F9 on a log handed in before shows and keeps its day and its box.
        QVERIFY(w.Lista()->locate("Ugyfel", 6));
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(driveModal([&] { QTest::keyClick(&w, Qt::Key_F9); },
                           [&](QDialog *d) {
                               // Member 6's row already has a day and an unticked box, and F9
                               // shows those rather than today's date and a ticked box.
                               QCOMPARE(d->findChild<QDateEdit *>("dtLeadva")->text(),
                                        QStringLiteral("2027. 03. 05."));
                               QVERIFY(!d->findChild<QCheckBox *>("cbOsszesitett")->isChecked());
                               d->findChild<QPushButton *>("btnOK")->click();
                           }));
        // Accepting without changes leaves the row exactly as it was.
        QCOMPARE(storedRows("SELECT leadva, osszesitett FROM fognaplo_leadas WHERE ugyfel = 6"),
                 QStringList{"2027-03-05|N"});

        // The filter shows one state; the counts stay those of the year.
        auto *szuro = w.findChild<QComboBox *>("cbSzuro");
        // Filtering on "késve leadva" now lists three names: Ács Béla (handed in today), Késő
        // Károly and Nagy Anna.
        szuro->setCurrentIndex(szuro->findText("késve leadva"));
        QStringList nevek;
        for (int r = 0; r < w.Lista()->recordCount(); ++r)
            nevek << w.Lista()->valueAt(r, "Ugyfel_nev").toString();
        QCOMPARE(nevek, QStringList({"Ács Béla", "Késő Károly", "Nagy Anna"}));
        // The counts still cover the whole year, not the filtered rows. Ács Béla's row moving to
        // late leaves "hiányzik" at 0.
        QCOMPARE(w.statusPanel(1)->text(),
                 QStringLiteral("leadva: 1, késve leadva: 3, hiányzik: 0, nincs leadva: 0, e-napló: 1"));
        // "mind" brings back all five rows.
        szuro->setCurrentIndex(szuro->findText("mind"));
        QCOMPARE(w.Lista()->recordCount(), 5);

        // Another year: a log issued (Ins) proposes the member's own number field.
        w.setEv(2027);
        // In 2027 no row exists yet and the deadline is 2028-02-28, so all five members are "nincs
        // leadva".
        QCOMPARE(w.statusPanel(1)->text(),
                 QStringLiteral("leadva: 0, késve leadva: 0, hiányzik: 0, nincs leadva: 5, e-napló: 0"));
        // Member 1 has no 2027 row, so Insert opens the edit dialog.
        QVERIFY(w.Lista()->locate("Ugyfel", 1));
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(driveModal([&] { QTest::keyClick(&w, Qt::Key_Insert); },
                           [&](QDialog *d) {
                               // Insert opens frm_FogLeadas_Szerkeszt, which is not F9's dialog.
                               QCOMPARE(d->objectName(), QStringLiteral("frm_FogLeadas_Szerkeszt"));
                               // The proposed serial number is member 1's own field, set at the
                               // start of the test.
                               QCOMPARE(d->findChild<QLineEdit *>("edSorszam")->text(),
                                        QStringLiteral("SZ-77"));
                               d->findChild<QPushButton *>("btnOK")->click();
                           }));
        // The new row is issued today and not handed in; storedRows prints a NULL as "null".
        QCOMPARE(
            storedRows("SELECT sorszam, kiadva, leadva FROM fognaplo_leadas WHERE ugyfel = 1 AND ev = 2027"),
            QStringList{"SZ-77|2027-03-10|null"});
        // After saving, the current row is still member 1, and the grid's serial-number column
        // shows the new value.
        QCOMPARE(w.model()->index(w.Lista()->currentRow(), 2).data().toString(), QStringLiteral("SZ-77"));
    }

    // Each chain starts with the control that has focus first, and its last name repeats the
    // first, which shows that Tab wraps around the dialog. F9 starts on btnOK; F2 starts on
    // edSorszam.
    void dialogKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("chain"); // from the first focus, one Tab at a time
        QTest::newRow("F9") << int(Qt::Key_F9)
                            << QStringList(
                                   {"btnOK", "btnMegsem", "dtLeadva", "cbOsszesitett", "edSorszam", "btnOK"});
        QTest::newRow("F2") << int(Qt::Key_F2)
                            << QStringList({"edSorszam", "dtKiadva", "dtLeadva", "cbOsszesitett",
                                            "cbElektronikus", "edMegjegyzes", "btnOK", "btnMegsem",
                                            "edSorszam"});
    }
    // Tab walks the dialogs one control at a time; Escape leaves the row as it was.
    void dialogKeys()
    {
        QFETCH(int, key);
        QFETCH(QStringList, chain);
        Tfrm_FogLeadas w(Ma);
        w.Betolt();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.Lista()->locate("Ugyfel", 3));
        // The whole table is snapshot first, so the check after Escape catches a change to any
        // row.
        const QStringList before = storedRows("SELECT * FROM fognaplo_leadas ORDER BY fognaplo_leadas");
        QStringList walked;
        // The key is sent to the focused widget, the search box, as the officer would press it.
        QVERIFY(driveModal([&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key(key)); },
                           [&](QDialog *) {
                               // The loop records the focused control and then presses Tab, once
                               // for each name in the chain.
                               for (int i = 0; i < chain.size(); ++i) {
                                   walked << QApplication::focusWidget()->objectName();
                                   QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                               }
                               // Escape closes the dialog without saving.
                               QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                           }));
        QCOMPARE(walked, chain);
        // The table is exactly as it was before the dialog opened.
        QCOMPARE(storedRows("SELECT * FROM fognaplo_leadas ORDER BY fognaplo_leadas"), before);
    }

    // The receipt: two copies on one A4 sheet, each with the member, the log,
    // the day handed in, summarised and late or in time.
    void receipt_data()
    {
        // Member 1 handed in in time with the summarised box ticked. Member 6 was late with the
        // box unticked.
        QTest::addColumn<int>("ugyfel");
        QTest::addColumn<QString>("osszesitve");
        QTest::addColumn<QString>("hatarido");
        QTest::newRow("in time, summarised") << 1 << "igen"
                                             << "határidőben leadva";
        QTest::newRow("late, not summarised") << 6 << "nem"
                                              << "késve leadva";
    }
    void receipt()
    {
        QFETCH(int, ugyfel);
        QFETCH(QString, osszesitve);
        QFETCH(QString, hatarido);
        // The owner row supplies the club's name and its city. The city also appears before the
        // date line, as in "Szeged, 2027.02.10".
        Db::exec("UPDATE tulajdonos SET tulajdonos = 'Tiszavirág HE', irsz = '6720', varos = 'Szeged', cim = "
                 "'Part u. 1.'");
        // The receipt is asked for by the row's key, so the key of the member's 2026 row is looked
        // up first.
        const int kulcs =
            Db::scalar("SELECT fognaplo_leadas FROM fognaplo_leadas WHERE ugyfel = ? AND ev = 2026", {ugyfel})
                .toInt();
        CapturedReports out;
        ElismervenyNyomtat(kulcs, true, nullptr);
        const ReportDocument &doc = out.only();
        // With these arguments the captured output goes to print, not to preview.
        QCOMPARE(out.modes.front(), ReportOutputMode::Print);
        QCOMPARE(doc.pageCount(), 1);
        // The page is A4, 210 × 297 mm.
        QCOMPARE(doc.pageSize, QSizeF(210, 297));
        const QStringList t = doc.pages[0].textList();
        QCOMPARE(t.count(QStringLiteral("Átvételi elismervény")), 2);
        QCOMPARE(t.count(QStringLiteral("Tiszavirág HE")), 2);
        QVERIFY(t.contains(QStringLiteral("példány a horgásznak")));
        QVERIFY(t.contains(QStringLiteral("példány az egyesületnek")));
        const QString nev = ugyfel == 1 ? QStringLiteral("Kiss Péter") : QStringLiteral("Késő Károly");
        const QString nap = ugyfel == 1 ? QStringLiteral("2027.02.10") : QStringLiteral("2027.03.05");
        // Each value appears exactly twice, once on each copy, so nothing is printed on only one
        // of them.
        for (const QString &v : {nev, QStringLiteral("2026"), osszesitve, hatarido, nap, "Szeged, " + nap,
                                 QStringLiteral("az átvevő aláírása")})
            QVERIFY2(t.count(v) == 2, qPrintable(v));
        // The second copy stands on the lower half of the sheet.
        const ReportText *also = nullptr;
        // The last text matching the second copy's caption is kept, and its position is checked.
        for (const ReportText &x : doc.pages[0].texts())
            if (x.text == QStringLiteral("példány az egyesületnek"))
                also = &x;
        // 148.5 mm is half of the 297 mm sheet, so the second copy starts below the middle.
        QVERIFY(also && also->rect.top() > 148.5);
    }

    // The register: the logs handed in, in the order handed in, numbered; then
    // the count of each state.
    void registerOfTheYear()
    {
        // Member 3 is now handed in on 2027-02-01, which is in time. The list then has three
        // handed-in logs in date order: Ács 02-01, Kiss 02-10, Késő 03-05.
        Db::exec("UPDATE fognaplo_leadas SET leadva = '2027-02-01' WHERE ugyfel = 3");
        CapturedReports out;
        // Answers the output chooser with choice 0, so the report is captured rather than
        // exported.
        KimenetHook::expect(0);
        NyilvantartasNyomtat(2026, Ma, nullptr);
        const ReportDocument &doc = out.only();
        QCOMPARE(doc.title, QStringLiteral("Fogási napló átvételi nyilvántartás 2026"));
        // Names in handed-in order, not in name order.
        QCOMPARE(column(doc, Band::Detail, 10 + 34), QStringList({"Ács Béla", "Kiss Péter", "Késő Károly"}));
        QStringList szamok;
        // The only right-aligned detail texts are the running numbers 1, 2 and 3.
        for (const ReportText *x : textsOf(doc, Band::Detail))
            if (x->alignment & Qt::AlignRight)
                szamok << x->text;
        QCOMPARE(szamok, QStringList({"1", "2", "3"}));
        // Only Késő Károly, handed in on 2027-03-05, gets the late mark.
        QCOMPARE(column(doc, Band::Detail, 10 + 160), QStringList({"", "", "késve"}));
        const QStringList osszeg = [&] {
            QStringList s;
            for (const ReportText *x : textsOf(doc, Band::Summary))
                s << x->text;
            return s;
        }();
        // Totals: leadva 2 (Kiss and Ács), late 1, missing 1 (Nagy), electronic 1.
        QCOMPARE(osszeg, QStringList({"A tagok naplói állapotuk szerint", "leadva", "2", "késve leadva", "1",
                                      "hiányzik", "1", "nincs leadva", "0", "e-napló", "1"}));
    }

    // "Lista" goes through the output chooser; its CSV is named after the year.
    void listOfAFilter()
    {
        CapturedReports out;
        KimenetHook::expect(0);
        // Only members with the "hiányzik" state for 2026 are printed: Ács Béla and Nagy Anna.
        LeadasListaNyomtat(2026, QStringLiteral("hiányzik"), QStringLiteral("hiányzik"), Ma, nullptr);
        const ReportDocument &doc = out.only();
        QCOMPARE(doc.title, QStringLiteral("Fogási naplók 2026"));
        QCOMPARE(column(doc, Band::Detail, 10 + 16.5), QStringList({"Ács Béla", "Nagy Anna"}));
        // The closing line counts the printed members.
        QVERIFY(doc.pages[0].find(QStringLiteral("összesen: 2 tag")));
    }

    // Labels and envelopes for the members whose log is missing, and for no one else.
    static QList<int> hianyzok()
    {
        // The missing members of 2026, read on Ma, are members 3 and 2.
        DataSet tagok;
        // Filtering on the missing state gives the same two rows as the "hiányzik" filter in
        // membersOfTheYear.
        EvTagjai(tagok, 2026, Ma, LeadasAllapot::Hianyzik);
        QList<int> kulcsok;
        // Only the keys are collected; the label and envelope prints take the member list as keys.
        for (tagok.first(); !tagok.eof(); tagok.next())
            kulcsok << tagok.value(QStringLiteral("Ugyfel")).toInt();
        return kulcsok;
    }

    void labelsOfTheMissing()
    {
        CapturedReports out;
        // The key list passed last limits the labels to the missing members.
        CimkeNyomtat({}, 3, 10, 8, 37, nullptr, 0, hianyzok());
        // Each label holds the name, the city, the street and the postal code. No other member's
        // data appears.
        const QStringList t = out.only().pages[0].textList();
        QCOMPARE(t, QStringList({"Nagy Anna", "Budapest", "Vár utca 2.", "1011", "Ács Béla", "Pécs",
                                 "Tó utca 3.", "7621"}));
    }

    void envelopesOfTheMissing()
    {
        CapturedReports out;
        // Called with false, the envelopes go to preview.
        BoritekNyomtat(hianyzok(), false, nullptr);
        const ReportDocument &doc = out.only();
        QCOMPARE(out.modes.front(), ReportOutputMode::Preview);
        // One envelope per page, and a page for each of the two members.
        QCOMPARE(doc.pageCount(), 2);
        QVERIFY(doc.pages[0].find(QStringLiteral("Ács Béla")) && doc.pages[0].find(QStringLiteral("7621")));
        QVERIFY(doc.pages[1].find(QStringLiteral("Nagy Anna")) && doc.pages[1].find(QStringLiteral("1011")));
        // The second page carries only its own member.
        QVERIFY(!doc.pages[1].find(QStringLiteral("Ács Béla")));
    }

    // The summary by water gives every kilogram of the summary by species of
    // the same period once: per species and in all.
    void summaryByWaterAddsUpToBySpecies()
    {
        // Species 1 and 3 share the name "Ponty", so totals by name merge them.
        Db::exec("INSERT INTO halfaj (halfaj, halfaj_nev) VALUES (1, 'Ponty'), (2, 'Csuka'), (3, 'Ponty')");
        // kg1 goes to the entry's own water, and kg2 to kg5 each go to a fixed water. A NULL water
        // name becomes "(azonosító nélkül)". The 2025 row falls outside the period. The 2026-03-01
        // row has no species and still counts 7 kg. Weights of zero give no row.
        Db::exec("INSERT INTO fognaplo (ugyfel, datum, halfaj, kg1, kg2, kg3, kg4, kg5, sajatviz) VALUES "
                 "(1, '2026-05-01', 1, 2.5, 1, 0, 0, 0, 'Holtág'),"
                 "(2, '2026-06-01', 1, 1.5, 0, 3, 0, 0, 'Bánya-tó'),"
                 "(2, '2026-06-02', 3, 4, NULL, 0, 0.5, 0, 'Holtág'),"
                 "(3, '2026-07-01', 2, 0, 0, 0, 0, 2, ''),"
                 "(3, '2026-07-02', 2, 1.25, 0, 0, 0, 0, NULL),"
                 "(1, '2025-12-31', 1, 100, 0, 0, 0, 0, 'Holtág'),"
                 "(1, '2026-03-01', NULL, 7, 0, 0, 0, 0, 'Holtág')");
        // Both days of the period are included; the 2025-12-31 row is left out.
        const QDate tol(2026, 1, 1), ig(2026, 12, 31);
        DataSet viz, faj;
        // Both queries are built for the same period and opened before they are read.
        FogNaploVizLekerdezes(viz, tol, ig);
        viz.open();
        FogNaploOsszLekerdezes(faj, tol, ig);
        faj.open();
        QStringList sorok;
        QMap<QString, double> vizSzerint;
        double vizOssz = 0;
        // Sums each species name across all waters, plus a grand total, so that they can be
        // compared with the by-species query.
        for (int r = 0; r < viz.recordCount(); ++r) {
            sorok << viz.valueAt(r, "viz").toString() + "|" + viz.valueAt(r, "halfaj_nev").toString() + "|" +
                         QString::number(viz.valueAt(r, "kg").toDouble());
            vizSzerint[viz.valueAt(r, "halfaj_nev").toString()] += viz.valueAt(r, "kg").toDouble();
            vizOssz += viz.valueAt(r, "kg").toDouble();
        }
        // Own waters come first, in name order, followed by the four fixed waters. For example,
        // "Holtág|Ponty|6.5" is 2.5 kg from species 1 plus 4 kg from species 3.
        QCOMPARE(sorok, QStringList({"(azonosító nélkül)|Csuka|1.25", "Bánya-tó|Ponty|1.5", "Holtág||7",
                                     "Holtág|Ponty|6.5", "más vizek|Ponty|1", "Balaton|Ponty|3",
                                     "Hsz vizek|Ponty|0.5", "egyéb vizek|Csuka|2"}));
        double fajOssz = 0;
        for (int r = 0; r < faj.recordCount(); ++r) {
            const QString nev = faj.valueAt(r, "halfaj_nev").toString();
            // Each by-species row, the one without a name included, must equal its by-water sum.
            QCOMPARE(vizSzerint.value(nev), faj.valueAt(r, "kg").toDouble());
            fajOssz += faj.valueAt(r, "kg").toDouble();
        }
        // Both summaries count every kilogram once, so their grand totals match.
        QCOMPARE(vizOssz, fajOssz);

        // The report: one group a water with its total, the grand total last.
        CapturedReports out;
        KimenetHook::expect(0);
        // Also captured through choice 0 of the output chooser.
        FogNaploVizNyomtat(tol, ig, nullptr);
        const ReportDocument &doc = out.only();
        QVERIFY(doc.pages[0].find(QStringLiteral("Fogások vizenként és halfajonként")));
        // One group per water, in the same order as the query rows.
        QCOMPARE(column(doc, Band::GroupHeader, 10 + 1.3),
                 QStringList({"(azonosító nélkül)", "Bánya-tó", "Holtág", "más vizek", "Balaton", "Hsz vizek",
                              "egyéb vizek"}));
        QStringList summary;
        for (const ReportText *x : textsOf(doc, Band::Summary))
            summary << x->text;
        // 1.25 + 1.5 + 7 + 6.5 + 1 + 3 + 0.5 + 2 = 22.75, which is printed with one decimal as
        // "22,8".
        QCOMPARE(summary, QStringList({"mindösszesen", "22,8"}));  // the 7 kg without a species too
    }
};

// Builds the application the windows and dialogs need and runs every private slot as a test.
QTEST_MAIN(TestFogLeadas)
#include "tst_fogleadas.moc"
