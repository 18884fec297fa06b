// The list-window pattern on a small window over tipus: search box and typing in
// the grid, accept mode, closing, status text, delete question, new and edit rows
// with either side posting, position memory and fonts.
#include "foundation/Beall.h"
#include "foundation/IniFile.h"
#include "foundation/Seged.h"
#include "platform/ui/GridView.h"
#include "platform/ui/ListWindow.h"
#include "platform/ui/MenuStyle.h"
#include "platform/ui/MessageBoxes.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <functional>

Q_DECLARE_METATYPE(ListWindow::Posting)

namespace {

// A small ListWindow over the tipus table. The real edit dialog is replaced by the dialog
// function, so a test can script what it does and count how often the window asks for it.
class TipusWindow : public ListWindow {
public:
    DataSet tipus{this};
    std::function<bool()> dialog; // what the edit dialog does; true for OK
    // Counts the calls to execEditDialog. Tests expect 0 where Enter or a double click should
    // accept or do nothing.
    int dialogRuns = 0;

    TipusWindow()
    {
        // The settings section the window's place and size are kept under;
        // placeAndFontsOnShowPlaceOnClose and sizeRestoredWhenAsked seed and read it.
        setWindowName("frm_TorzsMe");
        setWindowTitle("Tagság típusok");
        resize(441, 465);
        // The tests rely on rows coming in name order, not key order: the grid's row 2 is
        // kedvezményes, and Nyugdíjas is position 5 in the status text.
        tipus.setTable("tipus", "Tipus_nev");
        // The data set is opened before setDataSet hands it to the window with the one shown
        // column.
        tipus.open();
        setTitleStrip("Tagság típusok  ", "Tipus_nev");
        setDataSet(&tipus, {{"Tipus_nev", "típus"}});
    }

    // Name of the current row; tests use it to see where a search or a click moved the cursor.
    QString current() const { return tipus.value("Tipus_nev").toString(); }

protected:
    // Gives a new row the next free key. With keys 1–6 present, newAndEditedRows sees 7 inside the
    // dialog.
    void initNewRow() override { tipus.setValue("Tipus", KovetkezoAzon("tipus", "Tipus")); }
    // With no dialog set this returns false, as if the dialog were cancelled. That is why
    // doubleClick finds the data set back in Browse.
    bool execEditDialog() override
    {
        ++dialogRuns;
        return dialog ? dialog() : false;
    }
};


// Flattens actions to their texts, with "-" for a separator, so a toolbar or menu can be compared
// with one list.
QStringList captions(const QList<QAction *> &actions)
{
    QStringList texts;
    for (QAction *a : actions)
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

} // namespace

class tst_UiListWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDataFolder> m_folder;
    std::unique_ptr<TipusWindow> m_w;

    // Activation is needed because key clicks go to the focus widget. The call fails the caller's
    // QVERIFY if the window never becomes active.
    bool showWindow()
    {
        m_w->show();
        m_w->activateWindow();
        return QTest::qWaitForWindowActive(m_w.get());
    }
    QLineEdit *search() const { return m_w->searchBox(); }
    QWidget *grid() const { return m_w->grid(); }

private slots:
    void init()
    {
        m_folder = std::make_unique<TestDataFolder>();
        // Six rows keyed 1–6. The lower-case "kedvezményes" and the accented "Őstag" and "Kölyök"
        // exercise case and non-ASCII matching in the search.
        Db::exec("INSERT INTO tipus (Tipus, Tipus_nev, szin) VALUES (1, 'Felnőtt', -1), (2, 'Ifjúsági', -1),"
                 "(3, 'kedvezményes', -1), (4, 'Kölyök', -1), (5, 'Őstag', -1), (6, 'Nyugdíjas', -1)");
        // Resets the settings object to TBeall's defaults, so a font size or colour set by one
        // test does not carry into the next.
        Beall() = TBeall();
        m_w = std::make_unique<TipusWindow>();
    }
    void cleanup()
    {
        // The box hook is cleared first, then the window is destroyed before the folder it was
        // opened in.
        MessageBoxHook::clear();
        m_w.reset();
        m_folder.reset();
    }

