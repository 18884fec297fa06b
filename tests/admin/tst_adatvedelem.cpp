// A member's data on request, the anonymisation of a former member, the list
// of former members and a member's change history, on two members with rows in
// every table: what one member's command does never touches the other's rows.
#include "admin/Adatvedelem.h"
#include "admin/Valtozas.h"
#include "foundation/Formats.h"
#include "platform/db/DataSet.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBoxes.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTest>

namespace {

// The member's rows in every table, marked with his own word.
void addMember(int key, const QString &word, const QString &aktiv, const QVariant &kilep)
{
    // Sorszam is key × 10, so member 1's number 10 reappears in "Anonim 10" after anonymisation.
    // Every personal field carries the member's word so leaks can be searched for.
    Db::exec("INSERT INTO ugyfel (Ugyfel, Ugyfel_nev, Sorszam, Tipus, Szulhely, Dat_szul, Telefon, Cim_varos, "
             "Cim_cim, Szigszam, Horgigszam, anya, Megjegyzes, Dat_tag, Dat_belep, Dat_kilep, Aktiv) VALUES "
             "(?, ?, ?, 1, ?, '1960-02-03', ?, ?, ?, ?, ?, ?, ?, '2001-01-01', '2001-01-02', ?, ?)",
             {key, word + " Ede", key * 10, word + "falva", word + "-tel", word + "város", word + " utca 1.",
              word + "SZIG", word + "HORG", word + " anyja", word + " megjegyzés", kilep, aktiv});
    // Member 1 pays 1000 and 1001, a total of 2001. Member 2 pays 2000 and 2001, the amounts that
    // must not show up in member 1's export.
    Db::exec("INSERT INTO ugyfel_fiz (ugyfel, fiztip, datum, osszeg) VALUES (?, 1, '2010-03-04', ?), "
             "(?, 1, '2011-03-04', ?)",
             {key, key * 1000, key, key * 1000 + 1});
    Db::exec("INSERT INTO fognaplo (ugyfel, datum, halfaj, kg1, sajatviz) VALUES (?, '2010-06-01', 1, 2.5, ?)",
             {key, word + "-víz"});
    Db::exec("INSERT INTO napifogas (ugyfel, datum, ponty, megjegyzes) VALUES (?, '2010-06-02', 1.5, ?)",
             {key, word + " fogás"});
    Db::exec("INSERT INTO ugyf_megj (ugyfel, datum, rovid, megjegyzes) VALUES (?, '2010-01-01', ?, ?)",
             {key, word + " rövid", word + " hosszú; \"idézett\"\nmásodik sor"});
    Db::exec("INSERT INTO megj (ugyfel, doknev, doknev_rovid, datum) VALUES (?, ?, ?, '2010-01-01')",
             {key, "/docs/" + word + ".pdf", word + ".pdf"});
    // A change through the data layer, so the history has a row of the member.
    DataSet ds;
    ds.setTable("ugyfel");
    ds.open();
    // Inside a void helper, a failing QVERIFY returns only from the helper.
    QVERIFY(ds.locate("Ugyfel", key));
    ds.edit();
    ds.setValue("Telefon", word + "-új");
    ds.post();
}

// Runs the external unzip with -p to send one archive member to stdout. A missing member or
// missing tool yields empty bytes, which then fail the BOM check.
QByteArray unzipped(const QString &zip, const QString &name)
{
    QProcess p;
    p.start("unzip", {"-p", zip, name});
    p.waitForFinished();
    return p.readAllStandardOutput();
}

} // namespace

class TestAdatvedelem : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void anonymisation_data();
    void anonymisation();
    void anonymisationQuestionNamesWhatGoes();
    void dataRequestHoldsEveryTableOfTheMemberOnly();
    void historyOfTheMember();
    void formerMembersList_data();
    void formerMembersList();

private:
    // The photo path pads the key to five digits, so key 1 gives Kepek/00001.jpg.
    QString foto(int key) const { return m_folder->root() + QStringLiteral("/Kepek/%1.jpg").arg(key, 5, 10, QChar('0')); }
    std::unique_ptr<TestDataFolder> m_folder;
};

