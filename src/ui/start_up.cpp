/*
 * Runs the desktop program: builds the results window and a route dialog over its sheet, links the
 * two, then hands control to Qt's event loop. A standard exception from any of these steps ends in
 * one message box.
 */
#include "ui/start_up.h"

#include <QApplication>
#include <exception>
#include <filesystem>
#include <memory>

#include "ui/app_services.h"
#include "ui/cell_explanations.h"
#include "ui/data_root_label.h"
#include "ui/results_window.h"

namespace tch::ui {
namespace {

// The folder the dialog reads the tables from: an empty data root is the
// working directory.
DataRoot TablesFolder(const StartUpOptions& options) {
  if (!options.dataRoot.empty()) return {options.dataRoot, options.dataRootSource};
  // With the error code, a working directory that cannot be read gives an empty path instead of an
  // exception.
  std::error_code ec;
  return {std::filesystem::current_path(ec), DataRootSource::WorkingDirectory};
}

}  // namespace

int RunApplication(const StartUpOptions& options) {
  QString failure;
  try {
    SetHelpFile(QStringLiteral("Помощь.hlp"));
    // The first window created is the main window.
    auto resultsWindow = std::make_unique<ResultsWindow>();
    const DataRoot tablesFolder = TablesFolder(options);
    SetDataRootNote(DataRootText(tablesFolder));
    ShowDataRoot(resultsWindow->clientArea(), tablesFolder);
    // Declared after the window whose sheet it is given, so it is destroyed first, on a normal
    // exit and on an exception alike.
    auto routeDialog = std::make_unique<RouteDialog>(resultsWindow->sheet(), options.dataRoot);
    if (options.calculation) routeDialog->setCalculation(options.calculation);
    resultsWindow->setRouteDialog(routeDialog.get());
    InstallCellExplanations(*resultsWindow, *routeDialog);
    resultsWindow->show();
    QApplication::exec();
  } catch (const std::exception& error) {
    failure = ErrorMessageText(error);
  }
  // By now both windows are destroyed; the string is still null if nothing was caught.
  if (!failure.isNull()) ShowMessage(failure);
  return 0;
}

}  // namespace tch::ui
