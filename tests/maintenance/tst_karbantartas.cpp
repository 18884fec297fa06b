// The index rebuild and the version upgrade on real data folders: what each
// shows, what each leaves in the database, the copy taken before a change.
#include "foundation/Folders.h"
#include "foundation/Schema.h"
#include "maintenance/Karbantartas.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Password.h"
#include "platform/ui/MessageBoxes.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <sqlite3.h>

namespace {

// What an operation showed: each status line with the progress at that
// moment, and the progress at the end, before the window went idle.
struct Naplo : Kijelzo {
    int maximum = 0;
    int value = 0;
    int atEnd = 0;
    QStringList lines;
    QStringList inTransaction; // the status lines shown while a transaction was open
    void kezd(int m) override
    {
        maximum = m;
        value = 1;
    }
    void lep() override { ++value; }
    void allapot(const QString &s) override
    {
        lines << QStringLiteral("%1 %2").arg(value).arg(s);
        if (Db::isOpen("karbantartas") && !sqlite3_get_autocommit(Db::handle("karbantartas")))
            inTransaction << s;
    }
    void alaphelyzet() override
    {
        atEnd = value;
        lines << "idle";
    }
};

QStringList column(const QString &sql, const QVariantList &params = {}, const QString &conn = Db::Regiszter)
{
    QStringList out;
    Db::Statement st(sql, conn);
    st.bind(params);
    while (st.step())
        out << st.column(0).toString();
    return out;
}

QStringList secondaryIndexes(const QString &table, const QString &conn = Db::Regiszter)
{
    QStringList out = column("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL AND tbl_name = ?",
                             {table}, conn);
    out.sort();
    return out;
}

// The steps of the query plan of sql, joined by ';'.
QString plan(const QString &sql)
{
    Db::Statement st("EXPLAIN QUERY PLAN " + sql);
    QString out;
    while (st.step())
        out += st.column(3).toString() + ';';
    return out;
}

QStringList fieldsOf(const QString &table) { return column("SELECT name FROM pragma_table_info(?)", {table}); }

QStringList tablesOf(const QString &conn = Db::Regiszter)
{
    QStringList out = column("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'", {}, conn);
    out.sort();
    return out;
}

// Every table's rows and the whole schema, as text to compare before and after.
QString snapshot()
{
    QString out = column("SELECT type || ' ' || name || ': ' || ifnull(sql, '') FROM sqlite_master ORDER BY name").join('\n');
    for (const QString &t : tablesOf()) {
        Db::Statement st("SELECT * FROM \"" + t + "\" ORDER BY rowid");
        while (st.step())
            for (int i = 0; i < st.columnCount(); ++i)
                out += '|' + st.column(i).toString();
    }
    return out;
}

QStringList archived() { return QDir(folders().archive()).entryList({"vorn-*.sqlite"}, QDir::Files, QDir::Name); }

// A run that changed the database showed one box: the information that it is
// done, naming the one copy it wrote to the archive folder.
bool onlyDoneNamingTheCopy(const QString &done)
{
    const auto &shown = MessageBoxHook::shown();
    const QString expected = done + QStringLiteral("\r\n\r\nAz adatbázis másolata a változtatások előtt: ") +
                             QDir::toNativeSeparators(folders().archive() + "/" + archived().value(0));
    if (shown.size() == 1 && shown[0].caption == QStringLiteral("Üzenet") && shown[0].text == expected &&
        archived().size() == 1)
        return true;
    for (const auto &box : shown)
        qWarning("%s: %s", qPrintable(box.caption), qPrintable(box.text));
    qWarning("copies: %s", qPrintable(archived().join(", ")));
    return false;
}

// The members whose names show the Hungarian order: cs after c (so "Czakó"
// before "csizmadia"), gy after g, accents and case only as tie-breakers.
const QStringList HungarianNames{QStringLiteral("Ábrahám Éva"), QStringLiteral("ács Péter"), QStringLiteral("Cukor Ida"),
                                 QStringLiteral("Czakó Anna"),  QStringLiteral("csizmadia Béla"), QStringLiteral("Nagy Gábor"),
                                 QStringLiteral("Nagy Gyula"),  QStringLiteral("Zoltán Ödön")};

// Users whose codes the byte order and the Hungarian order sort apart.
const QStringList UserCodes{QStringLiteral("Ádám"), QStringLiteral("csaba"), QStringLiteral("Czene"),
                            QStringLiteral("zoli"), QStringLiteral("Éva")};

void insertUsers()
{
    for (const QString &u : UserCodes)
        Db::exec("INSERT INTO felhasznalo (felhasznalo, felhasznalo_nev) VALUES (?, ?)", {u, u});
}

void insertMembers()
{
    // Stored in an order unlike the expected one, so only the index orders them.
    QStringList shuffled = HungarianNames;
    std::reverse(shuffled.begin(), shuffled.end());
    std::swap(shuffled[1], shuffled[5]);
    int key = 0;
    for (const QString &n : shuffled)
        Db::exec("INSERT INTO ugyfel (Ugyfel, Ugyfel_nev, Sorszam) VALUES (?, ?, ?)", {++key, n, key});
}

void dropAllSecondaryIndexes()
{
    for (const QString &ix : column("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"))
        Db::exec("DROP INDEX \"" + ix + "\"");
}

int standInOrder(void *, int la, const void *a, int lb, const void *b)
{
    const int c = std::memcmp(a, b, size_t(std::min(la, lb)));
    return c != 0 ? c : la - lb;
}

// The name index as another system's collation ordered it: rebuilt under a
// stand-in HU that orders by bytes, as after an update of the system's
// collation rules.
void orderNameIndexByBytes(const QString &file)
{
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    QCOMPARE(sqlite3_create_collation_v2(db, "HU", SQLITE_UTF8, nullptr, standInOrder, nullptr), SQLITE_OK);
    // The name order, and the key of the users, which is a text in the same collation.
    QCOMPARE(sqlite3_exec(db, "REINDEX idx_ugyfel_nev; REINDEX felhasznalo", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// The names the member list finds by its search, each looked up by the name
// itself: the row the search lands on, by exact lookup and by typed prefix.
QStringList namesFound()
{
    QStringList found;
    DataSet members;
    members.setTable("ugyfel", "Ugyfel_nev");
    members.open();
    for (const QString &n : HungarianNames) {
        const QStringList exact = column("SELECT Ugyfel_nev FROM ugyfel WHERE Ugyfel_nev = ?", {n});
        const bool sought = members.seekPrefix("Ugyfel_nev", n);
        found << exact.join(',') + " / " + (sought ? members.value("Ugyfel_nev").toString() : QString());
    }
    // A user logs in by the code's exact lookup through the key's index.
    for (const QString &u : UserCodes)
        found << column("SELECT felhasznalo FROM felhasznalo WHERE felhasznalo = ?", {u}).join(',');
    return found;
}

QStringList expectedFound()
{
    QStringList out;
    for (const QString &n : HungarianNames)
        out << n + " / " + n;
    return out + UserCodes;
}

} // namespace

class TestKarbantartas : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void everyIndexMissingRebuildsEveryTable();
    void missingTableIsReportedAndTheRunGoesOn();
    void ordersComeThroughTheRebuiltIndexes();
    void indexInAnotherOrderIsRepaired();
    void integrityCheckDecidesTheCompaction_data();
    void integrityCheckDecidesTheCompaction();

    void oldestLayoutGetsEveryTableAndField();
    void beallitWithFourCaptionsGetsTheOtherTwo();
    void fieldInOtherLetterCaseCountsAsPresent_data();
    void fieldInOtherLetterCaseCountsAsPresent();
    void secondRunChangesNothing();
    void laterAdditionsToTheLayoutAreMade_data();
    void laterAdditionsToTheLayoutAreMade();
    void failingRequiredStepEndsTheUpgrade();
    void oldEmptyBirthDatesAreEmptiedAndNamed();
    void emptyDatabaseFileGetsWhatANewFolderHas();
    void returnsRegisterMadeForAnOlderFolder();
    void ageBoundsComeWithTheUpgrade();
    void statisticsIndexesComeWithTheUpgrade();
    void feeTypesAndRemindersComeWithTheUpgrade();
    void upgradeHashesEveryPlainPassword_data();
    void upgradeHashesEveryPlainPassword();
    void rebuildRemovesHistoryOlderThanTheSettingsYears_data();
    void rebuildRemovesHistoryOlderThanTheSettingsYears();

private:
    // Runs the operation on the test's data folder with the main connection
    // closed, as when no workstation runs the program.
    void run(void (*operation)(const QString &, Kijelzo &, QWidget *, const Db::ServerSettings &));
    // The oldest layout: without the five later tables and the later fields.
    void makeOldest();
    // Opens the one copy in the archive folder as the connection "masolat".
    void openCopy();

    std::unique_ptr<TestDataFolder> m_folder;
    Naplo m_naplo;
};

void TestKarbantartas::init()
{
    m_folder = std::make_unique<TestDataFolder>();
    m_naplo = Naplo();
    MessageBoxHook::arm();
}

void TestKarbantartas::cleanup()
{
    MessageBoxHook::clear();
    Db::close("masolat");
    m_folder.reset();
}

void TestKarbantartas::run(void (*operation)(const QString &, Kijelzo &, QWidget *, const Db::ServerSettings &))
{
    Db::close();
    operation(m_folder->data(), m_naplo, nullptr, {});
    QVERIFY(!Db::isOpen("karbantartas"));
    Db::open(m_folder->data());
}

void TestKarbantartas::makeOldest()
{
    for (const char *t : {"fognaplo", "napifogas", "halfaj", "ugyf_megj", "beallit"})
        Db::exec(QStringLiteral("DROP TABLE %1").arg(t));
    for (const char *f : {"tipus.szin", "fiztip.eves", "ugyfel.horgaszhely", "ugyfel.horgaszhelym2", "ugyfel.torvkep",
                          "ugyfel.fognaplead", "ugyfel.korvednap"}) {
        const QStringList tf = QString(f).split('.');
        Db::exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(tf[0], tf[1]));
    }
}

void TestKarbantartas::openCopy()
{
    QCOMPARE(archived().size(), 1);
    QDir copy(m_folder->root() + "/masolat");
    QVERIFY(copy.mkpath("."));
    QVERIFY(QFile::copy(folders().archive() + "/" + archived()[0], copy.filePath(Db::FileName)));
    Db::open(copy.path(), "masolat");
}

void TestKarbantartas::everyIndexMissingRebuildsEveryTable()
{
    dropAllSecondaryIndexes();
    Db::exec("CREATE INDEX regi_varos ON ugyfel (Cim_varos)");  // one the layout does not name
    run(Karbantartas);

    QVERIFY(onlyDoneNamingTheCopy(QStringLiteral("Indexek újraépítése kész.")));

    QStringList expected;
    const QStringList order = KarbantartasTablai();
    for (int i = 0; i < order.size(); ++i)
        expected << QStringLiteral("%1 Index készítés: %2").arg(i + 2).arg(order[i]);
    QCOMPARE(m_naplo.lines, expected << QStringLiteral("%1 Régi változások törlése").arg(order.size() + 1) << "idle");
    QCOMPARE(m_naplo.maximum, order.size() + 1);
    QCOMPARE(m_naplo.atEnd, order.size() + 1);

    QCOMPARE(order.size(), 14);
    for (const Schema::Table &t : Schema::tables()) {
        QStringList layout;
        for (const Schema::Index &ix : t.indexes)
            layout << ix.name;
        layout.sort();
        QCOMPARE(secondaryIndexes(t.name), layout);
    }
    QCOMPARE(Db::scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));

