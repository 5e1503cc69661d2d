/*
 * Keeps at most one current help viewer and reuses it from call to call. Each call settles which
 * window should own the viewer, builds one if needed, loads the page, adds the notes and brings
 * the window to the front.
 */
#include "ui/help_viewer.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>

#include "ui/data_root_label.h"

// The help page is a resource of this library; a static library's resources
// are registered by hand, outside any namespace.
static void InitHelpResource() { Q_INIT_RESOURCE(help); }

namespace tch::ui {

void ShowHelpViewer(const QString& helpFile, int context) {
  // WA_DeleteOnClose destroys the viewer when the user closes it; the QPointer then reads null and
  // the next call builds a new one.
  static QPointer<QTextBrowser> viewer;
  InitHelpResource();
  QWidget* owner = QApplication::activeModalWidget();
  // A modal dialog blocks windows that are not its children, so a viewer with another owner is
  // replaced, not reused.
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
    viewer->resize(640, 560);
    if (QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen()) {
      viewer->move(screen->availableGeometry().center() - viewer->rect().center());
    }
    if (owner == nullptr)
      QObject::connect(qApp, &QCoreApplication::aboutToQuit, viewer, &QWidget::close);
  }
  viewer->setWindowTitle(QStringLiteral("%1 — Справка").arg(helpFile));
  viewer->setSource(QUrl(QStringLiteral("qrc:/help/help.html")));
  if (context != 1) {
    viewer->insertHtml(QStringLiteral("<p><b>Раздел справки %1 в файле %2 не найден.</b></p>")
                           .arg(context)
                           .arg(helpFile));
  }
  // The note is plain text, so characters such as "&" in a folder name are escaped.
  if (const QString note = DataRootNote(); !note.isEmpty())
    viewer->append(QStringLiteral("<p><i>%1</i></p>").arg(note.toHtmlEscaped()));
  viewer->show();
  viewer->raise();
  viewer->activateWindow();
}

}  // namespace tch::ui
