// Many route files in one call: each route read, computed and reported in
// turn, a refused or failing one reported in its place without stopping the
// others.
#include "batch.h"

#include <algorithm>
#include <ctime>
#include <exception>
#include <new>
#include <optional>
#include <string_view>

#include "cli_main.h"
#include "report/run_record.h"
#include "report/sheet_writers.h"
#include "report/table_digest.h"
#include "route/route.h"
#include "route/route_file.h"
#include "tables/table_store.h"
#include "tch_build_config.h"

namespace tch::cli {
namespace {

constexpr std::string_view kProgram = "tch-norms-cli";

// Reads one route file; the refusal's message when it is refused.
std::optional<std::string> ReadRoute(const std::string& file, int stdinFd, Route& route) {
  try {
    if (file == "-") {
      ReadRouteFile(ReadRouteBytes(stdinFd, "<stdin>"), "<stdin>", route);
    } else {
      LoadRouteFile(file, route, file);
    }
  } catch (const RouteFileError& refusal) {
    return refusal.what();
  } catch (const std::bad_alloc&) {
    return std::string(kProgram) + ": " + file + ": too large to hold in memory";
  }
  return std::nullopt;
}

// {"route_file": ..., then the members of `report`}: the members are moved
// over as they are, being distinct already.
std::string JsonLine(nlohmann::ordered_json report, const std::string& routeFile) {
  using Json = nlohmann::ordered_json;
  Json line = Json::object();
  Json::object_t::Container& members = line.get_ref<Json::object_t&>();
  members.reserve(1 + report.size());
  members.emplace_back("route_file", routeFile);
  for (auto& member : report.get_ref<Json::object_t&>())
    members.emplace_back(member.first, std::move(member.second));
  return line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

// The progress line on a terminal: rewritten in place, cleared before any
// other message.
class Progress {
 public:
  Progress(std::ostream& err, bool shown, std::size_t total)
      : err_(err), shown_(shown && total > kProgressFrom), total_(total) {}

  void Done(std::size_t done) {
    if (!shown_ || (done % 100 != 0 && done != total_)) return;
    err_ << "\r" << kProgram << ": " << done << " of " << total_ << " routes" << std::flush;
    onScreen_ = true;
  }
  void Clear() {
    if (!onScreen_) return;
    err_ << "\r\033[K";
    onScreen_ = false;
  }
  ~Progress() {
    if (onScreen_) err_ << '\n';
  }

 private:
  std::ostream& err_;
  bool shown_;
  std::size_t total_;
  bool onScreen_ = false;
};

}  // namespace

std::string BatchHeading(const std::string& routeFile) { return "==> " + routeFile + " <==\n\n"; }

int RunBatch(const BatchCall& call, std::ostream& out, std::ostream& err) {
  TableStore store;
  report::SheetFileStore sheetFiles(store);
  Progress progress(err, call.progress, call.routeFiles.size());
  int worst = kCompleted;
  std::size_t done = 0;
  for (const std::string& file : call.routeFiles) {
    const std::string shownName = file == "-" ? "<stdin>" : file;
    std::string report;
    int status = kCompleted;
    Route route;
    if (const std::optional<std::string> refusal = ReadRoute(file, call.stdinFd, route)) {
      status = kBadCall;
      progress.Clear();
      err << *refusal << '\n';
      report = call.jsonLines ? JsonLine({{"refusal", *refusal}}, shownName)
                              : BatchHeading(shownName) + "Трасса не принята: " + *refusal + "\n";
    } else {
      ResultSheet sheet;
      const report::RunRecord record =
          report::RunAndRecord(route.head(), call.dataRoot.path, sheet, &store);
      const RunOutcome outcome{sheet, record.messages, record.error, record.errorDetail,
                               call.dataRoot};
      const report::NormSheet normSheet = report::BuildNormSheet(
          {sheet, record, report::StationEntries(route.head()),
           file == "-" ? std::nullopt : std::optional<std::string>(file), call.dataRoot,
           report::SheetDateTime(std::time(nullptr)), std::string(kVersion)},
          &sheetFiles);
      report = call.jsonLines ? JsonLine(report::JsonReportObject(normSheet), shownName)
                              : BatchHeading(shownName) + call.report(outcome, normSheet);
      if (outcome.error) {
        status = kStoppedAtError;
        progress.Clear();
        const std::string prefix = std::string(kProgram) + ": " + shownName + ": ";
        for (const std::string& message : outcome.messages) err << prefix << message << '\n';
        err << prefix << *outcome.error << '\n';
        if (outcome.errorDetail) err << prefix << *outcome.errorDetail << '\n';
      }
    }
    // Reports one after another are parted by a blank line.
    if (!call.jsonLines && done > 0) out << '\n';
    out << report;
    worst = std::max(worst, status);
    if (!out) break;
    progress.Done(++done);
  }
  out.flush();
  if (!out) {
    progress.Clear();
    err << kProgram << ": the report could not be written\n";
    worst = std::max(worst, kStoppedAtError);
  }
  return worst;
}

}  // namespace tch::cli
