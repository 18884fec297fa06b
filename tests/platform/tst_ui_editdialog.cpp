// The edit dialogs' base: the place remembered under the window name, the
// program font size on every show, and the font-size helper on its own.
#include "platform/ui/EditDialog.h"

#include "foundation/Beall.h"
#include "foundation/Folders.h"
#include "foundation/IniFile.h"
#include "foundation/Seged.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <memory>

namespace {

// Settings section shared by the dialog and the test. AblakHelyMent(Name, …) seeds it,
// EditDialog(Name) reads and writes it, and storedPlace(Name) reads back what the dialog stored.
const QString Name = QStringLiteral("frm_Proba");

// The three ways of ending the dialog. doneStoresPlace runs each one, and every one of them must
// store the place.
enum class Close { Accept, Reject, CloseBox };

// Close::CloseBox goes through close(), not done(). The data table still expects it to end as
// QDialog::Rejected, the same as reject().
void closeDialog(QDialog &d, Close how)
{
    switch (how) {
    case Close::Accept: d.accept(); break;
    case Close::Reject: d.reject(); break;
    case Close::CloseBox: d.close(); break;
    }
}

// Opens the settings file again on each call, so it sees what the dialog has just written. A
// missing section or key reads as (-1, -1).
QPoint storedPlace(const QString &section)
{
    const IniFile ini(folders().settingsFile);
    return QPoint(ini.intValue(section, QStringLiteral("Left"), -1), ini.intValue(section, QStringLiteral("Top"), -1));
}

} // namespace

// Lets QTest::addColumn<Close> and QFETCH carry the enum in a data row.
Q_DECLARE_METATYPE(Close)

class TestEditDialog : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDataFolder> m_folder;
    // Beall() is assigned through, so a value set in one test would outlast it. init saves the
    // value and cleanup puts it back.
    int m_betumeret = 9;

