// Data sets: order, derived fields, filters, queries, search and the edit
// buffer, on a small fixture of members, types, payments and catches.
#include "platform/db/DataSet.h"
#include "tests/support/TestSupport.h"

#include <QSignalSpy>
#include <QTest>

// Checks DataSet, the row list over a table or a query, against a small set of rows that init
// writes again before every slot: two types and six members with nulls, accents, a type that does
// not exist and dates around January 2026. Each slot opens one or more DataSets and compares their
// rows, derived lookup fields, current row, edit state and signals with what Db::scalar reads from
// the storage. Several slots change the storage with Db::exec while a list stays open, to check
// which values the list keeps and which it reads again. Slots ending in _data supply rows for the
// slot of the same name, which QTest runs once per row.
class TestDataSet : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void tableInIndexOrder();
    void derivedFieldsOfMembers();
    void derivedFieldsOfOtherTables();
    // QTest runs this first and then runs the next slot once for each row it adds, each under the
    // row's name.
    void filterLetsOnlyMatchingRowsThrough_data();
    void filterLetsOnlyMatchingRowsThrough();
    void filterRefusesWhatItCannotRead_data();
    void filterRefusesWhatItCannotRead();
    void queryWithParametersAndFilter();
    void locate();
    void seekPrefix_data();
    void seekPrefix();
    void insertPostsAndMovesToTheNewRow();
    void postPutsTheRowWhereAReloadWould_data();
    void postPutsTheRowWhereAReloadWould();
    void failedInsertKeepsStateAndBuffer();
    void failedEditKeepsStateAndBuffer();
    void editOnEmptyTableInserts();
    void lookupFollowsTheBuffer();
    void emptiedTextIsStoredAsNull();
    void removeKeepsThePosition();
    void editOfRowDeletedElsewhereFails();
    void positionText();
    void closedConnectionIsReported();
    void rowsChangedElsewhereAreReadFresh();
    void fetchAllReadsEveryRowInOrder();
    void rowsReadTogetherKeepTheirOwnValues_data();
    void rowsReadTogetherKeepTheirOwnValues();
    void valuesKeepTheirKinds();
    void walkReadsTheListsRowsAsStoredNow();
    void walkOfAQueryAndStopping();
    void queryReadsItsRowsAsWanted();
    void queryReadOnceLetsGoOfRows_data();
    void queryReadOnceLetsGoOfRows();

private:
    // Made anew in init and released in cleanup, so each slot gets its own TestDataFolder.
    std::unique_ptr<TestDataFolder> m_folder;
    // Gives one field of every row in the list's own order, whatever the current row is; by
    // default the member name.
    QStringList namesOf(DataSet &ds, const QString &field = "Ugyfel_nev");
};

