#include "ui/start_up.h"

#include <QApplication>
#include <exception>
#include <memory>

#include "ui/app_services.h"
#include "ui/results_window.h"

namespace tch::ui {

int RunApplication(const StartUpOptions& options) {
  QString failure;
  try {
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