    // The copy is the database as it was before the run.
    openCopy();
    QCOMPARE(secondaryIndexes("ugyfel", "masolat"), QStringList{"regi_varos"});
    QCOMPARE(Db::scalar("PRAGMA integrity_check", {}, "masolat").toString(), QStringLiteral("ok"));
}

void TestKarbantartas::missingTableIsReportedAndTheRunGoesOn()
{
    Db::exec("DROP TABLE megj");
    // Indexes nobody named on the tables after megj: the run rebuilding them drops them.
    Db::exec("CREATE INDEX regi_fiztip ON fiztip (fiztip_nev)");
    Db::exec("CREATE INDEX regi_felhasznalo ON felhasznalo (felhasznalo_nev)");
    Db::exec("CREATE INDEX regi_ugyfel_fiz ON ugyfel_fiz (datum)");
    run(Karbantartas);

    const auto &shown = MessageBoxHook::shown();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0].caption, QStringLiteral("Hiba"));
    QCOMPARE(shown[0].text, QStringLiteral("Ismeretlen hiba: megj\r\nNincs ilyen tábla az adatbázisban: megj"));
    QVERIFY(shown[1].text.startsWith(QStringLiteral("Indexek újraépítése kész.\r\n")));
    QCOMPARE(m_naplo.lines.mid(9, 4), (QStringList{QStringLiteral("11 Index készítés: megj"),
                                                   QStringLiteral("12 Index készítés: fiztip"),
                                                   QStringLiteral("13 Index készítés: felhasznalo"),
                                                   QStringLiteral("14 Index készítés: ugyfel_fiz")}));
    for (const char *t : {"fiztip", "felhasznalo"})
        QVERIFY2(secondaryIndexes(t).isEmpty(), t);
    QCOMPARE(secondaryIndexes("ugyfel_fiz"),
             (QStringList{"idx_ugyfel_fiz_datum", "idx_ugyfel_fiz_tagdij", "idx_ugyfel_fiz_ugyfel"}));
}

