// The program's message boxes: captions, icons, Hungarian buttons, the answer of
// the question box, and the test hook that answers without showing anything.
#include "platform/ui/MessageBoxes.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <functional>

// These registrations let QFETCH carry the button and icon enums and the std::function through the
// test data.
Q_DECLARE_METATYPE(QMessageBox::StandardButton)
Q_DECLARE_METATYPE(QMessageBox::Icon)

using BoxCall = std::function<void()>;
Q_DECLARE_METATYPE(BoxCall)

class tst_UiMessageBoxes : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test function and every data row. It drops recorded boxes and queued
    // answers so none carries into the next test.
    void cleanup() { MessageBoxHook::clear(); }

    void hookRecordsEveryKind_data()
    {
        QTest::addColumn<BoxCall>("call");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QMessageBox::Icon>("icon");
        // A two-line message with a CRLF break, used to check that the text reaches the box
        // unchanged.
        const QString msg = QStringLiteral("Első sor\r\nmásodik sor");
        QTest::newRow("error") << BoxCall([msg] { HibaUzenet(msg); }) << "Hiba" << QMessageBox::Critical;
        QTest::newRow("warning") << BoxCall([msg] { FigyelmeztetoUzenet(msg); }) << "Figyelmeztetés"
                                 << QMessageBox::Warning;
        QTest::newRow("information") << BoxCall([msg] { InfoUzenet(msg); }) << "Üzenet"
                                     << QMessageBox::Information;
        // The question box takes its caption from the caller. The other three kinds have fixed
        // captions.
        QTest::newRow("question") << BoxCall([msg] { KerdesUzenet(msg, "Megerősítés"); }) << "Megerősítés"
                                  << QMessageBox::Question;
    }
    void hookRecordsEveryKind()
    {
        QFETCH(BoxCall, call);
        QFETCH(QString, caption);
        QFETCH(QMessageBox::Icon, icon);
        // Once armed, boxes are recorded instead of shown, so the call returns at once.
        MessageBoxHook::arm();
        call();
        QCOMPARE(MessageBoxHook::shown().size(), 1);
        const MessageBoxHook::Shown &s = MessageBoxHook::shown().first();
        QCOMPARE(s.caption, caption);
        QCOMPARE(s.icon, icon);
        QCOMPARE(s.text, QStringLiteral("Első sor\r\nmásodik sor"));
    }

    void questionIsTrueOnlyForYes_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<bool>("result");
        QTest::newRow("yes") << QMessageBox::Yes << true;
        QTest::newRow("no") << QMessageBox::No << false;
        QTest::newRow("ok") << QMessageBox::Ok << false;
        QTest::newRow("cancel") << QMessageBox::Cancel << false;
    }
    void questionIsTrueOnlyForYes()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, result);
        // Queues the button the hook answers with. Only Yes may make KerdesUzenet return true.
        MessageBoxHook::expect(answer);
        QCOMPARE(KerdesUzenet("Valóban töröljem a sort?", "Megerősítés"), result);
    }

    // Queued answers are used in the order they were given. Once the queue is empty, the hook
    // answers No.
    void queuedAnswersAreUsedInTurnThenTheSafeOne()
    {
        MessageBoxHook::expect(QMessageBox::Yes);
        MessageBoxHook::expect(QMessageBox::No);
        QVERIFY(KerdesUzenet("1", "K"));
        QVERIFY(!KerdesUzenet("2", "K"));
        QVERIFY(!KerdesUzenet("3", "K")); // nothing queued: No
        // Every call is recorded, including the one answered by default.
        QCOMPARE(MessageBoxHook::shown().size(), 3);
        MessageBoxHook::clear();
        QVERIFY(MessageBoxHook::shown().isEmpty());
    }

    // Without the hook a real box appears, with only the Hungarian Yes and No.
    void realQuestionBox_data()
    {
        QTest::addColumn<QString>("press"); // a button's text, or "Escape"
        QTest::addColumn<bool>("result");
        QTest::newRow("Igen") << "Igen" << true;
        QTest::newRow("Nem") << "Nem" << false;
        QTest::newRow("Escape") << "Escape" << false;
    }
    void realQuestionBox()
    {
        QFETCH(QString, press);
        QFETCH(bool, result);
        QStringList buttons;
        QString caption;
        bool done = false, answer = false;
        // driveModal runs the first lambda and passes the modal dialog it opens to the second,
        // which must close it.
        driveModal([&] { answer = KerdesUzenet("Valóban töröljem a sort?", "Megerősítés"); },
                   [&](QDialog *dlg) {
                       auto *box = qobject_cast<QMessageBox *>(dlg);
                       QVERIFY(box);
                       caption = box->windowTitle();
                       for (QAbstractButton *b : box->buttons())
                           buttons << b->text();
                       // Escape has to count as No.
                       if (press == "Escape") {
                           QTest::keyClick(box, Qt::Key_Escape);
                       } else {
                           for (QAbstractButton *b : box->buttons())
                               if (b->text() == press)
                                   b->click();
                       }
                       done = true;
                   });
        QCOMPARE(answer, result);
        QVERIFY(done);
        QCOMPARE(caption, QStringLiteral("Megerősítés"));
        // The buttons are sorted so the check does not depend on their layout order.
        buttons.sort();
        QCOMPARE(buttons, QStringList({"Igen", "Nem"}));
    }

    void errorBoxGivesTheActiveWindowBack()
    {
        QWidget main;
        main.show();
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QString caption;
        // An error box with no parent. After it is dismissed, activation must return to the window
        // that was active before.
        driveModal([] { HibaUzenet("Hiba történt", nullptr); },
                   [&](QDialog *dlg) {
                       auto *box = qobject_cast<QMessageBox *>(dlg);
                       QVERIFY(box);
                       caption = box->windowTitle();
                       QCOMPARE(box->buttons().size(), 1);
                       QCOMPARE(box->buttons().first()->text(), QStringLiteral("OK"));
                       box->buttons().first()->click();
                   });
        QCOMPARE(caption, QStringLiteral("Hiba"));
        // QTRY, because the window manager hands activation back asynchronously.
        QTRY_COMPARE(QApplication::activeWindow(), &main);
    }
};

QTEST_MAIN(tst_UiMessageBoxes)
#include "tst_ui_messageboxes.moc"
