// The storage of a data folder: the layout a new installation brings, the
// refusals of the storage itself, the Hungarian order and opening a folder.
#include "foundation/Schema.h"
#include "platform/db/DataFolder.h"
#include "platform/db/Password.h"
#include "platform/db/Database.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

class TestStorage : public QObject {
    Q_OBJECT
private slots:
    void newFolderHasTheLayout();
    void newFolderHasInstallationRows();
    void storageRefuses_data();
    void storageRefuses();
    void refusedInsertStoresNothing();
    void commitSurvivesPowerCut();
    void storageMessages_data();
    void storageMessages();
    void hungarianOrder();
    void unicodeUpperLower();
    void openRefusesFolderWithoutDatabase();
    void openRefusesFileThatIsNoDatabase();
    void openRefusesLockedDatabase();
    void foreignFileRefusedUntouched_data();
    void foreignFileRefusedUntouched();
    void emptyFileOpensOnlyForMaintenance();
    void createRefusesExistingDatabase();
    void nextKey();
};

void TestStorage::newFolderHasTheLayout()
{
    TestDataFolder folder;
    QCOMPARE(int(Schema::tables().size()), 18);
    for (const Schema::Table &t : Schema::tables()) {
        Db::Statement st("PRAGMA table_info(\"" + t.name + "\")");
        QStringList names;
        while (st.step())
            names << st.column(1).toString();
        QStringList expected;
        for (const Schema::Field &f : t.fields)
            expected << f.name;
        QCOMPARE(names, expected);
        QCOMPARE(Db::scalar("SELECT strict FROM pragma_table_list WHERE name = ?", {t.name}).toInt(), 1);
        for (const Schema::Index &ix : t.indexes)
            QCOMPARE(Db::scalar("SELECT tbl_name FROM sqlite_master WHERE type = 'index' AND name = ?", {ix.name})
                         .toString(),
                     t.name);
    }
    QCOMPARE(Db::scalar("PRAGMA journal_mode").toString(), QString("delete"));
    QCOMPARE(Db::scalar("PRAGMA synchronous").toInt(), 3);  // EXTRA
}

void TestStorage::newFolderHasInstallationRows()
{
    TestDataFolder folder;
    QCOMPARE(Db::scalar("SELECT count(*) FROM irsz").toInt(), 3574);
    QCOMPARE(Db::scalar("SELECT min(Id) || '-' || max(Id) FROM irsz").toString(), QString("1-3574"));
    QCOMPARE(Db::scalar("SELECT irsz || ' ' || varos FROM irsz WHERE Id = 1").toString(), QString("8128 Aba"));
    QCOMPARE(Db::scalar("SELECT varos FROM irsz WHERE Id = 3").toString(), QString("Abádszalók"));
    // The default password is stored only as its hash.
    QCOMPARE(Db::scalar("SELECT rendszergazda || torzsszerkeszt || ifnull(jelszo, '-') FROM felhasznalo "
                        "WHERE felhasznalo = ?",
                        {DataFolder::DefaultUser})
                 .toString(),
             QString("II-"));
    QVERIFY(Password::verify(
        Db::scalar("SELECT jelszo_hash FROM felhasznalo WHERE felhasznalo = ?", {DataFolder::DefaultUser}),
        DataFolder::DefaultPassword));
    QCOMPARE(Db::scalar("SELECT count(*) FROM felhasznalo").toInt(), 1);
    QCOMPARE(Db::scalar("SELECT valtozasev || '|' || megorzesev FROM beallit").toString(), QString("10|8"));
    QCOMPARE(Db::scalar("SELECT vanbelep || '|' || m1 || '|' || m2 || '|' || m3 || '|' || m4 || '|' || m5 || '|' || m6 "
                        "FROM beallit")
                 .toString(),
             QString("I|anyja neve|MOHOSZ lap|csónakkikötő|fog.napló|törv.képv.|horgászhely"));
    QCOMPARE(Db::scalar("SELECT count(*) FROM beallit").toInt(), 1);
    QCOMPARE(Db::scalar("SELECT count(*) FROM tulajdonos").toInt(), 1);
}

