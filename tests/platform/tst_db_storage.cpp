// The storage of a data folder: the layout a new installation brings, the
// refusals of the storage itself, the Hungarian order and opening a folder.
// Run on the embedded file and (VORN_TEST_ENGINE=PostgreSQL) on a server.
#include "foundation/Schema.h"
#include "platform/db/DataFolder.h"
#include "platform/db/Password.h"
#include "platform/db/Database.h"
#include "platform/db/DataSet.h"
#include "tests/support/PgCluster.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <optional>
#include <sqlite3.h>

namespace {

// True when the run tests the server engine; the tests below branch on it or skip the cases only
// the embedded file has.
bool onServer() { return PgCluster::testEngine() == Db::Engine::PostgreSQL; }

// The fields of a table as the storage made them, in order.
QStringList storedFields(const QString &table)
{
    Db::Statement st(onServer() ? "SELECT column_name FROM information_schema.columns WHERE table_schema = "
                                  "current_schema() AND table_name = lower(?) AND column_name <> 'rowid' "
                                  "ORDER BY ordinal_position"
                                : "SELECT name FROM pragma_table_info(?)");
    st.bind({table});
    QStringList names;
    while (st.step())
        names << st.column(0).toString();
    return names;
}

} // namespace

// Every slot makes its own TestDataFolder, so no test sees the rows of another.
class TestStorage : public QObject {
    Q_OBJECT
private slots:
    void newFolderHasTheLayout();
    void newFolderHasInstallationRows();
    void layoutReadBackAlike();
    void storageRefuses_data();
    void storageRefuses();
    void refusedInsertStoresNothing();
    void failedStatementKeepsTheTransaction_data();
    void failedStatementKeepsTheTransaction();
    void wholeTransactionStoresAllOrNothing_data();
    void wholeTransactionStoresAllOrNothing();
    void commitSurvivesPowerCut();
    void storageMessages_data();
    void storageMessages();
    void hungarianOrder();
    void hungarianAlphabet_data();
    void hungarianAlphabet();
    void folderInUse_data();
    void folderInUse();
    void newServerDatabaseIsEmpty();
    void unicodeUpperLower();
    void openRefusesFolderWithoutDatabase();
    void openRefusesFileThatIsNoDatabase();
    void openRefusesLockedDatabase();
    void foreignFileRefusedUntouched_data();
    void foreignFileRefusedUntouched();
    void emptyFileOpensOnlyForMaintenance();
    void textsOfAFileKeptInUtf16();
    void createRefusesExistingDatabase();
    void nextKey();
    void counterNeverReusesAValue();
    void keyLeftOutIsTheLargestPlusOne_data();
    void keyLeftOutIsTheLargestPlusOne();
    void keySetReadsTheKeyList_data();
    void keySetReadsTheKeyList();
    void columnsAsTheFileGivesThem_data();
    void columnsAsTheFileGivesThem();
};

// On the file each field keeps the layout's spelling, on the server it is compared lower-cased;
// each secondary index of the layout must exist and belong to its own table.
void TestStorage::newFolderHasTheLayout()
{
    TestDataFolder folder;
    QCOMPARE(int(Schema::tables().size()), 18);
    for (const Schema::Table &t : Schema::tables()) {
        QStringList expected;
        for (const Schema::Field &f : t.fields)
            expected << (onServer() ? f.name.toLower() : f.name);
        QCOMPARE(storedFields(t.name), expected);
        for (const Schema::Index &ix : t.indexes)
            QCOMPARE(Db::scalar(onServer() ? "SELECT tablename FROM pg_indexes WHERE indexname = lower(?)"
                                           : "SELECT tbl_name FROM sqlite_master WHERE type = 'index' AND name = ?",
                                {ix.name})
                         .toString(),
                     onServer() ? t.name.toLower() : t.name);
    }
    // The server branch ends here: strict tables and journal settings are the embedded file's
    // alone.
    if (onServer()) {
        // Every text in the Hungarian order of ICU.
        QCOMPARE(Db::scalar("SELECT count(*) FROM information_schema.columns WHERE table_schema = current_schema() "
                            "AND data_type IN ('text', 'character varying') AND collation_name IS DISTINCT FROM 'hu'")
                     .toInt(),
                 0);
        // Provider i is ICU in pg_collation, and a deterministic collation makes only identical
        // texts equal, which hungarianOrder relies on for WHERE.
        QCOMPARE(Db::scalar("SELECT collprovider::text || collisdeterministic::text FROM pg_collation WHERE collname = 'hu'")
                     .toString(),
                 QString("itrue"));
        return;
    }
    // Every table is STRICT, so the file refuses a value of the wrong type the way a server does
    // (see storageRefuses).
    for (const Schema::Table &t : Schema::tables())
        QCOMPARE(Db::scalar("SELECT strict FROM pragma_table_list WHERE name = ?", {t.name}).toInt(), 1);
    // The rollback journal in delete mode is the one commitSurvivesPowerCut watches being removed.
    QCOMPARE(Db::scalar("PRAGMA journal_mode").toString(), QString("delete"));
    QCOMPARE(Db::scalar("PRAGMA synchronous").toInt(), 3);  // EXTRA
}

