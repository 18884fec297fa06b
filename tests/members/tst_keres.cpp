// The detailed search: the statement it runs, what it finds (letter case and
// accents, a type's name, the street and town, quotes and LIKE characters),
// the two tabs, and what it returns however it is closed.
#include "foundation/Beall.h"
#include "members/Keres.h"
#include "platform/db/DataSet.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/WidgetBehaviour.h"
#include "tests/support/TestSupport.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// Runs the search for text in the dialog and gives the names found in order.
QStringList found(Tfrm_Keres &dlg, const QString &text)
{
    // Sets the text and clicks Button1 to search, then reads Ugyfel_nev from each record of the
    // dialog's query in order.
    dlg.findChild<QLineEdit *>("Edit1")->setText(text);
    dlg.findChild<QPushButton *>("Button1")->click();
    QStringList names;
    DataSet *q = dlg.Query();
    // If the query is not open, the result is an empty list instead of a read from a closed query.
    for (int r = 0; q->isOpen() && r < q->recordCount(); ++r)
        names << q->valueAt(r, "Ugyfel_nev").toString();
    return names;
}

// The ways the dialog can be ended. Each row of result_data picks one of them.
enum class Close { Megsem, Esc, CloseBox, Megvan, DoubleClick };

} // namespace

// Needed so QTest::addColumn and QFETCH can carry the Close type.
Q_DECLARE_METATYPE(Close)