void TestKarbantartas::ordersComeThroughTheRebuiltIndexes()
{
    insertMembers();
    for (const char *d : {"2024-03-01", "2026-01-15", "2025-07-30"})
        Db::exec("INSERT INTO ugyf_megj (ugyfel, datum, rovid) VALUES (1, ?, ?)", {QString(d), QString(d)});
    Db::exec("INSERT INTO ugyf_megj (ugyfel, datum, rovid) VALUES (2, '2027-01-01', 'másé')");
    dropAllSecondaryIndexes();
    const auto plans = [&] {
        QStringList details;
        for (const QString &sql : {QStringLiteral("SELECT * FROM ugyf_megj ORDER BY datum DESC"),
                                   QStringLiteral("SELECT * FROM ugyfel ORDER BY Ugyfel_nev")}) {
            Db::Statement st("EXPLAIN QUERY PLAN " + sql);
            QString d;
            while (st.step())
                d += st.column(3).toString() + ';';
            details << d;
        }
        return details;
    };
    QVERIFY(!plans().join(' ').contains("USING INDEX"));
    run(Karbantartas);

    const QStringList after = plans();
    QVERIFY2(after[0].contains("USING INDEX idx_datum_desc") && !after[0].contains("TEMP B-TREE"), qPrintable(after[0]));
    QVERIFY2(after[1].contains("USING INDEX idx_ugyfel_nev") && !after[1].contains("TEMP B-TREE"), qPrintable(after[1]));

    DataSet notes;
    notes.setTable("ugyf_megj", "idx_datum_desc");
    notes.setFilter("ugyfel=1");
    notes.open();
    QStringList dates;
    for (notes.first(); !notes.eof(); notes.next())
        dates << notes.value("datum").toDate().toString(Qt::ISODate);
    QCOMPARE(dates, (QStringList{"2026-01-15", "2025-07-30", "2024-03-01"}));

    DataSet members;
    members.setTable("ugyfel", "Ugyfel_nev");
    members.open();
    QStringList names;
    for (members.first(); !members.eof(); members.next())
        names << members.value("Ugyfel_nev").toString();
    QCOMPARE(names, HungarianNames);
}

