#include "ui/app/help_viewer.h"

#include <QApplication>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <algorithm>

#include "ui/app/data_root_label.h"

// The help page is a resource of this library; a static library's resources
// are registered by hand, outside any namespace.
static void InitHelpResource() { Q_INIT_RESOURCE(help); }

namespace tch::ui {

namespace {

// The window a help request came from: the modal dialog, else the active
// window, else (where no window manager hands out the focus) the one window
// on screen besides the help window itself.
QWidget* RequestingWindow(const QWidget* viewer) {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* active = QApplication::activeWindow(); active != nullptr && active != viewer)
    return active;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    const Qt::WindowType type = window->windowType();
    if (window != viewer && window->isVisible() && (type == Qt::Window || type == Qt::Dialog))
      return window;
  }
  return nullptr;
}

}  // namespace

QRect HelpViewerPlace(const QRect& source, const QRect& desktop) {
  constexpr int kWidth = 640;
  constexpr int kHeight = 560;
  constexpr int kNarrowest = 360;  // still a readable page
  const int height = std::min(kHeight, desktop.height());
  const int roomRight = desktop.right() - source.right();
  const int roomLeft = source.left() - desktop.left();
  const bool right = roomRight >= roomLeft;
  const int room = right ? roomRight : roomLeft;
  const int width = std::min({kWidth, desktop.width(), std::max(room, kNarrowest)});
  // Beside the source window on its roomier side; where even the narrowest
  // page does not fit there, it keeps to the screen and covers as little of
  // the source as it can.
  int left = right ? source.right() + 1 : source.left() - width;
  left = std::clamp(left, desktop.left(), desktop.right() + 1 - width);
  const int top = std::clamp(source.top(), desktop.top(), desktop.bottom() + 1 - height);
  return {left, top, width, height};
}

void ShowHelpViewer(const QString& helpFile, int context) {
  static QPointer<QTextBrowser> viewer;
  InitHelpResource();
  QWidget* owner = QApplication::activeModalWidget();
  QWidget* source = RequestingWindow(viewer);
  if (viewer != nullptr && viewer->parentWidget() != owner) {
    viewer->deleteLater();
    viewer = nullptr;
  }
  if (viewer == nullptr) {
    viewer = new QTextBrowser(owner);
    viewer->setWindowFlags(Qt::Window);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    // An open help window does not keep the application running after
    // "Выход".
    viewer->setAttribute(Qt::WA_QuitOnClose, false);
    viewer->setObjectName(QStringLiteral("HelpViewer"));
    viewer->setOpenExternalLinks(false);
    QScreen* screen = source != nullptr ? source->screen() : QGuiApplication::primaryScreen();
    if (source != nullptr && screen != nullptr) {
      // The frame sizes are those of the source window, which is already on
      // screen.
      const QRect frame = source->frameGeometry();
      const QRect client = source->geometry();
      const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                             frame.right() - client.right(), frame.bottom() - client.bottom());
      const QRect place =
          HelpViewerPlace(frame, screen->availableGeometry()).marginsRemoved(margins);
      viewer->setGeometry(place);
    } else {
      viewer->resize(640, 560);
      if (screen != nullptr)
        viewer->move(screen->availableGeometry().center() - viewer->rect().center());
    }
    if (owner == nullptr)
      QObject::connect(qApp, &QCoreApplication::aboutToQuit, viewer, &QWidget::close);
  }
  viewer->setWindowTitle(QStringLiteral("Справка — Расчётные нормы"));
  viewer->setSource(QUrl(QStringLiteral("qrc:/help/help.html")));
  if (context != 1) {
    viewer->insertHtml(QStringLiteral("<p><b>Раздел справки %1 в файле %2 не найден.</b></p>")
                           .arg(context)
                           .arg(helpFile));
  }
  if (const QString note = DataRootNote(); !note.isEmpty())
    viewer->append(QStringLiteral("<p><i>%1</i></p>").arg(note.toHtmlEscaped()));
  viewer->show();
  viewer->raise();
  viewer->activateWindow();
}

}  // namespace tch::ui
