#pragma once
// Where windows come back. The settings file keeps the place of a window's
// client area (inside the frame): the frame belongs to the window manager,
// which adds it only once the window is on the screen, so a frame place stored
// and restored as a client place moved a window up and left by its frame on
// every show. Store geometry(), restore with placeWindow.
#include <QList>
#include <QRect>

class QWidget;

// window (a client area) as it is while a piece of its title bar, titleHeight
// high above it and at least titleHeight wide, lies on one of screens;
// otherwise moved onto the screen nearest to its title bar (the first of
// equals): whole when it fits, its title bar below that screen's top edge.
QRect placeOnScreen(const QRect &window, int titleHeight, const QList<QRect> &screens);

// Puts w's client area at geometry, brought onto the screens' work areas by placeOnScreen.
void placeWindow(QWidget *w, const QRect &geometry);