void TestKarbantartas::indexInAnotherOrderIsRepaired()
{
    insertMembers();
    insertUsers();
    Db::close();
    orderNameIndexByBytes(Db::databaseFile(m_folder->data()));
    Db::open(m_folder->data());
    // The fixture shows the fault: the check finds the index out of order and
    // the search misses members.
    QVERIFY(Db::scalar("PRAGMA integrity_check").toString() != QStringLiteral("ok"));
    QVERIFY(namesFound() != expectedFound());

    run(Karbantartas);
    QCOMPARE(MessageBoxHook::shown().size(), 1);
    QCOMPARE(MessageBoxHook::shown()[0].caption, QStringLiteral("Üzenet"));
    QCOMPARE(Db::scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    QCOMPARE(namesFound(), expectedFound());
}

void TestKarbantartas::integrityCheckDecidesTheCompaction_data()
{
    QTest::addColumn<bool>("damaged");
    QTest::newRow("sound: compacted") << false;
    QTest::newRow("damaged: named, left as it is") << true;
}

void TestKarbantartas::integrityCheckDecidesTheCompaction()
{
    QFETCH(bool, damaged);
    // Free pages that only a compaction gives back.
    const QString text(2000, QChar('x'));
    for (int i = 0; i < 200; ++i)
        Db::exec("INSERT INTO ugyf_megj (ugyfel, datum, megjegyzes) VALUES (1, '2026-01-01', ?)", {text});
    Db::exec("DELETE FROM ugyf_megj");
    QVERIFY(Db::scalar("PRAGMA freelist_count").toInt() > 50);
    if (damaged) {
        Db::exec("PRAGMA ignore_check_constraints = ON");
        Db::exec("UPDATE beallit SET vanbelep = 'IGEN'");
    }
    run(Karbantartas);

    const auto &shown = MessageBoxHook::shown();
    QCOMPARE(shown.size(), 1);
    const QString copy = QDir::toNativeSeparators(folders().archive() + "/" + archived().value(0));
    QVERIFY2(shown[0].text.startsWith(QStringLiteral("Indexek újraépítése kész.")), qPrintable(shown[0].text));
    QVERIFY2(shown[0].text.endsWith(copy), qPrintable(shown[0].text));
    if (damaged) {
        QCOMPARE(shown[0].caption, QStringLiteral("Hiba"));
        QVERIFY2(shown[0].text.contains(QStringLiteral("Az adatbázis sérült")), qPrintable(shown[0].text));
        QVERIFY2(shown[0].text.contains("beallit"), qPrintable(shown[0].text));  // the check's own line
        QVERIFY(Db::scalar("PRAGMA freelist_count").toInt() > 50);
    } else {
        QCOMPARE(shown[0].caption, QStringLiteral("Üzenet"));
        QVERIFY(!shown[0].text.contains(QStringLiteral("sérült")));
        QCOMPARE(Db::scalar("PRAGMA freelist_count").toInt(), 0);
    }
}

void TestKarbantartas::oldestLayoutGetsEveryTableAndField()
{
    Db::exec("INSERT INTO tipus (Tipus, Tipus_nev) VALUES (1, 'Felnőtt'), (2, 'Ifjúsági')");
    Db::exec("INSERT INTO fiztip (fiztip_nev, ido, osszeg) VALUES ('Tagdíj', 365, 5000)");
    insertMembers();
    makeOldest();
    const QStringList before = tablesOf();
    run(Verziovaltas);

    QVERIFY(onlyDoneNamingTheCopy(QStringLiteral("Verzióváltás kész")));
    QCOMPARE(m_naplo.lines,
             (QStringList{QStringLiteral("1 Táblák létrehozása"), QStringLiteral("6 Mezők ellenőrzése, létrehozása"),
                          QStringLiteral("21 Jelszavak titkosítása"), "idle"}));
    QCOMPARE(m_naplo.maximum, 21);
    QCOMPARE(m_naplo.atEnd, 21);

    // Added fields come after the older ones, so the sets are compared.
    for (const Schema::Table &t : Schema::tables()) {
        QStringList layout;
        for (const Schema::Field &f : t.fields)
            layout << f.name.toLower();
        QStringList stored = fieldsOf(t.name).join('\n').toLower().split('\n');
        layout.sort();
        stored.sort();
        QCOMPARE(stored, layout);
    }
    QCOMPARE(Db::scalar("SELECT count(*) FROM beallit").toInt(), 1);
    QCOMPARE(Db::scalar("SELECT vanbelep || '|' || m1 || '|' || m2 || '|' || m3 || '|' || m4 || '|' || m5 || '|' || m6 "
                        "FROM beallit")
                 .toString(),
             QStringLiteral("I|anyja neve|MOHOSZ lap|csónakkikötő|fog.napló|törv.képv.|horgászhely"));
    QCOMPARE(column("SELECT szin FROM tipus ORDER BY Tipus"), (QStringList{"-1", "-1"}));
    QCOMPARE(column("SELECT eves FROM fiztip"), QStringList{"N"});
    QCOMPARE(column("SELECT DISTINCT fognaplead || korvednap || ifnull(horgaszhely, '-') FROM ugyfel"),
             QStringList{"NN-"});
    // The new fields keep the layout's rules.
    QVERIFY_THROWS_EXCEPTION(DbError, Db::exec("UPDATE ugyfel SET korvednap = 'IGEN'"));

    // The copy is the older folder.
    openCopy();
    QCOMPARE(tablesOf("masolat"), before);
}

void TestKarbantartas::beallitWithFourCaptionsGetsTheOtherTwo()
{
    Db::exec("ALTER TABLE beallit DROP COLUMN m5");
    Db::exec("ALTER TABLE beallit DROP COLUMN m6");
    Db::exec("UPDATE beallit SET vanbelep = 'N', m1 = 'anyja', m2 = 'lap', m3 = 'csónak', m4 = 'napló'");
    run(Verziovaltas);

    QVERIFY(onlyDoneNamingTheCopy(QStringLiteral("Verzióváltás kész")));
    QCOMPARE(Db::scalar("SELECT count(*) FROM beallit").toInt(), 1);
    QCOMPARE(Db::scalar("SELECT vanbelep || '|' || m1 || '|' || m2 || '|' || m3 || '|' || m4 || '|' || m5 || '|' || m6 "
                        "FROM beallit")
                 .toString(),
             QStringLiteral("N|anyja|lap|csónak|napló|törv.képv.|horgászhely"));
}

void TestKarbantartas::fieldInOtherLetterCaseCountsAsPresent_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("value");
    QTest::newRow("tipus.SZIN") << "tipus" << "SZIN" << "INTEGER" << "7";
    QTest::newRow("beallit.M5") << "beallit" << "M5" << "TEXT" << "saját";
    QTest::newRow("fiztip.Eves") << "fiztip" << "Eves" << "TEXT" << "I";
    QTest::newRow("ugyfel.KorVedNap") << "ugyfel" << "KorVedNap" << "TEXT" << "I";
}

