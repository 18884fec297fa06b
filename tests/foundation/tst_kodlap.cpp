/*
 * Tests Kodlap, which converts between Unicode text and single-byte code pages. Each of the 256
 * code page 1250 bytes is compared with glibc's iconv and round-tripped back to one byte. The
 * conversion to 1250 is then checked for how it replaces and counts characters it cannot encode,
 * the UTF-8 path for refusing malformed input, and fromCodePage for the 852, 1250 and 437 tables
 * with 1250 as the fallback.
 */
#include "foundation/Kodlap.h"

#include <QTest>
#include <iconv.h>

// The code page 1250 table against glibc's own converter, then the
// replacement of characters the code page lacks.
class tst_Kodlap : public QObject {
    Q_OBJECT

    // The character glibc gives for one byte; null when the byte is unassigned.
    static QChar glibcChar(uchar code)
    {
        // Converts one byte to UTF-16LE. With a four-byte output buffer, two bytes left means
        // exactly one 16-bit unit was written; an iconv error or any other count gives a null
        // QChar.
        iconv_t cd = iconv_open("UTF-16LE", "CP1250");
        char in[1] = {char(code)};
        char out[4] = {};
        char *pin = in;
        char *pout = out;
        size_t inLeft = 1;
        size_t outLeft = sizeof out;
        const size_t rc = iconv(cd, &pin, &inLeft, &pout, &outLeft);
        iconv_close(cd);
        if (rc == size_t(-1) || outLeft != 2)
            return QChar();
        // Builds the little-endian unit: the low byte first, the high byte shifted up by eight.
        return QChar(char16_t(uchar(out[0]) | uchar(out[1]) << 8));
    }

private slots:
    void everyCodeAsGlibcHasIt_data()
    {
        QTest::addColumn<int>("code");
        for (int code = 0; code < 256; ++code)
            QTest::addRow("0x%02X", code) << code;
    }
    void everyCodeAsGlibcHasIt()
    {
        QFETCH(int, code);
        const QChar expected = glibcChar(uchar(code));
        const QString decoded = Kodlap::fromCp1250(QByteArray(1, char(code)));
        // Byte 0 decodes to U+0000, which is also a null QChar, so it is kept out of this branch
        // and checked as an assigned code.
        if (expected.isNull() && code != 0) {
            QVERIFY2(decoded.isEmpty(), "an unassigned code gives no character");
            return;
        }
        QCOMPARE(decoded, QString(expected));
        // Round trip: the character goes back to the same single byte.
        QCOMPARE(Kodlap::cp1250Code(expected), code);
        // The counter starts at -1 so the check notices when toCp1250 leaves it unwritten.
        int replaced = -1;
        QCOMPARE(Kodlap::toCp1250(decoded, &replaced), QByteArray(1, char(code)));
        QCOMPARE(replaced, 0);
    }

    void unassignedCodesAreNeverProduced()
    {
        // No character of the basic plane maps to the five holes of the table.
        const QByteArray holes("\x81\x83\x88\x90\x98");
        int assignedUpper = 0;
        // Every 16-bit value is tried once. The round trip already gives each of the 123 assigned
        // upper codes at least one character, so a total of 123 means exactly one character each.
        for (int u = 0; u <= 0xFFFF; ++u) {
            const int code = Kodlap::cp1250Code(QChar(char16_t(u)));
            QVERIFY(code < 256);
            if (code >= 0x80) {
                ++assignedUpper;
                QVERIFY2(!holes.contains(char(code)), qPrintable(QString::number(u, 16)));
            }
        }
        QCOMPARE(assignedUpper, 128 - 5);
        // Hole bytes are dropped when decoding, not replaced.
        QCOMPARE(Kodlap::fromCp1250("a\x81" "b\x98"), QStringLiteral("ab"));
    }

