// Controls bound to a field: what they show, what they write into the edit
// buffer, and the refusal of a bad number, date or time when the edit is left.
#include "platform/ui/BoundControls.h"
#include "platform/ui/MessageBoxes.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

// Each test gets a fresh data folder and freshly opened data sets from init; cleanup releases them
// in reverse order of creation, the folder last.
class tst_UiBoundControls : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDataFolder> m_folder;
    // ugyfel in key order
    std::unique_ptr<DataSet> m_members; // ugyfel in key order
    std::unique_ptr<DataSet> m_catches; // napifogas: integer, real, date, time

    // A shown window holding the control and a second edit to leave it for.
    struct Window {
        // The window the control is shown in; next is the edit that Tab moves to when the control
        // is left.
        QWidget top;
        QLineEdit next{&top};
        QWidget *control;
        // The control is placed above next, so Tab from it goes to next; the window is shown and
        // activated so focus tests can wait for it.
        explicit Window(QWidget *w) : control(w)
        {
            w->setParent(&top);
            auto *l = new QVBoxLayout(&top);
            l->addWidget(w);
            l->addWidget(&next);
            top.show();
            top.activateWindow();
        }
        // This body runs before top is destroyed, so top no longer has the control among the
        // children it deletes; without it a control living on the test's stack would be deleted
        // twice.
        ~Window() { control->setParent(nullptr); } // the control is the test's own
    };