void TestKarbantartas::fieldInOtherLetterCaseCountsAsPresent()
{
    QFETCH(QString, table);
    QFETCH(QString, field);
    QFETCH(QString, type);
    QFETCH(QString, value);
    if (table == "tipus")
        Db::exec("INSERT INTO tipus (Tipus, Tipus_nev) VALUES (1, 'Felnőtt')");
    if (table == "fiztip")
        Db::exec("INSERT INTO fiztip (fiztip_nev) VALUES ('Tagdíj')");
    if (table == "ugyfel")
        insertMembers();
    Db::exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(table, field.toLower()));
    Db::exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN \"%2\" %3").arg(table, field, type));
    Db::exec(QStringLiteral("UPDATE %1 SET \"%2\" = ?").arg(table, field), {value});
    const QString before = snapshot();
    run(Verziovaltas);

    QCOMPARE(fieldsOf(table).filter(field, Qt::CaseInsensitive).size(), 1);
    QCOMPARE(snapshot(), before);
    QCOMPARE(MessageBoxHook::shown().size(), 1);
    QCOMPARE(MessageBoxHook::shown()[0].text, QStringLiteral("Verzióváltás kész"));
    QVERIFY(archived().isEmpty());
}

void TestKarbantartas::secondRunChangesNothing()
{
    insertMembers();
    makeOldest();
    run(Verziovaltas);
    const QString before = snapshot();
    m_naplo = Naplo();
    run(Verziovaltas);

    QCOMPARE(snapshot(), before);
    QCOMPARE(MessageBoxHook::shown().size(), 2);
    QCOMPARE(MessageBoxHook::shown()[1].caption, QStringLiteral("Üzenet"));
    QCOMPARE(MessageBoxHook::shown()[1].text, QStringLiteral("Verzióváltás kész"));
    QCOMPARE(archived().size(), 1);  // the first run's copy only
    QCOMPARE(m_naplo.atEnd, 21);
}

void TestKarbantartas::laterAdditionsToTheLayoutAreMade_data()
{
    QTest::addColumn<QString>("drop");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::newRow("table naplo") << "DROP TABLE naplo" << "naplo" << "sikeres";
    QTest::newRow("field ugyfel.Horgaszjegy") << "ALTER TABLE ugyfel DROP COLUMN Horgaszjegy" << "ugyfel" << "Horgaszjegy";
    QTest::newRow("field napifogas.megjegyzes") << "ALTER TABLE napifogas DROP COLUMN megjegyzes" << "napifogas"
                                                << "megjegyzes";
}

void TestKarbantartas::laterAdditionsToTheLayoutAreMade()
{
    QFETCH(QString, drop);
    QFETCH(QString, table);
    QFETCH(QString, field);
    Db::exec(drop);
    QVERIFY(!fieldsOf(table).contains(field));
    run(Verziovaltas);

    QVERIFY(fieldsOf(table).contains(field));
    QCOMPARE(m_naplo.atEnd, 21);
    QVERIFY(onlyDoneNamingTheCopy(QStringLiteral("Verzióváltás kész")));
}

