// A member's dated notes: the list newest first with the selected note's text,
// the note editor (its date picker copied in and out, the date stamp, the
// editing keys), the prints of the member shown, and the quick new note.
#include "foundation/Beall.h"
#include "members/Megjegyzes.h"
#include "platform/db/DataSet.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/WidgetBehaviour.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

// Taken once when the test program starts; every check of the editor's default date and of a
// stored date compares with this one value.
const QDate Ma = QDate::currentDate();

// Returns one member's notes as "datum|rovid|megjegyzes" strings, member 1 by default, so a test
// can compare all of that member's rows at once; after init member 1 gives
// "2024-05-01|tavalyi|régi szöveg" then "2026-02-03|idei|első sor\nmásodik sor".
QStringList stored(int ugyfel = 1)
{
    // Ordered by the ugyf_megj column rather than by date, so the list follows storage order, not
    // the window's newest-first order, and a note added by a test appears after the seeded ones.
    Db::Statement st("SELECT datum, rovid, megjegyzes FROM ugyf_megj WHERE ugyfel = ? ORDER BY ugyf_megj");
    st.bind(QVariantList{ugyfel});
    QStringList rows;
    // A member without notes never enters the loop and yields an empty list, which is what
    // memberWithoutNotesGetsTheFirst relies on before its first note.
    while (st.step())
        rows << st.column(0).toString() + "|" + st.column(1).toString() + "|" + st.column(2).toString();
    return rows;
}

// The editor's parts.
QDateEdit *picker(QDialog *d) { return d->findChild<QDateEdit *>("Date1"); }
// These lookups give null when the editor has no child of that name, so a renamed control crashes
// the test at its first use instead of failing a check.
QLineEdit *rovid(QDialog *d) { return d->findChild<QLineEdit *>("DBEdit4"); }
QPlainTextEdit *memo(QDialog *d) { return d->findChild<QPlainTextEdit *>("DBMemo1"); }
QAction *action(QDialog *d, const char *name) { return d->findChild<QAction *>(name); }

} // namespace

// Each slot works on a fresh data folder seeded with three notes, two of member 1 and one of
// member 2, so that filtering by member shows in the list, the stored rows and the prints.
class TestMegjegyzes : public QObject {
    Q_OBJECT
private slots:
    // Runs once for the whole program, before any window of any test is built.
    void initTestCase() { installWidgetBehaviour(); }
    void init()
    {
        // A new folder for each test, so notes stored by one slot never reach the next; cleanup
        // drops it again.
        m_folder = std::make_unique<TestDataFolder>();
        // Settings go back to their defaults, undoing the font size that toolBarOfTheEditor sets
        // for its rows.
        Beall() = TBeall();
        // Armed before each test and cleared in cleanup, so each slot starts with its own hook.
        MessageBoxHook::arm();
        // Member 1's 2026-02-03 note is the newer one and so comes first in the list; its two-line
        // memo is what the editing-key and date-stamp tests extend.
        Db::exec("INSERT INTO ugyf_megj (ugyfel, datum, rovid, megjegyzes) VALUES "
                 "(1, '2024-05-01', 'tavalyi', 'régi szöveg'), (1, '2026-02-03', 'idei', 'első sor\nmásodik sor'),"
                 "(2, '2026-03-01', 'másé', 'más tagé')");
    }
    void cleanup()
    {
        // The hook is cleared before the folder is dropped, the reverse of the order init sets
        // them up in.
        MessageBoxHook::clear();
        m_folder.reset();
    }

    void listNewestFirstWithTheSelectedText()
    {
        // The window opens on the newest note; the status panel reads "count / position", "2 / 1"
        // here, and "2 / 2" after next moves to the older note.
        Tfrm_Megjegyzes w(1, "Kiss Péter");
        w.Tbl()->open();
        w.show();
        QCOMPARE(w.findChild<QLabel *>("lblNev")->text(), QString("Kiss Péter"));
        // Member 2's note is in the table but not in this list.
        QCOMPARE(w.Tbl()->recordCount(), 2); // not the other member's
        QCOMPARE(w.Tbl()->valueAt(0, "rovid").toString(), QString("idei"));
        QCOMPARE(w.Tbl()->valueAt(1, "rovid").toString(), QString("tavalyi"));
        auto *text = w.findChild<QPlainTextEdit *>("DBMemo1");
        QCOMPARE(text->toPlainText(), QString("első sor\nmásodik sor"));
        // The list window's memo only shows the note; editing goes through the editor dialog.
        QVERIFY(text->isReadOnly());
        QCOMPARE(text->font().family(), QString("Courier New"));
        QCOMPARE(w.statusPanel(0)->text(), QString("2 / 1"));
        w.Tbl()->next();
        QCOMPARE(text->toPlainText(), QString("régi szöveg"));
        QCOMPARE(w.statusPanel(0)->text(), QString("2 / 2"));
        w.Tbl()->close();
    }