// The tables, fields and secondary orders the database holds read back as the
// layout names them on both engines (the server's lower case and row number
// column not shown), and what is dropped is missing.
void TestStorage::layoutReadBackAlike()
{
    TestDataFolder folder;
    QStringList tables;
    for (const Schema::Table &t : Schema::tables()) {
        tables << t.name;
        QStringList fields, indexes;
        for (const Schema::Field &f : t.fields)
            fields << f.name;
        for (const Schema::Index &ix : t.indexes)
            indexes << ix.name;
        // Db::fields takes the table name in any letter case and answers in the layout's spelling
        // on both engines.
        QCOMPARE(Db::fields(t.name), fields);
        QCOMPARE(Db::fields(t.name.toUpper()), fields);
        // The order the indexes come back in is not relied on, so both lists are sorted before
        // comparing.
        QStringList stored = Db::indexes(t.name);
        stored.sort();
        indexes.sort();
        QCOMPARE(stored, indexes);
    }
    QStringList stored = Db::tables();
    stored.sort();
    tables.sort();
    QCOMPARE(stored, tables);

    // After the layout is changed, Db::fields and Db::indexes report the database, not the layout:
    // the dropped column and index are gone and the other index is kept.
    Db::exec("ALTER TABLE ugyfel DROP COLUMN korvednap");
    Db::exec("DROP INDEX idx_sorszam");
    QVERIFY(!Db::fields("ugyfel").contains("korvednap"));
    QCOMPARE(Db::fields("ugyfel").size(), int(Schema::table("ugyfel")->fields.size()) - 1);
    QVERIFY(!Db::indexes("ugyfel").contains("idx_sorszam"));
    QVERIFY(Db::indexes("ugyfel").contains("idx_ugyfel_nev"));
    Db::exec("DROP TABLE halfaj");
    QVERIFY(!Db::tables().contains("halfaj"));
    // A table that no longer exists gives empty lists rather than an error.
    QCOMPARE(Db::fields("halfaj"), QStringList());
    QCOMPARE(Db::indexes("halfaj"), QStringList());
}

void TestStorage::newFolderHasInstallationRows()
{
    // A new folder brings the postal code rows keyed 1 to 3574 without a gap, exactly one user,
    // and one row each of beallit and tulajdonos.
    TestDataFolder folder;
    QCOMPARE(Db::scalar("SELECT count(*) FROM irsz").toInt(), 3574);
    QCOMPARE(Db::scalar("SELECT min(Id) || '-' || max(Id) FROM irsz").toString(), QString("1-3574"));
    QCOMPARE(Db::scalar("SELECT irsz || ' ' || varos FROM irsz WHERE Id = 1").toString(), QString("8128 Aba"));
    QCOMPARE(Db::scalar("SELECT varos FROM irsz WHERE Id = 3").toString(), QString("Abádszalók"));
    // The default password is stored only as its hash.
    QCOMPARE(Db::scalar("SELECT rendszergazda || torzsszerkeszt || coalesce(jelszo, '-') FROM felhasznalo "
                        "WHERE felhasznalo = ?",
                        {DataFolder::DefaultUser})
                 .toString(),
             QString("II-"));
    // jelszo is null (shown as -), so the default password can only be checked through
    // Password::verify against jelszo_hash.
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

// Each SQL must be refused by the storage itself with RowRefused, whichever part of the program
// sends it; on the server serverMessage replaces message where it is given.
void TestStorage::storageRefuses_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("serverMessage");  // where the server cannot name the field
    QTest::newRow("duplicate integer key")
        << "INSERT INTO tipus (Tipus, Tipus_nev) VALUES (1, 'Második')" << "Ismétlődő kulcs: ilyen tipus.Tipus" << "";
    QTest::newRow("duplicate text key")
        << "INSERT INTO felhasznalo (felhasznalo) VALUES ('rendszergazda')"
        << "Ismétlődő kulcs: ilyen felhasznalo.felhasznalo" << "";
    // 26 characters against the field's width of 25.
    QTest::newRow("text longer than its width")
        << "INSERT INTO tipus (Tipus, Tipus_nev) VALUES (2, '" + QString(26, QChar(0x151)) + "')"
        << "tipus.Tipus_nev: legfeljebb 25 karakter" << "Érvénytelen érték: legfeljebb 25 karakter.";
    QTest::newRow("text in an integer field")
        << "INSERT INTO ugyfel (Ugyfel, Sorszam) VALUES (1, 'abc')" << "Hibás típusú érték" << "";
    // 2147483648 is one above the largest 32-bit signed integer.
    QTest::newRow("integer beyond 32 bits")
        << "INSERT INTO ugyfel (Ugyfel, Sorszam) VALUES (1, 2147483648)" << "32 bites egész szám" << "";
    QTest::newRow("no such date")
        << "INSERT INTO ugyfel (Ugyfel, Dat_szul) VALUES (1, '2026-02-30')" << "ugyfel.Dat_szul: dátum"
        << "Érvénytelen érték: dátum vagy időpont";
    QTest::newRow("time of day out of range")
        << "INSERT INTO napifogas (ugyfel, tol) VALUES (1, '25:00:00')" << "napifogas.tol: időpont"
        << "Érvénytelen érték: dátum vagy időpont";
    // Both rows of the one statement carry the same ugyfel and doknev, a pair megj holds only
    // once.
    QTest::newRow("same document twice")
        << "INSERT INTO megj (ugyfel, doknev) VALUES (1, '/a.pdf'), (1, '/a.pdf')" << "Ismétlődő kulcs" << "";
    // cimke's text key is not given, so the row lacks a required value.
    QTest::newRow("text key missing")
        << "INSERT INTO cimke (felsomargo) VALUES (1.5)" << "Hiányzó kötelező érték" << "";
}

void TestStorage::storageRefuses()
{
    QFETCH(QString, sql);
    QFETCH(QString, message);
    QFETCH(QString, serverMessage);
    TestDataFolder folder;
    // Type 1 is stored before each case; the duplicate integer key case collides with it.
    Db::exec("INSERT INTO tipus (Tipus, Tipus_nev) VALUES (1, 'Felnőtt')");
    const QString expected = onServer() && !serverMessage.isEmpty() ? serverMessage : message;
    try {
        Db::exec(sql);
        QFAIL("the storage took the row");
    } catch (const RowRefused &e) {
        // Only a part of the message is required, in any letter case.
        QVERIFY2(e.message().contains(expected, Qt::CaseInsensitive), qPrintable(e.message()));
    }
}

