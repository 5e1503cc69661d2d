/*
 * Carries out an export without a window: it checks the call, loads the route, runs the
 * calculation, writes the sheet and turns the outcome into an exit status. Everything that can be
 * refused early is refused before the calculation, each time with a message on `err` and
 * kExportBadCall. A calculation that stops at an error still has its sheet written, and only then
 * is the error reported.
 */
#include "ui/app/export_main.h"

#include <QString>
#include <ctime>
#include <exception>
#include <filesystem>
#include <new>
#include <string>

#include "io/output_file.h"
#include "report/norm_sheet.h"
#include "report/run_record.h"
#include "route/route.h"
#include "route/route_file.h"
#include "tch_build_config.h"
#include "text/messages.h"
#include "ui/sheet/sheet_commands.h"
#include "ui/sheet/sheet_source.h"

namespace tch::ui {
namespace {

// Starts the lines written to `err`, except a route file's refusal, which is printed as it stands.
constexpr const char* kProgram = "tch-norms: ";

}  // namespace

int RunExport(const DesktopArguments& arguments, const DataRoot& dataRoot, std::ostream& err) {
  if (!arguments.exportFile || !arguments.routeFile) {
    err << kProgram << messages::ExportNeedsRouteFile() << '\n';
    return kExportBadCall;
  }
  const QString target = QString::fromStdString(arguments.exportFile->string());
  // Worked out here as a value because ExportSheet needs the format itself; the argument reader
  // only checks that the extension is a known one.
  const std::optional<ExportFormat> format = ExportFormatOf(target);
  if (!format) {
    err << kProgram << messages::ExportFormatByName(arguments.exportFile->string()) << '\n';
    return kExportBadCall;
  }
  // A folder given with --data-root was already checked while the arguments were read; one named
  // by the environment variable is checked here.
  if (dataRoot.source == DataRootSource::Environment) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dataRoot.path, ec)) {
      err << kProgram
          << messages::NoSuchFolder(std::string(kDataRootVariable) + "=" + dataRoot.path.string())
          << '\n';
      return kExportBadCall;
    }
  }

  // A file that must not be written, or that is the route file itself, is
  // refused before anything is computed.
  try {
    const std::filesystem::path routeFile(*arguments.routeFile);
    io::RefuseWritingOverInput(*arguments.exportFile, {&routeFile, 1});
    // Called only for the WriteError it may throw; its result is not used.
    io::ResolveWriteTarget(*arguments.exportFile);
  } catch (const io::WriteError& refusal) {
    err << kProgram << refusal.what() << '\n';
    return kExportBadCall;
  }

  Route route;
  ChannelDetails channel;
  try {
    LoadRouteFile(*arguments.routeFile, route, *arguments.routeFile, &channel);
  } catch (const RouteFileError& refusal) {
    err << refusal.what() << '\n';
    return kExportBadCall;
  } catch (const std::bad_alloc&) {
    err << kProgram << messages::TooLargeForMemory(*arguments.routeFile) << '\n';
    return kExportBadCall;
  }

  ResultSheet cells;
  // Must come before the sources are put together, since they take both `cells` and the record of
  // this run.
  const report::RunRecord record = report::RunAndRecord(route.head(), dataRoot.path, cells);
  const report::SheetSources sources{cells,
                                     record,
                                     RouteEntries(route.head()),
                                     *arguments.routeFile,
                                     dataRoot,
                                     report::SheetDateTime(std::time(nullptr)),
                                     std::string(kVersion),
                                     channel};
  const report::NormSheet sheet = report::BuildNormSheet(sources);

  int status = kExportCompleted;
  // An empty text means the sheet was written. This comes before the look at record.error, so when
  // both fail only the write problem is reported and kExportBadCall wins over
  // kExportStoppedAtError.
  if (const QString problem = ExportSheet(sheet, *format, target); !problem.isEmpty()) {
    err << kProgram << problem.toStdString() << '\n';
    // As tch-norms-cli --output: a file that cannot be written is a bad call.
    return kExportBadCall;
  }
  if (record.error) {
    // Each message is followed by the folder searched, then the error and its detail come once:
    // two messages and an error with detail make six entries.
    for (const std::string& message : record.messages) {
      err << kProgram << message << '\n';
      err << kProgram << TablesSearchedText(dataRoot) << '\n';
    }
    err << kProgram << *record.error << '\n';
    if (record.errorDetail) err << kProgram << *record.errorDetail << '\n';
    status = kExportStoppedAtError;
  }
  return status;
}

}  // namespace tch::ui
