// The shared widget behaviour: focus colour and Enter-as-Tab in dialogs that opt
// in, and nothing of it elsewhere.
#include "platform/ui/WidgetBehaviour.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

struct Dialog : QDialog {
    // The members are created in this order, and Qt's default focus chain follows the order in
    // which children are created, so Tab and Enter move first, date, memo, own, then the two
    // buttons.
    QLineEdit *first = new QLineEdit(this);
    QDateEdit *date = new QDateEdit(this);
    QPlainTextEdit *memo = new QPlainTextEdit(this);
    QLineEdit *own = new QLineEdit(this); // has its own palette
    QPushButton *ok = new QPushButton("OK", this);
    QPushButton *other = new QPushButton("Más", this);

    explicit Dialog(bool optIn)
    {
        // The layout only places the widgets; the tests' key chains rely on the creation order
        // above, not on this loop.
        auto *l = new QVBoxLayout(this);
        for (QWidget *w : std::initializer_list<QWidget *>{first, date, memo, own, ok, other})
            l->addWidget(w);
        // Base is set on the edit itself, so the tests can check that leaving it gives back this
        // colour and not the window's.
        QPalette p = own->palette();
        p.setColor(QPalette::Base, Qt::yellow);
        own->setPalette(p);
        // With ok as the default button, Qt's own handling of Return in an edit would click it;
        // the opted-in tests check that this no longer happens, the last test that it still does
        // without the opt-in.
        ok->setDefault(true);
        if (optIn)
            enableDialogBehaviour(this);
        // Shown and activated here, so each test only has to wait for the window to become active
        // before it moves the focus.
        show();
        activateWindow();
    }
};

// The Base role is what an edit fills its text area with, so the focus colour is read through it.
QColor base(const QWidget *w)
{
    return w->palette().color(QPalette::Base);
}

} // namespace

class tst_UiBehaviour : public QObject {
    Q_OBJECT

private slots:
    // Installed once for the whole run; a window still has to call enableDialogBehaviour to get
    // it, as the Dialog(false) test relies on.
    void initTestCase() { installWidgetBehaviour(); }

    void focusedEditsTurnLightBlueAndBack()
    {
        Dialog d(true);
        QVERIFY(QTest::qWaitForWindowActive(&d));
        // The focus starts on a button so that the first edit's colour is read while it is not
        // focused.
        d.other->setFocus(Qt::TabFocusReason);
        const QColor normal = base(d.first);
        QVERIFY(normal != FocusColor);
        QCOMPARE(FocusColor, QColor(166, 202, 240));
        // Each kind of edit, including the one with its own yellow palette, must turn FocusColor
        // when focused and get back the colour it had just before.
        for (QWidget *w : std::initializer_list<QWidget *>{d.first, d.date, d.memo, d.own}) {
            const QColor before = base(w);
            w->setFocus(Qt::TabFocusReason);
            QCOMPARE(base(w), FocusColor);
            // Moving to a button rather than the next edit keeps only one edit coloured when
            // before and after are compared.
            d.other->setFocus(Qt::TabFocusReason);
            QCOMPARE(base(w), before);
        }
        QCOMPARE(base(d.own), QColor(Qt::yellow)); // its own palette came back
        // Palette changes of the window still reach an edit that got its colour back.
        QPalette p = d.palette();
        p.setColor(QPalette::Base, Qt::green);
        // If the colour had been restored by setting a palette on the edit, that explicit Base
        // would keep the window's green from reaching it and this check would fail.
        d.setPalette(p);
        QCOMPARE(base(d.first), QColor(Qt::green));
    }

    // A drop-down list shows the colour on its face, and gives it back.
    void focusedDropDownTurnsLightBlue()
    {
        // A plain dialog with the drop-down first, so the button after it can take the focus away.
        QDialog d;
        auto *list = new QComboBox(&d);
        list->addItems({"Ponty", "Amur"});
        auto *next = new QPushButton("OK", &d);
        auto *l = new QVBoxLayout(&d);
        l->addWidget(list);
        l->addWidget(next);
        enableDialogBehaviour(&d);
        d.show();
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        next->setFocus(Qt::TabFocusReason);
        const QColor face = list->palette().color(QPalette::Button);
        QVERIFY(face != FocusColor);
        list->setFocus(Qt::TabFocusReason);
        // A focused drop-down is expected to carry the colour in both its Button role, its face,
        // and its Base role.
        QCOMPARE(list->palette().color(QPalette::Button), FocusColor);
        QCOMPARE(base(list), FocusColor);
        next->setFocus(Qt::TabFocusReason);
        QCOMPARE(list->palette().color(QPalette::Button), face);
    }

    void enterMovesLikeTab()
    {
        Dialog d(true);
        QVERIFY(QTest::qWaitForWindowActive(&d));
        // The spy shows that Return did not reach the default button and accept the dialog.
        QSignalSpy accepted(&d, &QDialog::accepted);
        d.first->setFocus();
        QTest::keyClick(d.first, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), d.date);
        // The keypad's Enter is a different key from Return; both must move on like Tab.
        QTest::keyClick(d.date, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(QApplication::focusWidget(), d.memo);
        QCOMPARE(accepted.count(), 0); // the default button was not pressed
    }