// A statement is stored whole or not at all: the first of the two rows is not kept when the second
// is refused.
void TestStorage::refusedInsertStoresNothing()
{
    TestDataFolder folder;
    try {
        Db::exec("INSERT INTO megj (ugyfel, doknev) VALUES (1, '/a.pdf'), (1, '/a.pdf')");
    } catch (const DbError &) {
    }
    QCOMPARE(Db::scalar("SELECT count(*) FROM megj").toInt(), 0);
}

// A statement that fails inside a transaction is undone alone, as the file
// does it: the rows before and after it are stored with the transaction.
void TestStorage::failedStatementKeepsTheTransaction_data()
{
    QTest::addColumn<QList<int>>("before");  // keys stored first, by the statement that then fails
    QTest::addColumn<QString>("failing");    // empty: that statement with key 1, stored already
    QTest::addColumn<QString>("message");
    QTest::newRow("refused row, the transaction's first statement") << QList<int>{} << "" << "Ismétlődő kulcs";
    // Keys 2 and 3 are stored by the insert, then key 1 is refused; 2, 3 and the later 9 stay, so
    // the table reads 1, 2, 3, 9.
    QTest::newRow("refused row of a statement run before") << QList<int>{2, 3} << "" << "Ismétlődő kulcs";
    QTest::newRow("no such table") << QList<int>{2} << "INSERT INTO nincs (a) VALUES (1)" << "Nincs ilyen tábla: nincs.";
    QTest::newRow("syntax error, the transaction's first statement")
        << QList<int>{} << "INSERT INTO tipus VALUE (5)" << "Formai hiba az SQL utasításban";
}

