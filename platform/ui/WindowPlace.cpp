/*
 * Keeps a restored window reachable. placeOnScreen leaves a window alone while enough of its title
 * bar lies on a screen, and otherwise clamps it onto the nearest screen. placeWindow passes it the
 * screens' work areas, primary screen first, so a tie in distance goes to the primary screen.
 */
#include "platform/ui/WindowPlace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

QRect placeOnScreen(const QRect &window, int titleHeight, const QList<QRect> &screens)
{
    const QRect title(window.x(), window.y() - titleHeight, window.width(), titleHeight);
    for (const QRect &s : screens)
        if (s.intersected(title).width() >= titleHeight)
            return window;
    if (screens.isEmpty())
        return window;
    // The screen nearest to the middle of the title bar; the first of equals.
    const QPoint middle = title.center();
    // The squared distance from the title bar's middle to the screen is zero when the point lies
    // inside the screen. It is kept in 64 bits so that large coordinates do not overflow.
    auto distance = [middle](const QRect &s) {
        const qint64 dx = qMax(qMax(s.left() - middle.x(), middle.x() - s.right()), 0);
        const qint64 dy = qMax(qMax(s.top() - middle.y(), middle.y() - s.bottom()), 0);
        return dx * dx + dy * dy;
    };
    const QRect s = *std::min_element(screens.begin(), screens.end(), [&](const QRect &a, const QRect &b) {
        return distance(a) < distance(b);
    });
    QRect r = window;
    // qMax stops the upper bound from falling below the lower one, so a window larger than the
    // screen sits at its left edge, or its top edge below the title bar. With a screen spanning x
    // 0..1919, a window at x 2000 that is 800 wide ends up at x 1120.
    r.moveLeft(qBound(s.left(), r.left(), qMax(s.left(), s.right() + 1 - r.width())));
    const int top = s.top() + titleHeight;
    r.moveTop(qBound(top, r.top(), qMax(top, s.bottom() + 1 - r.height())));
    return r;
}

void placeWindow(QWidget *w, const QRect &geometry)
{
    // The primary screen first: a window off every screen comes back there.
    const QScreen *primary = QGuiApplication::primaryScreen();
    QList<QRect> screens;
    if (primary)
        screens << primary->availableGeometry();
    for (const QScreen *s : QGuiApplication::screens())
        if (s != primary)
            screens << s->availableGeometry();
    w->setGeometry(
        placeOnScreen(geometry, w->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w), screens));
}