void TestAdatvedelem::init()
{
    // A new data folder for each test function, removed again in cleanup.
    m_folder = std::make_unique<TestDataFolder>();
    // From here on, message boxes are recorded in shown() and answered with what expect() queued.
    MessageBoxHook::arm();
    // These lookup names ("Felnőtt", "Tagdíj", "ponty") are checked for in the data request page.
    Db::exec("INSERT INTO tipus (Tipus, Tipus_nev) VALUES (1, 'Felnőtt')");
    Db::exec("INSERT INTO fiztip (fiztip, fiztip_nev) VALUES (1, 'Tagdíj')");
    Db::exec("INSERT INTO halfaj (halfaj, halfaj_nev) VALUES (1, 'ponty')");
    // Member 1 is inactive and has left, so anonymisation is allowed; member 2 is active and has
    // never left, so it is refused.
    addMember(1, "Alfa", "N", "2012-05-06");
    addMember(2, "Béta", "I", QVariant());
    QDir().mkpath(m_folder->root() + "/Kepek");
    for (int key : {1, 2}) {
        QFile f(foto(key));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The same bytes are later looked for, base64-encoded, in the HTML page.
        f.write("\xFF\xD8\xFF\xE0 fénykép");
    }
}

void TestAdatvedelem::cleanup()
{
    MessageBoxHook::clear();
    m_folder.reset();
}

void TestAdatvedelem::anonymisation_data()
{
    QTest::addColumn<QString>("aktiv");
    QTest::addColumn<QVariant>("kilep");
    QTest::addColumn<QString>("refusal"); // empty: done
    QTest::newRow("inactive, left") << "N" << QVariant("2012-05-06") << "";
    // A NULL Aktiv counts as inactive.
    QTest::newRow("inactive, flag null, left") << QString() << QVariant("2012-05-06") << "";
    QTest::newRow("active, left") << "I" << QVariant("2012-05-06") << "Csak inaktív, kilépett tag adatai anonimizálhatók.";
    QTest::newRow("inactive, never left") << "N" << QVariant() << "Csak inaktív, kilépett tag adatai anonimizálhatók.";
}

