// Reading tables of other programs: the code page and delimiter a text file
// is taken in, RFC 4180 quoting, spreadsheets written by the program's own
// writers read back cell for cell (.xlsx through libzip and the XML reader,
// .xls through libfreexl), and files that are no table at all.
#include "foundation/Error.h"
#include "platform/io/Spreadsheet.h"
#include "platform/io/TableFile.h"
#include "tests/support/TestSupport.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using TableFile::Encoding;
using TableFile::Rows;

// Registering both types lets QTest::addColumn and QFETCH carry them as data-table columns.
Q_DECLARE_METATYPE(TableFile::Encoding)
Q_DECLARE_METATYPE(TableFile::Rows)

class TestTableFile : public QObject {
    Q_OBJECT
private slots:
    void encoding_data();
    void encoding();
    void delimiter_data();
    void delimiter();
    void quoting_data();
    void quoting();
    void dayNumbers_data();
    void dayNumbers();
    void spreadsheetReadBack_data();
    void spreadsheetReadBack();
    void notATable_data();
    void notATable();
};

void TestTableFile::encoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<QString>("text");
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBFn\xC3\xA9v;v\xC3\xA1ros") << Encoding::Utf8
                                    << QStringLiteral("név;város");
    QTest::newRow("UTF-8 without BOM") << QByteArray("Sz\xC5\x91ke \xC5\x90z") << Encoding::Utf8
                                       << QStringLiteral("Szőke Őz");
    QTest::newRow("1250") << QByteArray("Sz\xF5ke \xD5z;\xE1rv\xED") << Encoding::Cp1250
                          << QStringLiteral("Szőke Őz;árví");
    // A lone high byte with nothing after it that would complete a UTF-8 sequence still counts as
    // 1250, so detection must check whole sequences and not just lead bytes.
    QTest::newRow("1250, a byte that could start UTF-8") << QByteArray("\xC1gota") << Encoding::Cp1250
                                                         << QStringLiteral("Ágota");
    QTest::newRow("plain ASCII") << QByteArray("a;b") << Encoding::Utf8 << QStringLiteral("a;b");
    // No bytes fall back to UTF-8 and decode to a null QString.
    QTest::newRow("empty") << QByteArray() << Encoding::Utf8 << QString();
}

void TestTableFile::encoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Encoding, encoding);
    QFETCH(QString, text);
    QCOMPARE(TableFile::detectEncoding(bytes), encoding);
    QCOMPARE(TableFile::decode(bytes, encoding), text);
}

void TestTableFile::delimiter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("delimiter");
    QTest::newRow("semicolon") << QStringLiteral("név;város\nKiss;Eger\n") << QChar(u';');
    QTest::newRow("comma") << QStringLiteral("név,város,cím\nKiss,Eger,Fő u. 1\n") << QChar(u',');
    // The comma inside an unquoted field does not win over the tab that separates every line.
    QTest::newRow("tab") << QStringLiteral("név\tváros\nKiss, Péter\tEger\n") << QChar(u'\t');
    QTest::newRow("commas inside quotes, semicolons between")
        << QStringLiteral("név;cím\n\"Kiss, Péter\";\"Eger, Fő u. 1\"\n") << QChar(u';');
    QTest::newRow("semicolons inside quotes, commas between")
        << QStringLiteral("név,cím,irsz\n\"Kiss; Péter\",\"Eger; Fő u.\",3300\n") << QChar(u',');
    // Each line ends in a semicolon, and a comma appears in the data, yet the semicolon is chosen.
    QTest::newRow("the export's closing delimiter")
        << QStringLiteral("Ugyfel_nev;Cim_varos;\nKiss Péter, ifj.;Eger;\n") << QChar(u';');
    // With no candidate in the text, the semicolon is the default.
    QTest::newRow("one column") << QStringLiteral("név\nKiss\n") << QChar(u';');
}

void TestTableFile::delimiter()
{
    QFETCH(QString, text);
    QFETCH(QChar, delimiter);
    QCOMPARE(TableFile::detectDelimiter(text), delimiter);
}

void TestTableFile::quoting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Rows>("rows");
    // CR LF ends a row like LF does, and a final line end adds no empty row after it.
    QTest::newRow("plain, CR LF") << QStringLiteral("a;b\r\nc;d\r\n") << Rows{{"a", "b"}, {"c", "d"}};
    QTest::newRow("no line end at the end") << QStringLiteral("a;b\nc;d") << Rows{{"a", "b"}, {"c", "d"}};
    QTest::newRow("delimiter inside quotes") << QStringLiteral("\"Kiss; Péter\";Eger\n")
                                             << Rows{{"Kiss; Péter", "Eger"}};
    QTest::newRow("line break inside quotes")
        << QStringLiteral("\"első sor\r\nmásodik sor\";x\ny;z\n") << Rows{{"első sor\r\nmásodik sor", "x"}, {"y", "z"}};
    QTest::newRow("doubled quotes") << QStringLiteral("\"a \"\"b\"\" c\";\"\"\"\"\n")
                                    << Rows{{"a \"b\" c", "\""}};
    // A quoted empty field comes out the same as an unquoted one, and a delimiter at the end of a
    // line opens one more empty field.
    QTest::newRow("empty fields") << QStringLiteral(";;\n\"\";x;\n") << Rows{{"", "", ""}, {"", "x", ""}};
    // A quote that does not open a field is ordinary text.
    QTest::newRow("quote inside an unquoted field stays") << QStringLiteral("5\" cső;x\n")
                                                          << Rows{{"5\" cső", "x"}};
    // A blank line is a row with one empty field, not a skipped line.
    QTest::newRow("empty line") << QStringLiteral("a\n\nb\n") << Rows{{"a"}, {""}, {"b"}};
    // With no closing quote, the rest of the text, line break included, becomes a single field.
    QTest::newRow("unclosed quote runs to the end") << QStringLiteral("\"a;b\nc") << Rows{{"a;b\nc"}};
}