void TestDataSet::init()
{
    // Created before the inserts below, which fill the rows every slot relies on.
    m_folder = std::make_unique<TestDataFolder>();
    // Type 1 has colour 255 and type 2 has colour -1; no row has type 9, which member 4 uses.
    Db::exec("INSERT INTO tipus (Tipus, Tipus_nev, szin) VALUES (1, 'Felnőtt', 255), (2, 'Ifjúsági', -1)");
    // Columns follow the INSERT below: key, name, Sorszam 10 to 15 in key order, type, Aktiv,
    // Dat_tag, fognaplead, korvednap. Adorján's null flags, Czakó's null type and Csaba's null
    // date test how nulls are read. The dates sit on both sides of January 2026 so that period
    // filters have edges to check.
    const QList<QVariantList> members{
        {1, "Kiss Péter", 10, 1, "I", "2026-01-01", "I", "N"},
        {2, "Ádám Éva", 11, 2, "N", "2026-01-31", "N", "I"},
        {3, "Adorján Béla", 12, 1, QVariant(), "2026-02-01", QVariant(), QVariant()},
        {4, "Csaba Ottó", 13, 9, "I", QVariant(), "I", "I"},  // type 9 does not exist
        {5, "Czakó Anna", 14, QVariant(), "I", "2025-12-31", "N", "N"},
        {6, "kiss anna", 15, 2, "I", "2026-01-15", "N", "N"},
    };
    // Each row binds to the eight placeholders in order.
    for (const QVariantList &m : members)
        Db::exec("INSERT INTO ugyfel (Ugyfel, Ugyfel_nev, Sorszam, Tipus, Aktiv, Dat_tag, fognaplead, korvednap) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                 m);
}

// Releases the folder after each slot, so the next init starts with a new one.
void TestDataSet::cleanup() { m_folder.reset(); }

QStringList TestDataSet::namesOf(DataSet &ds, const QString &field)
{
    QStringList names;
    // Reads by row index up to recordCount, so it does not move the current row.
    for (int r = 0; r < ds.recordCount(); ++r)
        names << ds.valueAt(r, field).toString();
    return names;
}

// Checks that a table opened with an index field lists its rows in that field's order and that
// dates come back as QDate.
void TestDataSet::tableInIndexOrder()
{
    DataSet ds;
    ds.setTable("ugyfel", "Ugyfel_nev");
    ds.open();
    // The name order needs a collation in which Á sorts as A ("Ádám" before "Adorján", since a
    // comes before o), in which cs is a letter after c ("Czakó" before "Csaba"), and in which case
    // counts only at a tie ("kiss anna" before "Kiss Péter").
    QCOMPARE(namesOf(ds), QStringList({"Ádám Éva", "Adorján Béla", "Czakó Anna", "Csaba Ottó", "kiss anna",
                                       "Kiss Péter"}));
    // Opening puts the current row on the first row.
    QCOMPARE(ds.currentRow(), 0);
    // Reopening with another index field reorders the rows: Sorszam 10 to 15 follow the keys 1 to
    // 6.
    ds.setTable("ugyfel", "Sorszam");
    ds.open();
    QCOMPARE(ds.valueAt(0, "Sorszam").toInt(), 10);
    QCOMPARE(ds.valueAt(5, "Sorszam").toInt(), 15);
    // The current row is row 0 again, Sorszam 10, which is Kiss Péter with his 2026-01-01 date.
    QCOMPARE(ds.value("Dat_tag").toDate(), QDate(2026, 1, 1));  // dates come back as dates
}

// Checks the fields that a member row derives from its type and flags.
void TestDataSet::derivedFieldsOfMembers()
{
    DataSet ds;
    ds.setTable("ugyfel");
    ds.open();
    // Locates a member by key and reads its five derived fields: tipus_nev and szin come from the
    // member's type, and the three *_nev fields read 'I' as "Igen" and anything else as "Nem".
    const auto row = [&](int key) {
        ds.locate("Ugyfel", key);
        return QStringList{ds.value("tipus_nev").toString(), ds.value("szin").toString(),
                           ds.value("aktiv_nev").toString(), ds.value("fognaplead_nev").toString(),
                           ds.value("korvednap_nev").toString()};
    };
    QCOMPARE(row(1), QStringList({"Felnőtt", "255", "Igen", "Igen", "Nem"}));
    QCOMPARE(row(2), QStringList({"Ifjúsági", "-1", "Nem", "Nem", "Igen"}));
    QCOMPARE(row(3), QStringList({"Felnőtt", "255", "Nem", "Nem", "Nem"}));  // null flags read "Nem"
    // Type 9 has no row, so both lookups read empty, while all three of Csaba's flags are 'I'.
    QCOMPARE(row(4), QStringList({"", "", "Igen", "Igen", "Igen"}));         // type that does not exist
    // Still on Csaba: the colour is a null and not a zero, though toString read it as "".
    QVERIFY(ds.value("szin").isNull());
}

void TestDataSet::derivedFieldsOfOtherTables()
{
    // The payment below refers to fiztip 1, which is expected to be the type just inserted; the
    // same holds for halfaj 1 in the catch log.
    Db::exec("INSERT INTO fiztip (fiztip_nev, ido, osszeg, eves) VALUES ('Tagdíj', 365, 12000, 'I')");
    Db::exec("INSERT INTO ugyfel_fiz (ugyfel, fiztip, datum, osszeg) VALUES (1, 1, '2026-03-01', 12000)");
    Db::exec("INSERT INTO halfaj (halfaj_nev) VALUES ('ponty')");
    Db::exec("INSERT INTO fognaplo (ugyfel, halfaj, kg1, kg2, kg5) VALUES (1, 1, 1.5, NULL, 2.25)");
    Db::exec("INSERT INTO napifogas (ugyfel, datum) VALUES (2, '2026-03-02')");

    DataSet pay;
    pay.setTable("ugyfel_fiz");
    pay.open();
    QCOMPARE(pay.value("fiztip_nev").toString(), QString("Tagdíj"));
    // fizido is taken from the payment type's ido.
    QCOMPARE(pay.value("fizido").toInt(), 365);

    DataSet log;
    log.setTable("fognaplo");
    log.open();
    QCOMPARE(log.value("halfaj_nev").toString(), QString("ponty"));
    // kg adds up the filled weights: 1.5 + 2.25 = 3.75, and the null kg2 counts for nothing.
    QCOMPARE(log.value("kg").toDouble(), 3.75);

    DataSet daily;
    daily.setTable("napifogas");
    daily.open();
    // The daily catch shows the name of member 2.
    QCOMPARE(daily.value("ugyfel_nev").toString(), QString("Ádám Éva"));
}

void TestDataSet::filterLetsOnlyMatchingRowsThrough_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("names");
    // Field names match regardless of case; members 2 and 6 have type 2 and come in name order.
    QTest::newRow("type") << "tipus=2" << QStringList{"Ádám Éva", "kiss anna"};
    // Blanks around the field and value are ignored. Czakó's null type and Csaba's type 9 do not
    // match 1.
    QTest::newRow("type with blanks") << " Tipus = 1 " << QStringList{"Adorján Béla", "Kiss Péter"};
    QTest::newRow("no such type") << "tipus=7" << QStringList{};
    // Dates are given in the dotted form, and both bounds are whole days included: 01-01, 01-15
    // and 01-31 pass, 2025-12-31 and 2026-02-01 fall outside, and Csaba's null date never passes.
    QTest::newRow("period, whole days, no empty dates")
        << "(Dat_tag>='2026. 01. 01.') and (Dat_tag<='2026. 01. 31.')"
        << QStringList{"Ádám Éva", "kiss anna", "Kiss Péter"};
    // A doubled quote is one quote inside the literal, so the whole text is one name, and no
    // member has it.
    QTest::newRow("text with a quote stays a value") << "Ugyfel_nev='x'' or ''1''=''1'" << QStringList{};
    // tipus=1 gives Adorján and Kiss Péter, and not (Aktiv<>'N') adds Ádám, whose Aktiv is 'N'.
    QTest::newRow("or and not") << "(tipus=1) or not (Aktiv<>'N')" << QStringList{"Ádám Éva", "Adorján Béla",
                                                                                "Kiss Péter"};
}

void TestDataSet::filterLetsOnlyMatchingRowsThrough()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, names);
    DataSet ds;
    ds.setTable("ugyfel", "Ugyfel_nev");
    ds.setFilter(filter);
    ds.open();
    QCOMPARE(namesOf(ds), names);
    // Changing the filter of an open set applies it without reopening.
    ds.setFilter(QString());  // off again: every row
    QCOMPARE(ds.recordCount(), 6);
}

void TestDataSet::filterRefusesWhatItCannotRead_data()
{
    QTest::addColumn<QString>("filter");
    // Each row is a filter that setFilter must refuse with a DbError.
    QTest::newRow("no value") << "tipus=";
    QTest::newRow("unknown field") << "nincs=1";
    QTest::newRow("statement after it") << "tipus=1; DROP TABLE ugyfel";
    QTest::newRow("not a number") << "tipus='abc'";
    QTest::newRow("not a date") << "Dat_tag>='tegnap'";
    QTest::newRow("open parenthesis") << "(tipus=1";
    // Only stored fields may be filtered on; tipus_nev is derived.
    QTest::newRow("derived field") << "tipus_nev='Felnőtt'";
}

void TestDataSet::filterRefusesWhatItCannotRead()
{
    QFETCH(QString, filter);
    DataSet ds;
    ds.setTable("ugyfel");
    // The filter is refused when it is set, before the set is opened.
    QVERIFY_THROWS_EXCEPTION(DbError, ds.setFilter(filter));
    // All six members are still there, so nothing after the semicolon ran.
    QCOMPARE(Db::scalar("SELECT count(*) FROM ugyfel").toInt(), 6);
}