void TestStorage::failedStatementKeepsTheTransaction()
{
    QFETCH(QList<int>, before);
    QFETCH(QString, failing);
    QFETCH(QString, message);
    TestDataFolder folder;
    const QString insert = "INSERT INTO tipus (Tipus, Tipus_nev) VALUES (?, ?)";
    // Key 1 is stored outside the transaction so that the failing insert meets a duplicate.
    Db::exec(insert, {1, "Egy"});
    {
        Db::Transaction t;
        for (const int key : before)
            Db::exec(insert, {key, "Előtte"});
        try {
            if (failing.isEmpty())
                Db::exec(insert, {1, "Másik"});
            else
                Db::exec(failing);
            QFAIL("the statement did not fail");
        } catch (const DbError &e) {
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
        // The failure undid its own statement only: the transaction is still open and goes on to
        // take key 9.
        QVERIFY(Db::inTransaction());
        Db::exec(insert, {9, "Utána"});
        t.commit();
    }
    QVERIFY(!Db::inTransaction());
    QStringList expected{"1|Egy"};
    for (const int key : before)
        expected << QString::number(key) + "|Előtte";
    expected << "9|Utána";
    QCOMPARE(storedRows("SELECT Tipus, Tipus_nev FROM tipus ORDER BY Tipus"), expected);
}

// A transaction that no failure survives (a post) stores all of its changes
// or none, and the failure reaches the caller at the latest by the commit,
// also when the server was sent the change only with the commit. Inside
// another transaction, that one goes on with what it had.
void TestStorage::wholeTransactionStoresAllOrNothing_data()
{
    QTest::addColumn<bool>("nested");
    QTest::addColumn<int>("refused");    // which of the three inserts is refused; -1 none
    QTest::addColumn<bool>("updating");  // an UPDATE and its count of rows follow the inserts
    QTest::addColumn<bool>("givenUp");   // the caller then leaves it without a commit
    QTest::newRow("all stored") << false << -1 << true << false;
    QTest::newRow("all stored inside another transaction") << true << -1 << true << false;
    QTest::newRow("first insert refused") << false << 0 << true << false;
    // With no statement after the refused insert, the failure must come out of commit at the
    // latest.
    QTest::newRow("last insert refused, nothing after it but the commit") << false << 2 << false << false;
    QTest::newRow("refused inside another transaction") << true << 1 << false << false;
    QTest::newRow("refused inside another transaction, an update after it") << true << 2 << true << false;
    QTest::newRow("given up after the inserts") << false << -1 << false << true;
    QTest::newRow("given up inside another transaction") << true << -1 << false << true;
}

void TestStorage::wholeTransactionStoresAllOrNothing()
{
    QFETCH(bool, nested);
    QFETCH(int, refused);
    QFETCH(bool, updating);
    QFETCH(bool, givenUp);
    TestDataFolder folder;
    const QString insert = "INSERT INTO tipus (Tipus, Tipus_nev) VALUES (?, ?)";
    Db::exec(insert, {1, "Egy"});
    // The optional holds an outer transaction only in the nested cases, so it can be committed
    // after the inner one has ended.
    std::optional<Db::Transaction> outer;
    if (nested) {
        outer.emplace();
        Db::exec(insert, {10, "Előtte"});
    }
    QString message;
    try {
        // Failure::Whole: a failing statement ends the whole transaction, unlike the default that
        // failedStatementKeepsTheTransaction shows.
        Db::Transaction t(Db::Regiszter, Db::Transaction::Failure::Whole);
        for (int i = 0; i < 3; ++i)
            Db::exec(insert, {i == refused ? 1 : 2 + i, "Belül"});
        if (updating) {
            Db::exec("UPDATE tipus SET Tipus_nev = 'Módosítva' WHERE Tipus BETWEEN 2 AND 9");
            // When all three inserts are stored, keys 2 to 4 are the three rows the update
            // changes.
            QCOMPARE(Db::changes(), qint64(3));
        }
        // The caller's own VornError leaves the scope without a commit, and the inserts must be
        // undone by it; the catch below also takes the storage's refusals as a VornError.
        if (givenUp)
            throw VornError("Feladva.");
        t.commit();
    } catch (const VornError &e) {
        message = e.message();
    }
    // The message tells which failure ended the inner transaction: a refusal names the duplicate
    // key, a give-up carries the caller's own text.
    QCOMPARE(message.contains("Ismétlődő kulcs"), refused >= 0);
    QCOMPARE(message == "Feladva.", givenUp);
    // Only the inner transaction ended: an outer one is still open and commits what it stored
    // before and after.
    QCOMPARE(Db::inTransaction(), nested);
    if (nested) {
        Db::exec(insert, {11, "Utána"});
        outer->commit();
    }
    QStringList expected{"1|Egy"};
    // Keys 2 to 4 are kept only if nothing was refused or given up.
    if (refused < 0 && !givenUp)
        for (int key = 2; key <= 4; ++key)
            expected << QString::number(key) + (updating ? "|Módosítva" : "|Belül");
    if (nested)
        expected << "10|Előtte" << "11|Utána";
    QCOMPARE(storedRows("SELECT Tipus, Tipus_nev FROM tipus ORDER BY Tipus"), expected);
}

// Watches the journal files' removal through a file layer of its own, made
// the default while it lives.
class JournalWatch {
public:
    // The copy of the default file layer differs only in its name and xDelete; registering it as
    // the default makes every database opened meanwhile go through it.
    JournalWatch() : m_base(sqlite3_vfs_find(nullptr))
    {
        m_vfs = *m_base;
        m_vfs.zName = "journal_watch";
        // The lambda captures nothing so that it converts to the plain function pointer xDelete
        // needs, which is why the base layer and the record are static members.
        m_vfs.xDelete = [](sqlite3_vfs *, const char *name, int syncDir) {
            // Only journal files are recorded; syncDir asks the layer to sync the directory after
            // the deletion.
            if (QByteArray(name).endsWith("-journal"))
                s_deletes << syncDir;
            return s_base->xDelete(s_base, name, syncDir);
        };
        // Set before registering, so xDelete never runs without a base layer to pass the call on
        // to.
        s_base = m_base;
        s_deletes.clear();
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~JournalWatch()
    {
        sqlite3_vfs_unregister(&m_vfs);
        // Unregistering the default leaves some other layer as default, so the base one is made
        // the default again.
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
    if (onServer())
        QSKIP("the embedded file's own case");
    // Made before the folder and outliving it: the inner scope closes the database while the layer
    // is still registered.
    JournalWatch watch;
    {
        TestDataFolder folder;
        // Deletions made while the folder was created are not counted.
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
    QTest::addColumn<QString>("serverMessage");  // empty: the same
    QTest::newRow("no such table") << QStringList{"SELECT * FROM nincs"} << "Nincs ilyen tábla: nincs." << "";
    QTest::newRow("no such field") << QStringList{"SELECT nincs FROM tipus"} << "Nincs ilyen mező: nincs." << "";
    QTest::newRow("no such field to store")
        << QStringList{"INSERT INTO tipus (tipus, nincs) VALUES (1, 2)"} << "A(z) tipus táblának nincs nincs nevű mezője."
        << "";
    QTest::newRow("syntax") << QStringList{"SELEC 1"} << "Formai hiba az SQL utasításban, itt: SELEC" << "";
    QTest::newRow("incomplete") << QStringList{"SELECT * FROM"} << "Az SQL utasítás befejezetlen." << "";
    QTest::newRow("transaction within a transaction")
        << QStringList{"BEGIN", "BEGIN"} << "Már folyamatban van egy tranzakció; előbb le kell zárni (COMMIT vagy ROLLBACK)."
        << "";
    QTest::newRow("commit without a transaction")
        << QStringList{"COMMIT"} << "Nincs folyamatban tranzakció, amelyet le lehetne zárni." << "";
    QTest::newRow("table already there")
        << QStringList{"CREATE TABLE tipus (x integer)"} << "Már van ilyen nevű tábla: tipus." << "";
    QTest::newRow("values and fields differ")
        << QStringList{"INSERT INTO tipus (tipus, tipus_nev) VALUES (1)"} << "1 érték van megadva 2 mezőhöz."
        << "Az adatbázis hibát jelzett:\r\nINSERT has more target columns than expressions";
    // LOCK is no SQL: the loop below turns it into a write lock held by another connection.
    QTest::newRow("locked by another workstation")
        << QStringList{"LOCK", "UPDATE tipus SET szin = 1"}
        << "Az adatbázist egy másik munkaállomás használja (zárolva); próbálja újra később." << "";
    // abs with two arguments has no Hungarian text of its own on the file, so the storage's text
    // follows on a second line after CR LF; on the server the function is reported as missing.
    QTest::newRow("no text of its own: the storage's on the second line")
        << QStringList{"SELECT abs(1, 2)"} << "Az adatbázis hibát jelzett:\r\nwrong number of arguments to function abs()"
        << "Nincs ilyen függvény: abs.";
}

void TestStorage::storageMessages()
{
    QFETCH(QStringList, script);
    QFETCH(QString, message);
    QFETCH(QString, serverMessage);
    TestDataFolder folder;
    // The last statement is the one expected to fail; those before it prepare the state.
    const QString last = script.takeLast();
    for (const QString &sql : script) {
        if (sql == "LOCK") {  // another connection writes; this one does not wait here
            folder.openOther("masik");
            if (onServer()) {
                Db::exec("BEGIN", {}, "masik");
                Db::exec("LOCK TABLE tipus IN EXCLUSIVE MODE", {}, "masik");
                // On the server this connection gives up waiting for the lock after 100 ms.
                Db::exec("SET lock_timeout = '100ms'");
            } else {
                Db::exec("BEGIN EXCLUSIVE", {}, "masik");
                // On the file a busy timeout of 0 makes the locked write fail at once.
                sqlite3_busy_timeout(Db::handle(), 0);
            }
        } else {
            Db::exec(sql);
        }
    }
    try {
        Db::exec(last);
        QFAIL("the storage took the statement");
    } catch (const DbError &e) {
        // The whole message is compared, not a part of it.
        QCOMPARE(e.message(), onServer() && !serverMessage.isEmpty() ? serverMessage : message);
    }
    Db::close("masik");
}

// Accents only break ties (Ádám before Adorján), cs sorts after c (Czakó before Csaba), and a
// lower case letter comes before its capital (kiss before Kiss).
void TestStorage::hungarianOrder()
{
    TestDataFolder folder;
    const QStringList expected{"Ádám", "Adorján", "Czakó", "Csaba", "Dénes", "Dzsida", "Kis", "kiss", "Kiss",
                               "Kissné", "Olga", "Ödön", "Őze", "Szabó", "Zsolt"};
    QStringList shuffled = expected;
    // Reversed, then two names swapped, so the stored order is neither the expected one nor its
    // mirror.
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
    // compareHu orders the same way the storage does.
    QVERIFY(Db::compareHu(u"Ádám", u"Adorján") < 0);
    QVERIFY(Db::compareHu(u"Czakó", u"Csaba") < 0);
    QVERIFY(Db::compareHu(u"kiss", u"Kiss") != 0);
}

// The Hungarian alphabet on the storage, in the data set and in compareHu
// alike: each group is in its expected order, stored shuffled.
void TestStorage::hungarianAlphabet_data()
{
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("digraphs after their first letter")
        << QStringList{"cukor", "csiga", "dob", "dzeta", "dzsungel", "gomba", "gyár", "lúd", "lyuk",
                       "nap", "nyak", "sas", "szem", "tök", "tyúk", "zab", "zsák"};
    QTest::newRow("digraphs inside and doubled")
        << QStringList{"kocka", "kocsi", "megy", "meggy", "Rácz", "Rácsa", "vitorla", "vitte", "vityilló"};
    QTest::newRow("accents only as tie-breakers")
        << QStringList{"Ábel", "Abos", "ár", "arc", "ív", "izom", "olló", "óra", "ökör", "őz", "ugar", "úr",
                       "űr", "ürge"};
    QTest::newRow("letter case last, equal only when identical")
        << QStringList{"Kis", "kiss", "Kiss", "kissné", "Kissné"};
    QTest::newRow("every letter of the alphabet")
        << QStringList{"a", "á", "b", "c", "cs", "d", "dz", "dzs", "e", "é", "f", "g", "gy", "h", "i", "í",
                       "j", "k", "l", "ly", "m", "n", "ny", "o", "ó", "ö", "ő", "p", "q", "r", "s", "sz",
                       "t", "ty", "u", "ú", "ü", "ű", "v", "w", "x", "y", "z", "zs"};
}

// Each group is checked three ways, the storage's ORDER BY, a DataSet opened in Ugyfel_nev order
// and std::sort with compareHu, and all three must give the expected list.
void TestStorage::hungarianAlphabet()
{
    QFETCH(QStringList, expected);
    TestDataFolder folder;
    QStringList shuffled = expected;
    std::reverse(shuffled.begin(), shuffled.end());
    // Reverse, then rotate by a third: with the 17 names of the first group, the sixth name of the
    // reversed list comes first.
    std::rotate(shuffled.begin(), shuffled.begin() + shuffled.size() / 3, shuffled.end());
    int key = 0;
    for (const QString &name : shuffled)
        Db::exec("INSERT INTO ugyfel (Ugyfel, Ugyfel_nev) VALUES (?, ?)", {++key, name});
    QStringList stored;
    for (const QString &row : storedRows("SELECT Ugyfel_nev FROM ugyfel ORDER BY Ugyfel_nev"))
        stored << row;
    QCOMPARE(stored, expected);
    DataSet members;
    // With Ugyfel_nev given, the data set's rows must come in that field's Hungarian order.
    members.setTable("ugyfel", "Ugyfel_nev");
    members.open();
    QStringList listed;
    for (int r = 0; r < members.recordCount(); ++r)
        listed << members.valueAt(r, "Ugyfel_nev").toString();
    QCOMPARE(listed, expected);
    std::sort(shuffled.begin(), shuffled.end(), [](const QString &a, const QString &b) { return Db::compareHu(a, b) < 0; });
    QCOMPARE(shuffled, expected);
}

// Every workstation holds the data shared, the maintenance program alone:
// whichever comes second is refused with the rule's message.
void TestStorage::folderInUse_data()
{
    QTest::addColumn<bool>("maintenanceFirst");
    QTest::addColumn<QString>("message");
    QTest::newRow("maintenance while a workstation works") << false << "Az adatmappát más is használja.";
    QTest::newRow("workstation while maintenance works")
        << true << "Az adatmappán a karbantartó program dolgozik; próbálja újra, ha végzett.";
}

void TestStorage::folderInUse()
{
    QFETCH(bool, maintenanceFirst);
    QFETCH(QString, message);
    TestDataFolder folder;
    folder.openOther("masik");  // a second workstation shares it
    if (maintenanceFirst) {
        // The exclusive maintenance use needs every shared holder gone, so both connections are
        // closed first.
        Db::close();
        Db::close("masik");
        folder.openOther("karbantartas", FolderLock::Use::Exclusive);
    }
    try {
        // The second use must throw FolderInUse with the message belonging to whichever use came
        // first.
        maintenanceFirst ? folder.openOther("harmadik") : folder.openOther("karbantartas", FolderLock::Use::Exclusive);
        QFAIL("the data were taken twice");
    } catch (const FolderInUse &e) {
        QCOMPARE(e.message(), message);
    }
    // Closing every holder frees the folder, so the use refused above is then granted.
    Db::close("masik");
    Db::close("karbantartas");
    Db::close();
    // Once the holder is gone, the other use is had.
    maintenanceFirst ? folder.openOther("harmadik") : folder.openOther("karbantartas", FolderLock::Use::Exclusive);
    Db::close("harmadik");
    Db::close("karbantartas");
}

// The register asks before it makes the tables in a server database that
// has none; a data folder's database is never empty.
void TestStorage::newServerDatabaseIsEmpty()
{
    TestDataFolder folder;
    QVERIFY(!Db::isEmpty());
    // On the file only the first check runs.
    if (!onServer())
        return;
    // A fresh server database has no tables until createLayout makes them.
    const Db::ServerSettings fresh = PgCluster::newDatabase();
    Db::open(folder.data(), fresh, "uj");
    QVERIFY(Db::isEmpty("uj"));
    DataFolder::createLayout("uj");
    QVERIFY(!Db::isEmpty("uj"));
    // The starting rows are those of a new data folder.
    QTemporaryDir fileRoot;
    // A file folder made here gives the rows to compare the server's with.
    DataFolder::create(fileRoot.filePath("Data"), "fajl");
    for (const QString &sql : {QStringLiteral("SELECT * FROM irsz ORDER BY Id"), QStringLiteral("SELECT * FROM beallit"),
                               QStringLiteral("SELECT felhasznalo, rendszergazda FROM felhasznalo"),
                               QStringLiteral("SELECT * FROM tulajdonos")}) {
        // Both statements are stepped together: every column must be the same stored value, the
        // file must run out of rows when the server does, and at least one row is needed.
        Db::Statement server(sql, "uj"), file(sql, "fajl");
        int rows = 0;
        while (server.step()) {
            QVERIFY(file.step());
            for (int i = 0; i < file.columnCount(); ++i)
                QVERIFY2(Db::sameStored(server.column(i), file.column(i)), qPrintable(sql));
            ++rows;
        }
        QVERIFY(!file.step());
        QVERIFY(rows > 0);
    }
    Db::close("fajl");
    Db::close("uj");
}

void TestStorage::unicodeUpperLower()
{
    TestDataFolder folder;
    // upper and lower change accented letters beyond ASCII as well, and keep NULL as NULL.
    QCOMPARE(Db::scalar("SELECT upper('árvíztűrő tükörfúrógép')").toString(), QString("ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP"));
    QCOMPARE(Db::scalar("SELECT lower('ŐSZ ÜLŐ')").toString(), QString("ősz ülő"));
    QVERIFY(Db::scalar("SELECT upper(NULL)").isNull());
}

void TestStorage::openRefusesFolderWithoutDatabase()
{
    if (onServer())
        QSKIP("the embedded file's own case");
    QTemporaryDir dir;
    // A folder with no database file is refused, and no file is created, so opening never makes a
    // new database.
    QVERIFY_THROWS_EXCEPTION(DbError, Db::open(dir.path()));
    QVERIFY(!QFile::exists(Db::databaseFile(dir.path())));  // nothing was created
    QVERIFY(!Db::isOpen());
}

void TestStorage::openRefusesFileThatIsNoDatabase()
{
    if (onServer())
        QSKIP("the embedded file's own case");
    QTemporaryDir dir;
    QFile f(Db::databaseFile(dir.path()));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // 4096 bytes of x carry no SQLite header, so the file is no database.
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
    if (onServer())
        QSKIP("the embedded file's own case");
    TestDataFolder folder;
    // The folder's own connection is closed so that only the other one holds the file.
    Db::close();
    // Another workstation holds the file locked for writing beyond the busy timeout.
    sqlite3 *other = nullptr;
    QCOMPARE(sqlite3_open(Db::databaseFile(folder.data()).toUtf8().constData(), &other), SQLITE_OK);
    QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The other connection's exclusive lock outlasts open's busy timeout, so open fails with a
    // message containing zárolva; after its rollback the same open succeeds.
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
    if (onServer())
        QSKIP("the embedded file's own case");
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
    // Bytes 18 and 19 of an SQLite header are the write and read versions, 2 for WAL and 1 for a
    // rollback journal; the byte comparison below proves they are unchanged.
    QCOMPARE(before.mid(18, 2), journalMode == "WAL" ? QByteArray("\x02\x02") : QByteArray("\x01\x01"));
    // The file list includes hidden files, so any -wal, -shm or -journal file the open left behind
    // would show.
    const QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    try {
        Db::open(dir.path());
        QFAIL("opened another program's database");
    } catch (const DbError &e) {
        // The refusal names the missing ugyfel table and the file in native separators.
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
    if (onServer())
        QSKIP("the embedded file's own case");
    QTemporaryDir dir;
    const QString file = Db::databaseFile(dir.path());
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // The normal open refuses the empty file without writing to it; the exclusive maintenance open
    // then accepts it as a database with no objects.
    QVERIFY_THROWS_EXCEPTION(DbError, Db::open(dir.path()));
    QVERIFY(!Db::isOpen());
    QCOMPARE(QFileInfo(file).size(), 0);
    Db::open(dir.path(), Db::Regiszter, FolderLock::Use::Exclusive);
    QVERIFY(Db::isOpen());
    QCOMPARE(Db::scalar("SELECT count(*) FROM sqlite_master").toInt(), 0);
    Db::close();
}

// A file of another program may keep its texts as UTF-16; they read as the
// same texts as from the register's own files (UTF-8).
void TestStorage::textsOfAFileKeptInUtf16()
{
    if (onServer())
        QSKIP("the embedded file's own case");
    QTemporaryDir dir;
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(Db::databaseFile(dir.path())).constData(), &db), SQLITE_OK);
    // The encoding must be set before the first table is made; the texts are then kept as UTF-16.
    const int rc = sqlite3_exec(db,
                                "PRAGMA encoding = 'UTF-16le'; CREATE TABLE ugyfel (Ugyfel integer, Ugyfel_nev text); "
                                "INSERT INTO ugyfel VALUES (1, 'Ősz Ágnes'), (2, '')",
                                nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // rc is checked after close, so the handle is released even when the script failed.
    QCOMPARE(rc, SQLITE_OK);
    Db::open(dir.path(), Db::Regiszter, FolderLock::Use::Exclusive);
    // The empty text reads as empty, not as null.
    QCOMPARE(storedRows("SELECT Ugyfel_nev, Ugyfel FROM ugyfel ORDER BY Ugyfel"), (QStringList{"Ősz Ágnes|1", "|2"}));
    Db::Statement st("SELECT Ugyfel_nev, Ugyfel FROM ugyfel ORDER BY Ugyfel");
    QVERIFY(st.step());
    // text gives UTF-8 bytes whatever the file's encoding, and an integer column reads as its
    // decimal text.
    QCOMPARE(st.text(0), QByteArrayView("Ősz Ágnes"));
    QCOMPARE(st.text(1), QByteArrayView("1"));
    Db::close();
}

void TestStorage::createRefusesExistingDatabase()
{
    if (onServer())
        QSKIP("the embedded file's own case");
    TestDataFolder folder;
    Db::close();
    // An existing database is refused by create and keeps its 3574 postal code rows.
    QVERIFY_THROWS_EXCEPTION(DbError, DataFolder::create(folder.data()));
    Db::open(folder.data());
    QCOMPARE(Db::scalar("SELECT count(*) FROM irsz").toInt(), 3574);  // untouched
}

void TestStorage::nextKey()
{
    TestDataFolder folder;
    // KovetkezoAzon gives the largest value of the field plus one and 1 on an empty table, passing
    // over NULLs, so Sorszam 41 gives 42; the field tipus matches Tipus regardless of letter case.
    QCOMPARE(KovetkezoAzon("tipus", "tipus"), 1);
    Db::exec("INSERT INTO tipus (Tipus, Tipus_nev) VALUES (7, 'A'), (3, 'B')");
    QCOMPARE(KovetkezoAzon("tipus", "tipus"), 8);
    Db::exec("INSERT INTO ugyfel (Ugyfel, Sorszam) VALUES (1, 41), (2, NULL)");
    QCOMPARE(KovetkezoAzon("ugyfel", "Sorszam"), 42);
}

// An auto-increment key passes every key stored, given ones too, and never
// gives a value again once its row is deleted.
void TestStorage::counterNeverReusesAValue()
{
    // Unlike the tipus key, which reuses 4 once 7 is deleted (keyLeftOutIsTheLargestPlusOne), this
    // counter gives 41, 42, 43 even after the rows are gone: the given 40 moves it, and a deleted
    // value never comes back.
    TestDataFolder folder;
    Db::exec("INSERT INTO ugyfel_fiz (ugyfel_fiz, ugyfel, osszeg) VALUES (40, 1, 100)");
    const auto add = [] {
        return Db::scalar("INSERT INTO ugyfel_fiz (ugyfel, osszeg) VALUES (1, 200) RETURNING ugyfel_fiz").toInt();
    };
    QCOMPARE(add(), 41);
    Db::exec("DELETE FROM ugyfel_fiz WHERE ugyfel_fiz = 41");
    QCOMPARE(add(), 42);
    Db::exec("DELETE FROM ugyfel_fiz");
    QCOMPARE(add(), 43);
}

// A row stored without its key (an INSERT typed in the SQL console) gets the
// largest key of the table plus one, 1 in an empty table, on both engines; a
// key given is kept.
void TestStorage::keyLeftOutIsTheLargestPlusOne_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("insert");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QStringList>("rows");
    const QString types = QStringLiteral("SELECT Tipus, Tipus_nev FROM tipus ORDER BY Tipus");
    const QString filled = QStringLiteral("INSERT INTO tipus (Tipus, Tipus_nev) VALUES (7, 'A'), (3, 'B')");
    QTest::newRow("empty table") << QString() << "INSERT INTO tipus (Tipus_nev) VALUES ('Felnőtt')" << types
                                 << QStringList{"1|Felnőtt"};
    QTest::newRow("filled table") << filled << "INSERT INTO tipus (Tipus_nev) VALUES ('C')" << types
                                  << QStringList{"3|B", "7|A", "8|C"};
    QTest::newRow("key given") << filled << "INSERT INTO tipus (Tipus, Tipus_nev) VALUES (5, 'C')" << types
                               << QStringList{"3|B", "5|C", "7|A"};
    // With 7 deleted the largest key is 3, so the new row gets 4.
    QTest::newRow("largest deleted") << filled + "; DELETE FROM tipus WHERE Tipus = 7"
                                     << "INSERT INTO tipus (Tipus_nev) VALUES ('C')" << types
                                     << QStringList{"3|B", "4|C"};
    QTest::newRow("rows of one statement") << filled << "INSERT INTO tipus (Tipus_nev) VALUES ('C'), ('D')" << types
                                           << QStringList{"3|B", "7|A", "8|C", "9|D"};
    // Two rows are made from A and B; read in name order, Ax got 8 and Bx got 9.
    QTest::newRow("rows of a query") << filled << "INSERT INTO tipus (Tipus_nev) SELECT Tipus_nev || 'x' FROM tipus"
                                     << "SELECT Tipus, Tipus_nev FROM tipus WHERE Tipus > 7 ORDER BY Tipus_nev"
                                     << QStringList{"8|Ax", "9|Bx"};
    QTest::newRow("members") << "INSERT INTO ugyfel (Ugyfel, Ugyfel_nev) VALUES (41, 'Kiss Péter')"
                             << "INSERT INTO ugyfel (Ugyfel_nev, Sorszam) VALUES ('Nagy Éva', 5)"
                             << "SELECT Ugyfel, Ugyfel_nev, Sorszam FROM ugyfel ORDER BY Ugyfel"
                             << QStringList{"41|Kiss Péter|null", "42|Nagy Éva|5"};
    // A new installation's last postal code key is 3574, so the new row gets 3575.
    QTest::newRow("postal codes of a new installation")
        << QString() << "INSERT INTO irsz (irsz, varos) VALUES ('9999', 'Próbafalva')"
        << "SELECT Id, irsz, varos FROM irsz WHERE Id > 3573 ORDER BY Id"
        << QStringList{"3574|3723|Zubogy", "3575|9999|Próbafalva"};
}

void TestStorage::keyLeftOutIsTheLargestPlusOne()
{
    QFETCH(QString, before);
    QFETCH(QString, insert);
    QFETCH(QString, read);
    QFETCH(QStringList, rows);
    TestDataFolder folder;
    // before may hold several statements, as the largest deleted case does.
    for (const QString &sql : Db::statements(before))
        Db::exec(sql);
    try {
        Db::exec(insert);
    } catch (const DbError &e) {
        // A refusal fails the test with the storage's own message.
        QFAIL(qPrintable(e.message()));
    }
    QCOMPARE(storedRows(read), rows);
}

// A list of keys is one parameter, read as a set in the engine's own way.
void TestStorage::keySetReadsTheKeyList_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("some") << QList<int>{4, 2, 9} << QStringList{"2", "4"};
    QTest::newRow("none") << QList<int>{} << QStringList{};
    QTest::newRow("one") << QList<int>{5} << QStringList{"5"};
}

void TestStorage::keySetReadsTheKeyList()
{
    QFETCH(QList<int>, keys);
    QFETCH(QStringList, found);
    TestDataFolder folder;
    Db::exec("INSERT INTO tipus (Tipus, Tipus_nev) VALUES (1, 'a'), (2, 'b'), (3, 'c'), (4, 'd'), (5, 'e')");
    // Db::keySet turns the named parameter into a set for IN, and Db::keyList packs the keys into
    // the one value bound to it; 9 matches no row, and an empty list matches none.
    QCOMPARE(storedRows("SELECT Tipus FROM tipus WHERE Tipus IN (" + Db::keySet(":keys") + ") ORDER BY Tipus",
                        {Db::keyList(keys)}),
             found);
}

// A statement's columns are named and counted as the file gives them: fields
// as the layout spells them, aliases as written, and "*" without the server's
// row identity column; the values stay at their columns.
void TestStorage::columnsAsTheFileGivesThem_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("row");
    QTest::newRow("star") << "SELECT * FROM tipus" << QStringList{"Tipus", "Tipus_nev", "szin"} << "7|Hét|5";
    QTest::newRow("fields in another letter case")
        << "SELECT tipus_nev, TIPUS FROM tipus" << QStringList{"Tipus_nev", "Tipus"} << "Hét|7";
    QTest::newRow("star of a table, then an alias")
        << "SELECT t.*, 'x' AS Vege FROM tipus t" << QStringList{"Tipus", "Tipus_nev", "szin", "Vege"} << "7|Hét|5|x";
    QTest::newRow("aliases, quoted and not")
        << "SELECT Tipus AS Kod, count(*) AS \"Darab db\" FROM tipus GROUP BY Tipus"
        << QStringList{"Kod", "Darab db"} << "7|1";
    // felszolitas has an auto-increment key, yet its star lists only the five layout fields on the
    // server too.
    QTest::newRow("star of an auto-increment table")
        << "SELECT * FROM felszolitas" << QStringList{"felszolitas", "ugyfel", "ev", "datum", "mod"}
        << "3|7|2024|2024-05-06|levél";
}

void TestStorage::columnsAsTheFileGivesThem()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, names);
    QFETCH(QString, row);
    TestDataFolder folder;
    // Type 7 and one felszolitas row give each query exactly one row to read.
    Db::exec("INSERT INTO tipus (Tipus, Tipus_nev, szin) VALUES (7, 'Hét', 5)");
    Db::exec("INSERT INTO felszolitas (felszolitas, ugyfel, ev, datum, mod) VALUES (3, 7, 2024, '2024-05-06', 'levél')");
    Db::Statement st(sql);
    QStringList seen;
    // columnName gives the layout's spelling even where the query writes the field in another
    // letter case.
    for (int i = 0; i < st.columnCount(); ++i)
        seen << st.columnName(i);
    QCOMPARE(seen, names);
    QCOMPARE(storedRows(sql), QStringList{row});
}

QTEST_GUILESS_MAIN(TestStorage)
#include "tst_db_storage.moc"
