#pragma once

// Every window of the program opens within the screen it is on, whatever
// the screen's size and scale: no larger than the screen's available area
// (less the title bar a window manager puts above it) and inside it.

#include <QRect>
#include <QSize>

class QWidget;

namespace tch::ui {

// The room a window on `window`'s screen may take: the available area of the
// screen, less a title bar above it.
QRect WindowRoom(const QWidget& window);

// `frame` moved, and cut to `room` where it is larger, so that it lies
// within `room`.
QRect FitWithin(const QRect& frame, const QRect& room);

// What the window's frame adds to its size (none before the platform
// knows it).
QSize FrameExtra(const QWidget& window);

// Makes `window` no larger than its room (as far as its minimum size lets
// it) and moves it inside.
void KeepOnScreen(QWidget& window);

// Keeps every window and dialog the application shows on screen, from its
// first show on (an event filter of the application; once is enough).
void KeepWindowsOnScreen();

}  // namespace tch::ui
