// Members in from a table: the mapping proposed from a header, every value
// checked as it would be stored, duplicates inside the file and against the
// stored members with skip / update / new, all of it in one transaction (a
// failure or a stop in the middle stores nothing), and the member list
// exported by the register to CSV, .xlsx and .xls read back into an empty
// data folder field for field.
#include "foundation/Error.h"
#include "members/TagImport.h"
#include "output/Hatarolt.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBoxes.h"
#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

using namespace TagImport;

// Registers Action as a Qt metatype so duplicates_data can use it as a QTest column type and
// duplicates can QFETCH it.
Q_DECLARE_METATYPE(TagImport::Action)

namespace {

// Every table text in these tests is split on ';', which is the delimiter that the register's own
// CSV export also yields (see roundTrip).
TableFile::Rows csv(const QString &text)
{
    return TableFile::parseDelimited(text, u';');
}

// A plan of a file with a header, its columns mapped as proposed.
Plan planOf(const QString &text, bool newTypes = false)
{
    const TableFile::Rows rows = csv(text);
    return Plan(rows, true, proposeMapping(rows.front()), newTypes);
}

// Each problem of each row as "line field: problem".
QStringList problemsOf(const Plan &plan)
{
    // Walks the rows in order and each row's problem cells in column order, so the list order is
    // fixed. An empty string means the cell is sound. The column index c is turned into a target
    // through plan.mapped(), and that target's field name goes into the text. For example, a
    // 76-character name gives "2 Ugyfel_nev: túl hosszú: 76 karakter, legfeljebb 75".
    QStringList list;
    for (const Plan::Row &r : plan.rows())
        for (int c = 0; c < r.problems.size(); ++c)
            if (!r.problems[c].isEmpty())
                list << QStringLiteral("%1 %2: %3")
                            .arg(r.line)
                            .arg(targets()[size_t(plan.mapped()[size_t(c)])].field, r.problems[c]);
    return list;
}

// Each stored member becomes one pipe-joined string in key order, with NULL shown as "null". The
// duplicates, correctedInPreview and nothingHalfDone tests compare whole lists of these strings.
QStringList members()
{
    return storedRows("SELECT Ugyfel, Sorszam, Ugyfel_nev, Horgigszam, Dat_szul, Cim_varos, Tipus, Aktiv "
                      "FROM ugyfel ORDER BY Ugyfel");
}

} // namespace

// Each test runs against a fresh data folder that holds two types and two members. No test sees
// what an earlier one stored.
class TestTagImport : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void dates_data();
    void dates();
    void flags_data();
    void flags();
    void mapping_data();
    void mapping();
    void checks_data();
    void checks();
    void correctedInPreview();
    void duplicates_data();
    void duplicates();
    void newKeysAndTypes();
    void nothingHalfDone_data();
    void nothingHalfDone();
    void roundTrip_data();
    void roundTrip();
    void sampleFile();

private:
    // This is kept as an optional so that init can emplace it, cleanup can reset it, and roundTrip
    // can reset and emplace it in the middle of the test to get an empty folder.
    std::optional<TestDataFolder> m_folder;
};

void TestTagImport::init()
{
    // The seeded members fix the numbers that the other tests expect. The highest key is 2 and the
    // highest serial is 7, so the first imported member gets key 3 and serial 8. Member 1's
    // licence HI-100 is the match used by the duplicate rows.
    m_folder.emplace();
    // With type keys 1 and 2 stored, the first new type created by an import gets key 3, as
    // newKeysAndTypes checks.
    Db::exec("INSERT INTO tipus (Tipus, Tipus_nev, szin) VALUES (1, 'Felnőtt', -1), (2, 'Ifjúsági', 255)");
    Db::exec("INSERT INTO ugyfel (Ugyfel, Sorszam, Ugyfel_nev, Horgigszam, Dat_szul, Cim_varos, Tipus, Aktiv) VALUES "
             "(1, 7, 'Kiss Péter', 'HI-100', '1970-01-01', 'Vác', 1, 'I'), "
             "(2, 3, 'Nagy Anna', NULL, '1980-05-05', 'Pécs', 2, 'N')");
}

