/*
 * Writes the norm sheet of a route file without opening a window and reports through `err` and the
 * exit status. RunExport checks the call, loads the route, runs the calculators, builds the sheet
 * and writes it, in that order. A refusal before the run returns kExportBadCall and leaves no
 * sheet, while an error during the run is reported only after the sheet has been written.
 */
#include "ui/export_main.h"

#include <QString>
#include <ctime>
#include <exception>
#include <new>
#include <string>

#include "report/norm_sheet.h"
#include "report/run_record.h"
#include "route/route.h"
#include "route/route_file.h"
#include "tch_build_config.h"
#include "ui/export_commands.h"
#include "ui/sheet_source.h"

namespace tch::ui {
namespace {

constexpr const char* kProgram = "tch-norms: ";

}  // namespace

int RunExport(const DesktopArguments& arguments, const DataRoot& dataRoot, std::ostream& err) {
  if (!arguments.exportFile || !arguments.routeFile) {
    err << kProgram << "--export needs a file name and a route file\n";
    return kExportBadCall;
  }
  const QString target = QString::fromStdString(arguments.exportFile->string());
  // Settled before the route is read, so a wrong extension costs no calculation.
  const std::optional<ExportFormat> format = ExportFormatOf(target);
  if (!format) {
    err << kProgram << "--export " << arguments.exportFile->string()
        << ": the file name must end in .pdf, .html or .csv\n";
    return kExportBadCall;
  }
  // Only a folder named by the environment variable is checked here. With `ec` given, is_directory
  // does not throw, and a path it cannot examine counts as missing.
  if (dataRoot.source == DataRootSource::Environment) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dataRoot.path, ec)) {
      err << kProgram << kDataRootVariable << '=' << dataRoot.path.string()
          << ": no such directory\n";
      return kExportBadCall;
    }
  }

  Route route;
  try {
    LoadRouteFile(*arguments.routeFile, route, *arguments.routeFile);
  } catch (const RouteFileError& refusal) {
    err << refusal.what() << '\n';
    return kExportBadCall;
  } catch (const std::bad_alloc&) {
    err << kProgram << *arguments.routeFile << ": too large to hold in memory\n";
    return kExportBadCall;
  }

  ResultSheet cells;
  // The run fills `cells` and returns its record, so it must come before the sources that hand
  // both to the sheet.
  const report::RunRecord record = report::RunAndRecord(route.head(), dataRoot.path, cells);
  const report::SheetSources sources{cells,
                                     record,
                                     StationEntries(route.head()),
                                     *arguments.routeFile,
                                     dataRoot,
                                     report::SheetDateTime(std::time(nullptr)),
                                     std::string(kVersion)};
  const report::NormSheet sheet = report::BuildNormSheet(sources);

  int status = kExportCompleted;
  // A failed write takes precedence over an error in the run: the status is 2 and the run's
  // messages are not printed.
  if (const QString problem = ExportSheet(sheet, *format, target); !problem.isEmpty()) {
    err << kProgram << problem.toStdString() << '\n';
    // As tch-norms-cli --output: a file that cannot be written is a bad call.
    return kExportBadCall;
  }
  // The file is already written here; the run's messages are printed only when it stopped at an
  // error.
  if (record.error) {
    for (const std::string& message : record.messages) err << kProgram << message << '\n';
    err << kProgram << *record.error << '\n';
    if (record.errorDetail) err << kProgram << *record.errorDetail << '\n';
    status = kExportStoppedAtError;
  }
  return status;
}

}  // namespace tch::ui