// Checks a query data set with named parameters, a filter over its own columns, its refusal to
// insert and a display label that survives refresh.
void TestDataSet::queryWithParametersAndFilter()
{
    DataSet q;
    // BETWEEN takes both bounds: dates 01-01, 01-15, 01-31 and 02-01 pass, Czakó (2025-12-31) and
    // Csaba (null) do not. The order comes from ORDER BY.
    q.setQuery("SELECT u.Ugyfel_nev, u.Dat_tag, u.Tipus AS tipus, t.Tipus_nev FROM ugyfel u "
               "LEFT JOIN tipus t ON t.Tipus = u.Tipus WHERE u.Dat_tag BETWEEN :d1 AND :d2 ORDER BY u.Ugyfel_nev",
               {{"d1", QDate(2026, 1, 1)}, {"d2", QDate(2026, 2, 1)}});
    q.open();
    QCOMPARE(namesOf(q), QStringList({"Ádám Éva", "Adorján Béla", "kiss anna", "Kiss Péter"}));
    // The current row is Ádám, whose date comes back as a QDate.
    QCOMPARE(q.value("Dat_tag").toDate(), QDate(2026, 1, 31));
    q.close();
    // The filter names the alias tipus from the query's column list.
    q.setFilter("tipus=1");
    q.open();
    QCOMPARE(namesOf(q), QStringList({"Adorján Béla", "Kiss Péter"}));
    // A query set cannot be inserted into.
    QVERIFY_THROWS_EXCEPTION(DbError, q.insert());
    // A display label stays when the query reads its rows again.
    q.setDisplayLabel("ugyfel_nev", "Név");
    q.setFilter("tipus=2");
    // refresh reads the rows again under the new filter.
    q.refresh();
    QCOMPARE(namesOf(q), QStringList({"Ádám Éva", "kiss anna"}));
    QCOMPARE(q.displayLabel("Ugyfel_nev"), QString("Név"));
}

// Checks locate with and without its options and that a failed search leaves the current row where
// it was.
void TestDataSet::locate()
{
    DataSet ds;
    ds.setTable("ugyfel", "Ugyfel_nev");
    ds.open();
    // Without options, only an exact match with the same case is found.
    QVERIFY(ds.locate("Ugyfel_nev", "kiss anna"));
    QCOMPARE(ds.value("Ugyfel").toInt(), 6);
    QVERIFY(!ds.locate("Ugyfel_nev", "KISS PÉTER"));
    QCOMPARE(ds.value("Ugyfel").toInt(), 6);  // stays
    QVERIFY(ds.locate("Ugyfel_nev", "KISS PÉTER", DataSet::CaseInsensitive));
    QCOMPARE(ds.value("Ugyfel").toInt(), 1);
    // The field name matches regardless of case, and PartialKey matches from the start of the
    // value: "czak" finds Czakó.
    QVERIFY(ds.locate("ugyfel_nev", "czak", DataSet::CaseInsensitive | DataSet::PartialKey));
    QCOMPARE(ds.value("Ugyfel").toInt(), 5);
    QVERIFY(ds.locate("Ugyfel", 3));
    // Key 3, Adorján, is row index 1 in name order, so recNo counts from 1 and gives 2.
    QCOMPARE(ds.recNo(), 2);
}

void TestDataSet::seekPrefix_data()
{
    QTest::addColumn<QString>("prefix");
    // Key 0 means the prefix must not be found.
    QTest::addColumn<int>("key");  // 0: not found, the current row stays
    // "kiss anna" comes before "Kiss Péter" in the list, so a bare "k" stops there.
    QTest::newRow("first of a letter") << "k" << 6;
    QTest::newRow("letter case ignored") << "KISS P" << 1;
    // Accents count: "ad" skips Ádám and finds Adorján.
    QTest::newRow("accents count") << "ad" << 3;
    QTest::newRow("accented prefix") << "Ád" << 2;
    // Cz sorts before Cs, so "c" finds Czakó first.
    QTest::newRow("c before cs") << "c" << 5;
    QTest::newRow("cs is a letter") << "cs" << 4;
    QTest::newRow("nothing begins so") << "zz" << 0;
    // A prefix longer than every name matches none.
    QTest::newRow("beyond the last") << "Kiss Péterné" << 0;
}

void TestDataSet::seekPrefix()
{
    QFETCH(QString, prefix);
    QFETCH(int, key);
    DataSet ds;
    ds.setTable("ugyfel", "Ugyfel_nev");
    ds.open();
    // Row index 2 is Czakó, key 5, which must stay current when the prefix is not found.
    ds.moveTo(2);
    const int before = ds.value("Ugyfel").toInt();
    // seekPrefix returns true exactly when it moves to a match.
    QCOMPARE(ds.seekPrefix("Ugyfel_nev", prefix), key != 0);
    QCOMPARE(ds.value("Ugyfel").toInt(), key != 0 ? key : before);
}

// Checks that an insert posts, turns back to Browse and leaves the current row on the new member
// in its sorted place.
void TestDataSet::insertPostsAndMovesToTheNewRow()
{
    DataSet ds;
    ds.setTable("ugyfel", "Ugyfel_nev");
    ds.open();
    // The spy starts after open, so it counts only the switch into Insert and the switch back, two
    // in all.
    QSignalSpy state(&ds, &DataSet::stateChanged);
    ds.insert();
    QCOMPARE(ds.state(), DataSet::State::Insert);
    // With keys 1 to 6 stored, the next key is expected to be 7, as the check at the end shows.
    ds.setValue("Ugyfel", KovetkezoAzon("ugyfel", "Ugyfel"));
    ds.setValue("Ugyfel_nev", "Bartók Béla");
    // A date given as dotted text is stored in ISO form, 2026-12-11.
    ds.setValue("Dat_tag", "2026. 12. 11.");
    ds.post();
    QCOMPARE(ds.state(), DataSet::State::Browse);
    QCOMPARE(state.count(), 2);
    QCOMPARE(ds.recordCount(), 7);
    QCOMPARE(ds.value("Ugyfel_nev").toString(), QString("Bartók Béla"));
    // Bartók sorts after Ádám and Adorján, at row index 2, so recNo is 3.
    QCOMPARE(ds.recNo(), 3);  // after Ádám, Adorján
    QCOMPARE(Db::scalar("SELECT Dat_tag FROM ugyfel WHERE Ugyfel = 7").toString(), QString("2026-12-11"));
}