void TestTagImport::cleanup()
{
    m_folder.reset();
}

void TestTagImport::dates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::newRow("yyyy.mm.dd") << "1971.03.09" << QDate(1971, 3, 9);
    QTest::newRow("yyyy. mm. dd.") << "1971. 03. 09." << QDate(1971, 3, 9);
    QTest::newRow("yyyy-mm-dd") << "1971-03-09" << QDate(1971, 3, 9);
    QTest::newRow("between blanks") << " 1971.03.09\t" << QDate(1971, 3, 9);
    QTest::newRow("a letter among the digits") << "1971.0a.09" << QDate();
    QTest::newRow("yyyy-mm-dd with a time") << "1971-03-09 00:00:00" << QDate(1971, 3, 9);
    QTest::newRow("dd.mm.yyyy") << "09.03.1971" << QDate(1971, 3, 9);
    QTest::newRow("d.m.yyyy") << "9.3.1971" << QDate(1971, 3, 9);
    // A plain number is read as a day number, and a fraction is dropped: 26001.75 gives the same
    // day as 26001. A four-digit number alone ("1971") is not taken as one.
    QTest::newRow("day number") << "26001" << QDate(1971, 3, 9);
    QTest::newRow("day number with a fraction") << "26001.75" << QDate(1971, 3, 9);
    QTest::newRow("a year alone is no day number") << "1971" << QDate();
    QTest::newRow("no such day") << "1971.02.30" << QDate();
    QTest::newRow("month 13") << "1971-13-01" << QDate();
    QTest::newRow("words") << "tavaly" << QDate();
    QTest::newRow("mm/dd/yyyy is no Hungarian form") << "03/09/1971" << QDate();
    // A null QDate stands for a refused text, so one comparison covers both accepted and refused
    // forms.
    QTest::newRow("zero") << "0" << QDate();
}

void TestTagImport::dates()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QCOMPARE(parseDate(text), date);
}

void TestTagImport::flags_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("flag");
    // The last entry has blanks around it, so the flag text is trimmed before it is matched.
    const char *const yes[] = {"I", "i", "igen", "IGEN", "1", "x", "X", " I "};
    const char *const no[] = {"N", "n", "nem", "Nem", "0"};
    for (const char *t : yes)
        QTest::addRow("yes '%s'", t) << t << "I";
    for (const char *t : no)
        QTest::addRow("no '%s'", t) << t << "N";
    // An empty text gives an empty flag, not N. Both empty and unknown texts give "", so the
    // caller has to tell them apart.
    QTest::newRow("empty") << "" << "";
    QTest::newRow("other") << "talán" << "";
    QTest::newRow("two") << "2" << "";
}

void TestTagImport::flags()
{
    QFETCH(QString, text);
    QFETCH(QString, flag);
    QCOMPARE(parseFlag(text), flag);
}

void TestTagImport::mapping_data()
{
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("window labels") << QStringList{"egyesületi tag", "szül.dat.", "irsz.", "város", "cím",
                                                  "állami horg.ig", "horgászjegy", "típus"}
                                   << QStringList{"Ugyfel_nev", "Dat_szul", "Cim_irsz", "Cim_varos", "Cim_cim",
                                                  "Horgigszam", "Horgaszjegy", "Tipus"};
    QTest::newRow("accents, case and blanks ignored")
        << QStringList{"NÉV", "Szül. dat.", "IRSZ", "Varos", "Cim", "Allami Horg. Ig", "Tipus"}
        << QStringList{"Ugyfel_nev", "Dat_szul", "Cim_irsz", "Cim_varos", "Cim_cim", "Horgigszam", "Tipus"};
    // A column with no known label maps to -1, shown here as an empty field. The empty header cell
    // is treated the same way.
    QTest::newRow("unknown columns left out") << QStringList{"név", "kedvenc hal", "", "megjegyzés"}
                                              << QStringList{"Ugyfel_nev", "", "", "Megjegyzes"};
    // The register's own export: the type's key and name both; the name goes
    // to the type, the key and the derived columns are left out.
    QTest::newRow("the export's field names")
        << QStringList{"Ugyfel", "Ugyfel_nev", "Sorszam", "Tipus", "Aktiv", "tipus_nev", "szin", "aktiv_nev"}
        << QStringList{"", "Ugyfel_nev", "", "", "Aktiv", "Tipus", "", ""};
    // Both labels could name the name field. Only the longer "egyesületi tag" gets it, and "tag"
    // is left unmapped.
    QTest::newRow("a field named twice goes to the better name")
        << QStringList{"tag", "egyesületi tag"} << QStringList{"", "Ugyfel_nev"};
}