class TestKeres : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installWidgetBehaviour(); }
    // Member 3 points at type 9, which does not exist. Member 6 has every searched field null.
    void init()
    {
        m_folder = std::make_unique<TestDataFolder>();
        Beall() = TBeall();
        MessageBoxHook::arm();
        Db::exec("INSERT INTO tipus (Tipus, Tipus_nev) VALUES (1, 'Felnőtt'), (2, 'Ifjúsági ÁRVÍZ')");
        const QList<QVariantList> members{
            {1, "ÁRPÁD ŐRS", 1, "Szeged", "Fő utca 1", "06-30"},
            {2, "Kovács Anna", 2, "Árpádhalom", "Kert u. 2", QVariant()},
            {3, "Nagy Ödön", 9, "Makó", "Őrház sor 3", QVariant()}, // its type was deleted
            {4, "O'Brien Péter", QVariant(), "Szeged", "Tisza 50% part", QVariant()},
            {5, "Üres Úr", QVariant(), QVariant(), QVariant(), QVariant()},
            {6, QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}, // nothing searched is filled
        };
        // Each list binds by position to the six placeholders, and an empty QVariant is stored as
        // null.
        for (const QVariantList &m : members)
            Db::exec("INSERT INTO ugyfel (Ugyfel, Ugyfel_nev, Tipus, Cim_varos, Cim_cim, Telefon) VALUES (?, ?, ?, ?, "
                     "?, ?)",
                     m);
    }
    void cleanup()
    {
        MessageBoxHook::clear();
        m_folder.reset();
    }

    void statementLineByLine()
    {
        // The text is upper-cased, its apostrophe is doubled and it is wrapped in '%', so "o'b"
        // becomes '%O''B%'. The same pattern is OR'd over every searched column. The LEFT OUTER
        // JOIN keeps members whose type is missing.
        QCOMPARE(Tfrm_Keres::KeresSql("o'b").split('\n'),
                 QStringList({"SELECT", "  ugyfel.*,", "  tipus.tipus_nev", "FROM ugyfel",
                              "  LEFT OUTER JOIN tipus ON (ugyfel.tipus = tipus.tipus)",
                              "WHERE (UPPER(ugyfel_nev) LIKE '%O''B%') OR (UPPER(szulhely) LIKE '%O''B%') OR "
                              "(UPPER(telefon) LIKE '%O''B%') OR (UPPER(cim_varos) LIKE '%O''B%') OR (UPPER(cim_cim) "
                              "LIKE '%O''B%') OR (UPPER(szigszam) LIKE '%O''B%') OR (UPPER(horgigszam) LIKE '%O''B%') "
                              "OR (UPPER(horgvizsga) LIKE '%O''B%') OR (UPPER(horgaszjegy) LIKE '%O''B%') OR "
                              "(UPPER(tereng) LIKE '%O''B%') OR (UPPER(tipus_nev) LIKE '%O''B%')",
                              "ORDER BY ugyfel.ugyfel_nev;"}));
    }

    void whatIsFound_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names"); // in name order
        // Upper-casing on both sides lets the lower-case accented text match the capitals.
        QTest::newRow("small letters find capitals, accents too")
            << "árpád" << QStringList({"ÁRPÁD ŐRS", "Kovács Anna"}); // name, and a town
        QTest::newRow("ő finds Ő in name and street") << "őr" << QStringList({"ÁRPÁD ŐRS", "Nagy Ödön"});
        QTest::newRow("a type's name finds its members") << "árvíz" << QStringList({"Kovács Anna"});
        QTest::newRow("the street") << "kert u" << QStringList({"Kovács Anna"});
        QTest::newRow("an apostrophe, literally") << "o'brien" << QStringList({"O'Brien Péter"});
        // '%' and '_' are not escaped: '%' stands for any run of characters and '_' for one
        // character. So "50_ p" matches "50% p".
        QTest::newRow("percent keeps its LIKE meaning") << "tisza%part" << QStringList({"O'Brien Péter"});
        QTest::newRow("underscore keeps its LIKE meaning") << "50_ p" << QStringList({"O'Brien Péter"});
        // An empty text gives '%%', which matches any non-null value. Member 6 has only nulls, so
        // every LIKE is null and member 6 is not found.
        QTest::newRow("empty: every member with a searched field")
            << "" << QStringList({"ÁRPÁD ŐRS", "Kovács Anna", "Nagy Ödön", "O'Brien Péter", "Üres Úr"});
        // The LEFT OUTER JOIN gives this member a null tipus_nev, and the town still finds it.
        QTest::newRow("a deleted type: found by its own fields") << "makó" << QStringList({"Nagy Ödön"});
    }
    // After a hit, the results tab is shown, Megvan is enabled and the first record is current
    // (recNo counts from 1).
    void whatIsFound()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        Tfrm_Keres dlg;
        QCOMPARE(found(dlg, text), names);
        QVERIFY(MessageBoxHook::shown().isEmpty());
        QCOMPARE(dlg.findChild<QTabWidget *>("PageControl1")->currentIndex(), 1);
        QVERIFY(dlg.findChild<QPushButton *>("Button3")->isEnabled());
        QCOMPARE(dlg.Query()->recNo(), 1);
    }

    // An empty result shows the error box and stays on the search tab. Megvan starts disabled, and
    // once a hit has enabled it, a later empty search does not disable it.
    void nothingFoundKeepsMegvanOnceEnabled()
    {
        Tfrm_Keres dlg;
        auto *megvan = dlg.findChild<QPushButton *>("Button3");
        auto *lapok = dlg.findChild<QTabWidget *>("PageControl1");
        QCOMPARE(found(dlg, "nincs ilyen"), QStringList());
        QCOMPARE(MessageBoxHook::shown().size(), 1);
        QCOMPARE(MessageBoxHook::shown()[0].caption, QString("Hiba"));
        QCOMPARE(MessageBoxHook::shown()[0].text, QString("Nincs ilyen sor, keresés sikertelen"));
        QCOMPARE(lapok->currentIndex(), 0);
        QVERIFY(!megvan->isEnabled());
        found(dlg, "kovács");
        QVERIFY(megvan->isEnabled());
        // The tab is set back to 0 by hand so that the later check shows the failed search kept it
        // there.
        lapok->setCurrentIndex(0);
        QCOMPARE(found(dlg, "nincs ilyen"), QStringList());
        QVERIFY(megvan->isEnabled()); // stays so over an empty result
        QCOMPARE(lapok->currentIndex(), 0);
    }

    // The serial number reads as in the member list: five digits.
    void serialAsInTheMemberList()
    {
        // Serial 7 is shown zero-padded to five digits, as "00007".
        Db::exec("UPDATE ugyfel SET Sorszam = 7 WHERE Ugyfel = 2");
        // ReszletesKereses runs the dialog modally, and Return in Edit1 starts the search.
        QVERIFY(driveModal([&] { ReszletesKereses(); },
                           [&](QDialog *d) {
                               QTest::keyClicks(d->findChild<QLineEdit *>("Edit1"), "anna");
                               QTest::keyClick(d->findChild<QLineEdit *>("Edit1"), Qt::Key_Return);
                               auto *grid = d->findChild<QAbstractItemView *>("DBGrid1");
                               QCOMPARE(grid->model()->index(0, 1).data().toString(), QString("00007"));
                               d->reject();
                           }));
    }

    // A result of 2 is the Ugyfel of Kovács Anna, the only member "anna" finds. A result of -1
    // means the dialog closed without a choice, or a double click came before any search.
    void result_data()
    {
        QTest::addColumn<Close>("how");
        QTest::addColumn<bool>("searched");
        QTest::addColumn<int>("result");
        QTest::newRow("Megvan") << Close::Megvan << true << 2;
        QTest::newRow("double click") << Close::DoubleClick << true << 2;
        QTest::newRow("double click before any search") << Close::DoubleClick << false << -1;
        QTest::newRow("Bezár") << Close::Megsem << true << -1;
        QTest::newRow("Esc") << Close::Esc << true << -1;
        QTest::newRow("close box") << Close::CloseBox << false << -1;
    }
    void result()
    {
        QFETCH(Close, how);
        QFETCH(bool, searched);
        QFETCH(int, result);
        // -2 is never returned, so it shows whether got was assigned at all.
        int got = -2;
        QVERIFY(driveModal([&] { got = ReszletesKereses(); },
                           [&](QDialog *d) {
                               auto *dlg = static_cast<Tfrm_Keres *>(d);
                               if (searched) {
                                   QTest::keyClicks(dlg->findChild<QLineEdit *>("Edit1"), "anna");
                                   QTest::keyClick(dlg->findChild<QLineEdit *>("Edit1"), Qt::Key_Return);
                               } else {
                                   // Without a search, the results tab is opened so the empty grid
                                   // can still be clicked.
                                   dlg->findChild<QTabWidget *>("PageControl1")->setCurrentIndex(1);
                               }
                               auto *grid = dlg->findChild<QAbstractItemView *>("DBGrid1");
                               switch (how) {
                               case Close::Megsem:
                                   dlg->findChild<QPushButton *>("Button4")->click();
                                   break;
                               case Close::Esc:
                                   QTest::keyClick(grid, Qt::Key_Escape);
                                   break;
                               case Close::CloseBox:
                                   dlg->close();
                                   break;
                               case Close::Megvan:
                                   QTest::keyClick(grid, Qt::Key_Return);
                                   break;
                               case Close::DoubleClick:
                                   // The point (20, 8) in the viewport lies in the first row of
                                   // the grid.
                                   QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, QPoint(20, 8));
                                   break;
                               }
                           }));
        QCOMPARE(got, result);
    }

private:
    std::unique_ptr<TestDataFolder> m_folder;
};

QTEST_MAIN(TestKeres)
#include "tst_keres.moc"
