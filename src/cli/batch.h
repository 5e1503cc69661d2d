#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "report/norm_sheet.h"
#include "report/text_report.h"
#include "tables/data_root.h"

namespace tch::cli {

// How a batch writes its routes:
enum class BatchFormat {
  // One report after another, each under a heading naming its file, written
  // by BatchCall::report (the text report by default).
  kReports,
  // JSON Lines: one object a line, {"route_file": ..., then the members of
  // the single route's report}, or {"route_file": ..., "refusal": "..."}.
  kJsonLines,
  // One CSV document, the route file the first field of every row
  // (CsvBatchHeader in report/sheet_writers.h).
  kCsv,
  // One HTML document, a section a route (HtmlBatchStart).
  kHtml,
};

// Many routes in one call of tch-norms-cli, in the order given, each computed
// as a call with that route alone would compute it; the norm tables are kept
// over the routes and checked against their files before each (TableStore).
struct BatchCall {
  std::vector<std::string> routeFiles;  // "-" (standard input) once at most
  int stdinFd = 0;
  DataRoot dataRoot;
  BatchFormat format = BatchFormat::kReports;
  std::function<std::string(const report::RunOutcome&, const report::NormSheet&)> report =
      [](const report::RunOutcome& outcome, const report::NormSheet&) {
        return report::TextReport(outcome);
      };
  // Whether standard error is a terminal: a progress line when there are
  // more than kProgressFrom routes.
  bool progress = false;
  // Where the progress line goes, its own control sequences unescaped
  // (standard error itself); `err` of RunBatch when none.
  std::ostream* progressStream = nullptr;
};

inline constexpr std::size_t kProgressFrom = 300;

// The heading of one route's report in a batch:  ==> FILE <==
std::string BatchHeading(const std::string& routeFile);

// Runs the batch; returns the worst exit status of its routes (2 a refused
// route, over 1 a calculation stopped at an error, over 0).
int RunBatch(const BatchCall& call, std::ostream& out, std::ostream& err);

}  // namespace tch::cli
