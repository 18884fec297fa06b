// The output chooser: its controls, the answer for each way of closing it,
// the first choice at every call, its remembered place and the font size.
#include "foundation/Beall.h"
#include "foundation/Seged.h"
#include "output/Kimenet.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// Each test runs on a fresh TestDataFolder made in init. cleanup clears the chooser hook before it
// releases the folder, so answers queued with KimenetHook::expect in one test never reach the
// next.
class tst_Kimenet : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDataFolder> m_folder;

    // Looks a choice up by the object name RadioItem0, RadioItem1 or RadioItem2. The index is the
    // same number KimenetValaszt returns for that choice, so a test can pick and compare with one
    // integer. Gives null when no such child exists.
    static QRadioButton *item(QDialog *dlg, int i)
    {
        return dlg->findChild<QRadioButton *>(QStringLiteral("RadioItem%1").arg(i));
    }
    // A click on the item's round indicator.
    static void pick(QDialog *dlg, int i)
    {
        QRadioButton *b = item(dlg, i);
        // The x offset of 8 stays inside the indicator whatever the caption's length, and half the
        // height puts the click on the indicator's middle row.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
    }

private slots:
    void init() { m_folder = std::make_unique<TestDataFolder>(); }
    void cleanup()
    {
        KimenetHook::clear();
        m_folder.reset();
    }

    // Reads the constructed dialog without showing it. Positions and sizes are compared exactly,
    // so any change to the form's layout has to be mirrored here.
    void controls()
    {
        Tfrm_Kimenet dlg;
        QCOMPARE(dlg.objectName(), QStringLiteral("frm_Kimenet"));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Kimenet választás"));
        QCOMPARE(dlg.size(), QSize(267, 200));
        QCOMPARE(dlg.minimumSize(), dlg.maximumSize()); // not resizable
        auto *group = dlg.findChild<QGroupBox *>("RadioGroup1");
        QVERIFY(group);
        QCOMPARE(group->title(), QStringLiteral("Kimenet"));
        QCOMPARE(group->geometry(), QRect(8, 8, 249, 137));
        const QStringList captions{"Nyomtatási kép", "Nyomtatás", "Excel export (CSV)"};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(item(&dlg, i)->text(), captions[i]);
            QCOMPARE(item(&dlg, i)->parentWidget(), group);
            QCOMPARE(item(&dlg, i)->isChecked(), i == 0);
        }
        auto *ok = dlg.findChild<QPushButton *>("Button1");
        auto *cancel = dlg.findChild<QPushButton *>("Button2");
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QCOMPARE(ok->geometry(), QRect(88, 160, 75, 25));
        QVERIFY(ok->isDefault());
        QCOMPARE(cancel->text(), QStringLiteral("Mégsem"));
        QCOMPARE(cancel->geometry(), QRect(172, 160, 75, 25));
        // A fresh dialog answers 0, the index of the item that is checked first.
        QCOMPARE(dlg.choice(), 0);
    }

    void okGivesTheChoice_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("enterKey");
        QTest::newRow("preview, OK clicked") << 0 << false;
        QTest::newRow("print, OK clicked") << 1 << false;
        QTest::newRow("CSV, OK clicked") << 2 << false;
        QTest::newRow("print, Enter") << 1 << true;
        QTest::newRow("CSV, Enter") << 2 << true;
    }
    void okGivesTheChoice()
    {
        QFETCH(int, choice);
        QFETCH(bool, enterKey);
        // -2 is none of the answers the tests expect (0, 1, 2 or -1). A call that never returned
        // or never wrote its result therefore fails the comparison instead of passing by chance.
        int result = -2;
        // driveModal runs the first lambda, which opens the modal chooser, and gives the dialog to
        // the second lambda, which must close it. A false result fails the test.
        QVERIFY(driveModal([&] { result = KimenetValaszt(); },
                           [&](QDialog *dlg) {
                               pick(dlg, choice);
                               // Enter goes to the chosen radio button, not to OK. It can close
                               // the dialog only because OK is the default button, which controls
                               // checks.
                               if (enterKey)
                                   QTest::keyClick(item(dlg, choice), Qt::Key_Return);
                               else
                                   QTest::mouseClick(dlg->findChild<QPushButton *>("Button1"),
                                                     Qt::LeftButton);
                           }));
        QCOMPARE(result, choice);
    }

    void cancelGivesMinusOne_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Mégsem") << "button";
        QTest::newRow("Esc") << "esc";
        QTest::newRow("close box") << "close";
    }
    void cancelGivesMinusOne()
    {
        QFETCH(QString, how);
        int result = -2;
        QVERIFY(driveModal([&] { result = KimenetValaszt(); },
                           [&](QDialog *dlg) {
                               // Item 2 is picked before closing, so a cancel that leaked the
                               // selection would return 2 instead of -1.
                               pick(dlg, 2);
                               if (how == "button")
                                   QTest::mouseClick(dlg->findChild<QPushButton *>("Button2"),
                                                     Qt::LeftButton);
                               else if (how == "esc")
                                   QTest::keyClick(dlg, Qt::Key_Escape);
                               else
                                   dlg->close();
                           }));
        QCOMPARE(result, -1);
    }

    void everyCallStartsWithTheFirstChoice()
    {
        int result = -2;
        QVERIFY(driveModal([&] { result = KimenetValaszt(); },
                           [&](QDialog *dlg) {
                               pick(dlg, 2);
                               // accept() closes the dialog without the OK button, so the answer
                               // is tested apart from the button wiring.
                               dlg->accept();
                           }));
        QCOMPARE(result, 2);
        bool firstChecked = false;
        // This second call touches nothing. It answers 0 only if every call starts again from the
        // first item rather than keeping the 2 picked before.
        QVERIFY(driveModal([&] { result = KimenetValaszt(); },
                           [&](QDialog *dlg) {
                               firstChecked = item(dlg, 0)->isChecked();
                               dlg->accept();
                           }));
        QVERIFY(firstChecked);
        QCOMPARE(result, 0);
    }

    void placeRememberedAndFontSizeTaken()
    {
        // Betumeret is set back to 9 at the end, because init and cleanup leave Beall() untouched.
        Beall().Betumeret = 12;
        QPoint moved;
        QVERIFY(driveModal([&] { KimenetValaszt(); },
                           [&](QDialog *dlg) {
                               QCOMPARE(dlg->font().pointSize(), 12);
                               // Moving by (37, 21) makes the new place differ from where the
                               // dialog opened, so a matching read-back cannot come from the
                               // default place.
                               dlg->setGeometry(dlg->geometry().translated(37, 21));
                               moved = dlg->geometry().topLeft();
                               dlg->reject();
                           }));
        // Both start at -1, so a place that was never stored does not compare equal to moved.
        int left = -1, top = -1;
        // The place is stored under the form's object name even though the dialog was rejected.
        AblakHelyBetolt("frm_Kimenet", left, top);
        QCOMPARE(QPoint(left, top), moved);
        QPoint shownAt;
        QVERIFY(driveModal([&] { KimenetValaszt(); },
                           [&](QDialog *dlg) {
                               shownAt = dlg->geometry().topLeft();
                               dlg->reject();
                           }));
        QCOMPARE(shownAt, moved);
        Beall().Betumeret = 9;
    }

    void hookAnswersWithoutShowing()
    {
        // Queued answers are handed out in order, one per call. asked counts the calls, and the
        // absence of a modal widget shows the dialog was never shown.
        KimenetHook::expect(2);
        KimenetHook::expect(-1);
        QCOMPARE(KimenetValaszt(), 2);
        QCOMPARE(KimenetValaszt(), -1);
        QCOMPARE(KimenetHook::asked(), 2);
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(tst_Kimenet)
#include "tst_kimenet.moc"