private slots:
    void init()
    {
        m_folder = std::make_unique<TestDataFolder>();
        m_betumeret = Beall().Betumeret;
    }

    void cleanup()
    {
        // The program-wide value is restored before the folder goes, so the next test starts from
        // the value it had.
        Beall().Betumeret = m_betumeret;
        m_folder.reset();
    }

    // In the third row nothing is stored under Name, so show falls back to (10, 10). The place
    // column of that row is never read.
    void showRestoresPlaceAndFontSize_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<int>("size");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("saved place, size 8") << true << QPoint(30, 40) << 8 << QPoint(30, 40);
        QTest::newRow("saved place, size 14") << true << QPoint(250, 120) << 14 << QPoint(250, 120);
        QTest::newRow("nothing saved") << false << QPoint() << 10 << QPoint(10, 10);
    }

    void showRestoresPlaceAndFontSize()
    {
        QFETCH(bool, saved);
        QFETCH(QPoint, place);
        QFETCH(int, size);
        QFETCH(QPoint, expected);
        if (saved)
            AblakHelyMent(Name, place.x(), place.y());
        Beall().Betumeret = size;
        EditDialog d(Name);
        // A 7-point Tahoma font is set before show, so show must change only the point size (to
        // the row's size) and keep the family, as 88–89 check.
        d.setFont(QFont(QStringLiteral("Tahoma"), 7));
        d.resize(200, 100);
        QCOMPARE(d.objectName(), Name);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // geometry() is the client area's rectangle, so the stored place is compared without the
        // frame.
        QCOMPARE(d.geometry().topLeft(), expected);
        QCOMPARE(d.font().pointSize(), size);
        QCOMPARE(d.font().family(), QStringLiteral("Tahoma"));
        d.reject();
    }

    // The stored place wins over QDialog's centring over the parent.
    void storedPlaceWinsOverTheParent()
    {
        QWidget parent;
        // With the parent at (400, 300) and 600×500, centring the 200×100 dialog would put it near
        // (600, 500), well away from the stored (20, 25).
        parent.setGeometry(400, 300, 600, 500);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        AblakHelyMent(Name, 20, 25);
        EditDialog d(Name, &parent);
        d.resize(200, 100);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(d.geometry().topLeft(), QPoint(20, 25));
        d.reject();
    }

    // The close box yields Rejected, just as reject() does, and all three rows must still store
    // the place.
    void doneStoresPlace_data()
    {
        QTest::addColumn<Close>("how");
        QTest::addColumn<int>("result");
        QTest::newRow("accept") << Close::Accept << int(QDialog::Accepted);
        QTest::newRow("reject") << Close::Reject << int(QDialog::Rejected);
        QTest::newRow("close box") << Close::CloseBox << int(QDialog::Rejected);
    }

    void doneStoresPlace()
    {
        QFETCH(Close, how);
        QFETCH(int, result);
        // A second section is written first, to show that done rewrites only its own section.
        AblakHelyMent(QStringLiteral("frm_Masik"), 1, 2);
        EditDialog d(Name);
        d.resize(200, 100);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // The dialog is moved after it is exposed, so done must store where it is now (77, 88),
        // not the place it was shown at.
        d.setGeometry(77, 88, 200, 100);
        closeDialog(d, how);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), result);
        QCOMPARE(storedPlace(Name), QPoint(77, 88));
        QCOMPARE(storedPlace(QStringLiteral("frm_Masik")), QPoint(1, 2)); // another window's place stays
    }

    void secondShowDoesNotDrift()
    {
        AblakHelyMent(Name, 40, 50);
        Beall().Betumeret = 8;
        EditDialog d(Name);
        d.resize(200, 100);
        // Three show/accept rounds at (40, 50). A store that took a different corner from the one
        // show restores would shift the place by the same amount every round.
        for (int i = 0; i < 3; ++i) {
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            QCOMPARE(d.geometry().topLeft(), QPoint(40, 50));
            d.accept();
            QCOMPARE(storedPlace(Name), QPoint(40, 50));
        }
        // A place changed while open is the next show's place; a changed font size is taken too.
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.setGeometry(90, 60, 200, 100);
        d.reject();
        // The value is changed while the dialog is hidden, so only the next show can apply it, and
        // the check at 157 expects 10.
        Beall().Betumeret = 10;
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(d.geometry().topLeft(), QPoint(90, 60));
        QCOMPARE(d.font().pointSize(), 10);
        d.reject();
        QCOMPARE(storedPlace(Name), QPoint(90, 60));
    }

    // The stored place is the client area's, both ways: the frame, which the
    // window manager adds only after the window is shown, never moves it.
    void placeIsTheClientAreasBothWays()
    {
        AblakHelyMent(Name, 300, 300);
        EditDialog d(Name);
        d.resize(200, 100);
        // Repeated rounds catch a frame offset being added on store or on restore: the place must
        // stay (300, 300) after each reject.
        for (int i = 0; i < 3; ++i) {
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            QCOMPARE(d.geometry().topLeft(), QPoint(300, 300));
            d.reject();
            QCOMPARE(storedPlace(Name), QPoint(300, 300));
        }
    }

    // A stored place whose title bar would be off the screen comes back onto it.
    void placeOffTheScreenComesBack_data()
    {
        QTest::addColumn<QPoint>("stored");
        QTest::addColumn<QPoint>("shown");
        // Expected places are worked out from the available geometry of the primary screen and the
        // style's title-bar height, so the rows fit any screen.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const int title = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
        // "above": y = -60 would hide the title bar, so y becomes screen.top() + title and x stays
        // 300.
        QTest::newRow("above") << QPoint(300, -60) << QPoint(300, screen.top() + title);
        // "right": the 200-wide client is pushed left until its right edge meets the screen's.
        // With right() = 1919 that gives x = 1920 − 200 = 1720, and y stays 100.
        QTest::newRow("right") << QPoint(9000, 100) << QPoint(screen.right() + 1 - 200, 100);
        // "below": the 100-high client is lifted until its bottom meets the screen's bottom, and x
        // stays 100.
        QTest::newRow("below") << QPoint(100, 9000) << QPoint(100, screen.bottom() + 1 - 100);
    }
    void placeOffTheScreenComesBack()
    {
        QFETCH(QPoint, stored);
        QFETCH(QPoint, shown);
        AblakHelyMent(Name, stored.x(), stored.y());
        EditDialog d(Name);
        // The 200×100 size must match the widths and heights used in the _data rows above.
        d.resize(200, 100);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(d.geometry().topLeft(), shown);
        d.reject();
    }

    void applyProgramFontSizeKeepsTheFamily_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("8") << 8;
        QTest::newRow("10") << 10;
        QTest::newRow("14") << 14;
    }

    void applyProgramFontSizeKeepsTheFamily()
    {
        QFETCH(int, size);
        Beall().Betumeret = size;
        QWidget w;
        // A bold 11-point Arial font. Only the point size may change; family and bold must survive
        // applyProgramFontSize.
        QFont f(QStringLiteral("Arial"), 11);
        f.setBold(true);
        w.setFont(f);
        applyProgramFontSize(&w);
        QCOMPARE(w.font().pointSize(), size);
        QCOMPARE(w.font().family(), QStringLiteral("Arial"));
        QVERIFY(w.font().bold());
    }
};

QTEST_MAIN(TestEditDialog)
#include "tst_ui_editdialog.moc"
