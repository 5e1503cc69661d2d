#include "ui/app/start_up.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>
#include <exception>
#include <filesystem>
#include <memory>

#include "norms/calculators.h"
#include "norms/result_sheet.h"
#include "ui/app/app_services.h"
#include "ui/app/data_root_label.h"
#include "ui/app/register_part.h"
#include "ui/app/screen_fit.h"
#include "ui/results/cell_explanations.h"
#include "ui/results/protocol_window.h"
#include "ui/results/results_window.h"
#include "ui/results/table_check_window.h"
#include "ui/results/table_set_dialog.h"
#include "ui/route/document_commands.h"
#include "ui/route/route_dialog.h"
#include "ui/sheet/sheet_commands.h"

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
    KeepWindowsOnScreen();
    SetHelpFile(QStringLiteral("Помощь.hlp"));
    // The set chosen at an earlier start, unless the command line named one.
    const DataRoot tablesFolder =
        TableSetInUse::StartingRoot(TablesFolder(options), options.settingsFile);
    SetDataRootNote(DataRootText(tablesFolder));
    SetTablesFolder(tablesFolder);
    // The route entry dialog comes up first, modal, and the results window
    // is built while it is up: no event is handled in between, so by the
    // time the dialog answers anything the window exists, hidden. The
    // calculations write into the sheet the window shows. A route file
    // given at start-up is opened instead, and the dialog waits.
    ResultSheet sheet;
    auto routeDialog = std::make_unique<RouteDialog>(sheet, tablesFolder.path);
    if (options.calculation) routeDialog->setCalculation(options.calculation);
    if (options.routeFile.isEmpty()) {
      routeDialog->setWindowModality(Qt::ApplicationModal);
      routeDialog->show();
    }
    auto resultsWindow = std::make_unique<ResultsWindow>(sheet);
    auto* tableSet = new TableSetInUse(
        tablesFolder,
        ProcessDataRootSearch(options.dataRootSource == DataRootSource::Option
                                  ? std::optional<std::filesystem::path>(options.dataRoot)
                                  : std::nullopt),
        options.settingsFile, resultsWindow.get());
    QLabel* tablesLabel = ShowDataRoot(resultsWindow->clientArea(), tablesFolder);
    ShowTableSet(tablesLabel, tablesFolder, tableSet->info());
    InstallTableCheckCommand(*resultsWindow, [tableSet] { return tableSet->root(); });
    InstallTableSetCommand(*resultsWindow, *tableSet);
    InstallProtocolCommands(*resultsWindow);
    // Its first show waits on the dialog (exec), then shows the results.
    resultsWindow->setRouteDialog(routeDialog.get());
    InstallCellExplanations(*resultsWindow);
    // Every route the window computes (typed in, opened, edited) is recorded
    // for the norm sheet of "Печать…", "Экспорт…" and "Графики".
    SheetSource& sheets = InstallSheetCommands(*resultsWindow, tablesFolder);
    const NormCalculation calculation =
        options.calculation ? options.calculation : NormCalculation(&RunNormCalculators);
    DocumentCommands* documents =
        InstallDocumentCommands(*resultsWindow, *routeDialog,
                                {tablesFolder.path, sheets.Recording(calculation),
                                 options.settingsFile, options.askAboutUnsavedRoute});
    sheets.setRouteFileName([documents]() -> std::optional<std::string> {
      const QString path = documents->document().filePath();
      if (path.isEmpty()) return std::nullopt;
      return path.toStdString();
    });
    sheets.setChannelDetails([documents] { return documents->document().details(); });
    // Another set: everything that reads tables reads its tables, the
    // route shown is computed again, the window names the set.
    RouteDialog* startDialog = routeDialog.get();
    QObject::connect(tableSet, &TableSetInUse::switched, resultsWindow.get(),
                     [=, &sheets](const DataRoot& root) {
                       startDialog->setDataRoot(root.path);
                       sheets.setDataRoot(root);
                       SetDataRootNote(DataRootText(root));
                       SetTablesFolder(root);
                       ShowTableSet(tablesLabel, root, tableSet->info());
                       RunGuarded([&] { documents->SwitchTables(root.path); });
                     });
    // The register is loaded when it is first used.
    InstallRegisterPart(
        *resultsWindow,
        RegisterModuleLoader(
            RegisterModulePath(
                QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString()),
            *resultsWindow, *documents, sheets, options.settingsFile));
    if (!options.routeFile.isEmpty()) documents->OpenAtStartUp(options.routeFile);
    resultsWindow->show();
    QApplication::exec();
  } catch (const std::exception& error) {
    failure = ErrorMessageText(error);
  }
  if (!failure.isNull()) ShowMessage(failure);
  return 0;
}

}  // namespace tch::ui