    void memberWithoutNotesGetsTheFirst()
    {
        // Member 3 has no notes, so the memo and the status panel start empty.
        Tfrm_Megjegyzes w(3, "Új Tag");
        w.Tbl()->open();
        w.show();
        QVERIFY(w.findChild<QPlainTextEdit *>("DBMemo1")->toPlainText().isEmpty());
        QVERIFY(w.statusPanel(0)->text().isEmpty());
        QVERIFY(driveModal([&] { w.aUj()->trigger(); },
                           [](QDialog *d) {
                               // The new note's date defaults to today.
                               QCOMPARE(picker(d)->date(), Ma);
                               typeText(rovid(d), "első megjegyzés");
                               // Ctrl+Return in the memo accepts the editor; plain Return there
                               // only adds a line, as keysOfTheEditor shows.
                               QTest::keyClick(memo(d), Qt::Key_Return, Qt::ControlModifier);
                           }));
        // The memo was left untouched, so the stored row ends in an empty text after the last "|".
        QCOMPARE(stored(3), QStringList({Ma.toString(Qt::ISODate) + "|első megjegyzés|"}));
        // After the first note the panel counts one of one.
        QCOMPARE(w.statusPanel(0)->text(), QString("1 / 1"));
    }

    // A new note dated last year in the picker is stored so and listed under the newer ones.
    void newNoteDatedLastYear()
    {
        Tfrm_Megjegyzes w(1, "Kiss Péter");
        w.Tbl()->open();
        w.show();
        // Today's date varies from run to run, so the loop below checks the order against
        // neighbouring rows rather than at a fixed row index.
        const QDate tavaly = Ma.addYears(-1);
        QVERIFY(driveModal([&] { w.aUj()->trigger(); },
                           [&](QDialog *d) {
                               picker(d)->setDate(tavaly);
                               typeText(rovid(d), "pótlás");
                               // aElfogad accepts the editor with the picker's date, not today's.
                               action(d, "aElfogad")->trigger();
                           }));
        // The row is stored with the picker's date, last year's, and an empty memo.
        QVERIFY(stored().contains(tavaly.toString(Qt::ISODate) + "|pótlás|"));
        // Newest first: under every newer note, above every older one.
        for (int r = 0; r < w.Tbl()->recordCount(); ++r) {
            // Row 0 has no earlier row to compare with, so the order check starts at row 1.
            const QDate d = w.Tbl()->valueAt(r, "datum").toDate();
            if (r > 0)
                QVERIFY(d <= w.Tbl()->valueAt(r - 1, "datum").toDate());
            if (w.Tbl()->valueAt(r, "rovid").toString() == "pótlás")
                QCOMPARE(d, tavaly);
        }
        // The two seeded notes of member 1 plus the new one; member 2's note stays out.
        QCOMPARE(w.Tbl()->recordCount(), 3);
    }

    void cancelLeavesTheNote_data()
    {
        // One row leaves the editor with Esc from the memo, the other with the aBezar command.
        QTest::addColumn<bool>("esc"); // else the Bezár command
        QTest::newRow("Esc") << true;
        QTest::newRow("Bezár") << false;
    }
    void cancelLeavesTheNote()
    {
        QFETCH(bool, esc);
        // Snapshot of member 1's rows before the editor opens, for comparison once it is
        // cancelled.
        const QStringList before = stored();
        Tfrm_Megjegyzes w(1, "Kiss Péter");
        w.Tbl()->open();
        w.show();
        QVERIFY(driveModal([&] { w.aSzerkeszt()->trigger(); },
                           [&](QDialog *d) {
                               // Editing opens on the selected note, the newest one, and copies
                               // its date into the picker.
                               QCOMPARE(picker(d)->date(), QDate(2026, 2, 3));
                               picker(d)->setDate(QDate(2020, 1, 1));
                               typeText(rovid(d), " más");
                               // Esc is sent from inside the memo, so that the memo's own key
                               // handling is part of the check.
                               memo(d)->setFocus();
                               if (esc)
                                   QTest::keyClick(memo(d), Qt::Key_Escape);
                               else
                                   action(d, "aBezar")->trigger();
                           }));
        // Neither the new date nor the typed text is stored, the row's buffer keeps the old date,
        // and the table is back in Browse state rather than left editing.
        QCOMPARE(stored(), before);
        QCOMPARE(w.Tbl()->value("datum").toDate(), QDate(2026, 2, 3));
        QCOMPARE(w.Tbl()->state(), DataSet::State::Browse);
    }

