// The version upgrade and the index rebuild on a server database, through the
// maintenance window with the server named in Vorn.ini: an older database gets
// what the layout adds and ends up as a new one is made, a copy of its tables
// taken first; the rebuild puts back the layout's orders; a second run changes
// nothing; both are refused while a workstation is connected.
#include "foundation/Folders.h"
#include "maintenance/Upd_Main.h"
#include "platform/db/DataFolder.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBoxes.h"
#include "tests/support/PgCluster.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QPushButton>
#include <QTest>

namespace {

const QString Refused = QStringLiteral("Hiba: A Vorn program még fut legalább egy munkaállomáson ezen az adatmappán. "
                                       "Zárja be mindenhol, majd próbálja újra.");
const QString CopyText = QStringLiteral("Az adatbázis másolata a változtatások előtt: ");

// What the database is made of: every column with its type, collation,
// identity, generation and default, every index as the server writes it,
// every trigger and every function.
QStringList layoutOf(const QString &connection)
{
    QStringList out;
    Db::Statement st(
        "SELECT table_name || '.' || column_name || ' ' || data_type || coalesce('(' || character_maximum_length || ')', '') "
        "|| ' ' || coalesce(collation_name, '') || ' ' || is_nullable || ' ' || is_identity || ' ' || "
        "coalesce(generation_expression, '') || ' ' || coalesce(column_default, '') "
        "FROM information_schema.columns WHERE table_schema = current_schema() "
        "UNION ALL SELECT indexdef FROM pg_indexes WHERE schemaname = current_schema() "
        "UNION ALL SELECT c.relname || ': ' || pg_get_triggerdef(g.oid) FROM pg_trigger g JOIN pg_class c "
        "ON c.oid = g.tgrelid WHERE NOT g.tgisinternal "
        "UNION ALL SELECT pg_get_functiondef(oid) FROM pg_proc WHERE pronamespace = current_schema()::regnamespace",
        connection);
    while (st.step())
        out << st.column(0).toString();
    out.sort();
    return out;
}

QStringList archived() { return QDir(folders().archive()).entryList({"vorn-*.sqlite"}, QDir::Files); }

} // namespace

class TestKarbantartasKiszolgalon : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void olderDatabaseUpgradedWithACopyFirst();
    void keysWithoutTheirDefaultGetItKeepingTheRows_data();
    void keysWithoutTheirDefaultGetItKeepingTheRows();
    void rebuildPutsBackTheLayoutsOrders();
    void secondRunChangesNothing();
    void refusedWhileAWorkstationIsConnected();

private:
    // Clicks the button and gives the boxes it showed, caption and text.
    QStringList click(const char *button);
    // The layout of a database made new, as the register makes an empty one.
    QStringList newLayout();
    // On the test's database, through the connection "nezo".
    QStringList layoutNow();

    std::unique_ptr<TestDataFolder> m_folder;
    std::unique_ptr<Tfrm_Upd_Main> m_window;
};

void TestKarbantartasKiszolgalon::initTestCase()
{
    // Every data folder of this test keeps its tables on the tests' server.
    qputenv("VORN_TEST_ENGINE", "PostgreSQL");
}

void TestKarbantartasKiszolgalon::init()
{
    m_folder = std::make_unique<TestDataFolder>();
    fillEveryTable();
    Db::close();
    MessageBoxHook::arm();
    m_window = std::make_unique<Tfrm_Upd_Main>();
}

void TestKarbantartasKiszolgalon::cleanup()
{
    m_window.reset();
    Db::close("nezo");
    Db::close("masolat");
    Db::close("munkaallomas");
    MessageBoxHook::clear();
    m_folder.reset();
}

QStringList TestKarbantartasKiszolgalon::click(const char *button)
{
    const int before = MessageBoxHook::shown().size();
    QTest::mouseClick(m_window->findChild<QPushButton *>(button), Qt::LeftButton);
    QStringList texts;
    for (int i = before; i < MessageBoxHook::shown().size(); ++i)
        texts << MessageBoxHook::shown()[i].caption + ": " + MessageBoxHook::shown()[i].text;
    return texts;
}

QStringList TestKarbantartasKiszolgalon::newLayout()
{
    Db::open(QString(), PgCluster::newDatabase(), "uj");
    DataFolder::createLayout("uj");
    const QStringList out = layoutOf("uj");
    Db::close("uj");
    return out;
}

QStringList TestKarbantartasKiszolgalon::layoutNow()
{
    Db::open(QString(), m_folder->server(), "nezo");
    const QStringList out = layoutOf("nezo");
    Db::close("nezo");
    return out;
}