void TestAdatvedelem::anonymisation()
{
    QFETCH(QString, aktiv);
    QFETCH(QVariant, kilep);
    QFETCH(QString, refusal);
    // A null aktiv is written as SQL NULL, not as an empty string.
    Db::exec("UPDATE ugyfel SET Aktiv = ?, Dat_kilep = ? WHERE Ugyfel = 1", {aktiv.isNull() ? QVariant() : aktiv, kilep});
    // Snapshot of the payment and catch tables of both members, which anonymisation must leave
    // unchanged.
    const QStringList kept = storedRows("SELECT * FROM ugyfel_fiz ORDER BY ugyfel_fiz") +
                             storedRows("SELECT * FROM fognaplo ORDER BY fognaplo") +
                             storedRows("SELECT * FROM napifogas ORDER BY napifogas");
    // Snapshot of member 2's rows in every table that anonymisation touches.
    const QStringList other = storedRows("SELECT * FROM ugyfel WHERE Ugyfel = 2") +
                              storedRows("SELECT * FROM ugyf_megj WHERE ugyfel = 2") +
                              storedRows("SELECT * FROM megj WHERE ugyfel = 2") +
                              storedRows("SELECT * FROM valtozas WHERE kulcs = 2 AND tabla = 'ugyfel'");
    const QString before = storedRows("SELECT * FROM ugyfel WHERE Ugyfel = 1").join('\n');
    // Refusal path: the call throws, the obstacle text matches, and both member 1's row and photo
    // stay as they were.
    if (!refusal.isEmpty()) {
        QVERIFY_THROWS_EXCEPTION(VornError, Anonimizal(1, foto(1)));
        QCOMPARE(AnonimizalasAkadaly(1), refusal);
        QCOMPARE(storedRows("SELECT * FROM ugyfel WHERE Ugyfel = 1").join('\n'), before);
        QVERIFY(QFile::exists(foto(1)));
        return;
    }
    Anonimizal(1, foto(1));
    // The name becomes "Anonim " followed by Sorszam; Sorszam, Tipus and the three dates stay, and
    // every other personal field becomes NULL.
    QCOMPARE(storedRows("SELECT Ugyfel_nev, Sorszam, Tipus, Dat_tag, Dat_belep, Dat_kilep, Szulhely, Dat_szul, "
                        "Telefon, Cim_varos, Cim_cim, Szigszam, Horgigszam, anya, Megjegyzes FROM ugyfel WHERE Ugyfel = 1"),
             QStringList{"Anonim 10|10|1|2001-01-01|2001-01-02|2012-05-06|null|null|null|null|null|null|null|null|null"});
    // Checks each field that SzemelyesMezok lists, which may be more than the explicit list above.
    for (const QString &f : SzemelyesMezok())
        QVERIFY2(Db::scalar("SELECT " + f + " FROM ugyfel WHERE Ugyfel = 1").isNull(), qPrintable(f));
    // Payments and catches with their totals stay; the other member is untouched.
    QCOMPARE(storedRows("SELECT * FROM ugyfel_fiz ORDER BY ugyfel_fiz") + storedRows("SELECT * FROM fognaplo ORDER BY fognaplo") +
                 storedRows("SELECT * FROM napifogas ORDER BY napifogas"),
             kept);
    QCOMPARE(storedRows("SELECT SUM(osszeg) FROM ugyfel_fiz WHERE ugyfel = 1"), QStringList{"2001"});
    QCOMPARE(storedRows("SELECT * FROM ugyfel WHERE Ugyfel = 2") + storedRows("SELECT * FROM ugyf_megj WHERE ugyfel = 2") +
                 storedRows("SELECT * FROM megj WHERE ugyfel = 2") +
                 storedRows("SELECT * FROM valtozas WHERE kulcs = 2 AND tabla = 'ugyfel'"),
             other);
    // Notes and document links of the member are deleted, not blanked.
    QCOMPARE(storedRows("SELECT COUNT(*) FROM ugyf_megj WHERE ugyfel = 1"), QStringList{"0"});
    QCOMPARE(storedRows("SELECT COUNT(*) FROM megj WHERE ugyfel = 1"), QStringList{"0"});
    QVERIFY(!QFile::exists(foto(1)));
    QVERIFY(QFile::exists(foto(2)));
    // No history row of his keeps a personal value; the act is recorded without them.
    QCOMPARE(storedRows("SELECT COUNT(*) FROM valtozas WHERE (regi LIKE '%Alfa%' OR uj LIKE '%Alfa%')"), QStringList{"0"});
    // The newest history row records the rename with no old value.
    QCOMPARE(storedRows("SELECT mezo, regi, uj, muvelet FROM valtozas WHERE tabla = 'ugyfel' AND kulcs = 1 "
                        "ORDER BY valtozas DESC LIMIT 1"),
             QStringList{"Ugyfel_nev|null|Anonim 10|M"});
    // A second attempt is refused as already done.
    QCOMPARE(AnonimizalasAkadaly(1), QString("A tag adatai már anonimizálva vannak."));
}