    void keysOfTheEditor()
    {
        Tfrm_Megjegyzes w(1, "Kiss Péter");
        w.Tbl()->open();
        w.show();
        QVERIFY(driveModal([&] { w.aSzerkeszt()->trigger(); },
                           [&](QDialog *d) {
                               rovid(d)->setFocus();
                               QTest::keyClick(rovid(d), Qt::Key_Return); // Enter moves on to the memo
                               QCOMPARE(QApplication::focusWidget(), memo(d));
                               // The cursor goes to the end, so the new line follows "második
                               // sor".
                               memo(d)->moveCursor(QTextCursor::End);
                               QTest::keyClick(memo(d), Qt::Key_Return); // a new line, not OK
                               typeText(memo(d), "harmadik");
                               // Plain Return in the memo left the editor open; only Ctrl+Return
                               // below accepts it.
                               QVERIFY(d->isVisible());
                               QTest::keyClick(memo(d), Qt::Key_Return, Qt::ControlModifier);
                           }));
        // The accepted text is the old two lines plus the third, joined by line breaks.
        QVERIFY(stored().contains("2026-02-03|idei|első sor\nmásodik sor\nharmadik"));
    }

    // The tool bar's captions are shown whole, at every program font size, and
    // the editing commands carry the desktop's edit icons (or none), never a
    // picture of something else.
    void toolBarOfTheEditor_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("8") << 8;
        QTest::newRow("10") << 10;
    }
    void toolBarOfTheEditor()
    {
        QFETCH(int, size);
        // Set before the window is built, so both font sizes drive the editor's layout.
        Beall().Betumeret = size;
        Tfrm_Megjegyzes w(1, "Kiss Péter");
        w.Tbl()->open();
        w.show();
        QVERIFY(driveModal([&] { w.aSzerkeszt()->trigger(); },
                           [&](QDialog *d) {
                               auto *bar = d->findChild<QToolBar *>("toolBar");
                               const QLabel *strip = d->findChild<QLabel *>("lblNev");
                               // Tool bar, name strip and date picker lie one under another
                               // without overlapping.
                               QVERIFY(bar->geometry().bottom() < strip->geometry().top());
                               QVERIFY(strip->geometry().bottom() < d->findChild<QWidget *>("Date1")->geometry().top());
                               for (QToolButton *b : bar->findChildren<QToolButton *>()) {
                                   // Hidden buttons and buttons without an action, such as
                                   // extension buttons, are not checked.
                                   if (!b->isVisible() || !b->defaultAction())
                                       continue;
                                   // A button shorter than its size hint would cut its caption;
                                   // the caption is named in the failure message.
                                   QVERIFY2(b->height() >= b->sizeHint().height(), qPrintable(b->text()));
                                   QVERIFY(b->geometry().bottom() < bar->height());
                               }
                               // Each editing command paired with the desktop icon theme name its
                               // icon may have.
                               const std::pair<const char *, const char *> icons[] = {
                                   {"EditCut1", "edit-cut"}, {"EditCopy1", "edit-copy"},
                                   {"EditPaste1", "edit-paste"}, {"EditUndo1", "edit-undo"}};
                               for (const auto &[action, icon] : icons) {
                                   const QIcon i = d->findChild<QAction *>(action)->icon();
                                   // A null icon passes, for desktops whose theme lacks the name;
                                   // any other icon must carry exactly that theme name.
                                   QVERIFY2(i.isNull() || i.name() == icon, action);
                               }
                               // Closes the editor without storing, since this test only measures
                               // it.
                               d->reject();
                           }));
    }

    void dateStampTwiceLeavesOne()
    {
        QString text, selected;
        Tfrm_Megjegyzes w(1, "Kiss Péter");
        w.Tbl()->open();
        w.show();
        QVERIFY(driveModal([&] { w.aSzerkeszt()->trigger(); },
                           [&](QDialog *d) {
                               rovid(d)->setFocus(); // the memo need not have the focus
                               QTextCursor c = memo(d)->textCursor();
                               c.setPosition(4); // "első| sor"
                               memo(d)->setTextCursor(c);
                               // The second stamp replaces the first, which is still selected, so
                               // the memo ends up with only one stamp.
                               action(d, "aDatumBeszur")->trigger();
                               action(d, "aDatumBeszur")->trigger();
                               text = memo(d)->toPlainText();
                               selected = memo(d)->textCursor().selectedText();
                               action(d, "aBezar")->trigger();
                           }));
        // A stamp is a four-digit year with dotted month and day, then hours and minutes, all
        // between "-- " and " --".
        const QRegularExpression stamp("^-- \\d{4}\\.\\d\\d\\.\\d\\d \\d\\d:\\d\\d --$");
        QVERIFY2(stamp.match(selected).hasMatch(), qPrintable(selected));
        // The stamp stands where the cursor was, between "első" and " sor", and nothing else of
        // the memo changed.
        QCOMPARE(text, "első" + selected + " sor\nmásodik sor");
        // The stamp carries today's date.
        QVERIFY(selected.contains(Ma.toString("yyyy.MM.dd")));
    }

    void printsTheMemberShown_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("mode");
        QTest::newRow("Nyom.kép") << "aNyomtatKep" << int(ReportOutputMode::Preview);
        QTest::newRow("Nyomtat") << "aNyomtat" << int(ReportOutputMode::Print);
    }
    void printsTheMemberShown()
    {
        QFETCH(QString, command);
        QFETCH(int, mode);
        // The print reads the member from the ugyfel table, which this test fills for member 1
        // only.
        Db::exec("INSERT INTO ugyfel (Ugyfel, Ugyfel_nev) VALUES (1, 'Kiss Péter')");
        Tfrm_Megjegyzes w(1, "Kiss Péter");
        w.Tbl()->open();
        // Moving to the older note does not narrow the print: both notes of member 1 appear.
        w.Tbl()->next(); // whatever note is selected
        CapturedReports out;
        // Preview and Print share one report; only the output mode reaching out differs.
        w.findChild<QAction *>(command)->trigger();
        QCOMPARE(int(out.modes.at(0)), mode);
        QString texts;
        // Collects the texts of every page, one per line, so that the note titles can be searched
        // for.
        for (const ReportPage &p : out.only().pages)
            for (const ReportText &t : p.texts())
                texts += t.text + "\n";
        QVERIFY(texts.contains("tavalyi") && texts.contains("idei"));
        // Member 2's note stays out of member 1's print.
        QVERIFY(!texts.contains("másé"));
    }

    void quickNewNote_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("Elfogad stores it") << true;
        QTest::newRow("Bezár stores nothing") << false;
    }
    void quickNewNote()
    {
        QFETCH(bool, accepted);
        // UjMegjegyzes opens the editor straight away, without the list window, for member 2 under
        // the given name.
        QVERIFY(driveModal([] { UjMegjegyzes(2, "Nagy Éva"); },
                           [&](QDialog *d) {
                               QCOMPARE(d->findChild<QLabel *>("lblNev")->text(), QString("Nagy Éva"));
                               QCOMPARE(picker(d)->date(), Ma);
                               typeText(rovid(d), "gyors");
                               typeText(memo(d), "szöveg");
                               action(d, accepted ? "aElfogad" : "aBezar")->trigger();
                           }));
        // Member 2's seeded note is always there; only accepting adds a row dated today with the
        // typed texts.
        QStringList rows{"2026-03-01|másé|más tagé"};
        if (accepted)
            rows << Ma.toString(Qt::ISODate) + "|gyors|szöveg";
        QCOMPARE(stored(2), rows);
    }

    void noMemberNoNotes()
    {
        // With a null member neither function opens any dialog, so driveModals handles none.
        int dialogs = driveModals([] { MegjegyzesLista(QVariant(), {}); }, [](QDialog *d) { d->reject(); });
        dialogs += driveModals([] { UjMegjegyzes(QVariant(), {}); }, [](QDialog *d) { d->reject(); });
        QCOMPARE(dialogs, 0);
        // The three seeded notes are still the only ones stored.
        QCOMPARE(Db::scalar("SELECT count(*) FROM ugyf_megj").toInt(), 3);
    }

private:
    // Owned per test: made in init and reset in cleanup, which removes the seeded notes with it.
    std::unique_ptr<TestDataFolder> m_folder;
};

QTEST_MAIN(TestMegjegyzes)
#include "tst_megjegyzes.moc"