void TestKarbantartas::failingRequiredStepEndsTheUpgrade()
{
    // A tipus that is a view takes no new field: the required first field step fails.
    Db::exec("DROP TABLE tipus");
    Db::exec("CREATE VIEW tipus AS SELECT 1 AS Tipus, 'Felnőtt' AS Tipus_nev");
    Db::exec("DROP TABLE halfaj");
    Db::close();
    QVERIFY_THROWS_EXCEPTION(DbError, Verziovaltas(m_folder->data(), m_naplo, nullptr));

    QVERIFY(MessageBoxHook::shown().isEmpty());  // no "Verzióváltás kész"
    QCOMPARE(m_naplo.lines.last(), QStringLiteral("idle"));
    // The folder is let go and what was done before stays done.
    QVERIFY(!Db::isOpen("karbantartas"));
    Db::open(m_folder->data(), Db::Regiszter, FolderLock::Use::Exclusive);
    QVERIFY(tablesOf().contains("halfaj"));
    QCOMPARE(archived().size(), 1);
}

void TestKarbantartas::oldEmptyBirthDatesAreEmptiedAndNamed()
{
    insertMembers();
    Db::exec("UPDATE ugyfel SET Dat_szul = '1899-12-30' WHERE Ugyfel IN (2, 5)");
    Db::exec("UPDATE ugyfel SET Dat_szul = '1899-12-31' WHERE Ugyfel = 3");
    run(Verziovaltas);

    QCOMPARE(storedRows("SELECT Ugyfel, Dat_szul FROM ugyfel WHERE Ugyfel <= 5 ORDER BY Ugyfel"),
             (QStringList{"1|null", "2|null", "3|1899-12-31", "4|null", "5|null"}));
    const QString jelentes = QDir(m_folder->data()).filePath(VerziovaltasJelentes);
    QCOMPARE(MessageBoxHook::shown().size(), 1);
    const QString uzenet = MessageBoxHook::shown()[0].text;
    QVERIFY2(uzenet.startsWith(
                 "Verzióváltás kész\r\n\r\n2 tag születési dátuma 1899.12.30. volt, a régi program üres "
                 "dátuma; most üres.\r\nA tagok: " +
                 QDir::toNativeSeparators(jelentes)),
             qPrintable(uzenet));
    const QString r = QString::fromUtf8(fileBytes(jelentes));
    QVERIFY2(r.contains("Eltérések: 2\n"), qPrintable(r));
    for (const char *kulcs : {"2", "5"})
        QVERIFY2(
            r.contains(
                QStringLiteral("ugyfel\t%1\tDat_szul\t1899.12.30\ta régi program üres dátuma, üresen marad\n")
                    .arg(kulcs)),
            qPrintable(r));
    QCOMPARE(archived().size(), 1); // the copy from before the change

    // Nothing left to change: a second run says only that it is done.
    run(Verziovaltas);
    QCOMPARE(MessageBoxHook::shown()[1].text, QStringLiteral("Verzióváltás kész"));
    QCOMPARE(archived().size(), 1);
}

void TestKarbantartas::emptyDatabaseFileGetsWhatANewFolderHas()
{
    // A zero-byte vorn.sqlite (a copy that went wrong) gets what a new data
    // folder has: with the login on, a user who can log in.
    Db::close();
    QVERIFY(QFile::resize(Db::databaseFile(m_folder->data()), 0));
    run(Verziovaltas);

    QCOMPARE(storedRows("SELECT felhasznalo, jelszo, rendszergazda FROM felhasznalo"),
             (QStringList{"rendszergazda|null|I"}));
    QVERIFY(Password::verify(Db::scalar("SELECT jelszo_hash FROM felhasznalo"), "vorn"));
    QCOMPARE(storedRows("SELECT vanbelep FROM beallit"), (QStringList{"I"}));
    QVERIFY(Db::scalar("SELECT count(*) FROM irsz").toInt() > 1000);
    QCOMPARE(Db::scalar("SELECT count(*) FROM tulajdonos").toInt(), 1);
    for (const Schema::Table &t : Schema::tables()) {
        QCOMPARE(fieldsOf(t.name).size(), qsizetype(t.fields.size()));
        QCOMPARE(secondaryIndexes(t.name).size(), qsizetype(t.indexes.size()));
    }
    // All of it in one transaction, the postal codes too.
    QVERIFY(m_naplo.inTransaction.contains("Indexek létrehozása"));
    QVERIFY(onlyDoneNamingTheCopy(QStringLiteral("Verzióváltás kész")));
}

