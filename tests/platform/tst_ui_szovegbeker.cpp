// The one-line input dialog: its answers, the caller's value on cancel, and its
// layout in dialog units of its font.
#include "platform/ui/SzovegBeker.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <cmath>
#include <functional>

using DialogAction = std::function<void(QDialog *)>;
// Registering the std::function type lets QTest store it in data rows, so addColumn<DialogAction>
// and QFETCH can carry a closing action per row.
Q_DECLARE_METATYPE(DialogAction)

class tst_UiSzovegBeker : public QObject {
    Q_OBJECT

    // Runs SzovegBeker with value, types text over the selection, then lets act close it.
    static bool run(QString &value, const QString &typed, const DialogAction &act)
    {
        // The flag tells whether the handler got past QVERIFY(edit): a failed check only returns
        // from the handler lambda, so reached stays false when the edit is missing.
        bool reached = false, result = false;
        // Until the second lambda closes the dialog, no answer is assigned to result, so act must
        // end the dialog.
        driveModal([&] { result = SzovegBeker("Felirat", "Kérem a nevet:", "", value); },
                   [&](QDialog *dlg) {
                       auto *edit = dlg->findChild<QLineEdit *>("edtErtek");
                       QVERIFY(edit);
                       // Typing replaces the whole old value, because the dialog opens with all of
                       // its text selected (see initialState).
                       typeText(edit, typed);
                       reached = true;
                       act(dlg);
                   });
        // QVERIFY expands to a bare return, which will not compile in a function returning bool,
        // so the check runs inside a void lambda invoked at once.
        [&] { QVERIFY(reached); }();
        return result;
    }

private slots:
    // Opened with an existing value, the dialog shows that value fully selected in a focused edit,
    // with OK as the default button; rejecting it answers false.
    void initialState()
    {
        QString value = "régi érték";
        bool answered = true;
        QVERIFY(driveModal(
            [&] { answered = SzovegBeker("Cím", "Kérdés", "", value); },
            [](QDialog *dlg) {
                auto *edit = dlg->findChild<QLineEdit *>("edtErtek");
                QCOMPARE(dlg->windowTitle(), QStringLiteral("Cím"));
                QCOMPARE(dlg->findChild<QLabel *>("lblPrompt")->text(), QStringLiteral("Kérdés"));
                QCOMPARE(edit->text(), QStringLiteral("régi érték"));
                QCOMPARE(edit->selectedText(), QStringLiteral("régi érték"));
                // The edit accepts at most 255 characters.
                QCOMPARE(edit->maxLength(), 255);
                QVERIFY(edit->hasFocus());
                QCOMPARE(dlg->findChild<QPushButton *>("btnOK")->text(), QStringLiteral("OK"));
                // Because OK is the default button, Enter pressed in the edit accepts the dialog
                // (the second row of okGivesTheTypedText).
                QVERIFY(dlg->findChild<QPushButton *>("btnOK")->isDefault());
                QCOMPARE(dlg->findChild<QPushButton *>("btnMegsem")->text(), QStringLiteral("Mégsem"));
                // The dialog must be closed here, or driveModal would not come back.
                dlg->reject();
            }));
        QVERIFY(!answered);
    }

    // Each row is one way to accept: clicking OK, or Enter in the edit, which goes to the default
    // button.
    void okGivesTheTypedText_data()
    {
        QTest::addColumn<DialogAction>("ok");
        QTest::newRow("OK clicked") << DialogAction(
            [](QDialog *d) { QTest::mouseClick(d->findChild<QPushButton *>("btnOK"), Qt::LeftButton); });
        QTest::newRow("Enter in the edit") << DialogAction(
            [](QDialog *d) { QTest::keyClick(d->findChild<QLineEdit *>("edtErtek"), Qt::Key_Return); });
    }
    void okGivesTheTypedText()
    {
        QFETCH(DialogAction, ok);
        QString value = "régi";
        QVERIFY(run(value, "Új név", ok));
        QCOMPARE(value, QStringLiteral("Új név")); // the selection was replaced
    }

    // Each row is one way to leave without accepting; every one must answer false and keep the
    // caller's value.
    void cancelLeavesTheValue_data()
    {
        QTest::addColumn<DialogAction>("cancel");
        QTest::newRow("Mégsem clicked") << DialogAction(
            [](QDialog *d) { QTest::mouseClick(d->findChild<QPushButton *>("btnMegsem"), Qt::LeftButton); });
        QTest::newRow("Escape") << DialogAction(
            [](QDialog *d) { QTest::keyClick(d->findChild<QLineEdit *>("edtErtek"), Qt::Key_Escape); });
        QTest::newRow("close box") << DialogAction([](QDialog *d) { d->close(); });
        // A focused push button in a QDialog takes Enter itself instead of the default OK, so this
        // row cancels.
        QTest::newRow("Enter on the focused Mégsem") << DialogAction([](QDialog *d) {
            auto *b = d->findChild<QPushButton *>("btnMegsem");
            b->setFocus();
            QTest::keyClick(b, Qt::Key_Return);
        });
    }
    void cancelLeavesTheValue()
    {
        QFETCH(DialogAction, cancel);
        QString value = "marad";
        // Even after new text is typed, cancelling writes nothing back into value.
        QVERIFY(!run(value, "valami más", cancel));
        QCOMPARE(value, QStringLiteral("marad"));
    }

