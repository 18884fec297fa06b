// The change history the data sets write: one row per field of a new,
// changed or deleted row of the recorded tables, in the post's own
// transaction; none for an unchanged post or a failed one; passwords masked.
#include "platform/db/DataSet.h"
#include "platform/db/History.h"
#include "platform/db/Session.h"
#include "tests/support/TestSupport.h"

#include <QTest>

namespace {

// The history as "table/key/field/old/new/op", in the order written.
QStringList history()
{
    // Joins each row's columns with '/' and shows a NULL as the word null, so a row reads like the
    // expected strings below; ordering by the valtozas column gives the rows in the order they
    // were written, which every comparison relies on.
    return storedRows("SELECT tabla, kulcs, mezo, regi, uj, muvelet FROM valtozas ORDER BY valtozas", {}, "null", u'/');
}

} // namespace

// Each slot runs on a data folder of its own made by init, holding member 7 and that member's
// payment 40 under a default session, and compares the valtozas rows after one action.
class TestHistory : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void postAndDeleteWriteTheirFields_data();
    void postAndDeleteWriteTheirFields();
    void unchangedPostWritesNothing();
    void failedPostWritesNothing_data();
    void failedPostWritesNothing();
    void passwordsAreOnlyMarked();
    void userAndWorkstationOfTheSession();
    void otherTablesAreNotRecorded();
    void scriptRow();
    void removeOlderThan();
    void lastAdministratorKept_data();
    void lastAdministratorKept();

private:
    // Held here so that cleanup can drop the folder after the session is reset; a new one in init
    // gives every slot the same two rows and an empty history.
    std::unique_ptr<TestDataFolder> m_folder;
};

void TestHistory::init()
{
    m_folder = std::make_unique<TestDataFolder>();
    // Rows written by Db::exec rather than by a data set leave no history: the tests below expect
    // an empty valtozas right after these inserts.
    Db::exec("INSERT INTO ugyfel (Ugyfel, Ugyfel_nev, Sorszam, Telefon, Dat_szul, Aktiv) "
             "VALUES (7, 'Kiss Péter', 12, '123', '1970-05-06', 'I')");
    Db::exec("INSERT INTO ugyfel_fiz (ugyfel_fiz, ugyfel, fiztip, datum, osszeg) VALUES (40, 7, 1, '2026-01-02', 5000)");
    // A default session has no user, which the history stores as null (see
    // userAndWorkstationOfTheSession); resetting it here keeps a user set by one test out of the
    // next.
    session() = Session();
}

void TestHistory::cleanup()
{
    session() = Session();
    m_folder.reset();
}