void TestStorage::storageRefuses_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("message");
    QTest::newRow("duplicate integer key")
        << "INSERT INTO tipus (Tipus, Tipus_nev) VALUES (1, 'Második')" << "Ismétlődő kulcs";
    QTest::newRow("duplicate text key")
        << "INSERT INTO felhasznalo (felhasznalo) VALUES ('rendszergazda')" << "Ismétlődő kulcs";
    QTest::newRow("text longer than its width")
        << "INSERT INTO tipus (Tipus, Tipus_nev) VALUES (2, '" + QString(26, QChar(0x151)) + "')"
        << "tipus.Tipus_nev: legfeljebb 25 karakter";
    QTest::newRow("text in an integer field")
        << "INSERT INTO ugyfel (Ugyfel, Sorszam) VALUES (1, 'abc')" << "Hibás típusú érték";
    QTest::newRow("integer beyond 32 bits")
        << "INSERT INTO ugyfel (Ugyfel, Sorszam) VALUES (1, 2147483648)" << "32 bites egész szám";
    QTest::newRow("no such date")
        << "INSERT INTO ugyfel (Ugyfel, Dat_szul) VALUES (1, '2026-02-30')" << "ugyfel.Dat_szul: dátum";
    QTest::newRow("time of day out of range")
        << "INSERT INTO napifogas (ugyfel, tol) VALUES (1, '25:00:00')" << "napifogas.tol: időpont";
    QTest::newRow("same document twice")
        << "INSERT INTO megj (ugyfel, doknev) VALUES (1, '/a.pdf'), (1, '/a.pdf')" << "Ismétlődő kulcs";
    QTest::newRow("text key missing")
        << "INSERT INTO cimke (felsomargo) VALUES (1.5)" << "Hiányzó kötelező érték";
}

void TestStorage::storageRefuses()
{
    QFETCH(QString, sql);
    QFETCH(QString, message);
    TestDataFolder folder;
    Db::exec("INSERT INTO tipus (Tipus, Tipus_nev) VALUES (1, 'Felnőtt')");
    try {
        Db::exec(sql);
        QFAIL("the storage took the row");
    } catch (const DbError &e) {
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
    }
}

void TestStorage::refusedInsertStoresNothing()
{
    TestDataFolder folder;
    try {
        Db::exec("INSERT INTO megj (ugyfel, doknev) VALUES (1, '/a.pdf'), (1, '/a.pdf')");
    } catch (const DbError &) {
    }
    QCOMPARE(Db::scalar("SELECT count(*) FROM megj").toInt(), 0);
}