void TestAdatvedelem::anonymisationQuestionNamesWhatGoes()
{
    // With the answer No, the question is shown once and nothing changes.
    MessageBoxHook::expect(QMessageBox::No);
    QVERIFY(!AnonimizalKerdez(1, foto(1), nullptr));
    QCOMPARE(MessageBoxHook::shown().size(), 1);
    QCOMPARE(MessageBoxHook::shown()[0].caption, QString("Megerősítés"));
    const QString text = MessageBoxHook::shown()[0].text;
    QVERIFY2(text.startsWith("Alfa Ede adatai anonimizálódnak"), qPrintable(text));
    // The question counts what goes: one note, one document link and the photo.
    QVERIFY2(text.contains("1 megjegyzése és 1 csatolt dokumentum hivatkozása, valamint a fényképe"), qPrintable(text));
    QCOMPARE(storedRows("SELECT Ugyfel_nev FROM ugyfel WHERE Ugyfel = 1"), QStringList{"Alfa Ede"});
    MessageBoxHook::expect(QMessageBox::Yes);
    QVERIFY(AnonimizalKerdez(1, foto(1), nullptr));
    QCOMPARE(storedRows("SELECT Ugyfel_nev FROM ugyfel WHERE Ugyfel = 1"), QStringList{"Anonim 10"});
    // An active member is refused before any question.
    QVERIFY(!AnonimizalKerdez(2, foto(2), nullptr));
    QCOMPARE(MessageBoxHook::shown().last().text, QString("Csak inaktív, kilépett tag adatai anonimizálhatók."));
}

void TestAdatvedelem::dataRequestHoldsEveryTableOfTheMemberOnly()
{
    const QString html = m_folder->root() + "/Alfa adatai.htm";
    const QString zip = m_folder->root() + "/Alfa adatai.zip";
    // Writes the member's HTML page and a zip of one CSV per table.
    AdatkikeresIr(1, foto(1), html, zip);
    struct Expected {
        const char *file;
        int rows;
        const char *marker;
    };
    // For each CSV: the expected row count and a marker of member 1. Payments are marked by
    // "1001", his second amount.
    for (const Expected &e : {Expected{"tag.csv", 1, "Alfafalva"}, Expected{"befizetesek.csv", 2, "1001"},
                              Expected{"fogasi_naplo.csv", 1, "Alfa-víz"}, Expected{"napi_fogasok.csv", 1, "Alfa fogás"},
                              Expected{"megjegyzesek.csv", 1, "Alfa rövid"}, Expected{"dokumentumok.csv", 1, "Alfa.pdf"},
                              Expected{"valtozasok.csv", 1, "Alfa-új"}}) {
        const QByteArray raw = unzipped(zip, e.file);
        QVERIFY2(raw.startsWith("\xEF\xBB\xBF"), e.file); // UTF-8, marked so for spreadsheet programs
        const QString csv = QString::fromUtf8(raw);
        QVERIFY2(csv.contains(QString::fromUtf8(e.marker)), e.file);
        // Nothing of member 2: not his name, and neither of his amounts followed by a field
        // separator.
        QVERIFY2(!csv.contains(QStringLiteral("Béta")) && !csv.contains("2001;") && !csv.contains("2000;"), e.file);
        // The header, then the rows (a note's own line break is a bare LF inside its quotes).
        QCOMPARE(int(csv.count("\r\n")), 1 + e.rows);
    }
    // Inner quotes are doubled, and the line break stays inside the quoted field.
    QVERIFY(QString::fromUtf8(unzipped(zip, "megjegyzesek.csv")).contains("\"Alfa hosszú; \"\"idézett\"\"\nmásodik sor\""));
    QFile page(html);
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    QVERIFY(text.contains("<meta charset=\"utf-8\">"));
    QVERIFY(text.contains("<h1>Alfa Ede adatai</h1>"));
    // The photo is embedded in the page as a base64 data URI.
    QVERIFY(text.contains("src=\"data:image/jpeg;base64," + QByteArray("\xFF\xD8\xFF\xE0 fénykép").toBase64()));
    for (const char *part : {"Befizetések", "Fogási napló", "Napi fogások", "Megjegyzések", "Csatolt dokumentumok",
                             "Változások", "<th>anyja neve</th><td>Alfa anyja</td>", "<th>tag neve</th><td>Alfa Ede</td>", "Tagdíj", "ponty", "Felnőtt"})
        QVERIFY2(text.contains(QString::fromUtf8(part)), part);
    QVERIFY(!text.contains(QStringLiteral("Béta")));
}

