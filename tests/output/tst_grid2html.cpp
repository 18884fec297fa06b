// The HTML page of a grid: its lines, widths, group and totals rows, escaping,
// the code page, the dialog's buttons and the mail hand-over.
#include "output/Grid2Html.h"
#include "output/MapiMail.h"

#include "foundation/Folders.h"
#include "foundation/Formats.h"
#include "foundation/Kodlap.h"
#include "platform/db/DataSet.h"
#include "platform/io/Documents.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBoxes.h"
#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

// One row of napifogas for the fixture: the date as text, the two catch amounts, and the remark as
// UTF-8, which the constructor decodes with fromUtf8.
struct Catch {
    const char *datum;
    double ponty;
    double amur;
    const char *megjegyzes;
};

// The daily catches of one member, with a grid of the given columns and widths
// in a grid of the given width.
class Fixture {
public:
    // Inserts member 1 and each catch as a row of that member, then opens the dataset, so the grid
    // shows exactly these rows; later database changes reach it only through refresh, as
    // totalsRowUnderSumColumns does.
    Fixture(const std::vector<Catch> &catches, std::vector<GridColumn> columns, int gridWidth)
    {
        Db::exec("INSERT INTO ugyfel (Ugyfel, Ugyfel_nev, Aktiv) VALUES (1, 'Kiss', 'I')");
        for (const Catch &c : catches)
            Db::exec("INSERT INTO napifogas (ugyfel, datum, ponty, amur, megjegyzes) VALUES (1, ?, ?, ?, ?)",
                     {QString::fromLatin1(c.datum), c.ponty, c.amur, QString::fromUtf8(c.megjegyzes)});
        // Opened after the inserts so the dataset reads them.
        ds.setTable("napifogas");
        ds.open();
        model.setColumns(columns);
        grid.setGridModel(&model);
        grid.resize(gridWidth, 200);
        // Widths are set after the resize, so each column's width and the grid's width are the
        // pixel numbers that the page turns into shares. For example, 100 of 400 gives the "25%"
        // cells seen in most tests.
        for (size_t i = 0; i < columns.size(); ++i)
            grid.setColumnWidth(int(i), columns[i].width);
    }

    // Declaration order matters: model is built with &ds, so ds must be constructed before it, and
    // grid, which shows model, is destroyed first.
    DataSet ds;
    GridModel model{&ds};
    GridView grid;
};

// Keeps only the body cells: header and totals cells carry bgcolor #C0C0C0 and group cells carry
// #EAEAEA, so the bgcolor filter drops both.
QStringList dataCells(const QStringList &lines)
{
    QStringList cells;
    for (const QString &l : lines)
        if (l.startsWith("    <td width=") && !l.contains("bgcolor"))
            cells << l;
    return cells;
}

} // namespace

class TestGrid2Html : public QObject {
    Q_OBJECT

private slots:
    // Each test gets a fresh data folder, and the hooks record message boxes, opened or started
    // documents and mails, which the tests read back through shown(), opened() and sent().
    void init()
    {
        m_folder = std::make_unique<TestDataFolder>();
        MessageBoxHook::arm();
        DocumentHook::arm();
        MailHook::arm();
    }
    // The folder goes last, after the hooks that may refer to files in it.
    void cleanup()
    {
        MessageBoxHook::clear();
        DocumentHook::clear();
        MailHook::clear();
        m_folder.reset();
    }

