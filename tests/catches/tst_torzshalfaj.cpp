// Fish species: the chooser's results, the list in key order with the search in
// name order, new and edited rows saved by the list and seen by another
// connection at once, and the edit dialog that Esc does not close.
#include "catches/TorzsHalfaj.h"
#include "foundation/Beall.h"
#include "foundation/Folders.h"
#include "foundation/IniFile.h"
#include "foundation/Seged.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/WidgetBehaviour.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

namespace {

// Reads the names straight from the table in key order, not through any window. The connection
// name lets a test check what a second connection sees.
QStringList storedNames(const QString &connection = Db::Regiszter)
{
    QStringList names;
    Db::Statement st("SELECT halfaj_nev FROM halfaj ORDER BY halfaj", connection);
    while (st.step())
        names << st.column(0).toString();
    return names;
}

// Collects column 0 of every model row in display order. This is how the tests check that the list
// keeps key order while the search moves the current row.
QStringList gridNames(const ListWindow *w)
{
    QStringList names;
    for (int r = 0; r < w->model()->rowCount(); ++r)
        names << w->model()->index(r, 0).data().toString();
    return names;
}

// Gives the dataset's current record, not the grid selection, so the search result is checked
// where the data sits.
QString current(const ListWindow *w)
{
    return w->dataSet()->value("halfaj_nev").toString();
}

} // namespace

class tst_TorzsHalfaj : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDataFolder> m_folder;
    // `init` inserts these rows with keys 1 to 5 in this order, so this list is the key order.
    // Name order differs (Amur, Kárász, Keszeg, Pisztráng, Ponty), and the search rows depend on
    // that.
    const QStringList m_names{"Ponty", "Amur", "Pisztráng", "Keszeg", "Kárász"};

    // The list window on its own, shown and active, on the species with key halfaj.
    std::unique_ptr<Tfrm_TorzsHalfaj> shownWindow(int halfaj = 1)
    {
        // The dataset is opened before `locate`, because a closed dataset has nothing to position
        // on.
        auto w = std::make_unique<Tfrm_TorzsHalfaj>();
        w->dataSet()->open();
        w->dataSet()->locate("halfaj", halfaj);
        w->show();
        w->activateWindow();
        // Key clicks need an active window. A null return makes the caller's `QVERIFY(w)` fail
        // instead of typing into an inactive window.
        if (!QTest::qWaitForWindowActive(w.get()))
            return nullptr;
        return w;
    }