// A database of an older release, without a field and an order of the layout:
// the upgrade adds the field with its starting value in the stored rows and
// the order, so the database is then as a new one is made. Before it changes
// anything it copies the tables into a file in the archive folder.
void TestKarbantartasKiszolgalon::olderDatabaseUpgradedWithACopyFirst()
{
    Db::open(QString(), m_folder->server(), "nezo");
    Db::exec("ALTER TABLE ugyfel DROP COLUMN korvednap", {}, "nezo");
    Db::exec("DROP INDEX idx_ugyfel_nev", {}, "nezo");
    QVERIFY(!Db::fields("ugyfel", "nezo").contains("korvednap"));
    const QStringList before = countsAndSums("nezo");
    Db::close("nezo");

    const QStringList shown = click("Button3");
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].startsWith(QStringLiteral("Üzenet: Verzióváltás kész")), qPrintable(shown[0]));
    QCOMPARE(layoutNow(), newLayout());
    Db::open(QString(), m_folder->server(), "nezo");
    QCOMPARE(Db::fields("ugyfel", "nezo").filter("korvednap"), QStringList{"korvednap"});
    QVERIFY(Db::indexes("ugyfel", "nezo").contains("idx_ugyfel_nev"));
    QCOMPARE(Db::scalar("SELECT count(*) FROM ugyfel WHERE korvednap = 'N'", {}, "nezo").toInt(),
             Db::scalar("SELECT count(*) FROM ugyfel", {}, "nezo").toInt());

    // The copy holds the tables as they were: a data folder's file.
    QCOMPARE(archived().size(), 1);
    const QString copy = QDir(folders().archive()).filePath(archived()[0]);
    QVERIFY2(shown[0].contains(CopyText + QDir::toNativeSeparators(copy)), qPrintable(shown[0]));
    QDir().mkpath(m_folder->root() + "/masolat");
    QVERIFY(QFile::copy(copy, Db::databaseFile(m_folder->root() + "/masolat")));
    Db::open(m_folder->root() + "/masolat", "masolat");
    QCOMPARE(Db::scalar("PRAGMA integrity_check", {}, "masolat").toString(), QString("ok"));
    QCOMPARE(countsAndSums("masolat"), before);
    QCOMPARE(Db::scalar("SELECT count(*) FROM ugyfel WHERE korvednap IS NOT NULL", {}, "masolat").toInt(), 0);
}

// A database made before a whole-number key left out of an INSERT got the
// largest plus one, or while that key was taken without waiting for another
// workstation: the upgrade gives the keys that default without touching a row
// (a copy taken first), so the database is then as a new one is made.
void TestKarbantartasKiszolgalon::keysWithoutTheirDefaultGetItKeepingTheRows_data()
{
    QTest::addColumn<bool>("defaultKept");
    QTest::newRow("keys without a default") << false;
    QTest::newRow("a default that does not wait") << true;
}

void TestKarbantartasKiszolgalon::keysWithoutTheirDefaultGetItKeepingTheRows()
{
    QFETCH(bool, defaultKept);
    Db::open(QString(), m_folder->server(), "nezo");
    if (defaultKept) {
        Db::exec("CREATE OR REPLACE FUNCTION vorn_next_key(t text, k text) RETURNS integer LANGUAGE plpgsql AS $f$\n"
                 "DECLARE n integer;\n"
                 "BEGIN\n"
                 "  EXECUTE format('SELECT coalesce(max(%I), 0) + 1 FROM %I', k, t) INTO n;\n"
                 "  RETURN n;\n"
                 "END $f$",
                 {}, "nezo");
    } else {
        QStringList older;
        {
            Db::Statement st("SELECT 'ALTER TABLE ' || table_name || ' ALTER COLUMN ' || column_name || ' DROP DEFAULT' "
                             "FROM information_schema.columns WHERE table_schema = current_schema() "
                             "AND column_default IS NOT NULL",
                             "nezo");
            while (st.step())
                older << st.column(0).toString();
        }
        QVERIFY(older.size() >= 3);  // ugyfel, tipus, irsz at least
        for (const QString &sql : older + QStringList{"DROP FUNCTION vorn_next_key"})
            Db::exec(sql, {}, "nezo");
        QVERIFY_THROWS_EXCEPTION(RowRefused, Db::exec("INSERT INTO tipus (Tipus_nev) VALUES ('Új')", {}, "nezo"));
    }
    QVERIFY(layoutOf("nezo") != newLayout());
    // Nothing else for the upgrade to do: the copy is for the keys alone.
    Db::exec("UPDATE felhasznalo SET jelszo = NULL", {}, "nezo");
    const QStringList before = countsAndSums("nezo");
    const int largest = Db::scalar("SELECT max(Tipus) FROM tipus", {}, "nezo").toInt();
    Db::close("nezo");

    const QStringList shown = click("Button3");
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].startsWith(QStringLiteral("Üzenet: Verzióváltás kész")), qPrintable(shown[0]));
    QVERIFY(shown[0].contains(CopyText));
    QCOMPARE(archived().size(), 1);
    QCOMPARE(layoutNow(), newLayout());
    Db::open(QString(), m_folder->server(), "nezo");
    QCOMPARE(countsAndSums("nezo"), before);
    Db::exec("INSERT INTO tipus (Tipus_nev) VALUES ('Új')", {}, "nezo");
    QCOMPARE(Db::scalar("SELECT Tipus FROM tipus WHERE Tipus_nev = 'Új'", {}, "nezo").toInt(), largest + 1);
}

