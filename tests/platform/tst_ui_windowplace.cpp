// The rule that brings a stored window place back onto the screens: a window
// stays where it was while its title bar can be reached.
#include "platform/ui/WindowPlace.h"

#include <QTest>

class tst_UiWindowPlace : public QObject {
    Q_OBJECT

private slots:
    // A first screen 1280×1024 at the origin and a second 1920×1080 to its right; each window is
    // 400×300, and its title bar lies in the 20 pixels above its rectangle.
    void placeOnScreen_data()
    {
        // Two screens side by side, the second taller; title bars 20 high.
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QRect>("placed");
        const QSize size(400, 300);
        auto at = [size](int x, int y) { return QRect(QPoint(x, y), size); };
        QTest::newRow("on the first screen") << at(300, 300) << at(300, 300);
        QTest::newRow("on the second screen") << at(1500, 700) << at(1500, 700);
        QTest::newRow("across both") << at(1100, 200) << at(1100, 200);
        // At y 10 the title bar spans y −10 to 10, so part of it is still on the screen and the
        // window stays.
        QTest::newRow("title bar partly above the top") << at(300, 10) << at(300, 10);
        // At y 0 the title bar spans −20 to 0, fully above the screen, so the window moves down by
        // the bar's height.
        QTest::newRow("title bar just above the top") << at(300, 0) << at(300, 20);
        QTest::newRow("menu bar above the top") << at(298, -40) << at(298, 20);
        QTest::newRow("partly off the left, title bar reachable") << at(-100, 100) << at(-100, 100);
        QTest::newRow("title bar too narrow a piece at the left") << at(-390, 100) << at(0, 100);
        QTest::newRow("left of every screen") << at(-2000, 100) << at(0, 100);
        // x 2800 = 3200 − 400, the right edge of the second screen minus the window's width.
        QTest::newRow("right of every screen") << at(5000, 100) << at(2800, 100);
        // y 724 = 1024 − 300, the bottom of the first screen, under which x 100 lies.
        QTest::newRow("below every screen") << at(100, 5000) << at(100, 724);
        QTest::newRow("below the first screen, beside the second") << at(100, 1050) << at(100, 724);
        // y 780 = 1080 − 300, the bottom of the second screen.
        QTest::newRow("below the second screen") << at(1500, 1200) << at(1500, 780);
        // Too large to fit, the window is pinned to the top left, leaving room for its title bar.
        QTest::newRow("larger than the screen") << QRect(-50, -50, 1500, 1200) << QRect(0, 20, 1500, 1200);
    }
    void placeOnScreen()
    {
        QFETCH(QRect, window);
        QFETCH(QRect, placed);
        const QList<QRect> screens{QRect(0, 0, 1280, 1024), QRect(1280, 0, 1920, 1080)};
        QCOMPARE(::placeOnScreen(window, 20, screens), placed);
    }

    void noScreenLeavesThePlace()
    {
        // With an empty screen list the rectangle comes back unchanged.
        QCOMPARE(::placeOnScreen(QRect(-900, -900, 10, 10), 20, {}), QRect(-900, -900, 10, 10));
    }
};

QTEST_MAIN(tst_UiWindowPlace)
#include "tst_ui_windowplace.moc"
