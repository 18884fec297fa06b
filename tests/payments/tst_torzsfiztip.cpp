// Payment types: the chooser's contract (result and output values for every way
// of closing), the list window's differences from the pattern, the new-row
// defaults, and the edit dialog that posts itself and stays open when the post
// is refused, the refusal being shown by the application's handler.
#include "foundation/Beall.h"
#include "foundation/Folders.h"
#include "foundation/IniFile.h"
#include "payments/TorzsFiztip.h"
#include "platform/db/DataSet.h"
#include "platform/ui/Application.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBoxes.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <functional>

namespace {

// The off-screen platform has no window manager to give the list the activation
// back when the edit dialog closes; the window's shortcuts need it.
void backToTheList(QWidget *w)
{
    // A failed QVERIFY here only returns from this helper; the failure is already recorded, and
    // the calling lambda carries on with its next step.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
}

// The click goes through the real toolbar button, as a user's would; widgetForAction gives null
// when the action has no widget on that toolbar.
QWidget *gomb(ListWindow *w, QAction *a)
{
    return w->toolBar()->widgetForAction(a);
}

// Hidden actions are skipped and each separator becomes "-", in order, so a comparison sees only
// what the user sees; a toolbar with a hidden Elfogad yields no "Elfogad" entry.
QStringList lathatoFeliratok(const QList<QAction *> &actions)
{
    QStringList texts;
    for (QAction *a : actions)
        if (a->isVisible())
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

// The defaults are sentinels, unlike any value the seeded rows give, so a closing that leaves the
// outputs alone is told apart from one that writes them. For example, Esc must leave -7, -8 and
// true, while the row with NULLs must give 0, 0 and false.
struct Valasz {
    int result = 0;
    int ido = -7; // what the caller had before
    int osszeg = -8;
    bool eves = true;
};

// FiztipValaszt is started with the given key and accept flag, the window it opens is handed to
// act, and the result plus the three output fields come back in one Valasz.
Valasz valaszt(int fiztip, bool elfogad, std::function<void(Tfrm_TorzsFiztip *)> act)
{
    Valasz v;
    // This stays false if FiztipValaszt returns without opening the dialog, and that case is then
    // failed below rather than passing silently.
    bool ran = false;
    // A dialog nobody drives (a window that opened what it should not) fails
    // the test instead of waiting for ever.
    QTimer guard;
    // The timer lives on this function's stack, so it is stopped when valaszt returns; only a
    // dialog still open after 10 seconds triggers it.
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        QTest::qFail("a dialog was left open", __FILE__, __LINE__);
        // Rejecting every visible dialog ends the modal loop, so the run continues with the next
        // test instead of hanging.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
                d->reject();
    });
    guard.start(10000);
    // The output arguments are the Valasz fields, so whatever the chooser writes there is what the
    // test reads back, and anything it leaves alone keeps its sentinel.
    driveModal([&] { v.result = FiztipValaszt(fiztip, elfogad, v.ido, v.osszeg, v.eves); },
               [&](QDialog *dlg) {
                   // qobject_cast gives null for a dialog of any other class; QVERIFY then fails
                   // and returns from this lambda before act runs, so ran stays false.
                   auto *w = qobject_cast<Tfrm_TorzsFiztip *>(dlg);
                   QVERIFY(w);
                   ran = true;
                   act(w);
               });
    if (!ran)
        QTest::qFail("the window was never driven", __FILE__, __LINE__);
    return v;
}

int sorokSzama()
{
    // Counts the rows actually stored, independent of any window's data set.
    return Db::scalar("SELECT COUNT(*) FROM fiztip").toInt();
}

} // namespace

// Each test function, and each data row, gets a fresh data folder through init and loses it in
// cleanup, so no test sees another test's rows or settings file.
class tst_TorzsFiztip : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDataFolder> m_folder;