// Watches the journal files' removal through a file layer of its own, made
// the default while it lives.
class JournalWatch {
public:
    JournalWatch() : m_base(sqlite3_vfs_find(nullptr))
    {
        m_vfs = *m_base;
        m_vfs.zName = "journal_watch";
        m_vfs.xDelete = [](sqlite3_vfs *, const char *name, int syncDir) {
            if (QByteArray(name).endsWith("-journal"))
                s_deletes << syncDir;
            return s_base->xDelete(s_base, name, syncDir);
        };
        s_base = m_base;
        s_deletes.clear();
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~JournalWatch()
    {
        sqlite3_vfs_unregister(&m_vfs);
        sqlite3_vfs_register(m_base, 1);
    }
    // The directory sync flag of every journal removed so far.
    static QList<int> deletes() { return s_deletes; }

private:
    sqlite3_vfs *m_base;
    sqlite3_vfs m_vfs;
    static inline sqlite3_vfs *s_base = nullptr;
    static inline QList<int> s_deletes;
};

// A post that returned is on the disk: the journal's removal, which commits
// it, reaches the directory before the post returns, so a power cut cannot
// bring the journal back and roll the post back.
void TestStorage::commitSurvivesPowerCut()
{
    JournalWatch watch;
    {
        TestDataFolder folder;
        const int before = JournalWatch::deletes().size();
        Db::exec("INSERT INTO tipus (Tipus, Tipus_nev) VALUES (1, 'Felnőtt')");
        {
            Db::Transaction t;
            Db::exec("UPDATE tipus SET Tipus_nev = 'Ifjúsági' WHERE Tipus = 1");
            t.commit();
        }
        const QList<int> commits = JournalWatch::deletes().mid(before);
        QCOMPARE(commits.size(), 2);
        QCOMPARE(commits, QList<int>({1, 1}));
    }
}

// The storage's common errors reach the user in Hungarian; one without a text
// of its own keeps the storage's text on a second line.
void TestStorage::storageMessages_data()
{
    QTest::addColumn<QStringList>("script");  // the last statement fails
    QTest::addColumn<QString>("message");
    QTest::newRow("no such table") << QStringList{"SELECT * FROM nincs"} << "Nincs ilyen tábla: nincs.";
    QTest::newRow("no such field") << QStringList{"SELECT nincs FROM tipus"} << "Nincs ilyen mező: nincs.";
    QTest::newRow("no such field to store")
        << QStringList{"INSERT INTO tipus (tipus, nincs) VALUES (1, 2)"} << "A(z) tipus táblának nincs nincs nevű mezője.";
    QTest::newRow("syntax") << QStringList{"SELEC 1"} << "Formai hiba az SQL utasításban, itt: SELEC";
    QTest::newRow("incomplete") << QStringList{"SELECT * FROM"} << "Az SQL utasítás befejezetlen.";
    QTest::newRow("transaction within a transaction")
        << QStringList{"BEGIN", "BEGIN"} << "Már folyamatban van egy tranzakció; előbb le kell zárni (COMMIT vagy ROLLBACK).";
    QTest::newRow("commit without a transaction")
        << QStringList{"COMMIT"} << "Nincs folyamatban tranzakció, amelyet le lehetne zárni.";
    QTest::newRow("table already there")
        << QStringList{"CREATE TABLE tipus (x)"} << "Már van ilyen nevű tábla: tipus.";
    QTest::newRow("values and fields differ")
        << QStringList{"INSERT INTO tipus (tipus, tipus_nev) VALUES (1)"} << "1 érték van megadva 2 mezőhöz.";
    QTest::newRow("locked by another workstation")
        << QStringList{"LOCK", "UPDATE tipus SET szin = 1"}
        << "Az adatbázist egy másik munkaállomás használja (zárolva); próbálja újra később.";
    QTest::newRow("no text of its own: the storage's on the second line")
        << QStringList{"SELECT abs(1, 2)"}
        << "Az adatbázis hibát jelzett:\r\nwrong number of arguments to function abs()";
}

void TestStorage::storageMessages()
{
    QFETCH(QStringList, script);
    QFETCH(QString, message);
    TestDataFolder folder;
    const QString last = script.takeLast();
    for (const QString &sql : script) {
        if (sql == "LOCK") {  // another connection writes; this one does not wait here
            Db::open(folder.data(), "masik");
            Db::exec("BEGIN EXCLUSIVE", {}, "masik");
            sqlite3_busy_timeout(Db::handle(), 0);
        } else {
            Db::exec(sql);
        }
    }
    try {
        Db::exec(last);
        QFAIL("the storage took the statement");
    } catch (const DbError &e) {
        QCOMPARE(e.message(), message);
    }
    Db::close("masik");
}

void TestStorage::hungarianOrder()
{
    TestDataFolder folder;
    const QStringList expected{"Ádám", "Adorján", "Czakó", "Csaba", "Dénes", "Dzsida", "Kis", "kiss", "Kiss",
                               "Kissné", "Olga", "Ödön", "Őze", "Szabó", "Zsolt"};
    QStringList shuffled = expected;
    std::reverse(shuffled.begin(), shuffled.end());
    std::swap(shuffled[3], shuffled[9]);
    int key = 0;
    for (const QString &name : shuffled)
        Db::exec("INSERT INTO ugyfel (Ugyfel, Ugyfel_nev) VALUES (?, ?)", {++key, name});
    Db::Statement st("SELECT Ugyfel_nev FROM ugyfel ORDER BY Ugyfel_nev");
    QStringList got;
    while (st.step())
        got << st.column(0).toString();
    QCOMPARE(got, expected);
    // Equal only when identical: the key and WHERE stay exact.
    QCOMPARE(Db::scalar("SELECT count(*) FROM ugyfel WHERE Ugyfel_nev = 'kiss'").toInt(), 1);
    QVERIFY(Db::compareHu(u"Ádám", u"Adorján") < 0);
    QVERIFY(Db::compareHu(u"Czakó", u"Csaba") < 0);
    QVERIFY(Db::compareHu(u"kiss", u"Kiss") != 0);
}

void TestStorage::unicodeUpperLower()
{
    TestDataFolder folder;
    QCOMPARE(Db::scalar("SELECT upper('árvíztűrő tükörfúrógép')").toString(), QString("ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP"));
    QCOMPARE(Db::scalar("SELECT lower('ŐSZ ÜLŐ')").toString(), QString("ősz ülő"));
    QVERIFY(Db::scalar("SELECT upper(NULL)").isNull());
}

void TestStorage::openRefusesFolderWithoutDatabase()
{
    QTemporaryDir dir;
    QVERIFY_THROWS_EXCEPTION(DbError, Db::open(dir.path()));
    QVERIFY(!QFile::exists(Db::databaseFile(dir.path())));  // nothing was created
    QVERIFY(!Db::isOpen());
}

void TestStorage::openRefusesFileThatIsNoDatabase()
{
    QTemporaryDir dir;
    QFile f(Db::databaseFile(dir.path()));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    try {
        Db::open(dir.path());
        QFAIL("opened a file that is no database");
    } catch (const DbError &e) {
        QVERIFY2(e.message().contains("nem adatbázis"), qPrintable(e.message()));
    }
    QVERIFY(!Db::isOpen());
}

void TestStorage::openRefusesLockedDatabase()
{
    TestDataFolder folder;
    Db::close();
    // Another workstation holds the file locked for writing beyond the busy timeout.
    sqlite3 *other = nullptr;
    QCOMPARE(sqlite3_open(Db::databaseFile(folder.data()).toUtf8().constData(), &other), SQLITE_OK);
    QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    try {
        Db::open(folder.data());
        QFAIL("opened a locked database");
    } catch (const DbError &e) {
        QVERIFY2(e.message().contains("zárolva"), qPrintable(e.message()));
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    Db::open(folder.data());
    QCOMPARE(Db::scalar("SELECT count(*) FROM beallit").toInt(), 1);
}

// A database of another program is refused exactly as it was: its journal
// mode, its bytes, and no journal files left beside it.
void TestStorage::foreignFileRefusedUntouched_data()
{
    QTest::addColumn<QString>("journalMode");
    QTest::newRow("WAL") << "WAL";
    QTest::newRow("rollback journal") << "DELETE";
}

void TestStorage::foreignFileRefusedUntouched()
{
    QFETCH(QString, journalMode);
    QTemporaryDir dir;
    const QString file = Db::databaseFile(dir.path());
    sqlite3 *other = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(file).constData(), &other), SQLITE_OK);
    const QByteArray setup = "PRAGMA journal_mode=" + journalMode.toLatin1() +
                             "; CREATE TABLE jegyzet (szoveg TEXT); INSERT INTO jegyzet VALUES ('más program');";
    QCOMPARE(sqlite3_exec(other, setup.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    QCOMPARE(sqlite3_close(other), SQLITE_OK);
    const QByteArray before = fileBytes(file);
    QCOMPARE(before.mid(18, 2), journalMode == "WAL" ? QByteArray("\x02\x02") : QByteArray("\x01\x01"));
    const QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    try {
        Db::open(dir.path());
        QFAIL("opened another program's database");
    } catch (const DbError &e) {
        QCOMPARE(e.message(), QStringLiteral("A fájl nem a Vorn adatbázisa (nincs benne ugyfel tábla): %1")
                                  .arg(QDir::toNativeSeparators(file)));
    }
    QVERIFY(!Db::isOpen());
    QCOMPARE(fileBytes(file), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), files);
}

// An empty file (a copy that went wrong) is no database of the register's,
// but the maintenance program may open it to fill it as a new folder.
void TestStorage::emptyFileOpensOnlyForMaintenance()
{
    QTemporaryDir dir;
    const QString file = Db::databaseFile(dir.path());
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QVERIFY_THROWS_EXCEPTION(DbError, Db::open(dir.path()));
    QVERIFY(!Db::isOpen());
    QCOMPARE(QFileInfo(file).size(), 0);
    Db::open(dir.path(), Db::Regiszter, FolderLock::Use::Exclusive);
    QVERIFY(Db::isOpen());
    QCOMPARE(Db::scalar("SELECT count(*) FROM sqlite_master").toInt(), 0);
    Db::close();
}

void TestStorage::createRefusesExistingDatabase()
{
    TestDataFolder folder;
    Db::close();
    QVERIFY_THROWS_EXCEPTION(DbError, DataFolder::create(folder.data()));
    Db::open(folder.data());
    QCOMPARE(Db::scalar("SELECT count(*) FROM irsz").toInt(), 3574);  // untouched
}

void TestStorage::nextKey()
{
    TestDataFolder folder;
    QCOMPARE(KovetkezoAzon("tipus", "tipus"), 1);
    Db::exec("INSERT INTO tipus (Tipus, Tipus_nev) VALUES (7, 'A'), (3, 'B')");
    QCOMPARE(KovetkezoAzon("tipus", "tipus"), 8);
    Db::exec("INSERT INTO ugyfel (Ugyfel, Sorszam) VALUES (1, 41), (2, NULL)");
    QCOMPARE(KovetkezoAzon("ugyfel", "Sorszam"), 42);
}

QTEST_GUILESS_MAIN(TestStorage)
#include "tst_db_storage.moc"