void TestTagImport::mapping()
{
    QFETCH(QStringList, header);
    QFETCH(QStringList, fields);
    QStringList got;
    // proposeMapping returns one target index per header cell, or -1. Each index is an index into
    // targets().
    for (const int t : proposeMapping(header))
        got << (t < 0 ? QString() : targets()[size_t(t)].field);
    QCOMPARE(got, fields);
    QVERIFY(looksLikeHeader(header));
    // A row of data values (a name, a date and a postal code) must not pass as a header.
    QVERIFY(!looksLikeHeader({"Kiss Péter", "1970.01.01", "3300"}));
}

void TestTagImport::checks_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<bool>("newTypes");
    QTest::addColumn<QStringList>("problems");
    QTest::addColumn<QString>("shown"); // the row as it would be stored, when sound
    // 75 copies of a two-byte UTF-8 letter. The limit counts characters, not bytes, as the "76
    // karakter" message for name75 + "x" shows.
    const QString name75 = QString(75, u'ő');
    // The header in checks maps the six cells to Ugyfel_nev, Dat_szul, Cim_irsz, Tipus,
    // horgaszhelym2 and Aktiv. The shown text gives the date in the "yyyy. mm. dd." form and turns
    // "igen" into I.
    QTest::newRow("sound") << "Kovács Béla;1971.3.9;3300;Felnőtt;12;igen" << false << QStringList()
                           << "Kovács Béla|1971. 03. 09.|3300|Felnőtt|12|I";
    // The type is found by name with blanks trimmed and letter case ignored, but the display keeps
    // the text as typed ("felnőtt").
    QTest::newRow("type by name, any letter case") << "Kovács Béla;;;  felnőtt ;;" << false << QStringList()
                                                   << "Kovács Béla|||felnőtt||";
    QTest::newRow("75 characters fit") << name75 + ";;;;;" << false << QStringList() << name75 + "|||||";
    QTest::newRow("76 do not") << name75 + "x;;;;;" << false
                               << QStringList{"2 Ugyfel_nev: túl hosszú: 76 karakter, legfeljebb 75"} << "";
    QTest::newRow("missing name") << " ;1971.03.09;;;;" << false << QStringList{"2 Ugyfel_nev: hiányzik a név"}
                                  << "";
    QTest::newRow("unreadable date") << "Kovács Béla;1971.02.30;;;;" << false
                                     << QStringList{"2 Dat_szul: nem olvasható dátum"} << "";
    QTest::newRow("postal code of three digits") << "Kovács Béla;;330;;;" << false
                                                 << QStringList{"2 Cim_irsz: az irányítószám nem négy számjegy"} << "";
    // "H-3300" has 6 characters. Only the length problem is reported for the field, not the
    // four-digit rule as well.
    QTest::newRow("postal code with a letter") << "Kovács Béla;;H-3300;;;" << false
                                               << QStringList{"2 Cim_irsz: túl hosszú: 6 karakter, legfeljebb 5"}
                                               << "";
    QTest::newRow("unreadable number") << "Kovács Béla;;;;12,5;" << false
                                       << QStringList{"2 horgaszhelym2: nem egész szám"} << "";
    QTest::newRow("unknown type") << "Kovács Béla;;;Nyugdíjas;;" << false
                                  << QStringList{"2 Tipus: ismeretlen tagság típus"} << "";
    // This is the same row as "unknown type". With newTypes set, the unknown name is accepted and
    // is shown as the type.
    QTest::newRow("unknown type made new") << "Kovács Béla;;;Nyugdíjas;;" << true << QStringList()
                                           << "Kovács Béla|||Nyugdíjas||";
    QTest::newRow("flag") << "Kovács Béla;;;;;talán" << false
                          << QStringList{"2 Aktiv: nem I/N érték (I, N, igen, nem, 1, 0, x vagy üres)"} << "";
    // One row with four problems, in column order. It still counts as a single error in checks.
    // The "x" in the Aktiv column is a valid flag and so raises no problem.
    QTest::newRow("several") << ";1971;1;;x;x" << false
                             << QStringList{"2 Ugyfel_nev: hiányzik a név", "2 Dat_szul: nem olvasható dátum",
                                            "2 Cim_irsz: az irányítószám nem négy számjegy",
                                            "2 horgaszhelym2: nem egész szám"}
                             << "";
}

