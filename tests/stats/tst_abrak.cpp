// The tables of figures of the statistics on a small fixed folder, against
// figures counted by hand: members at the year's end, joined and left, the
// fee income against the year before, the catches; and an empty year.
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "stats/Abrak.h"
#include "tests/support/TestSupport.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// Ten members (Ugyfel, name, type, born, town, joined, left, active) around
// the end of 2025:
//  1 a member since 2010, 45 in 2025;   2 joined in 2025, turns 14;
//  3 joined in 2024, turns 18;          4 turns 70;
//  5 no birth date, no date of joining; 6 left in June 2025;
//  7 joins in 2026;                     8 inactive without a leaving date;
//  9 left on 31 December 2025;         10 leaves in 2026, no town.
void tagok()
{
    Db::exec("INSERT INTO tipus (Tipus, Tipus_nev) VALUES (1, 'Felnőtt'), (2, 'Ifjúsági')");
    Db::exec("INSERT INTO ugyfel (Ugyfel, Ugyfel_nev, Tipus, Dat_szul, Cim_varos, Dat_belep, Dat_kilep, Aktiv) VALUES "
             "(1, 'Aba Béla', 1, '1980-05-01', 'Szeged', '2010-03-01', NULL, 'I'),"
             "(2, 'Bán Ödön', 1, '2011-01-01', 'Szeged', '2025-02-01', NULL, 'I'),"
             "(3, 'Cser Anna', 2, '2007-12-31', 'Szeged', '2024-01-10', NULL, 'I'),"
             "(4, 'Dér Péter', 1, '1955-06-15', 'Makó', '2000-01-01', NULL, 'I'),"
             "(5, 'Ék Lajos', 2, NULL, 'Makó', NULL, NULL, 'I'),"
             "(6, 'Fa Imre', 1, '1990-01-01', 'Szeged', '2015-01-01', '2025-06-30', 'N'),"
             "(7, 'Gál Ede', 1, '1990-01-01', 'Szeged', '2026-01-05', NULL, 'I'),"
             "(8, 'Hét Ilona', NULL, '1985-01-01', '', '2016-01-01', NULL, 'N'),"
             "(9, 'Íz Tamás', 2, '1990-01-01', 'Szeged', '2020-01-01', '2025-12-31', 'N'),"
             "(10, 'Jó Zsolt', 1, '1990-01-01', NULL, '2016-05-05', '2026-03-01', 'N')");
    // Type 1 is the fee. Fee income: January 2025 12 000, February 2024 10 000,
    // December 2024 5 000 (paying 2025); a licence in March 2025; one of 2023.
    Db::exec("INSERT INTO fiztip (fiztip, fiztip_nev, ido, osszeg, eves, tagdij) VALUES "
             "(1, 'Tagdíj', 365, 10000, 'I', 'I'), (2, 'Horgászjegy', 365, 30000, 'I', 'N')");
    Db::exec("INSERT INTO ugyfel_fiz (ugyfel, fiztip, datum, lejarat, osszeg) VALUES "
             "(1, 1, '2025-01-15', '2025-12-31', 10000), (2, 1, '2024-12-20', '2025-12-31', 5000),"
             "(3, 2, '2025-03-10', '2025-12-31', 30000), (4, 1, '2024-02-01', '2024-12-31', 10000),"
             "(1, 1, '2025-01-20', '2025-12-31', 2000), (5, 1, '2023-05-05', '2023-12-31', 9999)");
    Db::exec("INSERT INTO halfaj (halfaj, halfaj_nev) VALUES (1, 'Ponty'), (2, 'Csuka')");
    Db::exec("INSERT INTO fognaplo (ugyfel, datum, halfaj, kg1, kg2, kg3, kg4, kg5) VALUES "
             "(1, '2025-05-01', 1, 3.5, NULL, 1.0, NULL, NULL), (2, '2025-06-01', 2, NULL, 2.0, NULL, NULL, NULL),"
             "(1, '2024-07-01', 1, 5, NULL, NULL, NULL, NULL), (3, '2025-08-01', NULL, NULL, NULL, NULL, 1.25, NULL),"
             "(1, '2025-09-01', 2, 1.0, NULL, NULL, NULL, NULL), (2, '2023-01-01', 1, 100, NULL, NULL, NULL, NULL)");
    Db::exec("INSERT INTO napifogas (ugyfel, datum, ponty, amur, sullo, csuka, egyeb) VALUES "
             "(1, '2025-04-10', 2, NULL, NULL, 1, NULL), (2, '2025-04-20', NULL, 0.5, NULL, NULL, NULL),"
             "(1, '2024-04-01', 9, NULL, NULL, NULL, NULL), (3, '2025-12-31', NULL, NULL, NULL, NULL, 1.5)");
}

const Abra &abra(const QString &azon)
{
    for (const Abra &a : Abrak())
        if (a.azon == azon)
            return a;
    qFatal("no such figure");
}

