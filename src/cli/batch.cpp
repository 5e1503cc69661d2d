// Many route files in one call: each route read, computed and reported in
// turn, a refused or failing one reported in its place without stopping the
// others.
#include "cli/batch.h"

#include <algorithm>
#include <ctime>
#include <exception>
#include <new>
#include <optional>
#include <string_view>

#include "cli/cli_main.h"
#include "report/batch_line_writer.h"
#include "report/run_record.h"
#include "report/sheet_writers.h"
#include "report/table_digest.h"
#include "route/route.h"
#include "route/route_file.h"
#include "tables/table_store.h"
#include "tch_build_config.h"
#include "text/messages.h"
#include "text/quote.h"

namespace tch::cli {
namespace {

constexpr std::string_view kProgram = "tch-norms-cli";

// Reads one route file; the refusal's message when it is refused.
std::optional<std::string> ReadRoute(const std::string& file, int stdinFd, Route& route,
                                     ChannelDetails& details) {
  try {
    if (file == "-") {
      ReadRouteFile(ReadRouteBytes(stdinFd, "<stdin>"), "<stdin>", route, &details);
    } else {
      LoadRouteFile(file, route, file, &details);
    }
  } catch (const RouteFileError& refusal) {
    return refusal.what();
  } catch (const std::bad_alloc&) {
    return std::string(kProgram) + ": " + messages::TooLargeForMemory(file);
  }
  return std::nullopt;
}

// The progress line on a terminal: rewritten in place, cleared before any
// other message.
class Progress {
 public:
  // Decided once for the batch: 300 routes show no progress line, 301 do.
  Progress(std::ostream& err, bool shown, std::size_t total)
      : err_(err), shown_(shown && total > kProgressFrom), total_(total) {}

  void Done(std::size_t done) {
    if (!shown_ || (done % 100 != 0 && done != total_)) return;
    err_ << "\r" << kProgram << ": " << messages::BatchProgress(done, total_) << std::flush;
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

// The sheets' date and time, made again only when the second has changed.
class SheetTime {
 public:
  const std::string& Text() {
    const std::time_t now = std::time(nullptr);
    if (text_.empty() || now != when_) {
      when_ = now;
      text_ = report::SheetDateTime(now);
    }
    return text_;
  }

 private:
  std::time_t when_ = 0;
  std::string text_;
};

}  // namespace

std::string BatchHeading(const std::string& routeFile) {
  return "==> " + EscapedForTerminal(routeFile, kShownFileNameCharacters) + " <==\n\n";
}

int RunBatch(const BatchCall& call, std::ostream& out, std::ostream& err) {
  TableStore store;
  report::SheetFileStore sheetFiles(store);
  Progress progress(call.progressStream != nullptr ? *call.progressStream : err, call.progress,
                    call.routeFiles.size());
  int worst = kCompleted;
  std::size_t done = 0;
  std::string report;  // one route's, its room kept for the next
  report::BatchLineWriter lineWriter;
  SheetTime sheetTime;
  // The one document's start and end around the routes.
  if (call.format == BatchFormat::kCsv) out << report::CsvBatchHeader();
  if (call.format == BatchFormat::kHtml) out << report::HtmlBatchStart();
  for (const std::string& file : call.routeFiles) {
    const std::string shownName = file == "-" ? "<stdin>" : file;
    report.clear();
    int status = kCompleted;
    Route route;
    ChannelDetails channel;
    if (const std::optional<std::string> refusal = ReadRoute(file, call.stdinFd, route, channel)) {
      status = kBadCall;
      progress.Clear();
      err << *refusal << '\n';
      switch (call.format) {
        case BatchFormat::kJsonLines:
          report::AppendRefusalLine(report, *refusal, shownName);
          break;
        case BatchFormat::kCsv:
          report::AppendCsvBatchRefusal(report, shownName, *refusal);
          break;
        case BatchFormat::kHtml:
          report::AppendHtmlBatchRefusal(report, shownName, *refusal);
          break;
        case BatchFormat::kReports:
          report = BatchHeading(shownName) + std::string(report::kRouteRefusedWords) + ": " +
                   TerminalSafeText(*refusal) + "\n";
          break;
      }
    } else {
      ResultSheet sheet;
      const report::RunRecord record =
          report::RunAndRecord(route.head(), call.dataRoot.path, sheet, &store);
      report::SheetSources sources{sheet,
                                   record,
                                   RouteEntries(route.head()),
                                   file == "-" ? std::nullopt : std::optional<std::string>(file),
                                   call.dataRoot,
                                   sheetTime.Text(),
                                   std::string(kVersion),
                                   std::move(channel)};
      if (call.format == BatchFormat::kJsonLines) {
        // Written from the sources: a NormSheet a route cost more than the line.
        lineWriter.Append(report, sources, shownName, &sheetFiles);
      } else {
        const report::NormSheet normSheet = report::BuildNormSheet(std::move(sources), &sheetFiles);
        if (call.format == BatchFormat::kCsv) {
          report::AppendCsvBatchRows(report, shownName, normSheet);
        } else if (call.format == BatchFormat::kHtml) {
          report::AppendHtmlBatchSection(report, shownName, normSheet);
        } else {
          const report::RunOutcome outcome{sheet, record.messages, record.error, record.errorDetail,
                                           call.dataRoot};
          report = BatchHeading(shownName) + call.report(outcome, normSheet);
        }
      }
      if (record.error) {
        status = kStoppedAtError;
        progress.Clear();
        const std::string prefix = std::string(kProgram) + ": " + shownName + ": ";
        for (const std::string& message : record.messages) {
          err << prefix << message << '\n';
          err << prefix << TablesSearchedText(call.dataRoot) << '\n';
        }
        err << prefix << *record.error << '\n';
        if (record.errorDetail) err << prefix << *record.errorDetail << '\n';
      }
    }
    // Reports one after another are parted by a blank line.
    if (call.format == BatchFormat::kReports && done > 0) out << '\n';
    out << report;
    worst = std::max(worst, status);
    if (!out) break;
    progress.Done(++done);
  }
  if (call.format == BatchFormat::kHtml) out << report::HtmlBatchEnd();
  // A report that could not be written is reported by RunCli, on a line
  // of its own.
  out.flush();
  if (!out) progress.Clear();
  return worst;
}

}  // namespace tch::cli