void TestTagImport::checks()
{
    QFETCH(QString, row);
    QFETCH(bool, newTypes);
    QFETCH(QStringList, problems);
    QFETCH(QString, shown);
    const Plan plan = planOf("név;szül.dat.;irsz.;típus;horg.hely m2;aktív?\n" + row + "\n", newTypes);
    QCOMPARE(plan.rowCount(), 1);
    QCOMPARE(problemsOf(plan), problems);
    // errorCount counts rows that have at least one problem, not problems. For "several" that is 1
    // even though problemsOf gives 4 lines.
    QCOMPARE(plan.errorCount(), problems.isEmpty() ? 0 : 1);
    if (!problems.isEmpty())
        return;
    QStringList values;
    // display(row, column) gives each mapped cell in the form it would be stored in, and
    // mapped().size() is the number of those columns.
    for (int c = 0; c < int(plan.mapped().size()); ++c)
        values << plan.display(0, c);
    QCOMPARE(values.join(u'|'), shown);
    // A row with a problem is left out and named with its reason; a sound one is stored.
    const Result r = plan.write();
    QCOMPARE(r.added, 1);
}

// A problem fixed in the preview lets the row in; a row left with one stays out.
void TestTagImport::correctedInPreview()
{
    Plan plan = planOf("név;szül.dat.;irsz.\nKovács Béla;1971.02.30;3300\nSzabó Éva;1975.01.01;12\n");
    QCOMPARE(plan.errorCount(), 2);
    // While a cell has a problem, display shows the raw text from the file.
    QCOMPARE(plan.display(0, 1), QString("1971.02.30"));
    // setText re-checks the edited cell. The error count falls to 1, and the display switches to
    // the stored form of the date.
    plan.setText(0, 1, "1971.03.02");
    QCOMPARE(plan.errorCount(), 1);
    QCOMPARE(plan.display(0, 1), QString("1971. 03. 02."));
    const Result r = plan.write();
    QCOMPARE(r.added, 1);
    QCOMPARE(r.skipped.size(), 1);
    QCOMPARE(r.skipped[0].line, 3);
    QCOMPARE(r.skipped[0].name, QString("Szabó Éva"));
    // The skip reason is prefixed with the file's header label "irsz.", not with the field name
    // that problemsOf uses.
    QCOMPARE(r.skipped[0].reason, QString("irsz.: az irányítószám nem négy számjegy"));
    // The new member gets key 3 and serial 8, one past the seeded maxima. Aktiv is not mapped in
    // this file yet is stored as I. Licence, town and type are NULL.
    QCOMPARE(members().last(), QString("3|8|Kovács Béla|null|1971-03-02|null|null|I"));
}