// Operation letters: U for a new row, M for a changed one, T for a deleted one. A new or deleted
// row lists only the fields that hold a value, and a delete lists them in an order of its own,
// Dat_szul before Telefon, unlike the INSERT in init.
void TestHistory::postAndDeleteWriteTheirFields_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("action"); // insert, edit, delete
    QTest::addColumn<QStringList>("expected");
    // Sorszam and Aktiv are never set, so besides the emptied Telefon they give no row either.
    QTest::newRow("new member: its non-empty fields")
        << "ugyfel" << "insert"
        << QStringList({"ugyfel/8/Ugyfel/null/8/U", "ugyfel/8/Ugyfel_nev/null/Nagy Éva/U",
                        "ugyfel/8/Dat_szul/null/1980-01-31/U"});
    // Telefon typed again as 123 gives no row; the date typed as 1980. 01. 31. is recorded as
    // 1980-01-31.
    QTest::newRow("edited member: only the changed fields")
        << "ugyfel" << "edit"
        << QStringList({"ugyfel/7/Ugyfel_nev/Kiss Péter/Nagy Éva/M", "ugyfel/7/Dat_szul/1970-05-06/1980-01-31/M"});
    QTest::newRow("deleted member: the row's values")
        << "ugyfel" << "delete"
        << QStringList({"ugyfel/7/Ugyfel/7/null/T", "ugyfel/7/Ugyfel_nev/Kiss Péter/null/T",
                        "ugyfel/7/Sorszam/12/null/T", "ugyfel/7/Dat_szul/1970-05-06/null/T",
                        "ugyfel/7/Telefon/123/null/T", "ugyfel/7/Aktiv/I/null/T"});
    // The test never sets ugyfel_fiz, yet the history key is 41, the key the storage gave the new
    // row after 40; the unset fiztip and datum give no row.
    QTest::newRow("new payment: keyed by its own number")
        << "ugyfel_fiz" << "insert"
        << QStringList({"ugyfel_fiz/41/ugyfel/null/7/U", "ugyfel_fiz/41/osszeg/null/6000/U"});
    QTest::newRow("edited payment") << "ugyfel_fiz" << "edit" << QStringList({"ugyfel_fiz/40/osszeg/5000/6000/M"});
    // A delete lists every field with a value, the key field ugyfel_fiz among them.
    QTest::newRow("deleted payment")
        << "ugyfel_fiz" << "delete"
        << QStringList({"ugyfel_fiz/40/ugyfel_fiz/40/null/T", "ugyfel_fiz/40/ugyfel/7/null/T", "ugyfel_fiz/40/fiztip/1/null/T",
                        "ugyfel_fiz/40/datum/2026-01-02/null/T", "ugyfel_fiz/40/osszeg/5000/null/T"});
}

void TestHistory::postAndDeleteWriteTheirFields()
{
    QFETCH(QString, table);
    QFETCH(QString, action);
    QFETCH(QStringList, expected);
    DataSet ds;
    ds.setTable(table);
    ds.open();
    // Payments have other fields than members, so each branch below sets only fields of its own
    // table.
    const bool member = table == "ugyfel";
    if (action == "insert") {
        ds.insert();
        if (member) {
            ds.setValue("Ugyfel", 8);
            ds.setValue("Ugyfel_nev", "Nagy Éva");
            ds.setValue("Dat_szul", QDate(1980, 1, 31));
            ds.setValue("Telefon", ""); // an emptied text is no value
        } else {
            ds.setValue("ugyfel", 7);
            ds.setValue("osszeg", 6000);
        }
        ds.post();
    } else if (action == "edit") {
        ds.edit();
        if (member) {
            ds.setValue("Ugyfel_nev", "Nagy Éva");
            // A date typed as text with dots; the expected row shows it stored as 1980-01-31.
            ds.setValue("Dat_szul", "1980. 01. 31.");
            ds.setValue("Telefon", "123"); // typed again as it was
        } else {
            ds.setValue("osszeg", 6000);
        }
        ds.post();
    } else {
        // remove needs no post: the delete itself writes its history rows.
        ds.remove();
    }
    QCOMPARE(history(), expected);
    // One moment, one user, one workstation for the whole post.
    QCOMPARE(storedRows("SELECT COUNT(DISTINCT idopont || gep) FROM valtozas"), QStringList{"1"});
}

// Telefon is given the 123 it already holds, so the post changes nothing and writes no history at
// all.
void TestHistory::unchangedPostWritesNothing()
{
    DataSet ds;
    ds.setTable("ugyfel");
    ds.open();
    ds.edit();
    ds.setValue("Telefon", "123");
    ds.post();
    QVERIFY(history().isEmpty());
}

void TestHistory::failedPostWritesNothing_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("insert refused: key taken") << "insert";
    QTest::newRow("edit refused: text too long") << "edit";
    QTest::newRow("edit refused: changed by another workstation") << "conflict";
}

