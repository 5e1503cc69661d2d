/*
 * Moves and shrinks windows so that their frames lie inside the screen's usable area. An
 * application-wide event filter catches a window's first Show event, marks the window with a
 * property and hands it to KeepOnScreen(), which combines the room, the frame's extra size and the
 * fitting arithmetic. Later shows leave the window where it is.
 */
#include "ui/app/screen_fit.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace tch::ui {
namespace {

const char* const kPlacedProperty = "tchKeptOnScreen";

// Places each window on screen when it is first shown.
class ScreenFitFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
      auto* widget = static_cast<QWidget*>(watched);
      const Qt::WindowType type = widget->windowType();
      // Popups, tool tips and other window types are left where they are put.
      if (widget->isWindow() && (type == Qt::Window || type == Qt::Dialog) &&
          !widget->property(kPlacedProperty).toBool()) {
        widget->setProperty(kPlacedProperty, true);
        KeepOnScreen(*widget);
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

QRect WindowRoom(const QWidget& window) {
  QScreen* screen = window.screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return {};
  const QRect available = screen->availableGeometry();
  const int titleBar = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
  // The quarter limits the loss on a low screen: a 30-pixel title bar takes 30 of a height of 1080
  // but only 20 of 80.
  return available.adjusted(0, std::min(titleBar, available.height() / 4), 0, 0);
}

QRect FitWithin(const QRect& frame, const QRect& room) {
  if (room.isEmpty()) return frame;
  QRect fitted(frame.topLeft(), frame.size().boundedTo(room.size()));
  // With a room of 1000 × 700 at (0, 30), an 800 × 600 frame at (600, 500) moves to (200, 130).
  // The size is cut first because std::clamp needs a lower bound no greater than the upper.
  fitted.moveLeft(std::clamp(fitted.left(), room.left(), room.right() - fitted.width() + 1));
  fitted.moveTop(std::clamp(fitted.top(), room.top(), room.bottom() - fitted.height() + 1));
  return fitted;
}

QSize FrameExtra(const QWidget& window) {
  return window.frameGeometry().size() - window.geometry().size();
}

void KeepOnScreen(QWidget& window) {
  const QRect room = WindowRoom(window);
  if (room.isEmpty()) return;
  // The frame, as far as the platform tells it before the window is on
  // screen, is part of what must fit; move() places the frame.
  const QSize extra = FrameExtra(window);
  const QRect fitted = FitWithin(window.frameGeometry(), room);
  const QSize client = fitted.size() - extra;
  if (client != window.size()) window.resize(client.expandedTo(window.minimumSize()));
  // The minimum size may have kept the window larger than `fitted`, so the position is worked out
  // again from the real size.
  window.move(FitWithin(QRect(fitted.topLeft(), window.size() + extra), room).topLeft());
}

void KeepWindowsOnScreen() {
  static ScreenFitFilter* filter = nullptr;
  if (filter != nullptr || qApp == nullptr) return;
  filter = new ScreenFitFilter(qApp);
  qApp->installEventFilter(filter);
}

}  // namespace tch::ui