private slots:
    void init()
    {
        m_folder = std::make_unique<TestDataFolder>();
        // Resetting the global settings keeps values changed by one test, such as SorrendSzin or
        // Betumeret, from leaking into the next one.
        Beall() = TBeall();
        // Arming the hook before every test lets the tests count the message boxes shown, starting
        // from zero.
        MessageBoxHook::arm();
        // The three rows cover an annual fee type (key 1), a non-annual one (key 2) and one whose
        // values are all NULL (key 3); the chooser cases rely on these exact keys and values.
        Db::exec("INSERT INTO fiztip (fiztip, fiztip_nev, ido, osszeg, eves, tagdij) VALUES (1, 'Tagdíj', 365, "
                 "12000, 'I', 'I'),"
                 "(2, 'Területi jegy', 30, 3500, 'N', 'N'), (3, 'Napijegy', NULL, NULL, NULL, NULL)");
    }
    void cleanup()
    {
        // Undoes init in reverse order: the recorded boxes are cleared, then the folder is
        // dropped.
        MessageBoxHook::clear();
        m_folder.reset();
    }

    void layoutOfTheWindow()
    {
        // The window is built but never shown; the table is opened directly so the model has rows
        // for the header and cell checks.
        Tfrm_TorzsFiztip w;
        w.Tbl()->open();
        QCOMPARE(w.windowTitle(), QStringLiteral("Jogcímek"));
        QCOMPARE(w.size(), QSize(439, 415));
        // The two trailing spaces are part of the expected caption and are compared exactly.
        QCOMPARE(w.findChild<QLabel *>("lblCim")->text(), QStringLiteral("Jogcímek  "));
        QVERIFY(!w.searchBox());
        // This is checked before accept mode is switched on, so Elfogad must not appear on the
        // toolbar here.
        QCOMPARE(lathatoFeliratok(w.toolBar()->actions()),
                 QStringList({"Új sor", "Szerkeszt", "Sor törlése", "-", "Bezár"}));
        w.setAcceptMode(true);
        // The two separators in a row are expected as they stand; hidden actions between them are
        // skipped by lathatoFeliratok.
        QCOMPARE(lathatoFeliratok(w.contextMenu()->actions()),
                 QStringList({"Új sor", "Szerkeszt", "Sor törlése", "-", "-", "Elfogad", "Bezár"}));
        // The search action stays hidden, matching the missing search box checked above.
        QVERIFY(!w.aKeres()->isVisible());
        QStringList titles, texts;
        // Collects the header titles and the first row's displayed texts column by column, for
        // whole-list comparisons.
        for (int c = 0; c < w.model()->columnCount(); ++c) {
            titles << w.model()->headerData(c, Qt::Horizontal).toString();
            texts << w.model()->index(0, c).data().toString();
        }
        QCOMPARE(titles, QStringList({"jogcím", "időtartam", "összeg", "tagdíj"}));
        // Shows how the stored values are displayed: 12000 appears as "12 000" with a space
        // grouping, and 'I' in the last column appears as "Igen".
        QCOMPARE(texts, QStringList({"Tagdíj", "365", "12 000", "Igen"}));
        QCOMPARE(w.model()->index(1, 3).data().toString(), QStringLiteral("Nem"));
        // A NULL amount must display as nothing, not as "0".
        QCOMPARE(w.model()->index(2, 2).data().toString(), QString()); // an empty amount stays empty
        QVERIFY(w.model()->index(0, 2).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
    }

    void columnsShareTheGridWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("design size") << 439;
        QTest::newRow("wider") << 701;
    }
    // The free width is the grid width less 44, split 45/20/20/15 percent; with 400 free pixels,
    // for instance, that gives 180, 80, 80 and 60. Two window widths show that the split is
    // recomputed on resize and is not fixed at the design size.
    void columnsShareTheGridWidth()
    {
        QFETCH(int, width);
        Tfrm_TorzsFiztip w;
        w.Tbl()->open();
        w.show();
        w.resize(width, 415);
        // QTRY_COMPARE waits for the resize to take effect before the grid's width is read.
        QTRY_COMPARE(w.width(), width);
        const int free = w.grid()->width() - 44;
        // Guards against a grid too narrow for the percentage checks to mean anything.
        QVERIFY(free > 300);
        QCOMPARE(w.grid()->columnWidth(0), qRound(free * 0.45));
        QCOMPARE(w.grid()->columnWidth(1), qRound(free * 0.2));
        QCOMPARE(w.grid()->columnWidth(2), qRound(free * 0.2));
        QCOMPARE(w.grid()->columnWidth(3), qRound(free * 0.15));
    }

    void statusAndSortColumn()
    {
        // The setting holds red in its low byte, so 0x0080ff becomes QColor(255, 128, 0): red ff,
        // green 80, blue 00.
        Beall().SorrendSzin = 0x0080ff; // red ff, green 80
        Valasz v = valaszt(2, true, [](Tfrm_TorzsFiztip *w) {
            // The panel shows the row count first and the current position second; opening on key
            // 2 gives "3 / 2", and one Down moves it to "3 / 3".
            QCOMPARE(w->statusPanel(0)->text(), QStringLiteral("3 / 2"));
            QTest::keyClick(w->grid(), Qt::Key_Down);
            QCOMPARE(w->statusPanel(0)->text(), QStringLiteral("3 / 3"));
            // Only the sort column, column 0, takes the colour; column 1 must not.
            QCOMPARE(w->model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 128, 0));
            QVERIFY(w->model()->index(0, 1).data(Qt::BackgroundRole).value<QColor>() != QColor(255, 128, 0));
            QTest::keyClick(w->grid(), Qt::Key_Escape);
        });
        // Esc gives -1.
        QCOMPARE(v.result, -1);
    }

    void chooser_data()
    {
        // Each row gives the key to open on, the accept mode, how the window is closed, the row it
        // must open on, and the expected result and outputs.
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("elfogad");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("opensOn");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("ido");
        QTest::addColumn<int>("osszeg");
        QTest::addColumn<bool>("eves");
        // A default Valasz supplies the sentinels that rows expect when the chooser writes
        // nothing.
        const Valasz untouched;
        QTest::newRow("Esc") << 2 << true << "Esc"
                             << "Területi jegy" << -1 << untouched.ido << untouched.osszeg << untouched.eves;
        QTest::newRow("Bezár") << 2 << true << "Bezár"
                               << "Területi jegy" << -1 << untouched.ido << untouched.osszeg
                               << untouched.eves;
        QTest::newRow("close box") << 2 << true << "close"
                                   << "Területi jegy" << -1 << untouched.ido << untouched.osszeg
                                   << untouched.eves;
        QTest::newRow("Enter, not annual") << 2 << true << "Enter"
                                           << "Területi jegy" << 2 << 30 << 3500 << false;
        QTest::newRow("Elfogad, annual") << 1 << true << "Elfogad"
                                         << "Tagdíj" << 1 << 365 << 12000 << true;
        QTest::newRow("empty values read as 0") << 3 << true << "Enter"
                                                << "Napijegy" << 3 << 0 << 0 << false;
        // An unknown key (99) and no key (-1) both open on the first row, Tagdíj, and Enter then
        // accepts that row.
        QTest::newRow("key that does not exist") << 99 << true << "Enter"
                                                 << "Tagdíj" << 1 << 365 << 12000 << true;
        QTest::newRow("no key") << -1 << true << "Enter"
                                << "Tagdíj" << 1 << 365 << 12000 << true;
        QTest::newRow("double-click accepts") << 1 << true << "double-click row 2"
                                              << "Tagdíj" << 2 << 30 << 3500 << false;
        // A double-click returns the clicked row even with accept mode off, unlike Enter (see
        // enterDoesNothingWithAcceptModeOff).
        QTest::newRow("double-click closes with accept mode off") << -1 << false << "double-click row 2"
                                                                  << "Tagdíj" << 2 << 30 << 3500 << false;
        QTest::newRow("Esc with accept mode off")
            << -1 << false << "Esc"
            << "Tagdíj" << -1 << untouched.ido << untouched.osszeg << untouched.eves;
    }
    void chooser()
    {
        QFETCH(int, key);
        QFETCH(bool, elfogad);
        QFETCH(QString, how);
        QFETCH(QString, opensOn);
        QFETCH(int, result);
        QFETCH(int, ido);
        QFETCH(int, osszeg);
        QFETCH(bool, eves);
        QString openedOn;
        const Valasz v = valaszt(key, elfogad, [&](Tfrm_TorzsFiztip *w) {
            // The row name is read as soon as the window opens, before any key moves the cursor.
            openedOn = w->Tbl()->value("fiztip_nev").toString();
            // Elfogad is visible only when accept mode is on.
            QCOMPARE(w->aElfogad()->isVisible(), elfogad);
            // The closing is chosen by the row's text; anything not named here falls through to
            // the double-click branch.
            if (how == "Esc")
                QTest::keyClick(w->grid(), Qt::Key_Escape);
            else if (how == "Bezár")
                QTest::mouseClick(gomb(w, w->aBezar()), Qt::LeftButton);
            else if (how == "close")
                w->close();
            else if (how == "Enter")
                QTest::keyClick(w->grid(), Qt::Key_Return);
            else if (how == "Elfogad")
                QTest::mouseClick(gomb(w, w->aElfogad()), Qt::LeftButton);
            else
                doubleClickCell(w->grid(), 1); // the second row
        });
        QCOMPARE(openedOn, opensOn);
        QCOMPARE(v.result, result);
        QCOMPARE(v.ido, ido);
        QCOMPARE(v.osszeg, osszeg);
        QCOMPARE(v.eves, eves);
    }

    void enterDoesNothingWithAcceptModeOff()
    {
        bool stillOpen = false;
        const Valasz v = valaszt(-1, false, [&](Tfrm_TorzsFiztip *w) {
            // Both the main Return and the keypad Enter are tried, since they arrive as different
            // keys.
            QTest::keyClick(w->grid(), Qt::Key_Return);
            QTest::keyClick(w->grid(), Qt::Key_Enter, Qt::KeypadModifier);
            // Read before Esc, which is what finally closes the window.
            stillOpen = w->isVisible();
            QTest::keyClick(w->grid(), Qt::Key_Escape);
        });
        QVERIFY(stillOpen);
        QCOMPARE(v.result, -1);
        // Ignoring Enter must not show any box either.
        QCOMPARE(MessageBoxHook::shown().size(), 0);
    }

    void emptyList_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        // On an empty list Enter still accepts and gives 0, writing zeros into every output; Esc
        // gives -1 and leaves the sentinels.
        QTest::newRow("Enter accepts no row") << "Enter" << 0;
        QTest::newRow("Esc") << "Esc" << -1;
    }
    void emptyList()
    {
        QFETCH(QString, how);
        QFETCH(int, result);
        Db::exec("DELETE FROM fiztip");
        // Starts as "?" so a panel that was never read cannot pass as the expected empty text.
        QString status = "?";
        const Valasz v = valaszt(-1, true, [&](Tfrm_TorzsFiztip *w) {
            status = w->statusPanel(0)->text();
            QTest::keyClick(w->grid(), how == "Enter" ? Qt::Key_Return : Qt::Key_Escape);
        });
        QCOMPARE(status, QString());
        QCOMPARE(v.result, result);
        const Valasz untouched;
        // Checks each output by the result: sentinels after Esc, zeros after Enter.
        QCOMPARE(v.ido, result == -1 ? untouched.ido : 0);
        QCOMPARE(v.osszeg, result == -1 ? untouched.osszeg : 0);
        QCOMPARE(v.eves, result == -1 ? untouched.eves : false);
    }

    void newTypeWithTheDefaults()
    {
        QStringList shown;
        bool focusOnName = false;
        const Valasz v = valaszt(-1, true, [&](Tfrm_TorzsFiztip *w) {
            // Insert opens the edit dialog on a new row; its defaults are read before anything is
            // typed.
            driveModal([&] { QTest::keyClick(w->grid(), Qt::Key_Insert); },
                       [&](QDialog *d) {
                           auto *nev = d->findChild<QLineEdit *>("DBEdit1");
                           // Focus is checked before typing, since typeText sends its keys to the
                           // name field anyway.
                           focusOnName = QApplication::focusWidget() == nev;
                           shown << nev->text() << d->findChild<QLineEdit *>("DBEdit2")->text()
                                 << d->findChild<QLineEdit *>("DBEdit3")->text()
                                 << (d->findChild<QCheckBox *>("DBCheckBox1")->isChecked() ? "I" : "N")
                                 << (d->findChild<QCheckBox *>("DBCheckBox2")->isChecked() ? "I" : "N");
                           typeText(nev, QStringLiteral("Horgászjegy"));
                           QTest::mouseClick(d->findChild<QPushButton *>("btnOK"), Qt::LeftButton);
                       });
            // The list must be active again before keys are sent to its grid.
            backToTheList(w);
            // The new row is stored and is now current: fourth of four.
            QCOMPARE(w->statusPanel(0)->text(), QStringLiteral("4 / 4"));
            QTest::keyClick(w->grid(), Qt::Key_Return);
        });
        QVERIFY(focusOnName);
        QCOMPARE(shown, QStringList({"", "365", "", "N", "N"}));
        QCOMPARE(sorokSzama(), 4);
        // The new key is the highest in the table, 4, and the chooser returns it.
        QCOMPARE(v.result, Db::scalar("SELECT MAX(fiztip) FROM fiztip").toInt());
        QCOMPARE(v.result, 4);
        QCOMPARE(v.ido, 365);
        // The amount is left NULL in the table (see below), yet the chooser reports it as 0.
        QCOMPARE(v.osszeg, 0);
        QCOMPARE(v.eves, false);
        // The fee column of the new row is stored as "N", matching the unticked default box.
        QCOMPARE(Db::scalar("SELECT tagdij FROM fiztip WHERE fiztip = 4").toString(), QStringLiteral("N"));
        Db::Statement st("SELECT fiztip_nev, ido, osszeg, eves FROM fiztip WHERE fiztip = 4");
        QVERIFY(st.step());
        QCOMPARE(st.column(0).toString(), QStringLiteral("Horgászjegy"));
        QCOMPARE(st.column(1).toInt(), 365);
        QVERIFY(st.column(2).isNull());
        QCOMPARE(st.column(3).toString(), QStringLiteral("N"));
    }

    void editByEnterAndKeys()
    {
        QStringList order;
        const Valasz v = valaszt(2, true, [&](Tfrm_TorzsFiztip *w) {
            // F2 opens the edit dialog on the current row, key 2.
            driveModal([&] { QTest::keyClick(w->grid(), Qt::Key_F2); },
                       [&](QDialog *d) {
                           // Each Return moves focus on, and the name of the newly focused widget
                           // is recorded, so the order list shows the whole Return path.
                           auto press = [&](Qt::Key k) {
                               QTest::keyClick(QApplication::focusWidget(), k);
                               order << QApplication::focusWidget()->objectName();
                           };
                           // The first entry is the widget focused when the dialog opens, before
                           // any key.
                           order << QApplication::focusWidget()->objectName();
                           press(Qt::Key_Return);
                           // Ctrl+A selects the field's text so the typed digits replace the old
                           // value instead of joining it.
                           QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
                           typeText(QApplication::focusWidget(), "45");
                           press(Qt::Key_Return);
                           QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
                           typeText(QApplication::focusWidget(), "4000");
                           press(Qt::Key_Return);
                           // Space ticks the annual box, and the fee box.
                           QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
                           press(Qt::Key_Return);
                           QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
                           press(Qt::Key_Return);
                           // Moving on with Return must not have changed the typed duration.
                           QCOMPARE(d->findChild<QLineEdit *>("DBEdit2")->text(), QStringLiteral("45"));
                           QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // presses OK
                       });
            backToTheList(w);
            // After OK the list's data set is back to browsing with the edit posted.
            QCOMPARE(w->Tbl()->state(), DataSet::State::Browse);
            // Row index 1 is key 2; 4000 is displayed as "4 000".
            QCOMPARE(w->model()->index(1, 2).data().toString(), QStringLiteral("4 000"));
            QTest::keyClick(w->grid(), Qt::Key_Return);
        });
        QCOMPARE(order, QStringList({"DBEdit1", "DBEdit2", "DBEdit3", "DBCheckBox1", "DBCheckBox2", "btnOK"}));
        QCOMPARE(v.result, 2);
        QCOMPARE(v.ido, 45);
        QCOMPARE(v.osszeg, 4000);
        // Both ticked boxes are stored as "I", as the two queries below confirm.
        QCOMPARE(v.eves, true);
        QCOMPARE(Db::scalar("SELECT eves FROM fiztip WHERE fiztip = 2").toString(), QStringLiteral("I"));
        QCOMPARE(Db::scalar("SELECT tagdij FROM fiztip WHERE fiztip = 2").toString(), QStringLiteral("I"));
        // Editing must not add a row.
        QCOMPARE(sorokSzama(), 3);
    }

    void cancelledDialogStoresNothing_data()
    {
        QTest::addColumn<bool>("newRow");
        QTest::addColumn<QString>("how");
        QTest::newRow("new row, Mégsem") << true << "Mégsem";
        QTest::newRow("new row, Esc") << true << "Esc";
        QTest::newRow("edit, Mégsem") << false << "Mégsem";
        QTest::newRow("edit, close box") << false << "close";
    }
    void cancelledDialogStoresNothing()
    {
        QFETCH(bool, newRow);
        QFETCH(QString, how);
        // A snapshot of every stored row, compared with the one taken after the dialog is
        // cancelled.
        const QStringList before = storedRows("SELECT fiztip, fiztip_nev, ido, osszeg, eves FROM fiztip ORDER BY fiztip");
        const Valasz v = valaszt(1, true, [&](Tfrm_TorzsFiztip *w) {
            driveModal([&] { QTest::keyClick(w->grid(), newRow ? Qt::Key_Insert : Qt::Key_F2); },
                       [&](QDialog *d) {
                           // Both a text field and a box are changed, so a cancelled dialog has
                           // something to throw away.
                           typeText(d->findChild<QLineEdit *>("DBEdit1"), "xyz");
                           d->findChild<QCheckBox *>("DBCheckBox1")->click();
                           if (how == "Mégsem")
                               QTest::mouseClick(d->findChild<QPushButton *>("btnMegsem"), Qt::LeftButton);
                           else if (how == "Esc")
                               QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                           else
                               d->close();
                       });
            backToTheList(w);
            QCOMPARE(w->Tbl()->state(), DataSet::State::Browse);
            // For a new row too, the cursor returns to the row it was on, key 1, and not to a
            // leftover appended row.
            QCOMPARE(w->Tbl()->value("fiztip_nev").toString(), QStringLiteral("Tagdíj"));
            // Still three rows, positioned on the first.
            QCOMPARE(w->statusPanel(0)->text(), QStringLiteral("3 / 1"));
            QTest::keyClick(w->grid(), Qt::Key_Return);
        });
        QCOMPARE(v.result, 1);
        const QStringList after = storedRows("SELECT fiztip, fiztip_nev, ido, osszeg, eves FROM fiztip ORDER BY fiztip");
        QCOMPARE(after, before);
    }

    void refusedPostKeepsTheDialogOpen_data()
    {
        QTest::addColumn<bool>("newRow");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message"); // the beginning of the error box's text
        // The three faults are a row deleted while it is edited, a name of 26 characters, and an
        // amount of 5000000000; the message column holds only the start of the expected error
        // text.
        QTest::newRow("row deleted by another workstation")
            << false << "deleted"
            << "A sort időközben egy másik munkaállomás törölte.";
        QTest::newRow("name longer than the field") << true << "long name"
                                                    << "Érvénytelen érték";
        QTest::newRow("amount beyond 32 bits") << true << "big amount"
                                               << "'5000000000' nem érvényes egész szám.";
    }
    void refusedPostKeepsTheDialogOpen()
    {
        QFETCH(bool, newRow);
        QFETCH(QString, fault);
        QFETCH(QString, message);
        // The dialog is run here on a data set of its own, without the list window; for a new row
        // the defaults are set by hand.
        DataSet fiztip;
        fiztip.setTable("fiztip");
        fiztip.open();
        // Row 2 is made current so the edit case edits it and the delete below removes that same
        // row.
        fiztip.locate("fiztip", 2);
        if (newRow) {
            fiztip.insert();
            fiztip.setValue("ido", 365);
            fiztip.setValue("eves", "N");
        } else {
            fiztip.edit();
        }
        Tfrm_TorzsFiztip_Szerkeszt d(&fiztip);
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        auto *nev = d.findChild<QLineEdit *>("DBEdit1");
        // Selecting first makes the typed name replace the stored one.
        nev->selectAll();
        typeText(nev, "Éves engedély");
        if (fault == "deleted")
            Db::exec("DELETE FROM fiztip WHERE fiztip = 2");
        else if (fault == "long name")
            fiztip.setValue("fiztip_nev", QString(26, QChar(u'ő')));
        else
            typeText(d.findChild<QLineEdit *>("DBEdit3"), "5000000000");
        // Captured just before OK so the checks below can show the refusal changed neither the
        // state nor the typed name.
        const DataSet::State state = fiztip.state();
        const QString typedName = fiztip.value("fiztip_nev").toString();

        QTest::mouseClick(d.findChild<QPushButton *>("btnOK"), Qt::LeftButton);

        // Exactly one box, captioned "Hiba", reports the refusal.
        QCOMPARE(MessageBoxHook::shown().size(), 1);
        QCOMPARE(MessageBoxHook::shown().first().caption, QStringLiteral("Hiba"));
        QVERIFY2(MessageBoxHook::shown().first().text.startsWith(message),
                 qPrintable(MessageBoxHook::shown().first().text));
        QVERIFY(d.isVisible());
        // The OK button must not be left in its pressed state after the box.
        QVERIFY(!d.findChild<QPushButton *>("btnOK")->isDown());
        // The dialog was never accepted, so its result remains Rejected.
        QCOMPARE(d.result(), int(QDialog::Rejected)); // not closed with OK
        QCOMPARE(fiztip.state(), state);
        QCOMPARE(fiztip.value("fiztip_nev").toString(), typedName);
        // Only the delete changes the count (to 2); the refused insert stores nothing.
        QCOMPARE(sorokSzama(), fault == "deleted" ? 2 : 3);

        // The user corrects the row (the deleted one cannot be) and tries again.
        if (fault == "deleted")
            return;
        if (fault == "long name")
            fiztip.setValue("fiztip_nev", QStringLiteral("Éves engedély"));
        else {
            d.findChild<QLineEdit *>("DBEdit3")->selectAll();
            typeText(d.findChild<QLineEdit *>("DBEdit3"), "50000");
        }
        QTest::mouseClick(d.findChild<QPushButton *>("btnOK"), Qt::LeftButton);
        // Still one box: the second post succeeds without another message.
        QCOMPARE(MessageBoxHook::shown().size(), 1);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(fiztip.state(), DataSet::State::Browse);
        // The retried row is stored once.
        QCOMPARE(Db::scalar("SELECT COUNT(*) FROM fiztip WHERE fiztip_nev = 'Éves engedély'").toInt(), 1);
    }

    void refusalInsideTheListWindow()
    {
        QStringList afterRefusal;
        const Valasz v = valaszt(-1, false, [&](Tfrm_TorzsFiztip *w) {
            driveModal([&] { QTest::keyClick(w->grid(), Qt::Key_Insert); },
                       [&](QDialog *d) {
                           // The over-long name is set on the list's own data set while its dialog
                           // is open.
                           w->Tbl()->setValue("fiztip_nev", QString(26, QChar('x')));
                           QTest::mouseClick(d->findChild<QPushButton *>("btnOK"), Qt::LeftButton);
                           // After the refusal the dialog must still be open and the data set
                           // still inserting.
                           afterRefusal << (d->isVisible() ? "open" : "closed")
                                        << (w->Tbl()->state() == DataSet::State::Insert ? "insert" : "other");
                           // Mégsem then drops the refused row, and the list returns to browsing.
                           QTest::mouseClick(d->findChild<QPushButton *>("btnMegsem"), Qt::LeftButton);
                       });
            backToTheList(w);
            afterRefusal << (w->Tbl()->state() == DataSet::State::Browse ? "browse" : "editing");
            QTest::keyClick(w->grid(), Qt::Key_Escape);
        });
        QCOMPARE(afterRefusal, QStringList({"open", "insert", "browse"}));
        QCOMPARE(MessageBoxHook::shown().size(), 1);
        QCOMPARE(v.result, -1);
        // No row was stored by the refused insert.
        QCOMPARE(sorokSzama(), 3);
    }

    void positionMemory()
    {
        {
            IniFile ini(folders().settingsFile);
            for (const char *s : {"frm_TorzsFiztip", "frm_TorzsFiztip_Szerkeszt"}) {
                // The same position and size are stored for the list and for the edit dialog.
                ini.setInt(s, "Left", 61);
                ini.setInt(s, "Top", 42);
                ini.setInt(s, "Width", 700);
                ini.setInt(s, "Height", 600);
            }
            ini.save();
        }
        // Font size 11 must reach the edit dialog (checked below).
        Beall().Betumeret = 11;
        QPoint listAt, dialogAt;
        QSize listSize;
        int dialogPoints = 0;
        valaszt(-1, false, [&](Tfrm_TorzsFiztip *w) {
            listAt = w->geometry().topLeft();
            listSize = w->size();
            driveModal([&] { QTest::keyClick(w->grid(), Qt::Key_F2); },
                       [&](QDialog *d) {
                           dialogAt = d->geometry().topLeft();
                           dialogPoints = d->font().pointSize();
                           // Moved before rejecting, so the saved position shows that a rejected
                           // close still stores where the dialog was.
                           d->setGeometry(QRect(QPoint(70, 80), d->size()));
                           d->reject();
                       });
            backToTheList(w);
            // The list is moved, then rejected; its new position must be saved too.
            w->setGeometry(QRect(QPoint(90, 100), w->size()));
            w->reject();
        });
        QCOMPARE(listAt, QPoint(61, 42));
        // The stored 700 by 600 is ignored; only the position is taken from the file.
        QCOMPARE(listSize, QSize(439, 415)); // the design size is kept
        QCOMPARE(dialogAt, QPoint(61, 42));
        QCOMPARE(dialogPoints, 11);
        const IniFile ini(folders().settingsFile);
        QCOMPARE(ini.intValue("frm_TorzsFiztip_Szerkeszt", "Left", 0), 70);
        QCOMPARE(ini.intValue("frm_TorzsFiztip_Szerkeszt", "Top", 0), 80);
        QCOMPARE(ini.intValue("frm_TorzsFiztip", "Left", 0), 90);
        // The list's saved width is its design width, not the stored 700.
        QCOMPARE(ini.intValue("frm_TorzsFiztip", "Width", 0), 439);
    }
};

// The application object of the program, so that errors nobody catches reach
// its handler as they do in the program.
int main(int argc, char *argv[])
{
    VornApplication app(argc, argv);
    tst_TorzsFiztip test;
    // qExec runs each private slot in turn, with init before it and cleanup after it.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_torzsfiztip.moc"