// Each case makes post throw: key 7 belongs to init's member, a 21-character Telefon is refused by
// the storage, and in the conflict case another writer changes Telefon to 555 after edit began.
void TestHistory::failedPostWritesNothing()
{
    QFETCH(QString, action);
    DataSet ds;
    ds.setTable("ugyfel");
    ds.open();
    if (action == "insert") {
        ds.insert();
        ds.setValue("Ugyfel", 7);
        ds.setValue("Ugyfel_nev", "Másik");
    } else {
        ds.edit();
        ds.setValue("Telefon", action == "edit" ? QString(21, 'x') : QString("999"));
        // Db::exec writes beside the data set, as another workstation would; the conflict shows
        // only at post.
        if (action == "conflict")
            Db::exec("UPDATE ugyfel SET Telefon = '555' WHERE Ugyfel = 7");
    }
    QVERIFY_THROWS_EXCEPTION(DbError, ds.post());
    // After the refusal the data set is still in edit mode, the stored row keeps its values (555
    // only from the other writer) and no history row is left.
    QVERIFY(ds.isEditing());
    QVERIFY(history().isEmpty());
    QCOMPARE(storedRows("SELECT Ugyfel_nev, Telefon FROM ugyfel"),
             QStringList{action == "conflict" ? "Kiss Péter|555" : "Kiss Péter|123"});
}

// The history key of a user row is its rowid, not the felhasznalo name. Both password fields are
// recorded as (módosítva) in place of their values, and clearing jelszo records the mark as old
// value and null as new.
void TestHistory::passwordsAreOnlyMarked()
{
    DataSet ds;
    ds.setTable("felhasznalo");
    ds.open();
    ds.insert();
    ds.setValue("felhasznalo", "kata");
    ds.setValue("jelszo", "titok");
    ds.setValue("jelszo_hash", "$argon2id$v=19$m=65536,t=2,p=1$abc");
    ds.post();
    QVERIFY(ds.locate("felhasznalo", "kata"));
    ds.edit();
    ds.setValue("jelszo", QVariant());
    ds.post();
    const QString rowid = Db::scalar("SELECT rowid FROM felhasznalo WHERE felhasznalo = 'kata'").toString();
    QCOMPARE(history(), QStringList({"felhasznalo/" + rowid + "/felhasznalo/null/kata/U",
                                     "felhasznalo/" + rowid + "/jelszo/null/(módosítva)/U",
                                     "felhasznalo/" + rowid + "/jelszo_hash/null/(módosítva)/U",
                                     "felhasznalo/" + rowid + "/jelszo/(módosítva)/null/M"}));
    // Neither the plain password nor any part of the hash text appears in either value column.
    QVERIFY(storedRows("SELECT * FROM valtozas WHERE regi LIKE '%titok%' OR uj LIKE '%titok%' OR uj LIKE '%argon%'")
                .isEmpty());
}

void TestHistory::userAndWorkstationOfTheSession()
{
    DataSet ds;
    ds.setTable("ugyfel");
    ds.open();
    // The empty user is stored as null and kata as kata; each row's gep equals workstationName(),
    // which the query shows as 1.
    for (const QString &user : {QString(), QString("kata")}) {
        session().user = user;
        ds.edit();
        // The T prefix makes each post a change (T, then Tkata), since an unchanged post writes
        // nothing.
        ds.setValue("Telefon", "T" + user);
        ds.post();
    }
    QCOMPARE(storedRows("SELECT felhasznalo, gep = ? FROM valtozas ORDER BY valtozas", {workstationName()}),
             QStringList({"null|1", "kata|1"}));
}

// halfaj is not among the recorded tables, so its new row leaves the history empty.
void TestHistory::otherTablesAreNotRecorded()
{
    DataSet ds;
    ds.setTable("halfaj");
    ds.open();
    ds.insert();
    ds.setValue("halfaj_nev", "ponty");
    ds.post();
    QVERIFY(history().isEmpty());
}

void TestHistory::scriptRow()
{
    // A script row has SQL as its table, no key or field, the script text as its new value and the
    // operation M.
    History::writeScript("UPDATE ugyfel SET Telefon = NULL;");
    QCOMPARE(history(), QStringList{"SQL/null/null/null/UPDATE ugyfel SET Telefon = NULL;/M"});
}