    // A date picker is one stop of the Tab and Enter chain: the keys that leave
    // it leave at once, its sections are walked with Left and Right, digits fill
    // the selected section, and Up and Down change it only while it has the focus.
    // Keys go to the focus widget, as the user's do.
    void datePickerKeys_data()
    {
        QTest::addColumn<QString>(
            "keys"); // T Tab, B Shift+Tab, E Enter, L Left, R Right, U Up, D Down, digits
        QTest::addColumn<QString>("focused"); // after the keys
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("memo");
        const QDate start(2024, 5, 6); // the year section is selected
        QTest::newRow("Tab leaves at once") << "T"
                                            << "memo" << start << "";
        QTest::newRow("Shift+Tab leaves at once") << "B"
                                                  << "first" << start << "";
        QTest::newRow("Enter leaves at once") << "E"
                                              << "memo" << start << "";
        QTest::newRow("typed after Tab goes to the next field") << "T12"
                                                                << "memo" << start << "12";
        QTest::newRow("Down after Tab is the next field's") << "TD"
                                                            << "memo" << start << "";
        QTest::newRow("Tab after walking the sections") << "RRT"
                                                        << "memo" << start << "";
        QTest::newRow("Up changes the year") << "U"
                                             << "date" << QDate(2025, 5, 6) << "";
        QTest::newRow("Right, then Up changes the month") << "RU"
                                                          << "date" << QDate(2024, 6, 6) << "";
        QTest::newRow("Right twice, then Down changes the day") << "RRD"
                                                                << "date" << QDate(2024, 5, 5) << "";
        QTest::newRow("Left goes back a section") << "RRLU"
                                                  << "date" << QDate(2024, 6, 6) << "";
        QTest::newRow("digits fill the selected section") << "R11"
                                                          << "date" << QDate(2024, 11, 6) << "";
        // Four digits fill the year; the picker then moves on by itself, so 11 fills the month and
        // 30 the day, giving 2023-11-30.
        QTest::newRow("a full section passes on to the next") << "20231130"
                                                              << "date" << QDate(2023, 11, 30) << "";
        // Right selects the month, 09 sets September, Tab leaves for the memo, and the 7 typed
        // after it lands in the memo.
        QTest::newRow("digits, then Tab") << "R09T7"
                                          << "memo" << QDate(2024, 9, 6) << "7";
    }
    void datePickerKeys()
    {
        QFETCH(QString, keys);
        QFETCH(QString, focused);
        QFETCH(QDate, date);
        QFETCH(QString, memo);
        Dialog d(true);
        QVERIFY(QTest::qWaitForWindowActive(&d));
        // This format gives the sections year, month, day from left to right, which the Left and
        // Right rows depend on.
        d.date->setDisplayFormat("yyyy. MM. dd.");
        d.date->setDate(QDate(2024, 5, 6));
        d.first->setFocus();
        // The picker is entered by Tab, the way a user reaches it; the focus may land on the
        // picker or on an edit inside it, so both count.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget() == d.date ||
                     QApplication::focusWidget()->parentWidget() == d.date,
                 true);
        for (const QChar c : keys) {
            // Each key goes to whichever widget holds the focus at that moment, so keys after a
            // Tab reach the next field.
            QWidget *to = QApplication::focusWidget();
            switch (c.toLatin1()) {
            case 'T':
                QTest::keyClick(to, Qt::Key_Tab);
                break;
            case 'B':
                QTest::keyClick(to, Qt::Key_Backtab, Qt::ShiftModifier);
                break;
            case 'E':
                QTest::keyClick(to, Qt::Key_Return);
                break;
            case 'L':
                QTest::keyClick(to, Qt::Key_Left);
                break;
            case 'R':
                QTest::keyClick(to, Qt::Key_Right);
                break;
            case 'U':
                QTest::keyClick(to, Qt::Key_Up);
                break;
            case 'D':
                QTest::keyClick(to, Qt::Key_Down);
                break;
            default:
                QTest::keyClick(to, c.toLatin1());
            }
        }
        QWidget *f = QApplication::focusWidget();
        // Any name other than memo or first means the date picker.
        QWidget *expected = focused == "memo"    ? static_cast<QWidget *>(d.memo)
                            : focused == "first" ? static_cast<QWidget *>(d.first)
                                                 : static_cast<QWidget *>(d.date);
        QCOMPARE(f == expected || (f && f->parentWidget() == expected), true);
        QCOMPARE(d.date->date(), date);
        QCOMPARE(d.memo->toPlainText(), memo);
    }

    void enterInAMemoMakesANewLine()
    {
        Dialog d(true);
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.memo->setFocus();
        // Return between the two words must insert a line break inside the memo instead of moving
        // the focus on.
        QTest::keyClicks(d.memo, "egy");
        QTest::keyClick(d.memo, Qt::Key_Return);
        QTest::keyClicks(d.memo, "ketto");
        QCOMPARE(d.memo->toPlainText(), QStringLiteral("egy\nketto"));
        QCOMPARE(QApplication::focusWidget(), d.memo);
    }

    void enterPressesTheFocusedButtonNotTheDefault()
    {
        Dialog d(true);
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QSignalSpy okClicked(d.ok, &QPushButton::clicked);
        QSignalSpy otherClicked(d.other, &QPushButton::clicked);
        d.other->setFocus();
        // Return on a focused button must click that button, and the default ok must stay
        // unclicked.
        QTest::keyClick(d.other, Qt::Key_Return);
        QCOMPARE(otherClicked.count(), 1);
        QCOMPARE(okClicked.count(), 0);
    }

    void windowsThatDoNotOptInKeepQtBehaviour()
    {
        Dialog d(false);
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QSignalSpy okClicked(d.ok, &QPushButton::clicked);
        d.first->setFocus();
        // Without enableDialogBehaviour a focused edit keeps its normal Base colour.
        QCOMPARE(base(d.first) == FocusColor, false);
        QTest::keyClick(d.first, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), d.first);
        QCOMPARE(okClicked.count(), 1); // Qt's default button
    }
};

QTEST_MAIN(tst_UiBehaviour)
#include "tst_ui_behaviour.moc"
