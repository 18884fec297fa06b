// The state categories by the age reached in a year, the bounds kept in the
// settings, and the SQL form of the same rule.
#include "platform/db/Database.h"
#include "stats/Kategoria.h"
#include "tests/support/TestSupport.h"

#include <QTest>

class TestKategoria : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDataFolder> m_folder;

private slots:
    void init() { m_folder = std::make_unique<TestDataFolder>(); }
    void cleanup() { m_folder.reset(); }

    // The rule at its default bounds, each bound reached in the year, the year
    // before and the year after; the same answer from the SQL form.
    void categoryOfTheYear_data()
    {
        QTest::addColumn<QDate>("born");
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("category");
        QTest::newRow("no birth date") << QDate() << 2025 << "ismeretlen";
        QTest::newRow("born in the year") << QDate(2025, 3, 1) << 2025 << "gyermek";
        QTest::newRow("turns 14 on 31 December") << QDate(2011, 12, 31) << 2025 << "gyermek";
        QTest::newRow("turns 15 on 1 January") << QDate(2010, 1, 1) << 2025 << "ifjúsági";
        QTest::newRow("turned 15 the year before") << QDate(2010, 6, 1) << 2026 << "ifjúsági";
        QTest::newRow("turns 15 the year after") << QDate(2010, 6, 1) << 2024 << "gyermek";
        QTest::newRow("turns 18 on 31 December") << QDate(2007, 12, 31) << 2025 << "ifjúsági";
        QTest::newRow("turned 18 the year before") << QDate(2007, 12, 31) << 2026 << "felnőtt";
        QTest::newRow("turns 18 the year after") << QDate(2007, 1, 1) << 2024 << "ifjúsági";
        QTest::newRow("turns 69 in the year") << QDate(1956, 12, 31) << 2025 << "felnőtt";
        QTest::newRow("turns 70 on 31 December") << QDate(1955, 12, 31) << 2025 << "70 év feletti";
        QTest::newRow("turns 70 the year after") << QDate(1955, 1, 1) << 2024 << "felnőtt";
        QTest::newRow("turned 70 the year before") << QDate(1955, 1, 1) << 2026 << "70 év feletti";
        QTest::newRow("born 29 February, turns 14") << QDate(2012, 2, 29) << 2026 << "gyermek";
        QTest::newRow("born 29 February, turns 15 in a common year") << QDate(2012, 2, 29) << 2027 << "ifjúsági";
        QTest::newRow("born 29 February, turns 18 in a leap year") << QDate(2008, 2, 29) << 2026 << "ifjúsági";
        QTest::newRow("born 29 February, turns 70") << QDate(1956, 2, 29) << 2026 << "70 év feletti";
    }
    void categoryOfTheYear()
    {
        QFETCH(QDate, born);
        QFETCH(int, year);
        QFETCH(QString, category);
        const KorHatarok h = KorHatarokBeolvas();
        QCOMPARE(Kategoria(born, year, h), category);
        Db::exec("INSERT INTO ugyfel (Ugyfel, Ugyfel_nev, Dat_szul) VALUES (1, 'Aba Béla', ?)",
                 {born.isValid() ? QVariant(born.toString(Qt::ISODate)) : QVariant()});
        QCOMPARE(Db::scalar(QStringLiteral("SELECT %1 FROM ugyfel").arg(KategoriaSql("Dat_szul", h)), {year}).toString(),
                 category);
    }

    // A new folder holds the bounds of the rules; changed in the settings they
    // move the categories without a new release, and a bound left empty there
    // is the rule's default.
    void boundsKeptInTheSettings()
    {
        QCOMPARE(storedRows("SELECT kor_gyermek, kor_ifjusagi, kor_idos FROM beallit"), QStringList{"14|18|70"});
        Db::exec("UPDATE beallit SET kor_gyermek = 13, kor_ifjusagi = NULL, kor_idos = 65");
        const KorHatarok h = KorHatarokBeolvas();
        QCOMPARE(h.gyermekIg, 13);
        QCOMPARE(h.ifjusagiIg, 18);
        QCOMPARE(h.idosTol, 65);
        QCOMPARE(Kategoria(QDate(2011, 5, 5), 2025, h), QStringLiteral("ifjúsági"));
        QCOMPARE(Kategoria(QDate(1960, 5, 5), 2025, h), QStringLiteral("70 év feletti"));
    }
};

QTEST_MAIN(TestKategoria)
#include "tst_kategoria.moc"