private slots:
    void init()
    {
        m_folder = std::make_unique<TestDataFolder>();
        Db::exec("INSERT INTO tipus (Tipus, Tipus_nev, szin) VALUES (1, 'Felnőtt', -1), (2, 'Ifjúsági', -1)");
        // Row 0 has every field filled and Aktiv I; row 1 has N and no birth date; row 2 has null
        // type, flag, date and note. The flag, date, memo and lookup tests move to these rows for
        // their cases.
        Db::exec(
            "INSERT INTO ugyfel (Ugyfel, Ugyfel_nev, Sorszam, Tipus, Aktiv, Dat_szul, Megjegyzes) VALUES "
            "(1, 'Kiss Péter', 10, 1, 'I', '1980-05-06', 'első sor'),"
            "(2, 'Nagy Anna', 11, 2, 'N', NULL, NULL),"
            "(3, 'Tóth Béla', 12, NULL, NULL, NULL, NULL)");
        // The single catch row gives the integer, real, date and time values the edit tests start
        // from and fall back to.
        Db::exec(
            "INSERT INTO napifogas (ugyfel, datum, tol, ponty) VALUES (1, '2026-03-01', '08:00:00', 2.5)");
        m_members = std::make_unique<DataSet>();
        m_members->setTable("ugyfel");
        // Opening leaves the first row current, which the first checks of each test read.
        m_members->open();
        m_catches = std::make_unique<DataSet>();
        m_catches->setTable("napifogas");
        m_catches->open();
    }
    void cleanup()
    {
        MessageBoxHook::clear();
        m_catches.reset();
        m_members.reset();
        m_folder.reset();
    }

    void lineEditShowsTheCurrentRowAndTheFieldWidth()
    {
        BoundLineEdit name;
        // This test binds ugyfel_nev and the next Ugyfel_nev; both bind the same column, so the
        // names are matched regardless of case.
        name.bind(m_members.get(), "ugyfel_nev");
        // The maximum length is taken from the bound field, 75 here.
        QCOMPARE(name.maxLength(), 75);
        QCOMPARE(name.text(), QStringLiteral("Kiss Péter"));
        m_members->next();
        QCOMPARE(name.text(), QStringLiteral("Nagy Anna"));
        BoundLineEdit type;
        type.bind(m_members.get(), "tipus_nev"); // looked up: shown, never typed into
        QCOMPARE(type.text(), QStringLiteral("Ifjúsági"));
        QVERIFY(type.isReadOnly());
        BoundLineEdit date;
        date.bind(m_members.get(), "Dat_szul");
        // Back to row 0, the only member with a birth date; the date is shown in the yyyy. MM. dd.
        // form.
        m_members->first();
        QCOMPARE(date.text(), QStringLiteral("1980. 05. 06."));
    }

    void typingWritesTheBuffer()
    {
        BoundLineEdit name;
        name.bind(m_members.get(), "Ugyfel_nev");
        Window w(&name);
        QVERIFY(QTest::qWaitForWindowActive(&w.top));
        name.setFocus();
        // The cursor goes to the end without a selection, so the typed text is appended.
        name.end(false);
        QTest::keyClicks(&name, " ifj");
        QCOMPARE(m_members->state(), DataSet::State::Edit); // browsing turned into editing
        QCOMPARE(m_members->value("Ugyfel_nev").toString(), QStringLiteral("Kiss Péter ifj"));
        QCOMPARE(name.text(), QStringLiteral("Kiss Péter ifj")); // no echo reset the text
        QCOMPARE(name.cursorPosition(), name.text().size());
        // Cancelling drops the edit, and the control shows the stored text again.
        m_members->cancel();
        QCOMPARE(name.text(), QStringLiteral("Kiss Péter"));
        name.selectAll();
        QTest::keyClick(&name, Qt::Key_Delete);
        // Emptying the text writes a null value, not an empty string.
        QVERIFY(m_members->value("Ugyfel_nev").isNull());
    }

    void upperCaseIsForced()
    {
        BoundLineEdit name;
        name.setUpperCase(true);
        name.bind(m_members.get(), "Ugyfel_nev");
        Window w(&name);
        QVERIFY(QTest::qWaitForWindowActive(&w.top));
        name.setFocus();
        QCOMPARE(name.text(), QStringLiteral("KISS PÉTER"));
        QCOMPARE(m_members->state(), DataSet::State::Browse); // shown so, not yet written
        name.home(false);
        // The cursor is at the start, so the typed text goes before the name and is uppercased as
        // it is typed.
        typeText(&name, "dr. ő ");
        QCOMPARE(name.text(), QStringLiteral("DR. Ő KISS PÉTER"));
        // Six characters were typed, Ő counting as one, so the cursor stays right after them.
        QCOMPARE(name.cursorPosition(), 6);
        QCOMPARE(m_members->value("Ugyfel_nev").toString(), QStringLiteral("DR. Ő KISS PÉTER"));
    }

    void typedValueIsWrittenWhenLeft_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("shown");
        // The leading space does not stop the integer from being read, and it is shown back
        // without it.
        QTest::newRow("integer") << "ugyfel"
                                 << " 42" << QVariant(42) << "42";
        QTest::newRow("real, decimal comma") << "ponty"
                                             << "3,25" << QVariant(3.25) << "3,25";
        // A decimal point is read like the comma; the value is shown back with a comma and no
        // trailing zero, 3.50 giving 3,5.
        QTest::newRow("real, point") << "ponty"
                                     << "3.50" << QVariant(3.5) << "3,5";
        QTest::newRow("date") << "datum"
                              << "2026. 04. 05." << QVariant(QDate(2026, 4, 5)) << "2026. 04. 05.";
        // 7:30 is read as 07:30 and shown back with its seconds, as 7:30:00.
        QTest::newRow("time without seconds") << "tol"
                                              << "7:30" << QVariant(QTime(7, 30)) << "7:30:00";
        // An emptied edit is compared against an invalid QVariant and must show an empty text.
        QTest::newRow("emptied") << "ponty"
                                 << "" << QVariant() << "";
    }
    void typedValueIsWrittenWhenLeft()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QVariant, value);
        QFETCH(QString, shown);
        MessageBoxHook::arm();
        BoundLineEdit edit;
        edit.bind(m_catches.get(), field);
        Window w(&edit);
        QVERIFY(QTest::qWaitForWindowActive(&w.top));
        edit.setFocus();
        // The old text is removed first, so only the typed text is read when the edit is left.
        edit.selectAll();
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QTest::keyClicks(&edit, typed);
        QCOMPARE(m_catches->state(), DataSet::State::Browse); // nothing written while typing
        // Leaving by Tab is what makes the edit read and write the value; the focus reaching next
        // shows it was accepted.
        QTest::keyClick(&edit, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), &w.next);
        QVERIFY(MessageBoxHook::shown().isEmpty());
        QCOMPARE(m_catches->value(field), value);
        QCOMPARE(edit.text(), shown);
    }

    void badValueIsRefusedWhenLeft_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("letters in an integer") << "ugyfel"
                                               << "12a"
                                               << "'12a' nem érvényes egész szám.";
        // 3000000000 is beyond 2147483647, the largest 32-bit signed integer, so it is refused
        // like letters.
        QTest::newRow("integer beyond 32 bits") << "ugyfel"
                                                << "3000000000"
                                                << "'3000000000' nem érvényes egész szám.";
        QTest::newRow("fraction in an integer") << "ugyfel"
                                                << "1,5"
                                                << "'1,5' nem érvényes egész szám.";
        // A trailing unit makes the whole text refused, not read up to the letters.
        QTest::newRow("unit after a real") << "ponty"
                                           << "2,5kg"
                                           << "'2,5kg' nem érvényes szám.";
        QTest::newRow("month 13") << "datum"
                                  << "2026. 13. 01."
                                  << "'2026. 13. 01.' nem érvényes dátum.";
        QTest::newRow("hour 25") << "tol"
                                 << "25:00"
                                 << "'25:00' nem érvényes időpont.";
    }
    void badValueIsRefusedWhenLeft()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        MessageBoxHook::arm();
        BoundLineEdit edit;
        edit.bind(m_catches.get(), field);
        // Kept to show that a refused value leaves the buffer as it was.
        const QVariant before = m_catches->value(field);
        Window w(&edit);
        QVERIFY(QTest::qWaitForWindowActive(&w.top));
        edit.setFocus();
        // The selection makes the typed text replace what was shown.
        edit.selectAll();
        QTest::keyClicks(&edit, typed);
        QTest::keyClick(&edit, Qt::Key_Tab);
        QCOMPARE(MessageBoxHook::shown().size(), 1);
        QCOMPARE(MessageBoxHook::shown().first().caption, QStringLiteral("Hiba"));
        QCOMPARE(MessageBoxHook::shown().first().text, message);
        QCOMPARE(QApplication::focusWidget(), &edit); // the focus stays
        // The refused text stays in the edit, so it can be corrected in place.
        QCOMPARE(edit.text(), typed);
        QCOMPARE(m_catches->state(), DataSet::State::Browse);
        QCOMPARE(m_catches->value(field), before);
        QVERIFY(!edit.commit()); // still refused when a dialog asks before posting
        // The commit call shows its own message, so the count goes from one to two.
        QCOMPARE(MessageBoxHook::shown().size(), 2);
    }

    // A masked edit with its own display format: the value fills the pattern,
    // a pattern filled in part is refused, one emptied stores null.
    void maskedEditWithDisplayFormat_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("stored"); // invalid: refused
        QTest::newRow("whole date") << "20260402" << QVariant(QDate(2026, 4, 2));
        QTest::newRow("day in part") << "2026061" << QVariant(); // "2026.06.1" would read as 1 June
        // February has no 31st, so a filled pattern can still be refused.
        QTest::newRow("no such day") << "20260231" << QVariant();
        // A null QDate variant is valid, so this row takes the accepted branch and expects a null
        // date to be stored.
        QTest::newRow("emptied") << "" << QVariant(QMetaType(QMetaType::QDate));
    }
    void maskedEditWithDisplayFormat()
    {
        QFETCH(QString, typed);
        QFETCH(QVariant, stored);
        MessageBoxHook::arm();
        BoundLineEdit edit;
        // Nine stands for a digit, the dots are fixed, and the underscore is the blank shown for a
        // position not filled.
        edit.setInputMask("9999.99.99;_");
        edit.bind(m_catches.get(), "datum");
        // Set after binding, the format takes effect at once: the row's 2026-03-01 is shown as
        // 2026.03.01.
        edit.setDisplayFormat([](const QVariant &v) { return v.toDate().toString("yyyy.MM.dd"); });
        QCOMPARE(edit.text(), QString("2026.03.01"));
        Window w(&edit);
        QVERIFY(QTest::qWaitForWindowActive(&w.top));
        edit.setFocus();
        edit.selectAll();
        QTest::keyClick(&edit, Qt::Key_Delete);
        // After the digits are deleted, the cursor goes to the start so the typed digits fill the
        // pattern from its first position, the fixed dots skipped.
        edit.home(false);
        QTest::keyClicks(&edit, typed);
        QTest::keyClick(&edit, Qt::Key_Tab);
        if (!stored.isValid()) {
            QCOMPARE(MessageBoxHook::shown().size(), 1);
            // The message quotes the text as displayed, blank positions included.
            QVERIFY(MessageBoxHook::shown().first().text.startsWith("'" + edit.displayText() + "'"));
            QCOMPARE(QApplication::focusWidget(), &edit);
            QCOMPARE(m_catches->value("datum").toDate(), QDate(2026, 3, 1));
            return;
        }
        QVERIFY(MessageBoxHook::shown().isEmpty());
        QCOMPARE(m_catches->value("datum").toDate(), stored.toDate());
        QCOMPARE(m_catches->value("datum").isNull(), stored.isNull());
        // text() leaves out the mask's blanks, so an emptied pattern reads as its two dots.
        QCOMPARE(edit.text(), stored.isNull() ? QString("..") : stored.toDate().toString("yyyy.MM.dd"));
    }

    void anotherWindowIsNotLeavingTheEdit()
    {
        MessageBoxHook::arm();
        BoundLineEdit edit;
        edit.bind(m_catches.get(), "ponty");
        Window w(&edit);
        QVERIFY(QTest::qWaitForWindowActive(&w.top));
        edit.setFocus();
        edit.selectAll();
        // sok is no number, so leaving the edit by Tab must bring up a refusal.
        QTest::keyClicks(&edit, "sok");
        QWidget other; // a message box, another program
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // Losing the focus to another window does not count as leaving the edit, so nothing has
        // been read or refused yet.
        QVERIFY(MessageBoxHook::shown().isEmpty());
        w.top.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.top));
        QCOMPARE(QApplication::focusWidget(), &edit);
        QTest::keyClick(&edit, Qt::Key_Tab);
        QCOMPARE(MessageBoxHook::shown().size(), 1);
    }

    void checkBoxShowsAndWritesTheFlag_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("written"); // by a click
        QTest::newRow("I") << 0 << true << "N";
        QTest::newRow("N") << 1 << false << "I";
        // A null flag is shown unchecked, and a click writes I, the same as for N.
        QTest::newRow("null") << 2 << false << "I";
    }
    void checkBoxShowsAndWritesTheFlag()
    {
        QFETCH(int, row);
        QFETCH(bool, checked);
        QFETCH(QString, written);
        BoundCheckBox box("aktív");
        box.bind(m_members.get(), "Aktiv");
        Window w(&box);
        QVERIFY(QTest::qWaitForWindowExposed(&w.top));
        // The row is changed after the box is shown; the box has to follow it.
        m_members->moveTo(row);
        QCOMPARE(box.isChecked(), checked);
        QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(6, box.height() / 2)); // on the indicator
        QCOMPARE(m_members->state(), DataSet::State::Edit);
        QCOMPARE(m_members->value("Aktiv").toString(), written);
    }

    void dateEditShowsWritesAndClears()
    {
        BoundDateEdit date;
        date.bind(m_members.get(), "Dat_szul");
        Window w(&date);
        QVERIFY(QTest::qWaitForWindowActive(&w.top));
        QCOMPARE(date.text(), QStringLiteral("1980. 05. 06."));
        date.setFocus();
        // The year section is selected so that Up adds one year, 1980 becoming 1981, and writes it
        // at once.
        date.setCurrentSection(QDateTimeEdit::YearSection);
        QTest::keyClick(&date, Qt::Key_Up);
        QCOMPARE(m_members->value("Dat_szul").toDate(), QDate(1981, 5, 6));
        // Delete clears the picker: the field becomes null and the picker shows a single space.
        QTest::keyClick(&date, Qt::Key_Delete);
        QVERIFY(m_members->value("Dat_szul").isNull());
        QCOMPARE(date.text(), QStringLiteral(" "));
        m_members->cancel();
        // Row 1 has no birth date, so the picker shows it empty and nothing turns the data set
        // into editing.
        m_members->next(); // no date: shown empty, nothing written
        QCOMPARE(date.text(), QStringLiteral(" "));
        QCOMPARE(m_members->state(), DataSet::State::Browse);
    }

    // An empty date picker stays empty until a date is typed into it, and
    // Delete empties it again.
    void emptyDatePicker_data()
    {
        QTest::addColumn<int>("row");       // 0 has a date, 1 none
        QTest::addColumn<QString>("typed"); // D Delete, U Up, digits; then the picker is left
        QTest::addColumn<QVariant>("written");
        QTest::newRow("passed through: stays empty") << 1 << "" << QVariant();
        QTest::newRow("a date typed in") << 1 << "19800506" << QVariant(QDate(1980, 5, 6));
        // Up on an empty picker fills in today's date, and leaving writes it.
        QTest::newRow("Up shows today") << 1 << "U" << QVariant(QDate::currentDate());
        // Digits typed after Up replace today's date.
        QTest::newRow("a date typed in after Up") << 1 << "U19800506" << QVariant(QDate(1980, 5, 6));
        QTest::newRow("Delete empties") << 0 << "D" << QVariant();
        QTest::newRow("emptied, then typed in") << 0 << "D20010203" << QVariant(QDate(2001, 2, 3));
    }
    void emptyDatePicker()
    {
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(QVariant, written);
        BoundDateEdit date;
        date.bind(m_members.get(), "Dat_szul");
        Window w(&date);
        QVERIFY(QTest::qWaitForWindowActive(&w.top));
        m_members->moveTo(row);
        // The data set is put into editing first, so a picker that is only passed through has an
        // open edit it could write into.
        m_members->edit();
        // Entered as by Tab, the way a user reaches it in a dialog.
        date.setFocus(Qt::TabFocusReason);
        for (const QChar c : typed) {
            QWidget *to = QApplication::focusWidget();
            switch (c.toLatin1()) {
            case 'D':
                QTest::keyClick(to, Qt::Key_Delete);
                break;
            case 'U':
                QTest::keyClick(to, Qt::Key_Up);
                break;
            default:
                QTest::keyClick(to, c.toLatin1());
            }
        }
        // Moving the focus to next is what leaves the picker.
        w.next.setFocus(Qt::TabFocusReason);
        QCOMPARE(m_members->value("Dat_szul"), written);
        // The picker's own value must match what it wrote, an invalid QVariant standing for no
        // date.
        QCOMPARE(date.dateValue(), written);
    }

    void memoWritesWhatIsTyped()
    {
        BoundMemo memo;
        memo.bind(m_members.get(), "Megjegyzes");
        Window w(&memo);
        QVERIFY(QTest::qWaitForWindowActive(&w.top));
        QCOMPARE(memo.toPlainText(), QStringLiteral("első sor"));
        memo.setFocus();
        memo.moveCursor(QTextCursor::End);
        // Return adds a line break, and the field gets the text with the break in it.
        QTest::keyClick(&memo, Qt::Key_Return);
        typeText(&memo, "második");
        QCOMPARE(m_members->value("Megjegyzes").toString(), QStringLiteral("első sor\nmásodik"));
        m_members->cancel();
        m_members->next();
        // Row 1 has no note, so the memo is emptied.
        QCOMPARE(memo.toPlainText(), QString());
    }

    void lookupComboShowsTheNameAndWritesTheKey()
    {
        DataSet types;
        types.setTable("tipus", "Tipus_nev");
        types.open();
        BoundLookupCombo combo;
        // The list offers the Tipus_nev of each type and writes the matching Tipus key into the
        // bound field.
        combo.setLookup(&types, "Tipus", "Tipus_nev");
        combo.bind(m_members.get(), "Tipus");
        Window w(&combo);
        QVERIFY(QTest::qWaitForWindowActive(&w.top));
        QCOMPARE(combo.count(), 2);
        QCOMPARE(combo.currentText(), QStringLiteral("Felnőtt"));
        combo.setFocus();
        // Down selects the next type; the key 2 is written, and the looked-up tipus_nev of the row
        // follows it.
        QTest::keyClick(&combo, Qt::Key_Down);
        QCOMPARE(combo.currentText(), QStringLiteral("Ifjúsági"));
        QCOMPARE(m_members->value("Tipus").toInt(), 2);
        QCOMPARE(m_members->value("tipus_nev").toString(), QStringLiteral("Ifjúsági"));
        m_members->cancel();
        m_members->last(); // no type
        // Row 3 has no type, so nothing in the list is selected.
        QCOMPARE(combo.currentIndex(), -1);
        Db::exec("INSERT INTO tipus (Tipus, Tipus_nev) VALUES (3, 'Nyugdíjas')");
        // The combo rebuilds its list when the lookup data set is refreshed, so the new type shows
        // up.
        types.refresh();
        QCOMPARE(combo.count(), 3);
    }

    void labelShowsTheFormattedValue()
    {
        BoundLabel label;
        label.bind(m_members.get(), "Sorszam");
        QCOMPARE(label.text(), QStringLiteral("10"));
        // Each value is padded to five digits with zeros, 10 giving 00010.
        label.setDisplayFormat(
            [](const QVariant &v) { return QStringLiteral("%1").arg(v.toInt(), 5, 10, QLatin1Char('0')); });
        QCOMPARE(label.text(), QStringLiteral("00010"));
        m_members->next();
        QCOMPARE(label.text(), QStringLiteral("00011"));
        // The null value's toInt() is 0, which the format pads to 00000.
        m_members->close();
        QCOMPARE(label.text(), QStringLiteral("00000")); // a closed data set gives null
    }
};

QTEST_MAIN(tst_UiBoundControls)
#include "tst_ui_boundcontrols.moc"