// A post places the written row without reading the list again: the list
// must stand exactly as a list read afresh, on the written row while it
// passes the filter.
void TestDataSet::postPutsTheRowWhereAReloadWould_data()
{
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("member"); // 0: a new one (key 7)
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("shown");
    // Telefon plays no part in the order, so the row stays where it was.
    QTest::newRow("name unchanged") << "Ugyfel_nev"
                                    << "" << 3 << "Telefon" << QVariant("06-1") << true;
    // Ádám renamed to Zala goes to the end.
    QTest::newRow("name moves down") << "Ugyfel_nev"
                                     << "" << 2 << "Ugyfel_nev" << QVariant("Zala Éva") << true;
    QTest::newRow("name moves up") << "Ugyfel_nev"
                                   << "" << 1 << "Ugyfel_nev" << QVariant("Aba Péter") << true;
    // Adorján renamed "Kiss Anna" differs from "kiss anna" only in case, so case alone places the
    // two.
    QTest::newRow("case and accents decide last") << "Ugyfel_nev"
                                                  << "" << 3 << "Ugyfel_nev" << QVariant("Kiss Anna") << true;
    // The emptied name must stand where a reload puts it, at the front.
    QTest::newRow("name emptied goes first") << "Ugyfel_nev"
                                             << "" << 4 << "Ugyfel_nev" << QVariant("") << true;
    QTest::newRow("new name") << "Ugyfel_nev"
                              << "" << 0 << "Ugyfel_nev" << QVariant("Csonka Ágnes") << true;
    QTest::newRow("new name like another") << "Ugyfel_nev"
                                           << "" << 0 << "Ugyfel_nev" << QVariant("kiss anna") << true;
    QTest::newRow("number order") << "Sorszam"
                                  << "" << 1 << "Sorszam" << QVariant(12) << true;
    // Czakó's Sorszam becomes null and must also stand where a reload puts it.
    QTest::newRow("number emptied") << "Sorszam"
                                    << "" << 5 << "Sorszam" << QVariant() << true;
    // With no index field the order is by key, so the new key 7 comes last.
    QTest::newRow("key order, new row") << ""
                                        << "" << 0 << "Ugyfel_nev" << QVariant("Új Tag") << true;
    // Aktiv 'N' takes kiss anna out of the Aktiv='I' list, so the current row cannot be on it.
    QTest::newRow("leaves the filter") << "Ugyfel_nev"
                                       << "Aktiv='I'" << 6 << "Aktiv" << QVariant("N") << false;
    QTest::newRow("new row in the filter") << "Ugyfel_nev"
                                           << "Aktiv='I'" << 0 << "Ugyfel_nev" << QVariant("Bak Ede") << true;
    // The new row's Aktiv 'I' is overwritten with 'N', so it never enters the list.
    QTest::newRow("new row outside the filter") << "Ugyfel_nev"
                                                << "Aktiv='I'" << 0 << "Aktiv" << QVariant("N") << false;
    // A semicolon separates two index fields: Ádám moved to type 1 is ordered by name among the
    // type 1 members.
    QTest::newRow("order of two fields") << "Tipus;Ugyfel_nev"
                                         << "" << 2 << "Tipus" << QVariant(1) << true;
}

void TestDataSet::postPutsTheRowWhereAReloadWould()
{
    QFETCH(QString, order);
    QFETCH(QString, filter);
    QFETCH(int, member);
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(bool, shown);
    DataSet ds;
    ds.setTable("ugyfel", order);
    ds.setFilter(filter);
    ds.open();
    // Gives the keys in list order, so whole lists can be compared and not just one row.
    const auto keys = [](DataSet &d) {
        QStringList k;
        for (int r = 0; r < d.recordCount(); ++r)
            k << d.valueAt(r, "Ugyfel").toString();
        return k;
    };
    // A new row gets key 7 and Aktiv 'I', so it passes the Aktiv='I' filter unless the field under
    // test changes that.
    if (member == 0) {
        ds.insert();
        ds.setValue("Ugyfel", 7);
        ds.setValue("Aktiv", "I");
    } else {
        QVERIFY(ds.locate("Ugyfel", member));
        ds.edit();
    }
    ds.setValue(field, value);
    ds.post();
    // A set opened after the post, with the same order and filter, is the reference.
    DataSet fresh;
    fresh.setTable("ugyfel", order);
    fresh.setFilter(filter);
    fresh.open();
    QCOMPARE(keys(ds), keys(fresh));
    const int written = member == 0 ? 7 : member;
    // The current row is on the written row exactly when that row still belongs to the list.
    QCOMPARE(ds.value("Ugyfel").toInt() == written, shown);
    // The row written holds what a reload reads, its lookups included.
    for (int r = 0; r < ds.recordCount(); ++r)
        for (int c = 0; c < int(ds.columns().size()); ++c)
            QCOMPARE(ds.valueAt(r, c), fresh.valueAt(r, c));
}

// Checks that a post refused for a duplicate key keeps Insert state and the typed values, and that
// the same buffer posts once the key is corrected.
void TestDataSet::failedInsertKeepsStateAndBuffer()
{
    DataSet ds;
    ds.setTable("ugyfel", "Ugyfel_nev");
    ds.open();
    // Row index 4 is kiss anna; the insert starts from a row other than the first.
    ds.moveTo(4);
    ds.insert();
    ds.setValue("Ugyfel", 1);  // taken, as when two workstations took the same key
    ds.setValue("Ugyfel_nev", "Második Kiss");
    try {
        ds.post();
        QFAIL("a duplicate key was stored");
    } catch (const DbError &e) {
        // The message must say the key repeats; QVERIFY2 shows the message when it does not.
        QVERIFY2(e.message().contains("Ismétlődő kulcs"), qPrintable(e.message()));
    }
    QCOMPARE(ds.state(), DataSet::State::Insert);
    QCOMPARE(ds.value("Ugyfel_nev").toString(), QString("Második Kiss"));
    QCOMPARE(ds.value("Ugyfel").toInt(), 1);
    // Neither the list nor the storage gained a row.
    QCOMPARE(ds.recordCount(), 6);
    QCOMPARE(Db::scalar("SELECT count(*) FROM ugyfel").toInt(), 6);
    ds.setValue("Ugyfel", 100);  // corrected, the same buffer posts
    ds.post();
    QCOMPARE(Db::scalar("SELECT Ugyfel_nev FROM ugyfel WHERE Ugyfel = 100").toString(), QString("Második Kiss"));
}