    void averageCharacterSizeOfAMonospacedFont()
    {
        QFont mono("DejaVu Sans Mono");
        mono.setPixelSize(20);
        const QFontMetrics fm(mono);
        // In a monospaced font every letter is as wide as 'M', so the average width equals that
        // advance, and the height is the font's full height.
        QCOMPARE(AtlagKarakterMeret(mono), QSize(fm.horizontalAdvance('M'), fm.height()));
    }

    void averageCharacterWidthIsTruncated()
    {
        // Proportional letters: over a range of sizes some widths lie nearer the
        // next whole number, where rounding would give one more.
        const QString letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        // Set when at least one size has a remainder of half or more, proving that the sizes tried
        // can tell truncation from rounding.
        bool roundingWouldDiffer = false;
        for (int px = 9; px <= 30; ++px) {
            QFont f("DejaVu Sans");
            f.setPixelSize(px);
            const int total = QFontMetrics(f).horizontalAdvance(letters);
            // 52 letters, with integer division: a total of 390 gives 390 / 52 = 7 remainder 26,
            // which rounding would make 8 but truncation keeps at 7.
            QCOMPARE(AtlagKarakterMeret(f).width(), total / 52);
            roundingWouldDiffer |= total % 52 >= 26;
        }
        QVERIFY(roundingWouldDiffer);
    }

    void layoutFollowsTheDialogUnits_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<QString>("prompt");
        QTest::newRow("short prompt") << "DejaVu Sans" << 13 << "Név:";
        QTest::newRow("wrapped prompt") << "Liberation Sans" << 16
                                        << "Ez egy nagyon hosszú kérdés, amelynek a szövege biztosan "
                                           "több sorba tördelődik a párbeszédablakban.";
    }
    void layoutFollowsTheDialogUnits()
    {
        QFETCH(QString, family);
        QFETCH(int, pixels);
        QFETCH(QString, prompt);
        QFont font(family);
        font.setPixelSize(pixels);
        // The dialog takes its font from the application, so the font is set globally and the
        // previous one is restored at the end.
        const QFont before = QApplication::font();
        QApplication::setFont(font);
        const QSize m = AtlagKarakterMeret(font);
        // A horizontal unit is a quarter of the average width and a vertical unit an eighth of the
        // height, rounded half away from zero: with width 7, u(50) = lround(87.5) = 88 and u(180)
        // = 315; with height 16, v(14) = 28.
        const auto u = [&](int a) { return int(std::lround(a * m.width() / 4.0)); };
        const auto v = [&](int a) { return int(std::lround(a * m.height() / 8.0)); };
        QString value;
        QVERIFY(driveModal([&] { SzovegBeker("Felirat", prompt, "", value); },
                           [&](QDialog *dlg) {
                               const QRect label = dlg->findChild<QLabel *>("lblPrompt")->geometry();
                               const QRect edit = dlg->findChild<QLineEdit *>("edtErtek")->geometry();
                               const QRect ok = dlg->findChild<QPushButton *>("btnOK")->geometry();
                               const QRect cancel = dlg->findChild<QPushButton *>("btnMegsem")->geometry();
                               QCOMPARE(dlg->width(), u(180));
                               QCOMPARE(label.topLeft(), QPoint(u(8), v(8)));
                               QVERIFY(label.width() <= u(164));
                               // Wrapping is only required when the prompt on one line would be
                               // wider than the label's 164 units.
                               if (QFontMetrics(font).horizontalAdvance(prompt) > u(164))
                                   QVERIFY(label.height() >= 2 * QFontMetrics(font).height()); // wrapped
                               QCOMPARE(edit.left(), u(8));
                               // The gaps between the label, the edit and the buttons, and below
                               // the buttons, are fixed pixel counts, not dialog units.
                               QCOMPARE(edit.top(), label.top() + label.height() + 5);
                               QCOMPARE(edit.width(), u(164));
                               QCOMPARE(ok.size(), QSize(u(50), v(14)));
                               QCOMPARE(cancel.size(), QSize(u(50), v(14)));
                               QCOMPARE(ok.top(), edit.top() + edit.height() + 15);
                               QCOMPARE(cancel.top(), ok.top());
                               // 38 + 50 + 4 + 50 + 38 = 180, so the two buttons, 4 units apart,
                               // sit centred in the 180-unit width.
                               QCOMPARE(ok.left(), u(38));
                               QCOMPARE(cancel.left(), u(92));
                               QCOMPARE(dlg->height(), ok.top() + ok.height() + 13);
                               QCOMPARE(dlg->minimumSize(), dlg->maximumSize()); // not resizable
                               const QPoint off =
                                   dlg->geometry().center() - dlg->screen()->geometry().center();
                               QVERIFY2(qAbs(off.x()) <= 1 && qAbs(off.y()) <= 1, "centred on the screen");
                               dlg->reject();
                           }));
        QApplication::setFont(before);
    }
};

QTEST_MAIN(tst_UiSzovegBeker)
#include "tst_ui_szovegbeker.moc"