    void unmappableCharactersBecomeQuestionMarks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("replaced");
        QTest::newRow("Hungarian only") << QStringLiteral("Őrség ű") << QByteArray("\xD5rs\xE9g \xFB") << 0;
        QTest::newRow("Cyrillic and CJK") << QStringLiteral("aЖ中b") << QByteArray("a??b") << 2;
        // A character beyond the basic plane is a surrogate pair, yet it yields one question mark
        // and a count of one.
        QTest::newRow("pair of surrogates is one character") << QStringLiteral("x\U0001F600y") << QByteArray("x?y") << 1;
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QByteArray("?") << 1;
        QTest::newRow("a real question mark is not counted") << QStringLiteral("?€") << QByteArray("?\x80") << 0;
        QTest::newRow("empty") << QString() << QByteArray() << 0;
    }
    void unmappableCharactersBecomeQuestionMarks()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(int, replaced);
        int count = -1;
        QCOMPARE(Kodlap::toCp1250(text, &count), bytes);
        QCOMPARE(count, replaced);
        QCOMPARE(Kodlap::toCp1250(text), bytes);  // the counter is optional
        // From UTF-8 the same bytes, appended to what is there (a lone half
        // of a pair has no UTF-8).
        if (text.size() == 1 && text[0].isSurrogate())
            return;
        // The buffer already holds x and the counter starts at 1, so the call must append after
        // what is there and add to the count: 1 + replaced.
        QByteArray out("x");
        count = 1;
        QVERIFY(Kodlap::appendCp1250Utf8(out, text.toUtf8(), &count));
        QCOMPARE(out, "x" + bytes);
        QCOMPARE(count, 1 + replaced);
    }

    // Bytes that are no UTF-8 are left to the caller, nothing appended.
    void brokenUtf8IsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("lone continuation byte") << QByteArray("a\x80");
        QTest::newRow("sequence cut short") << QByteArray("\xC5");
        QTest::newRow("overlong slash") << QByteArray("\xC0\xAF");
        QTest::newRow("overlong three bytes") << QByteArray("\xE0\x80\xAF");
        QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80");
        QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80");
    }
    void brokenUtf8IsRefused()
    {
        QFETCH(QByteArray, bytes);
        // Output and counter start with values of their own, and a refusal must leave both
        // untouched, even when valid text such as the a of the first row comes before the bad
        // byte.
        QByteArray out("keep");
        int count = 0;
        QVERIFY(!Kodlap::appendCp1250Utf8(out, bytes, &count));
        QCOMPARE(out, QByteArray("keep"));
        QCOMPARE(count, 0);
    }

    // Texts of files that name their code page in their header.
    void textOfTheCodePageAFileNames_data()
    {
        QTest::addColumn<int>("codePage");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("852 accented letters")
            << 852 << QByteArray("\xB5\x90\xD6\xE0\x99\x8A\xE9\x9A\xEB \xA0\x82\xA1\xA2\x94\x8B\xA3\x81\xFB")
            << QStringLiteral("ÁÉÍÓÖŐÚÜŰ áéíóöőúüű");
        QTest::newRow("852 line drawing and plain text") << 852 << QByteArray("\xC9\xCD ab 12") << QStringLiteral("╔═ ab 12");
        QTest::newRow("1250 accented letters")
            << 1250 << QByteArray("\xC1\xC9\xCD\xD3\xD6\xD5\xDA\xDC\xDB \xE1\xE9\xED\xF3\xF6\xF5\xFA\xFC\xFB")
            << QStringLiteral("ÁÉÍÓÖŐÚÜŰ áéíóöőúüű");
        QTest::newRow("437") << 437 << QByteArray("\x82\x94") << QStringLiteral("éö");
        // A code page number with no table falls back to 1250.
        QTest::newRow("unknown code page reads as 1250") << 99999 << QByteArray("\xF5") << QStringLiteral("ő");
        QTest::newRow("empty") << 852 << QByteArray() << QString();
    }
    void textOfTheCodePageAFileNames()
    {
        QFETCH(int, codePage);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(Kodlap::fromCodePage(bytes, codePage), text);
    }
};

QTEST_GUILESS_MAIN(tst_Kodlap)
#include "tst_kodlap.moc"