// Checks that a refused edit keeps Edit state and the buffer, and that cancel then restores the
// stored row.
void TestDataSet::failedEditKeepsStateAndBuffer()
{
    DataSet ds;
    ds.setTable("ugyfel", "Ugyfel_nev");
    ds.open();
    ds.locate("Ugyfel", 1);
    ds.edit();
    // A 76-character name, which post is expected to refuse.
    const QString tooLong(76, 'x');
    ds.setValue("Ugyfel_nev", tooLong);
    QVERIFY_THROWS_EXCEPTION(DbError, ds.post());
    QCOMPARE(ds.state(), DataSet::State::Edit);
    QCOMPARE(ds.value("Ugyfel_nev").toString(), tooLong);
    ds.cancel();
    QCOMPARE(ds.state(), DataSet::State::Browse);
    QCOMPARE(ds.value("Ugyfel_nev").toString(), QString("Kiss Péter"));
    QCOMPARE(Db::scalar("SELECT Ugyfel_nev FROM ugyfel WHERE Ugyfel = 1").toString(), QString("Kiss Péter"));
}

// Checks that edit on an empty set starts an insert and that the storage gives the key.
void TestDataSet::editOnEmptyTableInserts()
{
    DataSet ds;
    ds.setTable("halfaj");
    ds.open();
    QVERIFY(ds.isEmpty());
    ds.edit();
    QCOMPARE(ds.state(), DataSet::State::Insert);
    ds.setValue("halfaj_nev", "csuka");
    ds.post();
    QCOMPARE(ds.recordCount(), 1);
    // The key was never set; the stored row got 1 and the set reads it back.
    QCOMPARE(ds.value("halfaj").toInt(), 1);  // given by the storage
}

// Checks that lookups follow a key changed in the buffer, announce each changed field and refuse a
// direct write.
void TestDataSet::lookupFollowsTheBuffer()
{
    DataSet ds;
    ds.setTable("ugyfel");
    ds.open();
    // Czakó has no type, so his type name reads empty at first.
    ds.locate("Ugyfel", 5);
    ds.edit();
    QVERIFY(ds.value("tipus_nev").toString().isEmpty());
    // The spy starts after edit, so it sees only the announcements from setValue.
    QSignalSpy changed(&ds, &DataSet::bufferChanged);
    ds.setValue("Tipus", 2);
    QCOMPARE(ds.value("tipus_nev").toString(), QString("Ifjúsági"));
    QStringList announced;
    for (const QList<QVariant> &args : changed)
        announced << args[0].toString();
    // The first argument of each bufferChanged is a field name: the key first, then the two fields
    // looked up from it.
    QCOMPARE(announced, QStringList({"Tipus", "tipus_nev", "szin"}));  // the key, then what follows it
    QVERIFY_THROWS_EXCEPTION(DbError, ds.setValue("tipus_nev", "x"));  // derived: read-only
    // Cancel drops the buffer, and the lookup is empty again.
    ds.cancel();
    QVERIFY(ds.value("tipus_nev").toString().isEmpty());
}

void TestDataSet::emptiedTextIsStoredAsNull()
{
    DataSet ds;
    ds.setTable("ugyfel");
    ds.open();
    // Without an index field the set is in key order, so edit works on key 1.
    ds.edit();
    // Db::exec can store '' as an empty text (see valuesKeepTheirKinds), so turning it into NULL
    // is done by the data set's post.
    ds.setValue("Telefon", "");
    ds.post();
    QVERIFY(Db::scalar("SELECT Telefon IS NULL FROM ugyfel WHERE Ugyfel = 1").toBool());
}

void TestDataSet::removeKeepsThePosition()
{
    DataSet ds;
    ds.setTable("ugyfel", "Ugyfel_nev");
    ds.open();
    ds.moveTo(2);  // Czakó Anna
    // After the removal the next row, Csaba, moves up to index 2 and becomes current.
    ds.remove();
    QCOMPARE(ds.recordCount(), 5);
    QCOMPARE(ds.value("Ugyfel_nev").toString(), QString("Csaba Ottó"));
    QCOMPARE(Db::scalar("SELECT count(*) FROM ugyfel WHERE Ugyfel = 5").toInt(), 0);
    // Removing the last row moves the current row to the new last row.
    ds.last();
    ds.remove();
    QCOMPARE(ds.value("Ugyfel_nev").toString(), QString("kiss anna"));  // the new last row
}

void TestDataSet::editOfRowDeletedElsewhereFails()
{
    DataSet ds;
    ds.setTable("ugyfel");
    ds.open();
    // Edits row 0, key 1, which is then deleted outside the set.
    ds.edit();
    Db::exec("DELETE FROM ugyfel WHERE Ugyfel = 1");
    ds.setValue("Telefon", "123");
    // The post has no row to write and fails; the state stays Edit.
    QVERIFY_THROWS_EXCEPTION(DbError, ds.post());
    QCOMPARE(ds.state(), DataSet::State::Edit);
    // Five rows: the failed post did not write the member back.
    QCOMPARE(Db::scalar("SELECT count(*) FROM ugyfel").toInt(), 5);
}

void TestDataSet::positionText()
{
    DataSet ds;
    ds.setTable("ugyfel", "Ugyfel_nev");
    ds.open();
    ds.moveTo(2);
    // The text is the row count and recNo: 6 rows and index 2 give "6: 3".
    QCOMPARE(PozicioSzoveg(ds), QString("6: 3"));
    ds.setFilter("tipus=7");
    // With no rows left the text is empty.
    QCOMPARE(PozicioSzoveg(ds), QString());
}

void TestDataSet::closedConnectionIsReported()
{
    // Enough members that the list has not read the last ones with the first.
    for (int i = 100; i < 300; ++i)
        Db::exec("INSERT INTO ugyfel (Ugyfel, Ugyfel_nev) VALUES (?, ?)", {i, QStringLiteral("Zsoldos %1").arg(i)});
    DataSet ds;
    ds.setTable("ugyfel", "Ugyfel_nev");
    ds.open();
    QCOMPARE(ds.value("Ugyfel_nev").toString(), QString("Ádám Éva"));
    // Db::close cuts the storage while the list is still open.
    Db::close();  // as archiving does while the member list stays open
    QVERIFY(!Db::isOpen());
    // Reading the last row, which was not read with the first, and refreshing both throw DbError.
    QVERIFY_THROWS_EXCEPTION(DbError, ds.valueAt(ds.recordCount() - 1, "Ugyfel_nev"));
    QVERIFY_THROWS_EXCEPTION(DbError, ds.refresh());
}