// A folder from before the register of returns gets the table with its one
// row a member and year, and the deadline setting at its default; the
// members' flags stay as they were.
void TestKarbantartas::returnsRegisterMadeForAnOlderFolder()
{
    insertMembers();
    Db::exec("UPDATE ugyfel SET fognaplead = CASE WHEN Ugyfel % 2 = 0 THEN 'I' ELSE 'N' END");
    const QStringList flags = column("SELECT fognaplead FROM ugyfel ORDER BY Ugyfel");
    Db::exec("DROP TABLE fognaplo_leadas");
    Db::exec("ALTER TABLE beallit DROP COLUMN fognaplo_hatarido");
    run(Verziovaltas);

    QVERIFY(onlyDoneNamingTheCopy(QStringLiteral("Verzióváltás kész")));
    QCOMPARE(fieldsOf("fognaplo_leadas"), (QStringList{"fognaplo_leadas", "ugyfel", "ev", "sorszam", "kiadva", "leadva",
                                                       "osszesitett", "elektronikus", "megjegyzes"}));
    QCOMPARE(column("SELECT fognaplo_hatarido FROM beallit"), QStringList{"02.28"});
    QCOMPARE(column("SELECT fognaplead FROM ugyfel ORDER BY Ugyfel"), flags);
    Db::exec("INSERT INTO fognaplo_leadas (ugyfel, ev, leadva) VALUES (1, 2026, '2027-02-01')");
    QVERIFY_THROWS_EXCEPTION(DbError, Db::exec("INSERT INTO fognaplo_leadas (ugyfel, ev) VALUES (1, 2026)"));
    QVERIFY_THROWS_EXCEPTION(DbError, Db::exec("UPDATE fognaplo_leadas SET sorszam = ?", {QString(31, u'x')}));
}

// A folder from before the age categories gets their bounds at the rules' defaults.
void TestKarbantartas::ageBoundsComeWithTheUpgrade()
{
    for (const char *f : {"kor_gyermek", "kor_ifjusagi", "kor_idos"})
        Db::exec(QStringLiteral("ALTER TABLE beallit DROP COLUMN %1").arg(QLatin1String(f)));
    run(Verziovaltas);
    QVERIFY(onlyDoneNamingTheCopy(QStringLiteral("Verzióváltás kész")));
    QCOMPARE(column("SELECT kor_gyermek || '|' || kor_ifjusagi || '|' || kor_idos FROM beallit"), QStringList{"14|18|70"});
}

// A folder from before the statistics' indexes gets them, and the totals by
// species, member and day read them in their order instead of sorting.
void TestKarbantartas::statisticsIndexesComeWithTheUpgrade()
{
    for (const char *ix : {"idx_fognaplo_ugyfel", "idx_fognaplo_halfaj", "idx_ugyfel_fiz_datum"})
        Db::exec(QStringLiteral("DROP INDEX %1").arg(QLatin1String(ix)));
    run(Verziovaltas);
    QVERIFY(onlyDoneNamingTheCopy(QStringLiteral("Verzióváltás kész")));
    QCOMPARE(secondaryIndexes("fognaplo"), (QStringList{"idx_fognaplo_halfaj", "idx_fognaplo_ugyfel"}));
    QCOMPARE(secondaryIndexes("ugyfel_fiz"),
             (QStringList{"idx_ugyfel_fiz_datum", "idx_ugyfel_fiz_tagdij", "idx_ugyfel_fiz_ugyfel"}));
    const QStringList plans{
        plan("SELECT halfaj, SUM(kg1 + kg5) FROM fognaplo WHERE datum BETWEEN '2025-01-01' AND '2025-12-31' GROUP BY halfaj"),
        plan("SELECT ugyfel, SUM(kg2) FROM fognaplo WHERE datum BETWEEN '2025-01-01' AND '2025-12-31' GROUP BY ugyfel"),
        plan("SELECT datum, SUM(osszeg) FROM ugyfel_fiz WHERE datum BETWEEN '2025-01-01' AND '2025-12-31' GROUP BY datum")};
    for (const QString &p : plans)
        QVERIFY2(p.contains("COVERING INDEX") && !p.contains("TEMP B-TREE"), qPrintable(p));
}

