/*
 * Checks the Hungarian text forms Formats produces against fixed strings: numbers with a decimal
 * comma and optional blank-separated thousands groups, dates and times, and parsing reals and
 * dates back from text. Each *_data slot builds a table, and the slot of the same name fetches one
 * row at a time, so every row runs as its own case. The date checks compare against literals and
 * also against QDate/QTime::toString with the pattern constants Formats exposes, so Formats must
 * match Qt's own formatter digit for digit.
 */
#include "foundation/Formats.h"

#include <QTest>

// The Hungarian formats must not follow the machine's locale (the tests run
// under C.UTF-8).
class tst_Formats : public QObject {
    Q_OBJECT

private slots:
    // general() writes at most 15 significant digits with a decimal comma and no grouping, and
    // drops a zero fractional part: 3.0 gives 3, not 3,0.
    void general_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("fraction") << 2.5 << "2,5";
        QTest::newRow("whole number") << 3.0 << "3";
        // 0.1 + 0.2 is 0.30000000000000004 as a double; cut to 15 significant digits and with the
        // trailing zeros dropped, it reads 0,3.
        QTest::newRow("binary noise hidden") << 0.1 + 0.2 << "0,3";
        QTest::newRow("negative") << -1234.75 << "-1234,75";
        QTest::newRow("no thousands separator") << 1234567.0 << "1234567";
        QTest::newRow("15 significant digits") << 123456789012345.0 << "123456789012345";
        // The leading zero is not significant, so a third shows fifteen threes after the comma.
        QTest::newRow("rounded to 15 digits") << 1.0 / 3.0 << "0,333333333333333";
        QTest::newRow("zero") << 0.0 << "0";
        // A negative zero must not show its sign.
        QTest::newRow("negative zero") << -0.0 << "0";
    }
    void general()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(Formats::general(value), text);
    }

    // grouped() puts a plain blank before every third digit from the right, and the minus sign
    // stays outside the groups, as in -25 000.
    void grouped_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << "0";
        QTest::newRow("999") << qint64(999) << "999";
        QTest::newRow("1000") << qint64(1000) << "1 000";
        QTest::newRow("1234567") << qint64(1234567) << "1 234 567";
        QTest::newRow("negative") << qint64(-25000) << "-25 000";
    }
    void grouped()
    {
        QFETCH(qint64, value);
        QFETCH(QString, text);
        // Plain blanks (U+0020), not the no-break space of the locale data.
        QCOMPARE(Formats::grouped(value), text);
    }

    void groupedFixed_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero, two decimals") << 0.0 << 2 << "0,00";
        QTest::newRow("1234.5, two decimals") << 1234.5 << 2 << "1 234,50";
        QTest::newRow("millions") << 1234567.891 << 2 << "1 234 567,89";
        // 2.26 rounds up to 2,3; 999.94 rounds down to 999,9, which stays below a thousand and so
        // gets no group blank.
        QTest::newRow("one decimal rounds") << 2.26 << 1 << "2,3";
        QTest::newRow("below a thousand, one decimal") << 999.94 << 1 << "999,9";
        QTest::newRow("negative") << -1500.0 << 1 << "-1 500,0";
    }
    void groupedFixed()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(Formats::groupedFixed(value, decimals), text);
    }

    void dateAndTime()
    {
        // In dates the month and day are padded to two digits, but the hour of time() is not:
        // 9:05:07, yet 23:59:00.
        const QDateTime dt(QDate(2026, 1, 5), QTime(9, 5, 7));
        QCOMPARE(Formats::date(dt.date()), QStringLiteral("2026. 01. 05."));
        QCOMPARE(Formats::reportDate(dt.date()), QStringLiteral("2026.01.05"));
        QCOMPARE(Formats::time(dt.time()), QStringLiteral("9:05:07"));
        QCOMPARE(Formats::time(QTime(23, 59, 0)), QStringLiteral("23:59:00"));
        QCOMPARE(Formats::dateTime(dt), QStringLiteral("2026. 01. 05. 9:05:07"));
        // An invalid date or date-time gives an empty QString.
        QCOMPARE(Formats::date(QDate()), QString());
        QCOMPARE(Formats::dateTime(QDateTime()), QString());
    }

    // The digits put in place agree with the pattern, at the edges of the
    // four-digit years too.
    void datesAsThePatternSays_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::newRow("first day of 1000") << QDate(1000, 1, 1) << QTime(0, 0, 0);
        QTest::newRow("last day of 9999") << QDate(9999, 12, 31) << QTime(23, 59, 59);
        // Years 999, 10000 and -44 do not have four digits; whatever Qt's toString writes for them
        // with the same pattern is what Formats must write.
        QTest::newRow("year 999") << QDate(999, 7, 4) << QTime(10, 0, 0);
        QTest::newRow("year 10000") << QDate(10000, 2, 29) << QTime(9, 59, 59);
        QTest::newRow("before the era") << QDate(-44, 3, 15) << QTime(12, 30, 1);
        QTest::newRow("leap day") << QDate(2024, 2, 29) << QTime(1, 2, 3);
    }
    void datesAsThePatternSays()
    {
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        QCOMPARE(Formats::date(date), date.toString(QLatin1String(Formats::ShortDate)));
        QCOMPARE(Formats::reportDate(date), date.toString(QLatin1String(Formats::ReportDate)));
        QCOMPARE(Formats::time(time), time.toString(QLatin1String(Formats::LongTime)));
    }

    void hungarianLocale()
    {
        const QLocale &hu = Formats::hungarian();
        QCOMPARE(hu.language(), QLocale::Hungarian);
        QCOMPARE(hu.territory(), QLocale::Hungary);
        QCOMPARE(hu.decimalPoint(), QStringLiteral(","));
    }

    void parseReal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        // Both a decimal comma and a decimal point are read, and blanks around the number are
        // trimmed; inf and nan count as failures.
        QTest::newRow("decimal comma") << "2,5" << true << 2.5;
        QTest::newRow("decimal point") << "2.5" << true << 2.5;
        QTest::newRow("negative") << "-0,75" << true << -0.75;
        QTest::newRow("blanks around") << " 12 " << true << 12.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("letters") << "abc" << false << 0.0;
        QTest::newRow("two separators") << "1,2,3" << false << 0.0;
        QTest::newRow("infinity refused") << "inf" << false << 0.0;
        QTest::newRow("nan refused") << "nan" << false << 0.0;
    }
    void parseReal()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        // No row expects -99, so the comparison after the call shows whether a failed parse wrote
        // anything to the output.
        double v = -99;
        QCOMPARE(Formats::parseReal(text, &v), ok);
        QCOMPARE(v, ok ? value : -99.0);  // untouched on failure
    }

    void parseDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        // Three written forms are read: the short date with blanks and optional leading zeros, the
        // dotted report date and the dashed storage form. A day that does not exist, such as 29
        // February 2025, a thirteenth month or a day-first order gives a null QDate.
        QTest::newRow("short date") << "2026. 12. 11." << QDate(2026, 12, 11);
        QTest::newRow("short date, no leading zeros") << "2026. 1. 5." << QDate(2026, 1, 5);
        QTest::newRow("report date") << "2026.01.05" << QDate(2026, 1, 5);
        QTest::newRow("storage date") << "2026-01-05" << QDate(2026, 1, 5);
        QTest::newRow("blanks around") << " 2024.02.29 " << QDate(2024, 2, 29);
        QTest::newRow("no such day") << "2025.02.29" << QDate();
        QTest::newRow("month 13") << "2026. 13. 01." << QDate();
        QTest::newRow("day first") << "11.12.2026" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void parseDate()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QCOMPARE(Formats::parseDate(text), date);
    }
};

QTEST_GUILESS_MAIN(tst_Formats)
#include "tst_formats.moc"