// Checks that rows not read yet show what is stored when they are read, and that a row deleted
// meanwhile reads as nulls.
void TestDataSet::rowsChangedElsewhereAreReadFresh()
{
    DataSet ds;
    ds.setTable("ugyfel", "Ugyfel_nev");
    ds.open();
    // Another workstation renames a member the list has not shown yet.
    Db::exec("UPDATE ugyfel SET Telefon = '06-1' WHERE Ugyfel = 1");
    // Row 5 is Kiss Péter, key 1; the phone set after open is seen.
    QCOMPARE(ds.valueAt(5, "Telefon").toString(), QString("06-1"));
    // Deletes kiss anna, row index 4.
    Db::exec("DELETE FROM ugyfel WHERE Ugyfel = 6");
    QVERIFY(ds.valueAt(4, "Ugyfel_nev").isNull());  // gone: no values, no crash
    // refresh reads the list again: five rows.
    ds.refresh();
    QCOMPARE(ds.recordCount(), 5);
}

// Checks that fetchAll keeps the rows and their places, gives each row its own current values and
// keeps the values of rows read before.
void TestDataSet::fetchAllReadsEveryRowInOrder()
{
    DataSet ds;
    ds.setTable("ugyfel", "Ugyfel_nev");
    ds.setFilter("Aktiv='I'");
    ds.open();
    // Czakó, Csaba, kiss anna, Kiss Péter; the last one has been read already.
    QCOMPARE(ds.valueAt(3, "tipus_nev").toString(), QString("Felnőtt"));
    // Meanwhile another workstation changes two members, adds one and deletes one.
    Db::exec("UPDATE ugyfel SET Tipus = 2 WHERE Ugyfel = 1");
    Db::exec("UPDATE ugyfel SET Ugyfel_nev = 'Zajti Béla' WHERE Ugyfel = 4");
    Db::exec("INSERT INTO ugyfel (Ugyfel, Ugyfel_nev, Aktiv) VALUES (7, 'Aba Ödön', 'I')");
    Db::exec("DELETE FROM ugyfel WHERE Ugyfel = 5");
    // Reads every row not read yet; member 7, added after open, does not join the list.
    ds.fetchAll();
    QCOMPARE(ds.recordCount(), 4);
    QStringList keys, names, types;
    for (int r = 0; r < ds.recordCount(); ++r) {
        keys << ds.valueAt(r, "Ugyfel").toString();
        names << ds.valueAt(r, "Ugyfel_nev").toString();
        types << ds.valueAt(r, "tipus_nev").toString();
    }
    // The rows keep their places; each gets its own values, the renamed one
    // its new name, the deleted one none, the one read before what it showed.
    QCOMPARE(keys, (QStringList{"", "4", "6", "1"}));
    QCOMPARE(names, (QStringList{"", "Zajti Béla", "kiss anna", "Kiss Péter"}));
    QCOMPARE(types, (QStringList{"", "", "Ifjúsági", "Felnőtt"}));
}

void TestDataSet::rowsReadTogetherKeepTheirOwnValues_data()
{
    QTest::addColumn<QString>("walk");
    QTest::addColumn<QString>("filter");
    // Every member passes "Sorszam > 0" when the list opens; the slot later makes one Sorszam
    // negative.
    const QString none, all = QStringLiteral("Sorszam > 0");
    // Onward: ever larger blocks, then the rest in passes over ranges of rowids.
    QTest::newRow("onward") << "onward" << none;
    QTest::newRow("onward, filtered") << "onward" << all;
    QTest::newRow("backward") << "backward" << none; // the same going up
    QTest::newRow("jumping") << "jumping" << none;   // every 97th row, then the rest onward
    QTest::newRow("all at once") << "fetchAll" << none;
    QTest::newRow("all at once, filtered") << "fetchAll" << all;
}

void TestDataSet::rowsReadTogetherKeepTheirOwnValues()
{
    // Names in the reverse order of the keys, over several blocks of reading
    // of every size and a pass over the rest; after the list was opened, one
    // member deleted elsewhere and one changed out of the filter.
    QFETCH(QString, walk);
    QFETCH(QString, filter);
    // Enough rows to need several blocks of reading.
    constexpr int Added = 40000;
    // Keys 100 to 40099, with names Zsoldos 99900 down to Zsoldos 59901, so name order is the
    // reverse of key order. Sorszam is ten times the key.
    Db::exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                            "INSERT INTO ugyfel (Ugyfel, Ugyfel_nev, Sorszam) "
                            "SELECT i, 'Zsoldos ' || (100000 - i), i * 10 FROM n")
                 .arg(100 + Added - 1));
    DataSet ds;
    ds.setTable("ugyfel", "Ugyfel_nev");
    ds.setFilter(filter);
    ds.open();
    // 6 + 40000 rows, with the six members before every Zsoldos.
    QCOMPARE(ds.recordCount(), 6 + Added);  // the six of the fixture first, "Zs" is the last letter
    const int last = 100 + Added - 1, deleted = 4000, changed = 30000;
    Db::exec("DELETE FROM ugyfel WHERE Ugyfel = ?", {deleted});
    // When filtered, this member no longer passes the filter, yet it is expected to keep its place
    // with its new value.
    Db::exec("UPDATE ugyfel SET Sorszam = -Sorszam WHERE Ugyfel = ?", {changed});
    std::vector<int> rows;
    // Rows from index 6 onward are the added members.
    for (int row = 6; row < ds.recordCount(); ++row)
        rows.push_back(row);
    if (walk == "backward")
        std::reverse(rows.begin(), rows.end());
    if (walk == "jumping")
        std::stable_partition(rows.begin(), rows.end(), [](int row) { return row % 97 == 0; });
    if (walk == "fetchAll")
        ds.fetchAll();
    int gone = 0;
    // Row r holds key 6 + 40099 - r: row 6 holds 40099 and the last row, 40105, holds key 100. The
    // deleted key 4000 sits at row 36105.
    for (const int row : rows) {
        const QVariant key = ds.valueAt(row, "Ugyfel");
        // A null key marks the deleted member; exactly one is expected.
        if (key.isNull()) {
            ++gone;
            QCOMPARE(row, 6 + last - deleted);
            continue;
        }
        QCOMPARE(key.toInt(), 6 + last - row);
        QCOMPARE(ds.valueAt(row, "Ugyfel_nev").toString(), QStringLiteral("Zsoldos %1").arg(100000 - key.toInt()));
        // The changed member reads -10 times its key, fresh from the storage even when the filter
        // no longer passes it.
        QCOMPARE(ds.valueAt(row, "Sorszam").toInt(), key.toInt() * (key.toInt() == changed ? -10 : 10));
    }
    QCOMPARE(gone, 1);
}

