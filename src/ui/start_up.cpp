#include "ui/start_up.h"

#include <QApplication>
#include <exception>
#include <filesystem>
#include <memory>

#include "ui/app_services.h"
#include "ui/data_root_label.h"
#include "ui/results_window.h"

namespace tch::ui {
namespace {

// The folder the dialog reads the tables from: an empty data root is the
// working directory.
DataRoot TablesFolder(const StartUpOptions& options) {
  if (!options.dataRoot.empty()) return {options.dataRoot, options.dataRootSource};
  std::error_code ec;
  return {std::filesystem::current_path(ec), DataRootSource::WorkingDirectory};
}

}  // namespace

int RunApplication(const StartUpOptions& options) {
  QString failure;
  try {
    SetHelpFile(QStringLiteral("Помощь.hlp"));
    // The first window created is the main window.
    auto form1 = std::make_unique<ResultsWindow>();
    Form1 = form1.get();
    const DataRoot tablesFolder = TablesFolder(options);
    SetDataRootNote(DataRootText(tablesFolder));
    ShowDataRoot(form1.get(), tablesFolder);
    auto form2 = std::make_unique<RouteDialog>(form1->sheet(), options.dataRoot);
    Form2 = form2.get();
    if (options.calculation) form2->setCalculation(options.calculation);
    form1->show();
    QApplication::exec();
    Form2 = nullptr;
    Form1 = nullptr;
  } catch (const std::exception& error) {
    Form2 = nullptr;
    Form1 = nullptr;
    failure = QString::fromUtf8(error.what());
  }
  if (!failure.isNull()) ShowMessage(failure);
  return 0;
}

}  // namespace tch::ui
