// The move of a data folder to a database server, against the tests' own
// server: every row of every table equal afterwards, the counters past every
// key the file gave, a database in use refused untouched, the file unchanged,
// and the window's command from Vorn.ini to the report.
#include "foundation/Folders.h"
#include "foundation/IniFile.h"
#include "foundation/Schema.h"
#include "maintenance/Atteres.h"
#include "maintenance/Upd_Main.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBoxes.h"
#include "tests/support/PgCluster.h"
#include "tests/support/TestSupport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <algorithm>

namespace {

struct Csendes : Kijelzo {
    QStringList lines;
    void kezd(int) override {}
    void lep() override {}
    void allapot(const QString &s) override { lines << s; }
    void alaphelyzet() override {}
};

QString idez(const QString &nev) { return '"' + nev + '"'; }

// Every row of the table as the storage gives it (kind and value of each
// field, and the row number where it is a column of its own), in one order.
QStringList sorok(const Schema::Table &t, const QString &kapcsolat, bool sorszam)
{
    QStringList mezok;
    if (sorszam)
        mezok << QStringLiteral("rowid");
    for (const Schema::Field &f : t.fields)
        mezok << idez(f.name);
    Db::Statement st("SELECT " + mezok.join(", ") + " FROM " + idez(t.name), kapcsolat);
    QStringList out;
    while (st.step()) {
        QStringList sor;
        for (int i = 0; i < st.columnCount(); ++i)
            sor << QStringLiteral("%1:%2").arg(int(st.kind(i))).arg(st.column(i).isNull() ? QStringLiteral("NULL")
                                                                    : st.kind(i) == Db::Kind::Real
                                                                        ? QString::number(st.real(i), 'g', 17)
                                                                        : st.column(i).toString());
        out << sor.join('|');
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool sajatSorszam(const Schema::Table &t)
{
    const Schema::Field *k = t.key.size() == 1 ? t.field(t.key[0]) : nullptr;
    return !(k && (k->type == Schema::Type::Integer || k->type == Schema::Type::AutoInc));
}

QByteArray fajlHash(const QString &fajl)
{
    QFile f(fajl);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

Db::ServerSettings ujAdatbazis()
{
    try {
        return PgCluster::newDatabase();
    } catch (const VornError &e) {
        QTest::qFail(qPrintable(e.message()), __FILE__, __LINE__);
        throw;
    }
}

} // namespace

class TestAtteres : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everyRowEqualAndFileUnchanged();
    void countersPassEveryKey();
    void failedMoveLeavesTheDatabaseEmpty();
    void nonEmptyDatabaseRefusedUntouched();
    void folderOrDatabaseInUseRefused_data();
    void folderOrDatabaseInUseRefused();
    void olderFolderToldToUpgradeFirst();
    void commandNeedsTheServerInVornIni();
    void commandConfirmsAndReports();

private:
    std::unique_ptr<TestDataFolder> m_folder;
    Db::ServerSettings m_server;
};

void TestAtteres::init()
{
    m_folder = std::make_unique<TestDataFolder>();
    fillEveryTable();
    Db::close();
    m_server = ujAdatbazis();
    MessageBoxHook::arm();
}

void TestAtteres::cleanup()
{
    Db::close("cel");
    Db::close("munkaallomas");
    MessageBoxHook::clear();
    m_folder.reset();
}

void TestAtteres::everyRowEqualAndFileUnchanged()
{
    const QString fajl = Db::databaseFile(m_folder->data());
    const QByteArray elotte = fajlHash(fajl);
    QVERIFY(!elotte.isEmpty());
    Csendes k;
    AtteresKiszolgalora(m_folder->data(), m_server, k, nullptr);
    QCOMPARE(MessageBoxHook::shown().size(), 1);
    QCOMPARE(MessageBoxHook::shown()[0].icon, QMessageBox::Information);
    QVERIFY2(MessageBoxHook::shown()[0].text.startsWith("Áttérés kiszolgálóra kész"),
             qPrintable(MessageBoxHook::shown()[0].text));
    QVERIFY(MessageBoxHook::shown()[0].text.contains("halfaj: 3 sor"));
    QCOMPARE(fajlHash(fajl), elotte);

    Db::open(m_folder->data(), "forras", FolderLock::Use::Shared);
    Db::open(QString(), m_server, "cel");
    for (const Schema::Table &t : Schema::tables()) {
        const QStringList a = sorok(t, "forras", sajatSorszam(t));
        QVERIFY2(a.size() >= 3, qPrintable(t.name));
        QCOMPARE(sorok(t, "cel", sajatSorszam(t)), a);
    }
    // The secondary orders are there, made after the rows.
    QCOMPARE(Db::scalar("SELECT count(*) FROM pg_indexes WHERE indexname = 'ugyfel_nev'", {}, "cel").toInt(),
             Schema::table("ugyfel")->index("ugyfel_nev") ? 1 : 0);
    // Every row is marked visible to all, so a list opens from its index alone.
    QCOMPARE(Db::scalar("SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                        "WHERE n.nspname = current_schema() AND c.relkind = 'r' "
                        "AND (c.relpages = 0 OR c.relallvisible < c.relpages)",
                        {}, "cel")
                 .toInt(),
             0);
    Db::close("forras");
}

// A new row on the server takes a key past the largest copied one, and past
// a key the file gave and deleted; a table of its own row numbers goes on
// after the largest one too, and so does a whole-number key left out.
void TestAtteres::countersPassEveryKey()
{
    Csendes k;
    AtteresKiszolgalora(m_folder->data(), m_server, k, nullptr);
    QCOMPARE(MessageBoxHook::shown().size(), 1);
    Db::open(QString(), m_server, "cel");
    Db::exec("INSERT INTO fiztip (fiztip_nev) VALUES ('Új díj')", {}, "cel");
    QCOMPARE(Db::scalar("SELECT max(fiztip) FROM fiztip", {}, "cel").toLongLong(), 100058);
    Db::exec("INSERT INTO halfaj (halfaj_nev) VALUES ('Kősüllő')", {}, "cel");
    QCOMPARE(Db::scalar("SELECT halfaj FROM halfaj WHERE halfaj_nev = 'Kősüllő'", {}, "cel").toLongLong(),
             DeletedHalfaj + 1);
    Db::open(m_folder->data(), "forras", FolderLock::Use::Shared);
    const qint64 sorszam = Db::scalar("SELECT max(rowid) FROM cimke", {}, "forras").toLongLong();
    const qint64 tag = Db::scalar("SELECT max(Ugyfel) FROM ugyfel", {}, "forras").toLongLong();
    Db::close("forras");
    Db::exec("INSERT INTO cimke (cimke) VALUES ('Új címke')", {}, "cel");
    QCOMPARE(Db::scalar("SELECT rowid FROM cimke WHERE cimke = 'Új címke'", {}, "cel").toLongLong(), sorszam + 1);
    Db::exec("INSERT INTO ugyfel (Ugyfel_nev) VALUES ('Új tag')", {}, "cel");
    QCOMPARE(Db::scalar("SELECT Ugyfel FROM ugyfel WHERE Ugyfel_nev = 'Új tag'", {}, "cel").toLongLong(), tag + 1);
}

// A row the server refuses ends the move with the server's message, and the
// tables made so far are dropped: the database is empty again for another try.
void TestAtteres::failedMoveLeavesTheDatabaseEmpty()
{
    Db::open(m_folder->data(), "forras", FolderLock::Use::Shared);
    // The file takes the year 0; the server has no such year.
    Db::exec("UPDATE naplo SET datum = '0000-01-01 00:00:00' WHERE naplo = 100000", {}, "forras");
    Db::close("forras");
    Csendes k;
    QVERIFY_THROWS_EXCEPTION(DbError, AtteresKiszolgalora(m_folder->data(), m_server, k, nullptr));
    QVERIFY(k.lines.contains("Tábla másolása: naplo"));
    QVERIFY(k.lines.contains("Tábla másolása: ugyfel"));
    Db::open(QString(), m_server, "cel");
    QVERIFY(Db::isEmpty("cel"));
}

void TestAtteres::nonEmptyDatabaseRefusedUntouched()
{
    Db::open(QString(), m_server, "cel");
    Db::exec("CREATE TABLE sajat (a integer, b text)", {}, "cel");
    Db::exec("INSERT INTO sajat VALUES (7, 'hét')", {}, "cel");
    Db::close("cel");
    Csendes k;
    AtteresKiszolgalora(m_folder->data(), m_server, k, nullptr);
    QCOMPARE(MessageBoxHook::shown().size(), 1);
    QCOMPARE(MessageBoxHook::shown()[0].icon, QMessageBox::Critical);
    QCOMPARE(MessageBoxHook::shown()[0].text,
             QString("A kiszolgáló %1 adatbázisa nem üres. Áttérni csak üres adatbázisba lehet; "
                     "a meglévő adatbázishoz nem nyúltam.").arg(m_server.adatbazis));
    Db::open(QString(), m_server, "cel");
    QCOMPARE(Db::scalar("SELECT count(*) FROM pg_tables WHERE schemaname = current_schema()", {}, "cel").toInt(), 1);
    QCOMPARE(Db::scalar("SELECT a || b FROM sajat", {}, "cel").toString(), QString("7hét"));
}

// A register working in the data folder, or already connected to the server
// database, holds it shared: the move is refused before anything is made.
void TestAtteres::folderOrDatabaseInUseRefused_data()
{
    QTest::addColumn<bool>("onServer");
    QTest::newRow("the folder's file") << false;
    QTest::newRow("the server database") << true;
}

void TestAtteres::folderOrDatabaseInUseRefused()
{
    QFETCH(bool, onServer);
    Db::open(m_folder->data(), onServer ? m_server : Db::ServerSettings{}, "munkaallomas");
    Csendes k;
    AtteresKiszolgalora(m_folder->data(), m_server, k, nullptr);
    QCOMPARE(MessageBoxHook::shown().size(), 1);
    QCOMPARE(MessageBoxHook::shown()[0].icon, QMessageBox::Critical);
    QCOMPARE(MessageBoxHook::shown()[0].text, QStringLiteral("Az adatmappát más is használja."));
    Db::close("munkaallomas");
    Db::open(QString(), m_server, "cel");
    QVERIFY(Db::isEmpty("cel"));
}

// A folder of an older release lacks fields of the layout: the move names
// what is missing and sends the user to the upgrade first.
void TestAtteres::olderFolderToldToUpgradeFirst()
{
    Db::open(m_folder->data(), "forras");
    Db::exec("ALTER TABLE ugyfel DROP COLUMN korvednap", {}, "forras");
    Db::close("forras");
    Csendes k;
    AtteresKiszolgalora(m_folder->data(), m_server, k, nullptr);
    QCOMPARE(MessageBoxHook::shown().size(), 1);
    QCOMPARE(MessageBoxHook::shown()[0].text,
             QStringLiteral("Az adatmappa régebbi változatú (hiányzik: ugyfel.korvednap). Előbb futtassa a verzióváltást."));
    Db::open(QString(), m_server, "cel");
    QVERIFY(Db::isEmpty("cel"));
}

void TestAtteres::commandNeedsTheServerInVornIni()
{
    Tfrm_Upd_Main w;
    w.findChild<QPushButton *>("Button4")->click();
    QCOMPARE(MessageBoxHook::shown().size(), 1);
    QVERIFY(MessageBoxHook::shown()[0].text.contains("Vorn.ini [Adatbazis]"));
    QVERIFY(MessageBoxHook::shown()[0].text.contains("\"Adatbázis\" lapján"));
    Db::open(QString(), m_server, "cel");
    QVERIFY(Db::isEmpty("cel"));
}

void TestAtteres::commandConfirmsAndReports()
{
    IniFile ini(folders().settingsFile);
    m_server.write(ini);
    QVERIFY(ini.save());
    Tfrm_Upd_Main w;
    // Nem leaves the server as it was; Igen moves.
    MessageBoxHook::expect(QMessageBox::No);
    w.findChild<QPushButton *>("Button4")->click();
    QCOMPARE(MessageBoxHook::shown().size(), 1);
    QCOMPARE(MessageBoxHook::shown()[0].caption, QString("Megerősítés"));
    Db::open(QString(), m_server, "cel");
    QVERIFY(Db::isEmpty("cel"));
    Db::close("cel");

    MessageBoxHook::expect(QMessageBox::Yes);
    w.findChild<QPushButton *>("Button4")->click();
    QCOMPARE(MessageBoxHook::shown().size(), 3);
    QVERIFY2(MessageBoxHook::shown()[2].text.contains("a sorok száma és a számmezők összege minden táblában egyezik"),
             qPrintable(MessageBoxHook::shown()[2].text));
    Db::open(QString(), m_server, "cel");
    QCOMPARE(Db::scalar("SELECT count(*) FROM irsz", {}, "cel").toInt(), 3574 + 3);
}

QTEST_MAIN(TestAtteres)
#include "tst_atteres.moc"