void TestTagImport::duplicates_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QList<int>>("counts"); // added, updated, skipped
    QTest::addColumn<QStringList>("after");  // members 1, 2 and any new ones
    // The two seeded members as members() prints them. A row of counts and an "after" list shows
    // exactly which fields an action changed.
    const QString kiss = "1|7|Kiss Péter|HI-100|1970-01-01|Vác|1|I";
    const QString nagy = "2|3|Nagy Anna|null|1980-05-05|Pécs|2|N";
    // This row matches member 1 by licence number alone, in different letter case. Its birth date
    // is empty and its town is different.
    const QString licence = "Kiss Péter;hi-100;;Eger\n";
    QTest::newRow("licence: skip") << licence << Action::Skip << QList<int>{0, 0, 1} << QStringList{kiss, nagy};
    // The licence and town are overwritten. The empty birth date in the row leaves the stored one
    // in place, and the key and serial stay the same.
    QTest::newRow("licence: update the mapped, non-empty fields")
        << licence << Action::Update << QList<int>{0, 1, 0}
        << QStringList{"1|7|Kiss Péter|hi-100|1970-01-01|Eger|1|I", nagy};
    // Under New the match is ignored. A third member is stored with key 3 and serial 8.
    QTest::newRow("licence: new") << licence << Action::New << QList<int>{1, 0, 0}
                                  << QStringList{kiss, nagy, "3|8|Kiss Péter|hi-100|null|Eger|null|I"};
    // This row matches member 2 by name and birth date, even though the name has a different case
    // and a doubled blank, the date is in another form, and there is no licence. Under Update the
    // name is stored as typed.
    const QString nameBirth = "nagy  anna;;1980. 05. 05.;Szeged\n";
    QTest::newRow("name and birth date: skip") << nameBirth << Action::Skip << QList<int>{0, 0, 1}
                                               << QStringList{kiss, nagy};
    QTest::newRow("name and birth date: update") << nameBirth << Action::Update << QList<int>{0, 1, 0}
                                                 << QStringList{kiss, "2|3|nagy  anna|null|1980-05-05|Szeged|2|N"};
    // A different birth date breaks the name match, so the row is added even under Skip.
    QTest::newRow("same name, other birth date is no duplicate")
        << "Nagy Anna;;1981.05.05;Szeged\n" << Action::Skip << QList<int>{1, 0, 0}
        << QStringList{kiss, nagy, "3|8|Nagy Anna|null|1981-05-05|Szeged|null|I"};
    // Both rows carry licence HI-7. The second row is checked against the member the first row
    // created within the same write, not only against what was stored before.
    const QString twice = "Tóth Ede;HI-7;;Eger\nTóth Ede;HI-7;1990.01.01;Győr\n";
    QTest::newRow("earlier row: skip") << twice << Action::Skip << QList<int>{1, 0, 1}
                                       << QStringList{kiss, nagy, "3|8|Tóth Ede|HI-7|null|Eger|null|I"};
    // Update fills the member made by the first row with the second row's date and town. That
    // gives 1 added and 1 updated.
    QTest::newRow("earlier row: update the member it became")
        << twice << Action::Update << QList<int>{1, 1, 0}
        << QStringList{kiss, nagy, "3|8|Tóth Ede|HI-7|1990-01-01|Győr|null|I"};
    // Under New both rows are stored, with keys 3 and 4 and serials 8 and 9 given out in row
    // order.
    QTest::newRow("earlier row: new") << twice << Action::New << QList<int>{2, 0, 0}
                                      << QStringList{kiss, nagy, "3|8|Tóth Ede|HI-7|null|Eger|null|I",
                                                     "4|9|Tóth Ede|HI-7|1990-01-01|Győr|null|I"};
    // The second row has a different licence (HI-8) but still matches the first by name (case
    // ignored) and birth date (written in another form).
    QTest::newRow("earlier row by name and birth date")
        << "Tóth Ede;;1990.01.01;Eger\nTÓTH EDE;HI-8;1990-01-01;Győr\n" << Action::Skip << QList<int>{1, 0, 1}
        << QStringList{kiss, nagy, "3|8|Tóth Ede|null|1990-01-01|Eger|null|I"};
}