void TestAdatvedelem::historyOfTheMember()
{
    // A payment deleted later stays in its member's history.
    DataSet fiz;
    fiz.setTable("ugyfel_fiz");
    fiz.open();
    fiz.insert();
    fiz.setValue("ugyfel", 1);
    fiz.setValue("osszeg", 777);
    fiz.post();
    // Per the expectation below, the delete leaves three history rows, the key among them, and the
    // insert leaves two, one for each field set.
    fiz.remove();
    DataSet ds;
    // The query takes the member key and also finds rows from other tables that belong to the
    // member.
    ds.setQuery(TagValtozasaiSql(), {{"ugyfel", 1}});
    ds.open();
    QStringList rows;
    for (int r = 0; r < ds.recordCount(); ++r)
        rows << ds.valueAt(r, "tabla").toString() + "/" + ds.valueAt(r, "mezo").toString() + "/" +
                    ds.valueAt(r, "muvelet").toString();
    // Newest first: the delete, the insert, then the member's own change.
    QCOMPARE(rows, QStringList({"ugyfel_fiz/osszeg/T", "ugyfel_fiz/ugyfel/T", "ugyfel_fiz/ugyfel_fiz/T",
                                "ugyfel_fiz/osszeg/U", "ugyfel_fiz/ugyfel/U", "ugyfel/Telefon/M"}));
}

void TestAdatvedelem::formerMembersList_data()
{
    QTest::addColumn<int>("leftYearsAgo"); // 0: never left
    QTest::addColumn<QString>("aktiv");
    QTest::addColumn<int>("paidYearsAgo"); // 0: no payment since 2011
    QTest::addColumn<bool>("listed");
    // Listed only when the member is inactive, left before the bound, which lies between 7 and 9
    // years ago, and has not paid since leaving.
    QTest::newRow("left 9 years ago, no payment since") << 9 << "N" << 0 << true;
    QTest::newRow("left 9 years ago, paid 3 years ago") << 9 << "N" << 3 << false;
    QTest::newRow("left 7 years ago") << 7 << "N" << 0 << false;
    QTest::newRow("active") << 9 << "I" << 0 << false;
    QTest::newRow("never left") << 0 << "N" << 0 << false;
}

void TestAdatvedelem::formerMembersList()
{
    QFETCH(int, leftYearsAgo);
    QFETCH(QString, aktiv);
    QFETCH(int, paidYearsAgo);
    QFETCH(bool, listed);
    const QDate today = QDate::currentDate();
    // Dates are set relative to today so the cases keep their meaning over time.
    Db::exec("UPDATE ugyfel SET Aktiv = ?, Dat_kilep = ? WHERE Ugyfel = 1",
             {aktiv, leftYearsAgo ? QVariant(today.addYears(-leftYearsAgo)) : QVariant()});
    if (paidYearsAgo)
        Db::exec("INSERT INTO ugyfel_fiz (ugyfel, datum) VALUES (1, ?)", {today.addYears(-paidYearsAgo)});
    // The window takes a function that maps a member key to the path of the photo.
    Tfrm_VoltTagok w([this](int key) { return foto(key); });
    w.Tbl()->open();
    QCOMPARE(w.Tbl()->recordCount(), listed ? 1 : 0);
    // The bound is written as every window writes a date.
    QCOMPARE(w.findChild<QLabel *>("lblCim")->text().trimmed(),
             Formats::date(Tfrm_VoltTagok::Hatar(today)) + " előtt kilépett, azóta nem fizetett tagok");
    if (!listed)
        return;
    // Marked together: one question, then every marked member is anonymised.
    w.grid()->selectAll();
    // One Yes answers the single question for all selected members.
    MessageBoxHook::expect(QMessageBox::Yes);
    w.findChild<QAction *>("aKijeloltek")->trigger();
    // After the action the window reports a change and the reloaded list is empty; member 2 keeps
    // his name.
    QVERIFY(w.valtozott());
    QCOMPARE(w.Tbl()->recordCount(), 0);
    QCOMPARE(storedRows("SELECT Ugyfel_nev FROM ugyfel ORDER BY Ugyfel"), QStringList({"Anonim 10", "Béta Ede"}));
}

QTEST_MAIN(TestAdatvedelem)
#include "tst_adatvedelem.moc"