// A row's values come back as the storage gave them and as the field's type
// makes them, whether read with the list or later: null apart from an empty
// text, whole numbers beyond 32 bits, reals, accents, dates and times.
void TestDataSet::valuesKeepTheirKinds()
{
    const QString memo = QStringLiteral("árvíztűrő tükörfúrógép\nÁRVÍZTŰRŐ");
    // Written outside the data sets: an empty phone that is not null, a date and a note with
    // accents and a line break.
    Db::exec("UPDATE ugyfel SET Telefon = '', Dat_szul = '1990-02-28', Megjegyzes = ? WHERE Ugyfel = 1", {memo});
    DataSet table;
    table.setTable("ugyfel");
    table.open();
    DataSet query;
    // Reads the same row through a query, adding a number beyond 32 bits and a real.
    query.setQuery("SELECT Telefon, Szulhely, Dat_szul, Megjegyzes, Sorszam, 3000000000 AS nagy, 2.5 AS valos "
                   "FROM ugyfel WHERE Ugyfel = 1");
    query.open();
    // The table and the query must agree on every shared field.
    for (const DataSet *ds : {&table, &query}) {
        const QVariant empty = ds->valueAt(0, "Telefon");
        QCOMPARE(empty.typeId(), int(QMetaType::QString));
        QVERIFY(!empty.isNull());
        QCOMPARE(empty.toString(), QString(""));
        // Szulhely was never set, so it is null.
        QVERIFY(ds->valueAt(0, "Szulhely").isNull());
        QCOMPARE(ds->valueAt(0, "Dat_szul"), QVariant(QDate(1990, 2, 28)));
        QCOMPARE(ds->valueAt(0, "Megjegyzes").toString(), memo);
        QCOMPARE(ds->valueAt(0, "Sorszam"), QVariant(10));
    }
    // 3000000000 does not fit in 32 bits and must come back whole.
    QCOMPARE(query.valueAt(0, "nagy").toLongLong(), 3000000000LL);
    QCOMPARE(query.valueAt(0, "valos").toDouble(), 2.5);
}

// Checks that walk goes through the list's rows in list order, with the values stored at the time
// of the walk.
void TestDataSet::walkReadsTheListsRowsAsStoredNow()
{
    DataSet ds;
    ds.setTable("ugyfel", "Ugyfel_nev");
    ds.setFilter("Aktiv='I'");
    ds.open();
    // Czakó (no type), Csaba (type 9: none), kiss anna, Kiss Péter.
    Db::exec("UPDATE ugyfel SET Tipus = 2, Telefon = '06-1' WHERE Ugyfel = 1");
    Db::exec("INSERT INTO ugyfel (Ugyfel, Ugyfel_nev, Aktiv) VALUES (7, 'Aba Ödön', 'I')");
    Db::exec("DELETE FROM ugyfel WHERE Ugyfel = 5");
    // Looked up once; the callback reads fields by index.
    const int name = ds.fieldIndex("Ugyfel_nev"), type = ds.fieldIndex("tipus_nev"),
              colour = ds.fieldIndex("szin"), flag = ds.fieldIndex("fognaplead_nev"),
              date = ds.fieldIndex("Dat_tag"), phone = ds.fieldIndex("Telefon"),
              key = ds.fieldIndex("Ugyfel");
    QStringList seen;
    int storedTexts = 0;
    // walk calls the callback for each row of the list; a deleted row is not passed to it.
    ds.walk([&](const WalkRow &r) {
        QByteArrayView stored;
        const QString storedName = r.storedText(name, stored) ? QString::fromUtf8(stored) : QString("<none>");
        const QString storedKey = r.storedText(key, stored) ? QString::fromUtf8(stored) : QString("<none>");
        // A date and a derived name are no stored text: they are values only.
        storedTexts += r.storedText(date, stored) + r.storedText(flag, stored);
        seen << QStringLiteral("%1 %2 %3|%4|%5|%6|%7|%8")
                    .arg(r.row())
                    .arg(storedKey, storedName, r.value(type).toString(), r.value(colour).toString(),
                         r.value(flag).toString(), r.value(date).toDate().toString(Qt::ISODate),
                         r.value(phone).toString());
        // true keeps the walk going.
        return true;
    });
    // The list's rows in its order with what is stored now: the deleted one is
    // passed over, the one added meanwhile is not in the list yet.
    QCOMPARE(seen, (QStringList{"1 4 Csaba Ottó|||Igen||", "2 6 kiss anna|Ifjúsági|-1|Nem|2026-01-15|",
                                "3 1 Kiss Péter|Ifjúsági|-1|Igen|2026-01-01|06-1"}));
    // Neither the date nor the derived flag ever gave a stored text.
    QCOMPARE(storedTexts, 0);
    // Nothing is kept: the list's own values are still read when asked.
    QCOMPARE(ds.recordCount(), 4);
    // After the walk the list still has four rows, and row 3 reads Kiss Péter's new type.
    QCOMPARE(ds.valueAt(3, "tipus_nev").toString(), QString("Ifjúsági"));
}

void TestDataSet::walkOfAQueryAndStopping()
{
    DataSet q;
    // Sorszam > 11 gives 12 to 15: Adorján, Csaba, Czakó, kiss anna.
    q.setQuery("SELECT Ugyfel_nev, Sorszam FROM ugyfel WHERE Sorszam > :s ORDER BY Sorszam", {{"s", 11}});
    q.open();
    QStringList seen, stored;
    q.walk([&](const WalkRow &r) {
        // The rows read already give their texts as kept, whole numbers as values.
        QByteArrayView text;
        stored << (r.storedText(0, text) ? QString::fromUtf8(text) : QString("-"))
               << (r.storedText(1, text) ? QString::fromUtf8(text) : QString("-"));
        seen << QString::number(r.row()) + ' ' + r.value("Ugyfel_nev").toString() + ' ' +
                    r.value(1).toString();
        // Row 2 returns false, so the walk ends there and kiss anna is never seen.
        return r.row() < 2; // stops after the third row
    });
    QCOMPARE(seen, (QStringList{"0 Adorján Béla 12", "1 Csaba Ottó 13", "2 Czakó Anna 14"}));
    // The name column gives its kept text; Sorszam gives none and shows "-".
    QCOMPARE(stored, (QStringList{"Adorján Béla", "-", "Csaba Ottó", "-", "Czakó Anna", "-"}));
}