void TestTagImport::duplicates()
{
    QFETCH(QString, rows);
    QFETCH(Action, action);
    QFETCH(QList<int>, counts);
    QFETCH(QStringList, after);
    Plan plan = planOf("név;állami horg.ig;szül.dat.;város\n" + rows);
    QCOMPARE(plan.errorCount(), 0);
    // The chosen action applies to every row that matches a stored member or an earlier row.
    plan.setActionForDuplicates(action);
    const Result r = plan.write();
    QCOMPARE((QList<int>{r.added, r.updated, int(r.skipped.size())}), counts);
    QCOMPARE(members(), after);
    // Rows skipped as duplicates are told apart from rows with problems by this reason prefix.
    for (const Skipped &s : r.skipped)
        QVERIFY2(s.reason.startsWith("ismétlődő sor ("), qPrintable(s.reason));
}

// Keys and serial numbers follow the highest stored ones; a new type name
// becomes a type once, used by every row that names it.
void TestTagImport::newKeysAndTypes()
{
    // Member 1 is moved to key 40 and serial 90. New keys and serials must follow the highest
    // stored values, 41 and 91, not the count of members.
    Db::exec("UPDATE ugyfel SET Ugyfel = 40, Sorszam = 90 WHERE Ugyfel = 1");
    // "Nyugdíjas" and "nyugdíjas" must become a single new type. "IFJÚSÁGI" matches stored type 2
    // with letter case ignored, and D with no type is stored with a NULL type.
    const Plan plan = planOf("név;típus\nA;Nyugdíjas\nB;nyugdíjas\nC;IFJÚSÁGI\nD;\n", true);
    const Result r = plan.write();
    QCOMPARE(r.added, 4);
    QCOMPARE(storedRows("SELECT Ugyfel, Sorszam, Ugyfel_nev, Tipus FROM ugyfel WHERE Ugyfel > 40 ORDER BY Ugyfel"),
             (QStringList{"41|91|A|3", "42|92|B|3", "43|93|C|2", "44|94|D|null"}));
    // The one new type gets the next key, 3, and szin -1.
    QCOMPARE(storedRows("SELECT Tipus, Tipus_nev, szin FROM tipus ORDER BY Tipus"),
             (QStringList{"1|Felnőtt|-1", "2|Ifjúsági|255", "3|Nyugdíjas|-1"}));
}

void TestTagImport::nothingHalfDone_data()
{
    QTest::addColumn<bool>("stop");
    QTest::newRow("the storage refuses row 3") << false;
    QTest::newRow("stopped at row 3") << true;
}

// A failure of the storage or a stop in the middle: no member, no new type,
// no update stored.
void TestTagImport::nothingHalfDone()
{
    QFETCH(bool, stop);
    const QStringList before = members();
    // This trigger makes the insert of the member named "Hibás" fail. That member is the third
    // data row (index 2).
    if (!stop)
        Db::exec("CREATE TRIGGER refuse BEFORE INSERT ON ugyfel WHEN NEW.Ugyfel_nev = 'Hibás' "
                 "BEGIN SELECT RAISE(ABORT, 'tárolás megtagadva'); END");
    // The rows are a new member with a new type, a licence match with Kiss Péter (updated under
    // Update), the refused or stopped row, and one after it. So an insert, an update and a new
    // type all come before the failure.
    Plan plan = planOf("név;típus;állami horg.ig;város\nÚj Ede;Nyugdíjas;;Eger\nKiss Péter;;HI-100;Győr\n"
                       "Hibás;;;\nUtolsó;;;\n",
                       true);
    plan.setActionForDuplicates(Action::Update);
    try {
        // The callback is given row indexes. Returning false at index 2 makes write throw Stopped.
        // When stop is false the callback always allows the row, and the trigger raises a DbError
        // instead.
        plan.write([stop](int row) { return !(stop && row == 2); });
        QFAIL("the import went through");
    } catch (const Stopped &e) {
        QVERIFY(stop);
        QCOMPARE(e.message(), QString("Az importálás leállítva; egyetlen tag sem került tárolásra."));
    } catch (const DbError &e) {
        QVERIFY(!stop);
        QVERIFY2(e.message().contains("tárolás megtagadva"), qPrintable(e.message()));
    }
    // After either exception no transaction is left open. The member list and the two types are as
    // before, so the new type and Kiss Péter's update were rolled back too.
    QVERIFY(!Db::inTransaction());
    QCOMPARE(members(), before);
    QCOMPARE(Db::scalar("SELECT COUNT(*) FROM tipus").toInt(), 2);
    // The storage is usable at once: the same plan goes through when nothing stops it.
    Db::exec("DROP TRIGGER IF EXISTS refuse");
    // The same plan can be written again once the trigger is dropped. Új Ede, Hibás and Utolsó are
    // added and Kiss Péter is updated.
    const Result r = plan.write();
    QCOMPARE(r.added, 3);
    QCOMPARE(r.updated, 1);
}

