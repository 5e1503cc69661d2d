#include "ui/start_up.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>
#include <exception>
#include <memory>

#include "ui/app_services.h"
#include "ui/results_window.h"

namespace tch::ui {

bool InstallRussianQtTexts() {
  static QPointer<QTranslator> installed;
  if (installed != nullptr) return true;
  auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
  if (!translator->load(QStringLiteral("qtbase_ru"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    return false;
  }
  QCoreApplication::installTranslator(translator.get());
  installed = translator.release();  // owned by the application object
  return true;
}

int RunApplication(const StartUpOptions& options) {
  QString failure;
  try {
    InstallRussianQtTexts();
    SetHelpFile(QStringLiteral("Помощь.hlp"));
    // The first window created is the main window.
    auto resultsWindow = std::make_unique<ResultsWindow>();
    auto routeDialog = std::make_unique<RouteDialog>(resultsWindow->sheet(), options.dataRoot);
    if (options.calculation) routeDialog->setCalculation(options.calculation);
    resultsWindow->setRouteDialog(routeDialog.get());
    resultsWindow->show();
    QApplication::exec();
  } catch (const std::exception& error) {
    failure = QString::fromUtf8(error.what());
  }
  if (!failure.isNull()) ShowMessage(failure);
  return 0;
}

}  // namespace tch::ui