// The rows of a figure as the window shows them, cells joined by '|'.
QStringList sorok(const QString &azon, int ev)
{
    const Abra &a = abra(azon);
    DataSet ds;
    AbraMegnyit(ds, a, ev, AbraBeallitasBeolvas());
    QStringList out;
    for (int r = 0; r < ds.recordCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < int(a.formak.size()); ++c)
            cells << AbraErtek(ds.valueAt(r, c), a.formak[size_t(c)]);
        out << cells.join(u'|');
    }
    return out;
}

QStringList honapok(const QMap<int, QString> &kitoltott, const QString &ures)
{
    static const char *const nevek[] = {"január", "február", "március", "április", "május", "június", "július",
                                        "augusztus", "szeptember", "október", "november", "december"};
    QStringList out;
    for (int i = 1; i <= 12; ++i)
        out << QString::fromUtf8(nevek[i - 1]) + u'|' + kitoltott.value(i, ures);
    return out;
}

} // namespace

class TestAbrak : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDataFolder> m_folder;

private slots:
    void init() { m_folder = std::make_unique<TestDataFolder>(); }
    void cleanup() { m_folder.reset(); }

    void figuresOfTheYear_data()
    {
        QTest::addColumn<QString>("figure");
        QTest::addColumn<QStringList>("rows");
        // Members at the end of 2025: 1, 2, 3, 4, 5 and 10.
        QTest::newRow("by membership type") << "tipus" << QStringList{"Felnőtt|4", "Ifjúsági|2"};
        QTest::newRow("by category")
            << "kategoria" << QStringList{"gyermek|1", "ifjúsági|1", "felnőtt|2", "70 év feletti|1", "ismeretlen|1"};
        QTest::newRow("by town") << "telepules" << QStringList{"Szeged|3", "Makó|2", "(nincs megadva)|1"};
        QTest::newRow("joined and left over ten years")
            << "belepes"
            << QStringList{"2016|2|0", "2017|0|0", "2018|0|0", "2019|0|0", "2020|1|0",
                           "2021|0|0", "2022|0|0", "2023|0|0", "2024|1|0", "2025|1|2"};
        QTest::newRow("fee income by month against the year before")
            << "tagdij"
            << honapok({{1, "12 000 Ft|0 Ft"}, {2, "0 Ft|10 000 Ft"}, {12, "0 Ft|5 000 Ft"}}, "0 Ft|0 Ft");
        // 1 and 2 paid 2025 (2 in December 2024); 4 paid only 2024; 3 only a licence.
        QTest::newRow("paid and unpaid") << "fizetett" << QStringList{"fizetett|2", "nem fizetett|4"};
        QTest::newRow("income by payment type")
            << "fiztip" << QStringList{"Horgászjegy|1|30 000 Ft", "Tagdíj|2|12 000 Ft"};
        QTest::newRow("kg by species against the year before")
            << "halfaj" << QStringList{"Ponty|4,5|5,0", "Csuka|3,0|0,0", "(nincs megadva)|1,3|0,0"};
        QTest::newRow("kg by kind of water")
            << "viz" << QStringList{"saját vizek|4,5", "más vizek|2,0", "Balaton|1,0", "Hsz vizek|1,3", "egyéb vizek|0,0"};
        QTest::newRow("largest catch-log totals")
            << "tagok" << QStringList{"Aba Béla|5,5", "Bán Ödön|2,0", "Cser Anna|1,3"};
        QTest::newRow("daily catches by month")
            << "napi"
            << honapok({{4, "2|2,0|0,5|0,0|1,0|0,0|3,5"}, {12, "1|0,0|0,0|0,0|0,0|1,5|1,5"}},
                       "0|0,0|0,0|0,0|0,0|0,0|0,0");
    }
    void figuresOfTheYear()
    {
        QFETCH(QString, figure);
        QFETCH(QStringList, rows);
        tagok();
        QCOMPARE(sorok(figure, 2025), rows);
    }

    // Where no payment type is the fee, every payment is income and any
    // payment covering the year's last day pays it.
    void withoutAFeeTypeEveryPaymentCounts()
    {
        tagok();
        Db::exec("UPDATE fiztip SET tagdij = 'N'");
        QCOMPARE(sorok("tagdij", 2025),
                 honapok({{1, "12 000 Ft|0 Ft"}, {2, "0 Ft|10 000 Ft"}, {3, "30 000 Ft|0 Ft"}, {12, "0 Ft|5 000 Ft"}},
                         "0 Ft|0 Ft"));
        QCOMPARE(sorok("fizetett", 2025), (QStringList{"fizetett|3", "nem fizetett|3"}));
    }

    // The figures over the large tables read them through a covering index,
    // those totalled by species, member or day in the index's order, without
    // sorting every entry of the year.
    void largeTablesAreReadFromTheirIndexes_data()
    {
        QTest::addColumn<QString>("figure");
        QTest::addColumn<QString>("index");
        QTest::addColumn<bool>("inOrder");
        QTest::newRow("kg by species") << "halfaj" << "idx_fognaplo_halfaj" << true;
        QTest::newRow("largest catch-log totals") << "tagok" << "idx_fognaplo_ugyfel" << true;
        QTest::newRow("fee by month") << "tagdij" << "idx_ugyfel_fiz_datum" << true;
        QTest::newRow("income by payment type") << "fiztip" << "idx_ugyfel_fiz_datum" << false;
    }
    void largeTablesAreReadFromTheirIndexes()
    {
        QFETCH(QString, figure);
        QFETCH(QString, index);
        QFETCH(bool, inOrder);
        if (Db::engine() != Db::Engine::SQLite)
            QSKIP("the embedded file's own query plan");
        Db::Statement st("EXPLAIN QUERY PLAN " + AbraSql(abra(figure), AbraBeallitasBeolvas()));
        st.bind(AbraParameterek(2025));
        QStringList steps;
        while (st.step())
            steps << st.column(3).toString();
        const qsizetype i = steps.indexOf(QRegularExpression(".*USING COVERING INDEX " + index + "\\b.*"));
        QVERIFY2(i >= 0, qPrintable(steps.join(" / ")));
        if (inOrder)
            QVERIFY2(i + 1 == steps.size() || steps[i + 1] != "USE TEMP B-TREE FOR GROUP BY", qPrintable(steps.join(" / ")));
    }

    // The year before is the year chosen less one: 2026 compares with 2025.
    void previousYearFollowsTheChosenYear()
    {
        tagok();
        QCOMPARE(sorok("halfaj", 2026), (QStringList{"Ponty|0,0|4,5", "Csuka|0,0|3,0", "(nincs megadva)|0,0|1,3"}));
        QCOMPARE(sorok("tagdij", 2026), honapok({{1, "0 Ft|12 000 Ft"}}, "0 Ft|0 Ft"));
        // 10 left in 2026; 7 joined in 2026; 6 and 9 before it.
        QCOMPARE(sorok("belepes", 2026).mid(8), (QStringList{"2025|1|2", "2026|1|1"}));
        DataSet ds;
        AbraMegnyit(ds, abra("halfaj"), 2026, AbraBeallitasBeolvas());
        QCOMPARE(ds.displayLabel(ds.columns()[1].name), QStringLiteral("2026"));
        QCOMPARE(ds.displayLabel(ds.columns()[2].name), QStringLiteral("2025"));
    }

    // The ten largest towns by name and the rest as "egyéb".
    void townsBeyondTheTenthAreOthers()
    {
        for (int i = 0; i < 13; ++i)
            for (int j = 0; j <= i; ++j)
                Db::exec("INSERT INTO ugyfel (Ugyfel, Ugyfel_nev, Cim_varos, Aktiv) VALUES (?, 'X', ?, 'I')",
                         {i * 100 + j + 1, QStringLiteral("Város %1").arg(QChar(u'A' + i))});
        QStringList expected;
        for (int i = 12; i >= 3; --i)
            expected << QStringLiteral("Város %1|%2").arg(QChar(u'A' + i)).arg(i + 1);
        expected << "egyéb|6"; // 3 + 2 + 1
        QCOMPARE(sorok("telepules", 2025), expected);
    }

    // An empty year: no rows where a row names something counted, zeros where
    // the rows are fixed (categories, years, months, water kinds, paid or not).
    void emptyYear_data()
    {
        QTest::addColumn<QString>("figure");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("by type") << "tipus" << QStringList{};
        QTest::newRow("by category")
            << "kategoria" << QStringList{"gyermek|0", "ifjúsági|0", "felnőtt|0", "70 év feletti|0", "ismeretlen|0"};
        QTest::newRow("by town") << "telepules" << QStringList{};
        QStringList evek;
        for (int ev = 2016; ev <= 2025; ++ev)
            evek << QStringLiteral("%1|0|0").arg(ev);
        QTest::newRow("joined and left") << "belepes" << evek;
        QTest::newRow("fee by month") << "tagdij" << honapok({}, "0 Ft|0 Ft");
        QTest::newRow("paid") << "fizetett" << QStringList{"fizetett|0", "nem fizetett|0"};
        QTest::newRow("by payment type") << "fiztip" << QStringList{};
        QTest::newRow("by species") << "halfaj" << QStringList{};
        QTest::newRow("by water")
            << "viz" << QStringList{"saját vizek|0,0", "más vizek|0,0", "Balaton|0,0", "Hsz vizek|0,0", "egyéb vizek|0,0"};
        QTest::newRow("largest totals") << "tagok" << QStringList{};
        QTest::newRow("daily catches") << "napi" << honapok({}, "0|0,0|0,0|0,0|0,0|0,0|0,0");
    }
    void emptyYear()
    {
        QFETCH(QString, figure);
        QFETCH(QStringList, rows);
        QCOMPARE(sorok(figure, 2025), rows);
    }
};

QTEST_MAIN(TestAbrak)
#include "tst_abrak.moc"