private slots:
    void initTestCase() { installWidgetBehaviour(); }
    void init()
    {
        // Each test gets its own data folder, and `cleanup` drops it again, so every test starts
        // with exactly the five rows.
        m_folder = std::make_unique<TestDataFolder>();
        for (int i = 0; i < m_names.size(); ++i)
            Db::exec("INSERT INTO halfaj (halfaj, halfaj_nev) VALUES (?, ?)", {i + 1, m_names[i]});
        // Resets the settings record to defaults so that values set by an earlier test, such as
        // `SorrendSzin` or `Betumeret`, do not carry over.
        Beall() = TBeall();
    }
    void cleanup()
    {
        // The message box hook is cleared before the folder goes, so no test inherits recorded
        // boxes.
        MessageBoxHook::clear();
        m_folder.reset();
    }

    void listInKeyOrderWithoutSortColour()
    {
        // Stores a place of 50,60 and a size of 600x500 for the window before it is created.
        AblakMeretMent("frm_TorzsHalfaj", 50, 60, 600, 500);
        // A sort colour is set here, yet the first cell is expected to have no background: the
        // key-ordered list shows no sort colour.
        Beall().SorrendSzin = 0x0000FF;
        auto w = shownWindow();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Halfajok"));
        QCOMPARE(w->findChild<QLabel *>("lblCim")->text(), QStringLiteral("Halfajok  "));
        QCOMPARE(w->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("halfaj"));
        QCOMPARE(gridNames(w.get()), m_names);
        QVERIFY(!w->model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>().isValid());
        // The status reads "row count: current position", so the five rows with Ponty (key 1,
        // first row) give "5: 1".
        QCOMPARE(w->statusPanel(0)->text(), QStringLiteral("5: 1"));
        QCOMPARE(w->geometry().topLeft(), QPoint(50, 60));
        // The stored 600x500 is ignored, and 449x383 is the window's own size.
        QCOMPARE(w->size(), QSize(449, 383)); // only the place is restored
    }

    // The first character is typed in the grid, the rest in the search box.
    void searchFollowsNameOrder_data()
    {
        QTest::addColumn<int>("startKey");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("found");
        QTest::newRow("a") << 1 << "a"
                           << "a"
                           << "Amur";
        // Ponty has key 1 and is the current row, but the search goes in name order, so "p" lands
        // on Pisztráng first.
        QTest::newRow("p: first by name, not by key") << 1 << "p"
                                                      << "p"
                                                      << "Pisztráng";
        // The grid passes the first character on in lower case, so the box shows "p" and the match
        // ignores case.
        QTest::newRow("capital P") << 1 << "P"
                                   << "p"
                                   << "Pisztráng";
        QTest::newRow("po") << 3 << "po"
                            << "po"
                            << "Ponty";
        QTest::newRow("pI, letter case ignored") << 1 << "pI"
                                                 << "pI"
                                                 << "Pisztráng";
        // Kárász comes before Keszeg in Hungarian order, whereas a plain code-point order would
        // put Keszeg first because "á" sorts after "e".
        QTest::newRow("k: Hungarian order") << 1 << "k"
                                            << "k"
                                            << "Kárász";
        QTest::newRow("ke") << 1 << "ke"
                            << "ke"
                            << "Keszeg";
        // Starting on key 4, a character that matches no name leaves Keszeg current.
        QTest::newRow("x: the row stays") << 4 << "x"
                                          << "x"
                                          << "Keszeg";
        // After "p" finds Pisztráng, "pz" matches nothing, so the row found by "p" stays.
        QTest::newRow("pz: the row found by p stays") << 1 << "pz"
                                                      << "pz"
                                                      << "Pisztráng";
    }
    void searchFollowsNameOrder()
    {
        QFETCH(int, startKey);
        QFETCH(QString, typed);
        QFETCH(QString, box);
        QFETCH(QString, found);
        auto w = shownWindow(startKey);
        QVERIFY(w);
        // Typing into the grid moves the focus to the search box, as the next comparison checks.
        typeText(w->grid(), typed.left(1));
        QCOMPARE(QApplication::focusWidget(), w->searchBox());
        typeText(w->searchBox(), typed.mid(1));
        QCOMPARE(w->searchBox()->text(), box);
        QCOMPARE(current(w.get()), found);
        QCOMPARE(gridNames(w.get()), m_names); // the list stays in key order
        // The grid's current row follows the found record, and its index in the key-ordered list
        // equals its index in `m_names`.
        QCOMPARE(w->grid()->currentIndex().row(), m_names.indexOf(found));
    }

    void chooserResults_data()
    {
        QTest::addColumn<bool>("acceptMode");
        QTest::addColumn<CloseBy>("way");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("result");
        QTest::newRow("Esc") << true << CloseBy::Esc << true << -1;
        QTest::newRow("Bezár") << true << CloseBy::Bezar << true << -1;
        QTest::newRow("close box") << true << CloseBy::CloseBox << true << -1;
        // Enter and Elfogad accept the current row, and `HalfajValaszt` was given key 3, so the
        // result is 3.
        QTest::newRow("Enter") << true << CloseBy::Enter << true << 3;
        QTest::newRow("Elfogad") << true << CloseBy::Elfogad << true << 3;
        // The double-click lands on the second row, Amur, so its key 2 is returned instead of the
        // starting key 3.
        QTest::newRow("double-click on Amur") << true << CloseBy::DoubleClick << true << 2;
        // Without accept mode, Enter does not close the chooser and the expected result is -1.
        QTest::newRow("Enter without accept mode") << false << CloseBy::Enter << false << -1;
        QTest::newRow("Esc without accept mode") << false << CloseBy::Esc << true << -1;
    }
    void chooserResults()
    {
        QFETCH(bool, acceptMode);
        QFETCH(CloseBy, way);
        QFETCH(bool, closes);
        QFETCH(int, result);
        // -2 is outside every expected result (-1, 0 or a key), so a missing assignment shows up
        // as a mismatch.
        int got = -2;
        // Starts as the opposite of the expected value, so the comparison fails if the dialog
        // callback never runs.
        bool acceptVisible = !acceptMode;
        // The first callback opens the modal chooser and the second acts on the shown dialog. The
        // returned flag is compared with the row's `closes`.
        const bool closed = driveModal([&] { got = HalfajValaszt(3, acceptMode); },
                                       [&](QDialog *dlg) {
                                           auto *w = qobject_cast<Tfrm_TorzsHalfaj *>(dlg);
                                           QVERIFY(w);
                                           acceptVisible =
                                               w->aElfogad()->isVisible() && w->aElfogad()->isEnabled();
                                           closeListWindow(w, way);
                                       });
        QCOMPARE(acceptVisible, acceptMode);
        QCOMPARE(closed, closes);
        QCOMPARE(got, result);
    }

    void chooserOpensOnTheGivenKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("result");
        QTest::newRow("existing key") << 3 << "5: 3" << 3;
        // A key that does not exist leaves the chooser on the first row, so the status reads "5:
        // 1" and Enter returns key 1.
        QTest::newRow("missing key") << 99 << "5: 1" << 1;
        // -1 behaves like a missing key.
        QTest::newRow("none") << -1 << "5: 1" << 1;
    }
    void chooserOpensOnTheGivenKey()
    {
        QFETCH(int, key);
        QFETCH(QString, status);
        QFETCH(int, result);
        int got = -2;
        QString shownStatus;
        QVERIFY(driveModal([&] { got = HalfajValaszt(key, true); },
                           [&](QDialog *dlg) {
                               auto *w = static_cast<ListWindow *>(dlg);
                               shownStatus = w->statusPanel(0)->text();
                               QTest::keyClick(w->grid(), Qt::Key_Return);
                           }));
        QCOMPARE(shownStatus, status);
        QCOMPARE(got, result);
    }

    void acceptingInAnEmptyListGivesZero()
    {
        // With the table empty there is no current row, and accepting gives 0 rather than the
        // cancel value -1.
        Db::exec("DELETE FROM halfaj");
        int got = -2;
        int rows = -1;
        QVERIFY(driveModal([&] { got = HalfajValaszt(-1, true); },
                           [&](QDialog *dlg) {
                               auto *w = static_cast<ListWindow *>(dlg);
                               rows = w->model()->rowCount();
                               QTest::keyClick(w->grid(), Qt::Key_Return);
                           }));
        QCOMPARE(rows, 0);
        QCOMPARE(got, 0);
    }

    // Esc is pressed first in every dialog and must leave it open; the button then
    // decides. A saved row is visible at once through a second connection.
    void newAndEditedRows_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("status");
        const QStringList base = m_names;
        QTest::newRow("new, OK") << Qt::Key_Insert << "Harcsa"
                                 << "OK" << (base + QStringList{"Harcsa"}) << "6: 6";
        // An empty name is saved as given, as an empty string.
        QTest::newRow("new, empty name, OK") << Qt::Key_Insert << ""
                                             << "OK" << (base + QStringList{""}) << "6: 6";
        // A cancelled insert leaves five rows, and the list returns to Amur, where
        // `shownWindow(2)` put it: "5: 2".
        QTest::newRow("new, Mégsem") << Qt::Key_Insert << "Harcsa"
                                     << "Mégsem" << base << "5: 2";
        QTest::newRow("new, close box") << Qt::Key_Insert << "Harcsa"
                                        << "close box" << base << "5: 2";
        QStringList renamed = base;
        // Index 1 is key 2, Amur, the row F2 edits because the window opens on key 2.
        renamed[1] = "Fehér amur";
        QTest::newRow("edit, OK") << Qt::Key_F2 << "Fehér amur"
                                  << "OK" << renamed << "5: 2";
        QTest::newRow("edit, Mégsem") << Qt::Key_F2 << "Fehér amur"
                                      << "Mégsem" << base << "5: 2";
        QTest::newRow("edit, close box") << Qt::Key_F2 << "Fehér amur"
                                         << "close box" << base << "5: 2";
    }
    void newAndEditedRows()
    {
        QFETCH(Qt::Key, key);
        QFETCH(QString, name);
        QFETCH(QString, button);
        QFETCH(QStringList, stored);
        QFETCH(QString, status);
        // The second connection is opened before the window, so the check after saving proves the
        // row reached the database and is not held in the list.
        m_folder->openOther("masik");
        auto w = shownWindow(2);
        QVERIFY(w);
        bool openAfterEsc = false, listOpenAfterEsc = false;
        int maxLength = 0;
        QSize size;
        QVERIFY(
            driveModal([&] { QTest::keyClick(w->grid(), key); },
                       [&](QDialog *dlg) {
                           QVERIFY(qobject_cast<Tfrm_TorzsHalfaj_Szerkeszt *>(dlg));
                           size = dlg->size();
                           auto *edit = dlg->findChild<QLineEdit *>("DBEdit1");
                           QCOMPARE(QApplication::focusWidget(), edit);
                           maxLength = edit->maxLength();
                           // Esc must close neither the edit dialog nor the list behind it. Both
                           // are recorded right after the key press.
                           QTest::keyClick(edit, Qt::Key_Escape);
                           openAfterEsc = dlg->isVisible();
                           listOpenAfterEsc = w->isVisible();
                           // The field's existing text (Amur when editing) is selected and erased
                           // before typing, so the field holds only the new name.
                           edit->selectAll();
                           QTest::keyClick(edit, Qt::Key_Backspace);
                           typeText(edit, name);
                           if (button == "close box")
                               dlg->close();
                           else
                               dlg->findChild<QPushButton *>(button == "OK" ? "btnOK" : "btnMegsem")->click();
                       }));
        QVERIFY(openAfterEsc);
        QVERIFY(listOpenAfterEsc);
        // The edit dialog has a fixed 232x147 size, and its name field accepts at most 50
        // characters.
        QCOMPARE(size, QSize(232, 147));
        QCOMPARE(maxLength, 50);
        // Whether the row was saved or cancelled, the dataset is back in browse state after the
        // dialog.
        QCOMPARE(w->dataSet()->state(), DataSet::State::Browse);
        QCOMPARE(storedNames(), stored);
        QCOMPARE(storedNames("masik"), stored);
        QCOMPARE(gridNames(w.get()), stored);
        QCOMPARE(w->statusPanel(0)->text(), status);
        // Closed before `cleanup` drops the folder the connection reads.
        Db::close("masik");
    }

    void editDialogKeysAndPlace()
    {
        // Stores only a place for the edit dialog, which it must open at.
        AblakHelyMent("frm_TorzsHalfaj_Szerkeszt", 40, 30);
        // The dialog takes its font size from the settings record.
        Beall().Betumeret = 11;
        auto w = shownWindow();
        QVERIFY(w);
        QPoint shownAt;
        int fontSize = 0;
        QStringList focusPath;
        QVERIFY(driveModal([&] { QTest::keyClick(w->grid(), Qt::Key_F2); },
                           [&](QDialog *dlg) {
                               shownAt = dlg->geometry().topLeft();
                               fontSize = dlg->font().pointSize();
                               // In the edit field, Enter moves the focus on to `btnOK` instead of
                               // submitting.
                               QTest::keyClick(QApplication::focusWidget(),
                                               Qt::Key_Return); // Enter moves on, as Tab does
                               focusPath << QApplication::focusWidget()->objectName();
                               QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                               focusPath << QApplication::focusWidget()->objectName();
                               // The dialog is moved to 70,90 so that closing it has a new place
                               // to store.
                               dlg->setGeometry(QRect(QPoint(70, 90), dlg->size()));
                               // Enter on a focused button presses it, so this cancels the dialog.
                               QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // presses Mégsem
                           }));
        QCOMPARE(shownAt, QPoint(40, 30));
        QCOMPARE(fontSize, 11);
        QCOMPARE(focusPath, QStringList({"btnOK", "btnMegsem"}));
        // Nothing is saved, because the dialog was left through Mégsem.
        QCOMPARE(storedNames(), m_names);
        const IniFile ini(folders().settingsFile);
        // On closing, the dialog's last place is written under its own section of the settings
        // file.
        QCOMPARE(ini.intValue("frm_TorzsHalfaj_Szerkeszt", "Left", 0), 70);
        QCOMPARE(ini.intValue("frm_TorzsHalfaj_Szerkeszt", "Top", 0), 90);
    }
};

QTEST_MAIN(tst_TorzsHalfaj)
#include "tst_torzshalfaj.moc"