    // Checks the page of one row line by line. The single 100-pixel column in a 400-pixel grid
    // gives 25%, and the footer counts one row and ends with the application's name and version.
    void wholePageOfOneRow()
    {
        Fixture f({{"2026-05-01", 2.5, 0, "első"}}, {{"megjegyzes", "Megj.", 100}}, 400);
        // The page arguments here are the title, a second heading line, no totals list and no
        // group field.
        const QStringList lines = Grid2Html::page(f.grid, {"Napi fogások", "Kiss", {}, {}}).lines();
        QStringList expected{
            "<html>", "", "<head>",
            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1250\">",
            "<title>Napi fogások</title>", "<meta name=\"GENERATOR\" content=\"Kelvar Bt. Grid2Html\">", "</head>", "",
            "<body>", "<p><strong><font face=\"Verdana\" size=\"2\">Napi fogások</font></strong></p>",
            "<p><strong><font face=\"Verdana\" size=\"1\">Kiss</font></strong></p>", "<div align=\"center\"><center>", "",
            "<table border=\"1\" cellpadding=\"3\" cellspacing=\"0\" width=\"90%\">", "  <tr>",
            "    <td width=\"25%\" bgcolor=\"#C0C0C0\"><font face=\"Verdana\" size=\"1\"><strong>Megj.</strong></font></td>",
            "  </tr>", "  <tr>", "    <td width=\"25%\"><font face=\"Verdana\" size=\"1\">első</font></td>", "  </tr>",
            "</table>", "</center></div>", "", "<p><font face=\"Verdana\" size=\"1\">Összesen 1 sor.</font></p>", "",
            "DATE", "", "<p><font face=\"Courier New\" size=\"1\">" + QCoreApplication::applicationName() + " 1.0.0.1</font></p>",
            "", "</body>", "</html>"};
        // The size is compared first, so lines[25] exists before it is read.
        QCOMPARE(lines.size(), expected.size());
        QVERIFY(QRegularExpression("^<p><font face=\"Verdana\" size=\"1\">\\d{4}\\.\\d\\d\\.\\d\\d \\d\\d:\\d\\d:\\d\\d</font></p>$")
                    .match(lines[25])
                    .hasMatch());
        expected[25] = lines[25];
        QCOMPARE(lines, expected);
    }