// A folder from before the fee status: its types named as the membership fee
// count as the fee, the reminders' table and the indexes of both are made, the
// settings get the letter's default text; a copy is taken first.
void TestKarbantartas::feeTypesAndRemindersComeWithTheUpgrade()
{
    const QList<std::pair<QVariant, QString>> tipusok{
        {QStringLiteral("Tagdíj"), "I"},          {QStringLiteral("tagdíj ifjúsági"), "I"},
        {QStringLiteral("TAGDÍJ 2026"), "I"},     {QStringLiteral("Tagdij"), "N"},
        {QStringLiteral("Pártoló tagdíj"), "N"},  {QStringLiteral("Horgászjegy"), "N"},
        {QStringLiteral("Tagdí"), "N"},           {QVariant(), "N"}};
    for (const auto &t : tipusok)
        Db::exec("INSERT INTO fiztip (fiztip_nev, ido) VALUES (?, 365)", {t.first});
    Db::exec("DROP TABLE felszolitas");
    Db::exec("DROP INDEX idx_ugyfel_fiz_ugyfel");
    Db::exec("DROP INDEX idx_ugyfel_fiz_tagdij");
    for (const char *f : {"fiztip.tagdij", "beallit.felsz_szoveg", "beallit.tagdij_osszeg", "beallit.tagdij_hatarido"}) {
        const QStringList tf = QString(f).split('.');
        Db::exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(tf[0], tf[1]));
    }
    run(Verziovaltas);

    QVERIFY(onlyDoneNamingTheCopy(QStringLiteral("Verzióváltás kész")));
    QStringList expected;
    for (const auto &t : tipusok)
        expected << t.second;
    QCOMPARE(column("SELECT tagdij FROM fiztip ORDER BY fiztip"), expected);
    QCOMPARE(fieldsOf("felszolitas"), (QStringList{"felszolitas", "ugyfel", "ev", "datum", "mod"}));
    QCOMPARE(secondaryIndexes("felszolitas"), QStringList{"idx_felszolitas_ugyfel_ev"});
    QCOMPARE(secondaryIndexes("ugyfel_fiz"),
             (QStringList{"idx_ugyfel_fiz_datum", "idx_ugyfel_fiz_tagdij", "idx_ugyfel_fiz_ugyfel"}));
    QCOMPARE(Db::scalar("SELECT felsz_szoveg FROM beallit").toString(), QString::fromUtf8(Schema::FelszolitasAlapszoveg));
    QCOMPARE(Db::scalar("SELECT tagdij_hatarido FROM beallit").toString(), QStringLiteral("március 31."));
    // The new fields and tables keep the layout's rules.
    QVERIFY_THROWS_EXCEPTION(DbError, Db::exec("UPDATE fiztip SET tagdij = 'IGEN'"));
    QVERIFY_THROWS_EXCEPTION(DbError, Db::exec("INSERT INTO felszolitas (ugyfel, ev, datum) VALUES (1, 2026, 'tegnap')"));

    // A second run finds nothing to do and takes no copy.
    m_naplo = Naplo();
    run(Verziovaltas);
    QCOMPARE(archived().size(), 1);
}

// Plain passwords of older data are replaced by their hashes; a folder that
// holds only hashes is left as it is (no copy, nothing to do).
void TestKarbantartas::upgradeHashesEveryPlainPassword_data()
{
    QTest::addColumn<QStringList>("plain"); // the users' plain passwords; empty: a hash only
    QTest::newRow("two plain passwords") << QStringList({"titok", "Jelszó-64"});
    QTest::newRow("one plain, one empty") << QStringList({"titok", ""});
    QTest::newRow("only hashes") << QStringList();
}

void TestKarbantartas::upgradeHashesEveryPlainPassword()
{
    QFETCH(QStringList, plain);
    for (int i = 0; i < plain.size(); ++i)
        Db::exec("INSERT INTO felhasznalo (felhasznalo, jelszo) VALUES (?, ?)", {QString("user%1").arg(i), plain[i]});
    const QString before = snapshot();
    run(Verziovaltas);

    QCOMPARE(storedRows("SELECT COUNT(*) FROM felhasznalo WHERE jelszo IS NOT NULL"), QStringList{"0"});
    for (int i = 0; i < plain.size(); ++i) {
        const QVariant hash = Db::scalar("SELECT jelszo_hash FROM felhasznalo WHERE felhasznalo = ?",
                                         {QString("user%1").arg(i)});
        QCOMPARE(hash.isNull(), plain[i].isEmpty()); // an empty password matches nothing, hashed or not
        if (!plain[i].isEmpty())
            QVERIFY(Password::verify(hash, plain[i]));
    }
    QVERIFY(Password::verify(Db::scalar("SELECT jelszo_hash FROM felhasznalo WHERE felhasznalo = 'rendszergazda'"),
                             "vorn"));
    if (plain.isEmpty()) {
        QCOMPARE(snapshot(), before);
        QVERIFY(archived().isEmpty());
    } else {
        QVERIFY(onlyDoneNamingTheCopy(QStringLiteral("Verzióváltás kész")));
    }
}

void TestKarbantartas::rebuildRemovesHistoryOlderThanTheSettingsYears_data()
{
    QTest::addColumn<QVariant>("years"); // beallit.valtozasev
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("default of a new folder: 10 years") << QVariant(10) << QStringList({"9", "1"});
    QTest::newRow("2 years") << QVariant(2) << QStringList({"1"});
    QTest::newRow("not set: 10 years") << QVariant() << QStringList({"9", "1"});
}

void TestKarbantartas::rebuildRemovesHistoryOlderThanTheSettingsYears()
{
    QFETCH(QVariant, years);
    QFETCH(QStringList, kept);
    Db::exec("UPDATE beallit SET valtozasev = ?", {years});
    const QDate today = QDate::currentDate();
    for (int age : {11, 9, 1})
        Db::exec("INSERT INTO valtozas (idopont, tabla, kulcs, mezo, muvelet) VALUES (?, 'ugyfel', ?, 'Telefon', 'M')",
                 {today.addYears(-age).toString("yyyy-MM-dd 12:00:00"), age});
    run(Karbantartas);
    QCOMPARE(storedRows("SELECT kulcs FROM valtozas ORDER BY idopont"), kept);
    QVERIFY(onlyDoneNamingTheCopy(QStringLiteral("Indexek újraépítése kész.")));
}

QTEST_MAIN(TestKarbantartas)
#include "tst_karbantartas.moc"