    void windowCommandsGoBeforeTheSearchBoxKeys()
    {
        // A line edit claims editing keys for itself: Ctrl+A everywhere, Ctrl+E
        // (end of line) under X11. A command of the window with that key wins.
        QAction command(QStringLiteral("Parancs"), m_w.get());
        command.setShortcut(Qt::CTRL | Qt::Key_A);
        m_w->addAction(&command);
        QSignalSpy triggered(&command, &QAction::triggered);
        m_w->show();
        QVERIFY(QTest::qWaitForWindowActive(m_w.get()));
        search()->setFocus();
        search()->setText(QStringLiteral("abc"));
        // Clears any selection setText may have left, so a later selection can only come from the
        // key.
        search()->deselect();
        QTest::keyClick(search(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(triggered.count(), 1);
        // The command took Ctrl+A, so the box did not select its text.
        QVERIFY(!search()->hasSelectedText());
        // A disabled command leaves the key to the box.
        command.setEnabled(false);
        QTest::keyClick(search(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(triggered.count(), 1);
        // With the command disabled, the box's own Ctrl+A runs and selects all of "abc".
        QCOMPARE(search()->selectedText(), QStringLiteral("abc"));
    }

    void layoutOfTheWindow()
    {
        QCOMPARE(captions(m_w->toolBar()->actions()),
                 QStringList({"Új sor", "Szerkeszt", "Sor törlése", "-", "Elfogad", "Bezár"}));
        QCOMPARE(captions(m_w->contextMenu()->actions()),
                 QStringList({"Új sor", "Szerkeszt", "Sor törlése", "-", "Kereső", "-", "Elfogad", "Bezár"}));
        QCOMPARE(m_w->toolBar()->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        QCOMPARE(m_w->aTorol()->toolTip(), QStringLiteral("Sor törlése"));
        // Exact pixel sizes of the title strip, search box and status panels are part of the
        // window's layout.
        QCOMPARE(m_w->findChild<QWidget *>("titleStrip")->height(), 33);
        QCOMPARE(search()->width(), 121);
        QCOMPARE(m_w->findChild<QLabel *>("lblCim")->text(), QStringLiteral("Tagság típusok  "));
        QCOMPARE(m_w->statusPanel(0)->width(), 77);
        QCOMPARE(m_w->statusPanel(1)->width(), 50);
        QVERIFY(m_w->statusPanel(0)->alignment() & Qt::AlignHCenter);
    }

    void typingInTheGridJumpsToTheSearchBox_data()
    {
        // Rows pair a typed character with the expected box text and current row. An empty box
        // means the key was ignored and focus stayed in the grid.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("box"); // empty: nothing happened
        QTest::addColumn<QString>("current");
        QTest::newRow("k") << "k"
                           << "k"
                           << "kedvezményes";
        QTest::newRow("capital K") << "K"
                                   << "k"
                                   << "kedvezményes";
        // A capital is lowered in the box ("Ő" → "ő") yet still finds "Őstag", so the match
        // ignores case.
        QTest::newRow("capital Ő") << "Ő"
                                   << "ő"
                                   << "Őstag";
        QTest::newRow("n") << "n"
                           << "n"
                           << "Nyugdíjas";
        // A digit is taken into the box even though no name matches, and the row stays on the
        // first row, Felnőtt.
        QTest::newRow("digit, no name begins so") << "7"
                                                  << "7"
                                                  << "Felnőtt";
        QTest::newRow("blank") << " "
                               << ""
                               << "Felnőtt";
        QTest::newRow("hyphen") << "-"
                                << ""
                                << "Felnőtt";
        QTest::newRow("letter of another alphabet") << "ä"
                                                    << ""
                                                    << "Felnőtt";
    }
    void typingInTheGridJumpsToTheSearchBox()
    {
        QFETCH(QString, typed);
        QFETCH(QString, box);
        QFETCH(QString, current);
        QVERIFY(showWindow());
        QCOMPARE(QApplication::focusWidget(), grid());
        typeText(grid(), typed);
        QCOMPARE(search()->text(), box);
        QCOMPARE(m_w->current(), current);
        // Focus moves to the box only when the character was taken.
        QCOMPARE(QApplication::focusWidget(), box.isEmpty() ? grid() : static_cast<QWidget *>(search()));
        if (!box.isEmpty()) {
            // Caret after the single character and no selection, so the next typed character
            // appends instead of replacing; searchGoesOnInTheBox depends on this.
            QCOMPARE(search()->cursorPosition(), 1);
            QVERIFY(!search()->hasSelectedText());
        }
    }

    void searchGoesOnInTheBox()
    {
        QVERIFY(showWindow());
        typeText(grid(), "k");
        typeText(search(), "ö"); // after the caret, not over a selection
        QCOMPARE(search()->text(), QStringLiteral("kö"));
        // "kö" now skips "kedvezményes" and lands on "Kölyök".
        QCOMPARE(m_w->current(), QStringLiteral("Kölyök"));
        typeText(search(), "x"); // no name begins so: the row stays
        QCOMPARE(m_w->current(), QStringLiteral("Kölyök"));
    }

    void searchBoxKeys()
    {
        QVERIFY(showWindow());
        // "i" moves to Ifjúsági and puts focus in the box.
        typeText(grid(), "i");
        // Down leaves the box and gives focus back to the grid.
        QTest::keyClick(search(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), grid());
        QTest::keyClick(grid(), Qt::Key_F, Qt::ControlModifier); // aKeres
        QCOMPARE(QApplication::focusWidget(), search());
        QCOMPARE(search()->selectedText(), QStringLiteral("i")); // entering selects the text
        QSignalSpy finished(m_w.get(), &QDialog::finished);
        // Return in the box, outside accept mode, only hands focus back to the grid. The spy
        // proves the window did not finish.
        QTest::keyClick(search(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), grid());
        QVERIFY(m_w->isVisible());
        QTest::keyClick(grid(), Qt::Key_Return); // nothing without accept mode
        QVERIFY(m_w->isVisible());
        QCOMPARE(finished.count(), 0);
        QCOMPARE(m_w->dialogRuns, 0);
    }

    void acceptActionOnlyInAcceptMode()
    {
        // By default the accept action is both hidden and disabled; setAcceptMode(true) turns on
        // both.
        QVERIFY(!m_w->aElfogad()->isVisible());
        QVERIFY(!m_w->aElfogad()->isEnabled());
        m_w->setAcceptMode(true);
        QVERIFY(m_w->aElfogad()->isVisible());
        QVERIFY(m_w->aElfogad()->isEnabled());
        QVERIFY(showWindow());
        // Checks the toolbar's actual button, which can be visible only once the window is shown.
        auto *button = qobject_cast<QToolButton *>(m_w->toolBar()->widgetForAction(m_w->aElfogad()));
        QVERIFY(button && button->isVisible());
    }

    void enterAcceptsInAcceptMode_data()
    {
        QTest::addColumn<bool>("fromSearchBox");
        QTest::newRow("grid") << false;
        QTest::newRow("search box") << true;
    }
    void enterAcceptsInAcceptMode()
    {
        QFETCH(bool, fromSearchBox);
        m_w->setAcceptMode(true);
        QVERIFY(showWindow());
        // Typing "n" selects Nyugdíjas (key 6) and leaves focus in the box. The grid row puts
        // focus back in the grid.
        typeText(grid(), "n");
        if (!fromSearchBox)
            grid()->setFocus();
        QSignalSpy finished(m_w.get(), &QDialog::finished);
        // Return goes to whichever widget has focus, so both rows end with one Accepted finish on
        // Nyugdíjas's row.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toInt(), int(QDialog::Accepted));
        QCOMPARE(m_w->tipus.value("Tipus").toInt(), 6);
    }

    void cancelWays_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("Esc") << 0;
        QTest::newRow("close box") << 1;
        QTest::newRow("Bezár") << 2;
    }
    void cancelWays()
    {
        // 0 is Esc in the grid, 1 the close box, 2 the Bezár toolbar button. Each must finish
        // exactly once, with Rejected.
        QFETCH(int, way);
        m_w->setAcceptMode(true);
        QVERIFY(showWindow());
        QSignalSpy finished(m_w.get(), &QDialog::finished);
        if (way == 0)
            QTest::keyClick(grid(), Qt::Key_Escape);
        else if (way == 1)
            m_w->close();
        else
            QTest::mouseClick(m_w->toolBar()->widgetForAction(m_w->aBezar()), Qt::LeftButton);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
    }

    void doubleClick_data()
    {
        QTest::addColumn<bool>("acceptMode");
        QTest::newRow("accepts in accept mode") << true;
        QTest::newRow("edits otherwise") << false;
    }
    void doubleClick()
    {
        QFETCH(bool, acceptMode);
        m_w->setAcceptMode(acceptMode);
        QVERIFY(showWindow());
        QSignalSpy finished(m_w.get(), &QDialog::finished);
        // Grid row 2 is kedvezményes, the third row in name order.
        doubleClickCell(m_w->grid(), 2);
        QCOMPARE(m_w->current(), QStringLiteral("kedvezményes"));
        // In accept mode the double click finishes without running the dialog. Otherwise it runs
        // the dialog once, and the unset dialog cancels.
        QCOMPARE(finished.count(), acceptMode ? 1 : 0);
        QCOMPARE(m_w->dialogRuns, acceptMode ? 0 : 1);
        QCOMPARE(m_w->tipus.state(), DataSet::State::Browse); // the edit ended with Cancel
    }

    void statusTextFollowsTheCurrentRow()
    {
        QVERIFY(showWindow());
        QLabel *panel = m_w->statusPanel(0);
        // Default format "count: position": six rows, on the first.
        QCOMPARE(panel->text(), QStringLiteral("6: 1"));
        QTest::keyClick(grid(), Qt::Key_Down);
        QCOMPARE(panel->text(), QStringLiteral("6: 2"));
        typeText(grid(), "n");
        // "n" jumps to Nyugdíjas, fifth in name order.
        QCOMPARE(panel->text(), QStringLiteral("6: 5"));
        m_w->setStatusText(ListWindow::StatusText::CountSlashPos);
        m_w->tipus.first();
        // The CountSlashPos format shows the same numbers as "6 / 1".
        QCOMPARE(panel->text(), QStringLiteral("6 / 1"));
        Db::exec("DELETE FROM tipus");
        m_w->tipus.refresh();
        // An empty table shows no text at all, not "0: 0".
        QCOMPARE(panel->text(), QString());
    }

    void deleteAsksAndDeletesOnlyOnYes_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<QString>("question"); // empty: the default one
        QTest::addColumn<int>("rows");
        // Yes removes kedvezményes and leaves 5 rows; No keeps all 6. The third row swaps in its
        // own question text.
        QTest::newRow("yes") << QMessageBox::Yes << "" << 5;
        QTest::newRow("no") << QMessageBox::No << "" << 6;
        QTest::newRow("own question") << QMessageBox::Yes << "Valóban töröljem a bejegyzést?" << 5;
    }
    void deleteAsksAndDeletesOnlyOnYes()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(QString, question);
        QFETCH(int, rows);
        if (!question.isEmpty())
            m_w->setDeleteQuestion(question);
        MessageBoxHook::expect(answer);
        QVERIFY(showWindow());
        typeText(grid(), "k");
        // Typing moved focus to the search box, so it is put back on the grid before Ctrl+Delete.
        grid()->setFocus();
        QTest::keyClick(grid(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(MessageBoxHook::shown().size(), 1);
        QCOMPARE(MessageBoxHook::shown().first().caption, QStringLiteral("Megerősítés"));
        QCOMPARE(MessageBoxHook::shown().first().text,
                 question.isEmpty() ? QStringLiteral("Valóban töröljem a sort?") : question);
        QCOMPARE(m_w->tipus.recordCount(), rows);
        QCOMPARE(Db::scalar("SELECT count(*) FROM tipus WHERE Tipus_nev = 'kedvezményes'").toInt(),
                 rows == 6 ? 1 : 0);
    }

    void newAndEditedRows_data()
    {
        // Insert starts a new row and F2 edits the current one. dialogPosts is true only with
        // ByDialog; with ByList the list posts when the dialog returns true.
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<ListWindow::Posting>("posting");
        QTest::addColumn<bool>("dialogPosts");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("stored");
        const auto byDialog = ListWindow::Posting::ByDialog;
        const auto byList = ListWindow::Posting::ByList;
        QTest::newRow("new, dialog posts") << Qt::Key_Insert << byDialog << true << true << true;
        QTest::newRow("new, dialog cancelled") << Qt::Key_Insert << byDialog << false << false << false;
        QTest::newRow("new, list posts on OK") << Qt::Key_Insert << byList << false << true << true;
        QTest::newRow("new, list cancels") << Qt::Key_Insert << byList << false << false << false;
        QTest::newRow("edit, dialog posts") << Qt::Key_F2 << byDialog << true << true << true;
        QTest::newRow("edit, dialog cancelled") << Qt::Key_F2 << byDialog << false << false << false;
        QTest::newRow("edit, list posts on OK") << Qt::Key_F2 << byList << false << true << true;
        QTest::newRow("edit, list cancels") << Qt::Key_F2 << byList << false << false << false;
    }
    void newAndEditedRows()
    {
        QFETCH(Qt::Key, key);
        QFETCH(ListWindow::Posting, posting);
        QFETCH(bool, dialogPosts);
        QFETCH(bool, ok);
        QFETCH(bool, stored);
        m_w->setPosting(posting);
        QVariant keyInDialog;
        // Captured by reference. keyInDialog records the key the dialog sees when it opens, before
        // it renames the row to Aranytag.
        m_w->dialog = [&] {
            keyInDialog = m_w->tipus.value("Tipus");
            m_w->tipus.setValue("Tipus_nev", "Aranytag");
            if (dialogPosts)
                m_w->tipus.post();
            return ok;
        };
        QVERIFY(showWindow());
        QTest::keyClick(grid(), key);
        QCOMPARE(m_w->dialogRuns, 1);
        // 7 comes from initNewRow. 1 is Felnőtt's key, since Felnőtt is the current first row when
        // F2 is pressed.
        QCOMPARE(keyInDialog.toInt(), key == Qt::Key_Insert ? 7 : 1); // next key, or Felnőtt's own
        QCOMPARE(m_w->tipus.state(), DataSet::State::Browse);
        const int count = Db::scalar("SELECT count(*) FROM tipus").toInt();
        // Only a stored new row adds a seventh row. An edit renames Felnőtt in place, so Felnőtt's
        // count drops to 0 only for a stored F2.
        QCOMPARE(count, key == Qt::Key_Insert && stored ? 7 : 6);
        QCOMPARE(Db::scalar("SELECT count(*) FROM tipus WHERE Tipus_nev = 'Aranytag'").toInt(),
                 stored ? 1 : 0);
        QCOMPARE(Db::scalar("SELECT count(*) FROM tipus WHERE Tipus_nev = 'Felnőtt'").toInt(),
                 key == Qt::Key_F2 && stored ? 0 : 1);
    }

    // A post of the list refused: the message, then the dialog again over the
    // values typed; giving up there leaves no row, correcting them stores it.
    void refusedPostOfTheListShowsTheDialogAgain_data()
    {
        QTest::addColumn<bool>("corrected");
        QTest::newRow("then cancelled") << false;
        QTest::newRow("then corrected") << true;
    }
    void refusedPostOfTheListShowsTheDialogAgain()
    {
        QFETCH(bool, corrected);
        // The hooked boxes are recorded; the test reads them back with MessageBoxHook::shown()
        // below.
        MessageBoxHook::arm();
        m_w->setPosting(ListWindow::Posting::ByList);
        const QString tooLong(30, 'x'); // longer than the field
        QStringList shown;
        m_w->dialog = [&] {
            shown << m_w->tipus.value("Tipus_nev").toString();
            // dialogRuns is increased before dialog() is called, so the first run sees 1. That run
            // puts in a name too long for the field and returns true, so the list posts it.
            if (m_w->dialogRuns == 1) {
                m_w->tipus.setValue("Tipus_nev", tooLong);
                return true;
            }
            // The second run sees the same too-long text. It either replaces it with a valid name
            // (key 7) or gives up.
            if (corrected)
                m_w->tipus.setValue("Tipus_nev", QStringLiteral("Pártoló"));
            return corrected;
        };
        // The action is triggered directly, without the window being shown.
        m_w->aUj()->trigger();
        QCOMPARE(m_w->dialogRuns, 2);
        QCOMPARE(shown.value(1), tooLong); // nothing typed was lost
        QCOMPARE(MessageBoxHook::shown().size(), 1);
        QVERIFY(MessageBoxHook::shown()[0].text.contains("legfeljebb 25 karakter"));
        QCOMPARE(m_w->tipus.state(), DataSet::State::Browse);
        QCOMPARE(Db::scalar("SELECT count(*) FROM tipus").toInt(), corrected ? 7 : 6);
        QCOMPARE(Db::scalar("SELECT count(*) FROM tipus WHERE Tipus = 7 AND Tipus_nev = 'Pártoló'").toInt(),
                 corrected ? 1 : 0);
    }

    // A storage error inside an action's handler ends the action with the
    // error box; the window goes on working.
    void storageErrorInAnActionShowsTheErrorBox()
    {
        // The trigger makes every DELETE on tipus fail inside the database with the given message.
        Db::exec("CREATE TRIGGER nincs_torles BEFORE DELETE ON tipus BEGIN SELECT RAISE(ABORT, 'tiltott törlés'); END");
        QVERIFY(showWindow());
        MessageBoxHook::expect(QMessageBox::Yes); // the delete question
        QTest::keyClick(grid(), Qt::Key_Delete, Qt::ControlModifier);
        // Two boxes: first the delete question, then the error box carrying the database's
        // message.
        QCOMPARE(MessageBoxHook::shown().size(), 2);
        QCOMPARE(MessageBoxHook::shown()[1].caption, QStringLiteral("Hiba"));
        QVERIFY2(MessageBoxHook::shown()[1].text.contains("tiltott törlés"),
                 qPrintable(MessageBoxHook::shown()[1].text));
        QVERIFY(m_w->isVisible());
        QCOMPARE(Db::scalar("SELECT count(*) FROM tipus").toInt(), 6);
        QCOMPARE(m_w->tipus.state(), DataSet::State::Browse);
        // The window still navigates after the error: Down moves from position 1 to 2.
        QTest::keyClick(grid(), Qt::Key_Down);
        QCOMPARE(m_w->tipus.recNo(), 2);
    }

    void placeAndFontsOnShowPlaceOnClose()
    {
        AblakHelyMent("frm_TorzsMe", 50, 60);
        Beall().Betumeret = 10;
        // The test expects this value to colour the sort column as QColor(255, 0, 0): the low byte
        // becomes the red component.
        Beall().SorrendSzin = 0x0000FF;
        m_w->setSortColumn(0);
        QVERIFY(showWindow());
        QCOMPARE(m_w->geometry().topLeft(), QPoint(50, 60));
        // Without a second argument to setWindowName, only the place is restored; the size stays
        // 441×465.
        QCOMPARE(m_w->size(), QSize(441, 465)); // design size kept
        QCOMPARE(m_w->font().pointSize(), 10);
        QCOMPARE(m_w->grid()->font().pointSize(), 10);
        const QFont box = search()->font();
        QCOMPARE(box.family(), QStringLiteral("Tahoma"));
        QVERIFY(box.bold());
        QCOMPARE(box.pointSize(), 8);
        const QFont title = m_w->findChild<QLabel *>("lblCim")->font();
        QCOMPARE(title.family(), QStringLiteral("Arial"));
        QVERIFY(title.bold());
        QCOMPARE(title.pixelSize(), 15);
        QCOMPARE(m_w->model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
        QCOMPARE(m_w->contextMenu()->style(), MenuStyle::instance()); // owner-drawn

        // Closing through Bezár stores the window's current place and size: left, top, width and
        // height.
        m_w->setGeometry(70, 80, 500, 400);
        m_w->aBezar()->trigger();
        const IniFile ini(folders().settingsFile);
        QCOMPARE(ini.intValue("frm_TorzsMe", "Left", 0), 70);
        QCOMPARE(ini.intValue("frm_TorzsMe", "Top", 0), 80);
        QCOMPARE(ini.intValue("frm_TorzsMe", "Width", 0), 500);
        QCOMPARE(ini.intValue("frm_TorzsMe", "Height", 0), 400);
    }

    void sizeRestoredWhenAsked()
    {
        AblakMeretMent("frm_TorzsMe", 30, 40, 520, 300);
        // The true argument makes show restore the stored size as well (520×300), not only the
        // place.
        m_w->setWindowName("frm_TorzsMe", true);
        QVERIFY(showWindow());
        QCOMPARE(m_w->geometry().topLeft(), QPoint(30, 40));
        QCOMPARE(m_w->size(), QSize(520, 300));
    }
};

QTEST_MAIN(tst_UiListWindow)
#include "tst_ui_listwindow.moc"