void TestTagImport::roundTrip_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::newRow("csv") << "tagok.csv";
    QTest::newRow("xlsx") << "tagok.xlsx";
    QTest::newRow("xls") << "tagok.xls";
}

// The member list exported by the register, then imported into an empty data
// folder, gives the same members: every exported field equal.
void TestTagImport::roundTrip()
{
    QFETCH(QString, fileName);
    // Keys and serial numbers in name order, as a new import gives them.
    Db::exec("DELETE FROM ugyfel");
    // The insert is by position, filling every column in table order. Member 2's name holds double
    // quotes, and member 3 has no type and mostly NULLs, so quoting and empty fields must survive
    // the file.
    Db::exec(R"(INSERT INTO ugyfel VALUES
        (1, 'Árvai Ödön', 1, 1, 'Győr', '1950-02-28', '06-30/123-4567', '9021', 'Győr', 'Baross u. 1.', 'AB123456',
         'HI-1', 'V-12', 'J-2024/1', 'T-5', '2001-01-02', '2000-12-01', NULL, NULL, 'Szeret pecázni, csónakkal',
         'I', 'Kovács Mária', 'L-1', 'K-3', 'N-4', NULL, 'I', 'N', 'H-12', 25, '2024-03-01'),
        (2, 'Béla "Öcsi" Kiss', 2, 2, NULL, '1999-12-31', NULL, '3300', 'Eger', NULL, NULL, 'HI-2', NULL, NULL, NULL,
         NULL, NULL, '2020-05-01', 'KH-1/2020', NULL, 'N', NULL, NULL, NULL, NULL, 'Kiss Béla', 'N', 'I', NULL, NULL, NULL),
        (3, 'Cseh Zsófia', 3, NULL, 'Pécs', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
         NULL, NULL, NULL, 'I', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL))");
    // The type is compared by name through a LEFT JOIN because the empty folder assigns its own
    // type keys. Member 3 compares as null, and the member key itself is part of the comparison.
    const QString compared =
        "SELECT u.Ugyfel, u.Ugyfel_nev, u.Sorszam, t.Tipus_nev, u.Szulhely, u.Dat_szul, u.Telefon, u.Cim_irsz, "
        "u.Cim_varos, u.Cim_cim, u.Szigszam, u.Horgigszam, u.Horgvizsga, u.Horgaszjegy, u.Tereng, u.Dat_tag, "
        "u.Dat_belep, u.Dat_kilep, u.Kizarohat, u.Megjegyzes, u.Aktiv, u.anya, u.taglap, u.csonak, u.fognaplo, "
        "u.torvkep, u.fognaplead, u.korvednap, u.horgaszhely, u.horgaszhelym2, u.adatkezeles "
        "FROM ugyfel u LEFT JOIN tipus t ON t.Tipus = u.Tipus ORDER BY u.Ugyfel";
    const QStringList exported = storedRows(compared);

    // Exported as the main window's "Excelbe" does: the whole list in name
    // order, memos in the file.
    QTemporaryDir dir;
    const QString path = dir.filePath(fileName);
    {
        DataSet list;
        list.setTable("ugyfel", "Ugyfel_nev");
        list.open();
        Tfrm_Hatarolt d(list, path);
        d.findChild<QCheckBox *>("CheckBox1")->setChecked(true);
        MessageBoxHook::arm();
        d.exportStart();
        MessageBoxHook::clear();
    }

    // Resetting before emplacing gives a brand-new empty folder. The count check that follows
    // confirms that no member is carried over.
    m_folder.reset();
    m_folder.emplace();
    QCOMPARE(Db::scalar("SELECT COUNT(*) FROM ugyfel").toInt(), 0);
    TableFile::Rows rows;
    // A text export must be detected as code page 1250 with ';' as delimiter. Spreadsheet exports
    // are read from their first sheet instead.
    if (TableFile::kindOf(path) == TableFile::Kind::Text) {
        const QByteArray bytes = fileBytes(path);
        QCOMPARE(TableFile::detectEncoding(bytes), TableFile::Encoding::Cp1250);
        const QString text = TableFile::decode(bytes, TableFile::Encoding::Cp1250);
        QCOMPARE(TableFile::detectDelimiter(text), QChar(u';'));
        rows = TableFile::parseDelimited(text, u';');
    } else {
        rows = TableFile::readSheet(path, 0);
    }
    QVERIFY(looksLikeHeader(rows.front()));
    // New types are allowed, so the exported type names are created as types in the empty folder.
    const Plan plan(rows, true, proposeMapping(rows.front()), true);
    QCOMPARE(problemsOf(plan), QStringList());
    const Result r = plan.write();
    QCOMPARE(r.added, 3);
    // Every compared field must be equal, including the keys and the type names.
    QCOMPARE(storedRows(compared), exported);
}