// A query opened unread reads its rows in order as they are asked for: the
// same rows, values and types as read at once, with its parameters and filter;
// each read tells the views which rows came.
void TestDataSet::queryReadsItsRowsAsWanted()
{
    // All three sets get the same query and filter: Sorszam above 10 and dates from 2026-01-01
    // leave Ádám (11), Adorján (12) and kiss anna (15).
    const auto prepare = [](DataSet &q) {
        q.setQuery("SELECT Ugyfel_nev, Sorszam, Dat_tag FROM ugyfel WHERE Sorszam > :s ORDER BY Sorszam",
                   {{"s", 10}});
        q.setFilter("Dat_tag>='2026-01-01'");
    };
    DataSet whole;
    prepare(whole);
    whole.open();
    QCOMPARE(whole.recordCount(), 3); // Ádám Éva, Adorján Béla, kiss anna
    const auto rowsOf = [](const DataSet &q) {
        QVariantList rows;
        for (int r = 0; r < q.recordCount(); ++r)
            rows << QVariant(
                QVariantList{q.valueAt(r, "Ugyfel_nev"), q.valueAt(r, "Sorszam"), q.valueAt(r, "Dat_tag")});
        return rows;
    };

    DataSet q;
    prepare(q);
    // Opens with no rows read; the field list is known already, as fieldIndex shows.
    q.openUnread();
    QSignalSpy appended(&q, &DataSet::rowsAppended);
    QVERIFY(q.isOpen());
    QVERIFY(!q.allRead());
    QCOMPARE(q.recordCount(), 0);
    QCOMPARE(q.fieldIndex("Dat_tag"), 2);
    // Reads nothing and reports that rows may remain.
    QVERIFY(q.fetchMore(0));
    // Reads rows 0 and 1, announced as rowsAppended(0, 1), and makes row 0 current.
    QVERIFY(q.fetchMore(2));
    QCOMPARE(q.recordCount(), 2);
    QVERIFY(!q.allRead());
    QCOMPARE(q.currentRow(), 0);
    QCOMPARE(q.value("Ugyfel_nev").toString(), QString("Ádám Éva"));
    QCOMPARE(q.valueAt(1, "Dat_tag").typeId(), int(QMetaType::QDate));
    // Asking for five reads the one left, announced as (2, 2), and returns false at the end; the
    // next call reads nothing.
    QVERIFY(!q.fetchMore(5));
    QVERIFY(!q.fetchMore(1));
    QVERIFY(q.allRead());
    QCOMPARE(rowsOf(q), rowsOf(whole));
    QCOMPARE(appended.size(), 2);
    QCOMPARE(appended[0], (QVariantList{0, 1}));
    QCOMPARE(appended[1], (QVariantList{2, 2}));

    DataSet rest;
    prepare(rest);
    rest.openUnread();
    QVERIFY(rest.fetchMore(1));
    // fetchAll reads what remains; after it, fetchMore reports the end.
    rest.fetchAll();
    QVERIFY(!rest.fetchMore(1));
    QCOMPARE(rowsOf(rest), rowsOf(whole));
}

void TestDataSet::queryReadOnceLetsGoOfRows_data()
{
    // true opens with Keep::WantedRows, false with Keep::AllRows.
    QTest::addColumn<bool>("readOnce");
    QTest::newRow("every row kept") << false;
    QTest::newRow("read once") << true;
}

// A query read once forgets the rows its reader lets go of; the others keep
// their numbers, the count is of every row read, and the rows read later
// follow on. One that keeps every row lets go of none.
void TestDataSet::queryReadOnceLetsGoOfRows()
{
    QFETCH(bool, readOnce);
    DataSet q;
    q.setQuery("SELECT Ugyfel, Ugyfel_nev FROM ugyfel ORDER BY Ugyfel");
    q.openUnread(readOnce ? DataSet::Keep::WantedRows : DataSet::Keep::AllRows);
    // Reads keys 1 to 4 into rows 0 to 3; more remain.
    QVERIFY(q.fetchMore(4));
    // Keeping wanted rows only, rows 0 to 2 are let go; keeping all rows, none are.
    q.letGoBefore(3);
    QVERIFY(q.fetchMore(1));
    // Rows let go of still count.
    QCOMPARE(q.recordCount(), 5);
    QVariantList keys;
    for (int r = 0; r < q.recordCount(); ++r)
        keys << q.valueAt(r, "Ugyfel");
    const QVariant none;
    // A row let go of reads as null.
    QCOMPARE(keys, readOnce ? (QVariantList{none, none, none, 4, 5}) : (QVariantList{1, 2, 3, 4, 5}));
    QVariantList walked;
    q.walk([&](const WalkRow &row) {
        walked << row.row() << row.value("Ugyfel");
        return true;
    });
    // Either way the walk ends on rows 3 and 4, with keys 4 and 5.
    QCOMPARE(walked.mid(walked.size() - 4), (QVariantList{3, 4, 4, 5}));
    // A row let go of is never found, the kept ones are.
    QCOMPARE(q.locate("Ugyfel", 1), !readOnce);
    QVERIFY(q.locate("Ugyfel", 4));
    // Key 4 is still at row 3; rows keep their numbers after others are let go of.
    QCOMPARE(q.currentRow(), 3);
    // first goes to the first row still kept: row 3 when read once, row 0 otherwise.
    q.first();
    QCOMPARE(q.value("Ugyfel").toInt(), readOnce ? 4 : 1);
    // Reads key 6, the last row, and returns false; the count becomes 6.
    QVERIFY(!q.fetchMore(5));
    QCOMPARE(q.recordCount(), 6);
    // recNo is the row index plus one: row 3 gives 4 and row 0 gives 1.
    QCOMPARE(PozicioSzoveg(q), readOnce ? QStringLiteral("6: 4") : QStringLiteral("6: 1"));
}

// Runs every private slot under a QCoreApplication, with init before and cleanup after each one.
QTEST_GUILESS_MAIN(TestDataSet)
#include "tst_db_dataset.moc"