void TestHistory::removeOlderThan()
{
    // Ten years before 2026-06-15 is 2016-06-15 00:00:00: only the row one second earlier is
    // removed, the row at that very moment is kept, and the call returns the count removed.
    const QDate today(2026, 6, 15);
    for (const char *at : {"2016-06-14 23:59:59", "2016-06-15 00:00:00", "2026-01-01 10:00:00"})
        Db::exec("INSERT INTO valtozas (idopont, tabla, muvelet) VALUES (?, 'ugyfel', 'M')", {QString(at)});
    QCOMPARE(History::removeOlderThan(10, today), 1);
    QCOMPARE(storedRows("SELECT idopont FROM valtozas ORDER BY idopont"),
             QStringList({"2016-06-15 00:00:00", "2026-01-01 10:00:00"}));
}

// The storage keeps an administrator of the login, whatever part of the
// program writes the users: a post or delete that would leave none where
// there was one is refused with the message and changes nothing.
void TestHistory::lastAdministratorKept_data()
{
    QTest::addColumn<QString>("admins");  // rendszergazda of the default user, then kata
    QTest::addColumn<QString>("user");    // the row written
    QTest::addColumn<QString>("action");  // untick, delete, rename
    QTest::addColumn<bool>("refused");
    QTest::newRow("untick the only administrator") << "IN" << "rendszergazda" << "untick" << true;
    QTest::newRow("delete the only administrator") << "IN" << "rendszergazda" << "delete" << true;
    QTest::newRow("untick one of two administrators") << "II" << "rendszergazda" << "untick" << false;
    QTest::newRow("delete one of two administrators") << "II" << "rendszergazda" << "delete" << false;
    QTest::newRow("delete another user") << "IN" << "kata" << "delete" << false;
    // Renaming edits only felhasznalo_nev, so the one administrator stays and the post goes
    // through.
    QTest::newRow("rename the only administrator") << "IN" << "rendszergazda" << "rename" << false;
    // With no administrator before the delete, none is lost, so nothing is refused.
    QTest::newRow("older data without administrator") << "NN" << "kata" << "delete" << false;
}

void TestHistory::lastAdministratorKept()
{
    QFETCH(QString, admins);
    QFETCH(QString, user);
    QFETCH(QString, action);
    QFETCH(bool, refused);
    // Sets every user row present, which in a new folder is the default user alone (see
    // newFolderHasInstallationRows).
    Db::exec("UPDATE felhasznalo SET rendszergazda = ?", {admins.left(1)});
    Db::exec("INSERT INTO felhasznalo (felhasznalo, felhasznalo_nev, rendszergazda) VALUES ('kata', 'Kata', ?)",
             {admins.mid(1)});
    const QString users = "SELECT felhasznalo, felhasznalo_nev, rendszergazda FROM felhasznalo ORDER BY felhasznalo";
    const QStringList before = storedRows(users);
    DataSet ds;
    ds.setTable("felhasznalo");
    ds.open();
    QVERIFY(ds.locate("felhasznalo", user));
    try {
        if (action == "delete") {
            ds.remove();
        } else {
            ds.edit();
            if (action == "untick")
                ds.setValue("rendszergazda", "N");
            else
                ds.setValue("felhasznalo_nev", "Gazda");
            ds.post();
        }
        // Reached only when the post or delete went through.
        QVERIFY(!refused);
    } catch (const DbError &e) {
        QVERIFY2(refused, qPrintable(e.message()));
        QCOMPARE(e.message(), QString("Legalább egy rendszergazdára szükség van."));
        // A refusal leaves the users exactly as they were and writes no history row.
        QCOMPARE(storedRows(users), before);
        QVERIFY(history().isEmpty());
        return;
    }
    // An accepted change is both stored and recorded.
    QVERIFY(storedRows(users) != before);
    QCOMPARE(history().isEmpty(), false);
}

QTEST_MAIN(TestHistory)
#include "tst_db_history.moc"