// The sample given to users: code page 1250, every column recognised, every
// row sound once its type names may become types.
void TestTagImport::sampleFile()
{
    // QFINDTESTDATA finds the sample relative to the test's source directory.
    const QByteArray bytes = fileBytes(QFINDTESTDATA("../../data/tagok-minta.csv"));
    QCOMPARE(TableFile::detectEncoding(bytes), TableFile::Encoding::Cp1250);
    const QString text = TableFile::decode(bytes, TableFile::Encoding::Cp1250);
    const TableFile::Rows rows = TableFile::parseDelimited(text, TableFile::detectDelimiter(text));
    QVERIFY(looksLikeHeader(rows.front()));
    const std::vector<int> mapping = proposeMapping(rows.front());
    // No header column of the sample may be left unmapped.
    QCOMPARE(std::count(mapping.begin(), mapping.end(), -1), 0);
    const Plan plan(rows, true, mapping, true);
    QCOMPARE(problemsOf(plan), QStringList());
    // The five sample members follow the two seeded ones, which is why the query selects keys
    // above 2.
    QCOMPARE(plan.write().added, 5);
    // A memo holding a ';' and one holding a CR LF line break must come through as single fields.
    // Empty memos are stored as NULL.
    QCOMPARE(storedRows("SELECT Ugyfel_nev, Dat_szul, Aktiv, Megjegyzes FROM ugyfel WHERE Ugyfel > 2 ORDER BY Ugyfel"),
             (QStringList{"Ábrahám Gergely|1968-04-12|I|null", "Bodnár Éva|1975-09-03|I|Csónakkal horgászik; saját kikötő",
                          "Csizmadia Ödön|1959-11-27|I|Vezetőségi tag\r\n(2015 óta)", "Dobos Zsófia|2008-02-14|I|null",
                          "Farkas Lőrinc|1981-07-30|N|Kilépett tag, adatai megőrizve"}));
}

QTEST_MAIN(TestTagImport)
#include "tst_tagimport.moc"