void TestTableFile::quoting()
{
    QFETCH(QString, text);
    QFETCH(Rows, rows);
    QCOMPARE(TableFile::parseDelimited(text, u';'), rows);
}

void TestTableFile::dayNumbers_data()
{
    QTest::addColumn<double>("days");
    QTest::addColumn<QString>("text");
    QTest::newRow("1") << 1.0 << "1900-01-01";
    // 59 and 61 are one calendar day apart, so the mapping counts a day 60 between them that has
    // no date; that row is left out here.
    QTest::newRow("59") << 59.0 << "1900-02-28";
    QTest::newRow("61") << 61.0 << "1900-03-01";
    QTest::newRow("2000-01-01") << 36526.0 << "2000-01-01";
    // The fraction of a day becomes the time of day: 0.5 is 12:00:00, and the time is printed only
    // when there is a fraction.
    QTest::newRow("with noon") << 45292.5 << "2024-01-01 12:00:00";
}

void TestTableFile::dayNumbers()
{
    QFETCH(double, days);
    QFETCH(QString, text);
    QCOMPARE(TableFile::dayNumberText(days), text);
}

void TestTableFile::spreadsheetReadBack_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::newRow("xlsx") << "xlsx";
    QTest::newRow("xls") << "xls";
}

// What the program's own writer puts in a sheet comes back as the same texts.
void TestTableFile::spreadsheetReadBack()
{
    QFETCH(QString, suffix);
    QTemporaryDir dir;
    const QString path = dir.filePath("tagok." + suffix);
    // The values cover text with quotes and the delimiter, a number past 32 bits, a date after the
    // day-60 gap, a fraction, a negative number, and empty cells at the start, middle and end of
    // rows.
    const std::vector<std::vector<QVariant>> rows = {
        {QStringLiteral("Árvíztűrő Tükörfúrógép"), 42, QDate(1971, 3, 9), 2.5, QVariant(), QStringLiteral("Őz")},
        {QStringLiteral("Kiss \"Pityu\"; Péter"), qint64(1234567890123), QDate(1900, 3, 1), -7, QStringLiteral("x"),
         QVariant()},
        {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QStringLiteral("utolsó")},
    };
    // The row callback hands out one row per call through this index and returns false once all
    // rows are given, which ends the sheet.
    size_t next = 0;
    // The two data rows differ only in the suffix, so the same writer call produces either format.
    Spreadsheet::write(path, *Spreadsheet::formatOf(path), {"név", "szám", "szül.dat.", "tört", "jel", "hat"},
                       [&](std::vector<QVariant> &values) {
                           if (next == rows.size())
                               return false;
                           values = rows[next++];
                           return true;
                       });
    // The writer gives its single sheet a fixed name.
    QCOMPARE(TableFile::sheetNames(path), QStringList{"Munka1"});
    // The header is read back as the first row. Empty cells at the end of a row are dropped, as in
    // the second data row, which has five cells. Empty cells before a value are kept as empty
    // texts.
    const Rows expected = {
        {"név", "szám", "szül.dat.", "tört", "jel", "hat"},
        {"Árvíztűrő Tükörfúrógép", "42", "1971-03-09", "2.5", "", "Őz"},
        {"Kiss \"Pityu\"; Péter", "1234567890123", "1900-03-01", "-7", "x"},
        {"", "", "", "", "", "utolsó"},
    };
    QCOMPARE(TableFile::readSheet(path, 0), expected);
    // An index past the last sheet must throw a VornError with the fixed wording, not return empty
    // rows.
    try {
        TableFile::readSheet(path, 1);
        QFAIL("a sheet that is not there was read");
    } catch (const VornError &e) {
        QVERIFY2(e.message().contains("nincs benne ilyen munkalap"), qPrintable(e.message()));
    }
}

void TestTableFile::notATable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("0 bytes .xlsx") << "ures.xlsx" << QByteArray();
    QTest::newRow("0 bytes .xls") << "ures.xls" << QByteArray();
    // The length is given as 16 because the bytes contain NULs. Repeating them 40 times gives 640
    // bytes that are not a spreadsheet.
    QTest::newRow("binary .xlsx") << "kep.xlsx" << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16).repeated(40);
    QTest::newRow("binary .xls") << "kep.xls" << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16).repeated(40);
    // Readable text under an .xlsx name must still be refused, since the suffix picks the
    // spreadsheet reader.
    QTest::newRow("text named .xlsx") << "lista.xlsx" << QByteArray("név;város\nKiss;Eger\n");
}

// Refused with a message naming the file, never a crash or an empty success.
void TestTableFile::notATable()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    // Every case must throw, and the message must name the file and carry the fixed wording.
    try {
        TableFile::readSheet(path, 0);
        QFAIL("no error");
    } catch (const VornError &e) {
        QVERIFY2(e.message().contains(name) && e.message().contains("nem olvasható"), qPrintable(e.message()));
    }
}

QTEST_GUILESS_MAIN(TestTableFile)
#include "tst_io_tablefile.moc"