    // Letters of code page 1250 pass unchanged and markup characters become named entities. Other
    // characters become decimal references: Ω is 937, an emoji's surrogate pair joins into the
    // single code point 128512, and a lone surrogate becomes 65533.
    void escapedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing to escape") << "Őri Ödön, Szűcs" << "Őri Ödön, Szűcs";
        QTest::newRow("markup characters") << "a&b <c> \"d\"" << "a&amp;b &lt;c&gt; &quot;d&quot;";
        QTest::newRow("outside the code page") << "Ω és ñ" << "&#937; és &#241;";
        QTest::newRow("outside the basic plane") << QString::fromUtf8("x\xF0\x9F\x98\x80y") << "x&#128512;y";
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + "z" << "&#65533;z";
    }
    void escapedText()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(Grid2Html::escaped(text), expected);
    }

    // Each header cell's width is the column's share of the grid width in percent. For example,
    // 200 of 500 gives 40.
    void widthsAreShares_data()
    {
        QTest::addColumn<int>("gridWidth");
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("100/200/100 of 500") << 500 << QList<int>{100, 200, 100} << QStringList{"20", "40", "20"};
        // 50/2000 = 2.5 % -> 2 and 70/2000 = 3.5 % -> 4 (halves to even), 510/2000 = 25.5 % -> 26
        QTest::newRow("halves to even") << 2000 << QList<int>{50, 70, 510} << QStringList{"2", "4", "26"};
    }
    void widthsAreShares()
    {
        QFETCH(int, gridWidth);
        QFETCH(QList<int>, widths);
        QFETCH(QStringList, expected);
        Fixture f({}, {{"datum", "Dátum", widths[0]}, {"ponty", "Ponty", widths[1]}, {"amur", "Amur", widths[2]}},
                  gridWidth);
        QStringList got;
        // Only header cells match, because of bgcolor #C0C0C0, so body and totals cells are not
        // counted twice.
        const QRegularExpression width("<td width=\"(\\d+)%\\\" bgcolor=\"#C0C0C0\">");
        for (const QString &l : Grid2Html::page(f.grid, {"T", {}, {}, {}}).lines()) {
            const auto m = width.match(l);
            if (m.hasMatch())
                got << m.captured(1);
        }
        QCOMPARE(got, expected);
    }

    // With no rows, only the header row is built and the footer still counts 0 rows.
    void emptyGridHasHeaderAndCountOnly()
    {
        Fixture f({}, {{"datum", "Dátum", 100}, {"ponty", "Ponty", 100}}, 400);
        const QStringList lines = Grid2Html::page(f.grid, {"T", {}, {}, {}}).lines();
        QCOMPARE(lines.count("  <tr>"), 1); // the header row; no data and no totals row
        QVERIFY(lines.contains("<p><font face=\"Verdana\" size=\"1\">Összesen 0 sor.</font></p>"));
    }

    // The totals row has one cell per column, and columns not in the list stay empty. Ponty adds
    // to 2.5 + 2.25 + 0 = 4.75, written with a decimal comma; amur adds to 4 + 6 + 0 = 10. Names
    // match in any letter case. In ";amur", the leading empty piece leaves ponty without a total.
    void totalsRowUnderSumColumns_data()
    {
        QTest::addColumn<QString>("sumList");
        QTest::addColumn<QStringList>("totals");
        QTest::newRow("ponty;amur") << "ponty;amur" << QStringList{"", "4,75", "10"};
        QTest::newRow("letter case") << "PONTY" << QStringList{"", "4,75", ""};
        // An empty piece between the names gives the second name its own total.
        QTest::newRow("empty piece") << "ponty;;amur" << QStringList{"", "4,75", "10"};
        QTest::newRow("leading empty piece") << ";amur" << QStringList{"", "", "10"};
    }
    void totalsRowUnderSumColumns()
    {
        QFETCH(QString, sumList);
        QFETCH(QStringList, totals);
        Fixture f({{"2026-05-01", 2.5, 4, ""}, {"2026-05-02", 2.25, 6, ""}, {"2026-05-03", 0, 0, ""}},
                  {{"datum", "Dátum", 100}, {"ponty", "Ponty", 100}, {"amur", "Amur", 100}}, 400);
        Db::exec("UPDATE napifogas SET ponty = NULL WHERE datum = '2026-05-03'"); // null counts as 0
        // Without the refresh the dataset would still hold the inserted 0, not the null.
        f.ds.refresh();
        const QStringList lines = Grid2Html::page(f.grid, {"T", {}, sumList, {}}).lines();
        // The last row opener starts the totals row, so the next three lines are its three cells.
        const int last = int(lines.lastIndexOf("  <tr>"));
        QStringList got;
        // The optional right-align paragraph is skipped, so empty and numeric totals compare
        // alike.
        const QRegularExpression cell("^    <td width=\"25%\" bgcolor=\"#C0C0C0\"><font face=\"Verdana\" size=\"1\"><strong>(?:<p align=\"right\">)?(.*)</strong></font></td>$");
        for (int i = last + 1; i < last + 4; ++i)
            got << cell.match(lines[i]).captured(1);
        QCOMPARE(got, totals);
        QCOMPARE(lines.count("  <tr>"), 5); // header, three rows, totals
    }

    // A total stands in its column's display format, as the column's cells do;
    // a column without one shows the general number format.
    void totalsKeepTheColumnFormat()
    {
        Fixture f({{"2026-05-01", 1234.25, 1000.5, ""}, {"2026-05-02", 0.25, 0.25, ""}},
                  {{"ponty", "Ponty", 100, Qt::AlignRight,
                    [](const QVariant &v) { return v.isNull() ? QString() : Formats::groupedFixed(v.toDouble(), 2); }},
                   {"amur", "Amur", 100}},
                  400);
        // Ponty's total is 1234.25 + 0.25 = 1234.5, written as "1 234,50" by the column's grouped
        // two-decimal format. Amur's total is 1000.5 + 0.25 = 1000.75, written as "1000,75"
        // without grouping.
        const QStringList lines = Grid2Html::page(f.grid, {"T", {}, "ponty;amur", {}}).lines();
        const QStringList cells = dataCells(lines);
        QVERIFY(cells[0].endsWith(">1 234,25</font></td>"));
        const int last = int(lines.lastIndexOf("  <tr>"));
        QVERIFY2(lines[last + 1].endsWith("<p align=\"right\">1 234,50</strong></font></td>"), qPrintable(lines[last + 1]));
        QVERIFY2(lines[last + 2].endsWith("<p align=\"right\">1000,75</strong></font></td>"), qPrintable(lines[last + 2]));
    }

    // A group row is written only where the datum value changes: the two rows of 05-01 share one
    // group row, and 05-02 opens a second. The group cell's 95% width and colspan of 11 do not
    // follow the single column.
    void groupRowsWhenTheDateChanges()
    {
        Fixture f({{"2026-05-01", 1, 0, "a"}, {"2026-05-01", 2, 0, "b"}, {"2026-05-02", 3, 0, "c"}},
                  {{"megjegyzes", "Megj.", 100}}, 400);
        QStringList groups;
        for (const QString &l : Grid2Html::page(f.grid, {"T", {}, {}, "datum"}).lines())
            if (l.contains("colspan=\"11\" bgcolor=\"#EAEAEA\""))
                groups << l;
        QCOMPARE(groups, (QStringList{
                             "    <td width=\"95%\" colspan=\"11\" bgcolor=\"#EAEAEA\"><font face=\"Verdana\" size=\"1\">"
                             "<strong>2026. 05. 01.</strong></font></td>",
                             "    <td width=\"95%\" colspan=\"11\" bgcolor=\"#EAEAEA\"><font face=\"Verdana\" size=\"1\">"
                             "<strong>2026. 05. 02.</strong></font></td>"}));
    }

    void unknownGroupFieldIsRefused()
    {
        Fixture f({{"2026-05-01", 1, 0, "a"}}, {{"ponty", "Ponty", 100}}, 400);
        // The unknown field is detected while the lines are built, so lines() is called inside the
        // throw check.
        QVERIFY_THROWS_EXCEPTION(VornError, Grid2Html::page(f.grid, {"T", {}, {}, "nincs"}).lines());
    }

    // The title, the second heading line, the column caption and the cell text are all escaped. Ж
    // lies outside code page 1250 and becomes &#1046;.
    void textsAreEscaped()
    {
        Fixture f({{"2026-05-01", 1, 0, "<script>x&\"y\"</script>"}}, {{"megjegyzes", "<b>Megj.</b>", 100}}, 400);
        const QStringList lines = Grid2Html::page(f.grid, {"A & B", "Ж", {}, {}}).lines();
        QVERIFY(lines.contains("<title>A &amp; B</title>"));
        QVERIFY(lines.contains("<p><strong><font face=\"Verdana\" size=\"1\">&#1046;</font></strong></p>"));
        const QStringList cells = dataCells(lines);
        QCOMPARE(cells, QStringList{"    <td width=\"25%\"><font face=\"Verdana\" size=\"1\">"
                                    "&lt;script&gt;x&amp;&quot;y&quot;&lt;/script&gt;</font></td>"});
        QVERIFY(lines.join("").contains("<strong>&lt;b&gt;Megj.&lt;/b&gt;</strong>"));
    }

    void numbersStandRight()
    {
        Fixture f({{"2026-05-01", 1.5, 0, "a"}}, {{"ponty", "Ponty", 100}, {"megjegyzes", "M", 100}}, 400);
        // The numeric ponty cell is right-aligned and written with a decimal comma, as "1,5"; the
        // text cell gets no alignment.
        QCOMPARE(
            dataCells(Grid2Html::page(f.grid, {"T", {}, {}, {}}).lines()),
            (QStringList{
                "    <td width=\"25%\"><font face=\"Verdana\" size=\"1\"><p align=\"right\">1,5</font></td>",
                "    <td width=\"25%\"><font face=\"Verdana\" size=\"1\">a</font></td>"}));
    }

    // writePage creates the missing uj/mappa folders and writes each line in code page 1250, ended
    // by CR LF.
    void pageIsWrittenInCodePage1250()
    {
        const QString name = m_folder->root() + "/uj/mappa/lap.htm";
        Cp1250Lines page;
        page.add(u"árvíztűrő");
        page.add(u"tükörfúrógép");
        Grid2Html::writePage(name, page);
        QFile f(name);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("\xE1rv\xEDzt\xFBr\xF5\r\nt\xFCk\xF6rf\xFAr\xF3g\xE9p\r\n"));
    }

    void unwritableFileLeavesNothing()
    {
        const QString name = m_folder->root() + "/lap.htm";
        // With a folder in the file's place, the write must fail.
        QVERIFY(QDir().mkpath(name)); // a folder stands where the file should go
        // Hidden files are listed too, so a leftover hidden file from the failed write would also
        // be caught.
        const QStringList before = QDir(m_folder->root()).entryList(QDir::Files | QDir::Hidden);
        Cp1250Lines page;
        page.add(u"x");
        QVERIFY_THROWS_EXCEPTION(VornError, Grid2Html::writePage(name, page));
        QVERIFY(QFileInfo(name).isDir());
        QCOMPARE(QDir(m_folder->root()).entryList(QDir::Files | QDir::Hidden), before);
    }

    // The dialog proposes the data root and a name made from the title: lowercased, a space as a
    // hyphen, and a non-ASCII letter as an underscore, so "Napi fogások" gives "napi-fog_sok".
    // Button1 writes the page and opens it, because the open box starts checked.
    void okSavesOpensAndRemembersTheFolder()
    {
        Fixture f({{"2026-05-01", 1, 0, "a"}}, {{"megjegyzes", "M", 100}}, 400);
        f.ds.moveTo(0);
        QString proposed;
        const QString target = m_folder->root() + "/lapok/teljes.htm";
        QVERIFY(driveModal([&] { Grid2HtmlExport(f.grid, "Teljes lista", {}, {}, {}, {}); },
                           [&](QDialog *d) {
                               auto *edit = d->findChild<QLineEdit *>("Edit1");
                               proposed = edit->text();
                               QVERIFY(d->findChild<QCheckBox *>("CheckBox1")->isChecked());
                               edit->setText(target);
                               d->findChild<QPushButton *>("Button1")->click();
                           }));
        QCOMPARE(proposed, folders().dataRoot + "/teljes-lista.htm");
        QVERIFY(QFileInfo::exists(target));
        QCOMPARE(DocumentHook::opened(), QStringList{target});
        // The export leaves the dataset on the row it started from.
        QCOMPARE(f.ds.currentRow(), 0);
        // The next page is proposed in the folder of the last one saved with OK.
        QVERIFY(driveModal([&] { Grid2HtmlExport(f.grid, "Napi fogások", {}, {}, {}, {}); },
                           [&](QDialog *d) {
                               proposed = d->findChild<QLineEdit *>("Edit1")->text();
                               // Button2 closes without saving; the proposal was already read.
                               d->findChild<QPushButton *>("Button2")->click();
                           }));
        QCOMPARE(proposed, m_folder->root() + "/lapok/napi-fog_sok.htm");
    }

    // Button3 saves the page and hands it to the mail hook without opening it. The dialog stays
    // visible, and its open box is found unchecked afterwards.
    void eMailSavesWithoutOpeningAndStaysOpen()
    {
        Fixture f({{"2026-05-01", 1, 0, "a"}}, {{"megjegyzes", "M", 100}}, 400);
        const QString target = m_folder->root() + "/level.htm";
        bool stillOpen = false;
        driveModal([&] { Grid2HtmlExport(f.grid, "Lista", {}, {}, {}, {}); },
                   [&](QDialog *d) {
                       d->findChild<QLineEdit *>("Edit1")->setText(target);
                       d->findChild<QPushButton *>("Button3")->click();
                       stillOpen = d->isVisible();
                       QVERIFY(!d->findChild<QCheckBox *>("CheckBox1")->isChecked());
                   });
        QVERIFY(stillOpen);
        QVERIFY(QFileInfo::exists(target));
        QVERIFY(DocumentHook::opened().isEmpty());
        QCOMPARE(MailHook::sent().size(), 1);
        // The subject and body are both "Html küldés", and the saved page is the attachment.
        QCOMPARE(MailHook::sent()[0].arguments,
                 (QStringList{"--utf8", "--subject", "Html küldés", "--body", "Html küldés", "--attach", target}));
    }

    // PATH is restored before the checks, because a failing QCOMPARE returns at once and would
    // otherwise leave the next tests without the real search path.
    void mapiKuldWithoutMailProgram()
    {
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", m_folder->root().toLocal8Bit()); // no xdg-email there
        // With no xdg-email on the search path, MapiKuld returns -1 and records no mail.
        const int result = MapiKuld("s", "t", "f", {}, {}, {}, {});
        qputenv("PATH", path);
        QCOMPARE(result, -1);
        QVERIFY(MailHook::sent().isEmpty());
    }

    void mapiKuldAddressesTheRecipient()
    {
        // The test is skipped where xdg-email is not installed.
        if (QStandardPaths::findExecutable("xdg-email").isEmpty())
            QSKIP("xdg-email is not installed");
        QCOMPARE(MapiKuld({}, {}, {}, "Egyesület", "a@b.example", "Kiss Pál", "kiss@pal.example"), 0);
        QCOMPARE(MailHook::sent()[0].arguments, (QStringList{"--utf8", "Kiss Pál <kiss@pal.example>"}));
    }

private:
    // Created in init and reset in cleanup, so each test writes into its own folder.
    std::unique_ptr<TestDataFolder> m_folder;
};

QTEST_MAIN(TestGrid2Html)
#include "tst_grid2html.moc"