// The rebuild drops every order of the table, one of the layout's name made on
// another field and one nobody knows too, and makes the layout's; the server
// then compacts (VACUUM), and the file's check is said to be skipped.
void TestKarbantartasKiszolgalon::rebuildPutsBackTheLayoutsOrders()
{
    Db::open(QString(), m_folder->server());
    Db::exec("DROP INDEX idx_ugyfel_nev");
    Db::exec("CREATE INDEX idx_ugyfel_nev ON ugyfel (telefon)");
    Db::exec("DROP INDEX idx_sorszam");
    Db::exec("CREATE INDEX sajat_rend ON ugyfel (cim_varos)");
    const QStringList rows = storedRows("SELECT * FROM ugyfel ORDER BY ugyfel");
    Db::close();

    const QStringList shown = click("Button1");
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].startsWith(QStringLiteral("Üzenet: Indexek újraépítése kész.")), qPrintable(shown[0]));
    QVERIFY(shown[0].contains(CopyText));
    QVERIFY(shown[0].endsWith(QStringLiteral("Az adatbázis épségét a kiszolgáló maga őrzi, ezért a fájl "
                                             "ellenőrzése itt elmarad.")));
    QCOMPARE(archived().size(), 1);
    QCOMPARE(layoutNow(), newLayout());
    Db::open(QString(), m_folder->server());
    QVERIFY(Db::scalar("SELECT last_vacuum FROM pg_stat_user_tables WHERE relname = 'ugyfel'").isValid());
    QCOMPARE(storedRows("SELECT * FROM ugyfel ORDER BY ugyfel"), rows);
}

void TestKarbantartasKiszolgalon::secondRunChangesNothing()
{
    Db::open(QString(), m_folder->server(), "nezo");
    Db::exec("ALTER TABLE ugyfel DROP COLUMN korvednap", {}, "nezo");
    Db::close("nezo");
    QCOMPARE(click("Button3").size(), 1);
    const QStringList layout = layoutNow();
    const auto data = [this] {
        Db::open(QString(), m_folder->server(), "nezo");
        const QStringList out = countsAndSums("nezo");
        Db::close("nezo");
        return out;
    };
    const QStringList upgraded = data();

    // Nothing to do: no copy either.
    QCOMPARE(click("Button3"), QStringList{QStringLiteral("Üzenet: Verzióváltás kész")});
    QCOMPARE(archived().size(), 1);
    QCOMPARE(layoutNow(), layout);
    QCOMPARE(data(), upgraded);
    // The first rebuild removes the history older than the settings keep; the second nothing.
    QCOMPARE(click("Button1").size(), 1);
    QCOMPARE(layoutNow(), layout);
    const QStringList rebuilt = data();
    QCOMPARE(click("Button1").size(), 1);
    QCOMPARE(layoutNow(), layout);
    QCOMPARE(data(), rebuilt);
}

// A register connected to the database holds it shared: both operations are
// refused with the folder's message and change nothing; once it is gone they run.
void TestKarbantartasKiszolgalon::refusedWhileAWorkstationIsConnected()
{
    Db::open(QString(), m_folder->server(), "nezo");
    Db::exec("ALTER TABLE ugyfel DROP COLUMN korvednap", {}, "nezo");
    Db::exec("DROP INDEX idx_ugyfel_nev", {}, "nezo");
    Db::close("nezo");
    const QStringList before = layoutNow();
    m_folder->openOther("munkaallomas");

    QCOMPARE(click("Button3"), QStringList{Refused});
    QCOMPARE(click("Button1"), QStringList{Refused});
    QCOMPARE(layoutNow(), before);
    QVERIFY(archived().isEmpty());

    Db::close("munkaallomas");
    QVERIFY(click("Button3").value(0).startsWith(QStringLiteral("Üzenet: Verzióváltás kész")));
    QVERIFY(click("Button1").value(0).startsWith(QStringLiteral("Üzenet: Indexek újraépítése kész.")));
    QCOMPARE(layoutNow(), newLayout());
}

QTEST_MAIN(TestKarbantartasKiszolgalon)
#include "tst_karbantartas_kiszolgalon.moc"
