// The whole of tch-norms-cli behind one function, so that the program, its
// tests and its fuzz target run the same code.
#include "cli_main.h"

#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "batch.h"
#include "explain_report.h"
#include "protocol/measurements_file.h"
#include "protocol/verdict.h"
#include "protocol_report.h"
#include "report.h"
#include "report/json_indented_writer.h"
#include "report/norm_sheet.h"
#include "report/protocol_sheet.h"
#include "report/run_record.h"
#include "report/sheet_file.h"
#include "report/sheet_writers.h"
#include "route/route.h"
#include "route/route_file.h"
#include "table_check_output.h"
#include "tables/data_root.h"
#include "tch_build_config.h"

namespace tch::cli {
namespace {

// Opens most messages on the error stream and is the name --version prints. The text of a
// RouteFileError goes out without it.
constexpr std::string_view kProgram = "tch-norms-cli";

// Printed alone after a bad call and ahead of kHelp for --help, so it has to read well in both
// places.
constexpr std::string_view kUsage =
    "Usage: tch-norms-cli [--format text|json|csv|html] [--output FILE]\n"
    "                     [--data-root DIR] ROUTE_FILE...\n"
    "       tch-norms-cli --check-tables [--format text|json] [--data-root DIR]\n"
    "       tch-norms-cli --measured FILE [OPTION...] ROUTE_FILE\n"
    "       tch-norms-cli --help | --version\n";

// Starts with a blank line because it is printed straight after kUsage. The exit statuses
// described at its end are the constants in cli_main.h, so a change to either must be made in
// both.
constexpr std::string_view kHelp =
    "\n"
    "Computes the norms of one composite ТЧ channel for the route in ROUTE_FILE\n"
    "(- reads it from standard input) and prints them.\n"
    "\n"
    "With several route files, each route is computed in turn, in the order given:\n"
    "--format json writes one JSON object a line (JSON Lines), each with the\n"
    "\"route_file\" it came from (and a \"refusal\" in place of the report for a route\n"
    "file that is refused); text writes one report after another, each under the\n"
    "heading ==> ROUTE_FILE <==. A refused or failing route does not stop the others;\n"
    "the exit status is the worst of the routes'. A norm table edited between two\n"
    "routes takes effect from the next.\n"
    "\n"
    "  --format text    a report in Russian, laid out as the results window (default)\n"
    "  --format json    {\"cells\": {...}, \"messages\": [...], \"error\": null | \"...\"},\n"
    "                   and the route, the tables used and the clauses beside them\n"
    "  --format csv     one row a cell (clause;row;frequency;text;unit), UTF-8, BOM\n"
    "  --format html    the norm sheet as one HTML file, the 2.4 and 3.8 masks drawn\n"
    "  --output FILE    write the report to FILE instead of standard output\n"
    "  --explain        how each figure was obtained: the route facts, the norm\n"
    "                   table fields read, the formulas with their numbers (after\n"
    "                   each clause, \"explanations\" in JSON, an appendix in HTML)\n"
    "  --data-root DIR  look up the norm tables (DATA\\...) under DIR; without it,\n"
    "                   under $TCH_NORMS_DATA, the working directory, then the\n"
    "                   installed ones (share/tch-norms)\n"
    "  --check-tables   check the norm tables instead of computing a route: every\n"
    "                   line and field a calculator can read, each problem as\n"
    "                   PATH:LINE:FIELD: what is wrong, and how many simple\n"
    "                   sections the set reaches; exit status 0 when complete and\n"
    "                   readable, 1 when it has problems\n"
    "  --measured FILE  judge the measured values in FILE against the norms: a\n"
    "                   protocol after the norms (text), \"verdicts\" and\n"
    "                   \"verdict_summary\" (json), measured;margin;verdict columns\n"
    "                   (csv), a protocol section (html). Lines\n"
    "                   clause;[frequency;][row;]value, e.g. 2.4;300;2,1\n"
    "                   3.8;300;снижение;6,0  2.6;0  3.6;48 (keys in the README)\n"
    "  --help           this text\n"
    "  --version        the program's version\n"
    "\n"
    "Route file: one station per line, from the terminal station where the channel\n"
    "starts to the far terminal station; '#' starts a comment line. Seven fields:\n"
    "\n"
    "  # number;kind;transit;receive;transmit;line;length\n"
    "  21153;Оконечная;ТЧ;;СИП-60;К-60;100\n"
    "  21154;Транзитная;ПГ;;;К-60;250\n"
    "  21155;Оконечная;ТЧ;СИП-60;;;0\n"
    "\n"
    "kind is Транзитная (0) or Оконечная (1); transit, receive, transmit and line\n"
    "take an item's text or index, or nothing (-1). UTF-8 or Windows-1251, at\n"
    "most 256 MiB.\n"
    "\n"
    "Exit status: 0 the calculation ran in full (and with --measured every\n"
    "measured value meets its norm); 1 it stopped at an error; 2 a bad call, a\n"
    "refused route file or a refused measurements file; 3 with --measured, the\n"
    "norms were computed and a measured value fails its norm.\n";

// kCsv and kHtml reach only runs that compute a route: ParseOptions refuses them with
// --check-tables, which lets Run hand the table check a plain JSON-or-text flag.
enum class Format { kText, kJson, kCsv, kHtml };

// Filled by ParseOptions. Once that succeeds, routeFiles is empty exactly when checkTables is set,
// and output or measuredFile goes with at most one route file. Run and ReadRoute rely on this when
// they take routeFiles.front() without a check.
struct Options {
  Format format = Format::kText;
  std::optional<std::filesystem::path> output;
  bool explain = false;
  std::optional<std::filesystem::path> dataRoot;
  std::vector<std::string> routeFiles;
  bool checkTables = false;
  std::optional<std::string> measuredFile;
};

// Returns the exit status it reports, so a caller can print the message and leave in one return
// statement, from Run as well as from ParseOptions.
int BadCall(std::ostream& err, const std::string& what) {
  err << kProgram << ": " << what << '\n'
      << kUsage << "Try '" << kProgram << " --help' for more.\n";
  return kBadCall;
}

// The match is exact and case-sensitive. An unknown name gives nullopt, not a default, so that the
// caller can quote the rejected text in its message.
std::optional<Format> FormatNamed(std::string_view name) {
  if (name == "text") return Format::kText;
  if (name == "json") return Format::kJson;
  if (name == "csv") return Format::kCsv;
  if (name == "html") return Format::kHtml;
  return std::nullopt;
}

// Parses the arguments; returns an exit status when the program ends here.
std::optional<int> ParseOptions(const std::vector<std::string>& args, Options& options,
                                std::ostream& out, std::ostream& err) {
  // Set by the first "--". From then on each argument is a route file, even one that starts with a
  // dash, and a second "--" is itself taken as a file name.
  bool optionsEnded = false;
  // --help and --version win over everything else before "--".
  for (const std::string_view wanted : {"--help", "--version"}) {
    // This pass looks at raw arguments before any is interpreted, so --help is found even beside
    // an unknown option or where an option's value would stand. As --help is sought first, it
    // beats --version whatever their order.
    for (const std::string& arg : args) {
      if (arg == "--") break;
      if (arg != wanted) continue;
      if (wanted == "--help") {
        out << kUsage << kHelp;
      } else {
        out << kProgram << ' ' << kVersion << '\n';
      }
      return kCompleted;
    }
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded && arg == "--explain") {
      options.explain = true;
      continue;
    }
    if (!optionsEnded && arg == "--check-tables") {
      options.checkTables = true;
      continue;
    }
    if (!optionsEnded && arg.starts_with("--")) {
      std::string name = arg;
      std::optional<std::string> value;
      // Only the first '=' splits, so --output=a=b.txt gives the name --output and the value
      // a=b.txt. Without '=' the value stays unset and is taken from the next argument below;
      // "--output=" gives an empty value, which is refused further down.
      if (const std::size_t eq = arg.find('='); eq != std::string::npos) {
        name = arg.substr(0, eq);
        value = arg.substr(eq + 1);
      }
      // Checked before a value is fetched, so an unknown option is reported as such and not as one
      // that lacks a value. --explain=1 ends here too, because the flags above match only the
      // whole argument.
      if (name != "--format" && name != "--data-root" && name != "--output" && name != "--measured")
        return BadCall(err, "unknown option " + arg);
      if (!value) {
        if (i + 1 >= args.size()) return BadCall(err, name + " needs a value");
        // The next argument is taken whatever it looks like, "--" included, and advancing i keeps
        // the loop from reading it again as an option or a route file.
        value = args[++i];
      }
      if (name == "--format") {
        const std::optional<Format> format = FormatNamed(*value);
        if (!format)
          return BadCall(err, "--format takes text, json, csv or html, not '" + *value + "'");
        // An option given twice is not an error: the later value replaces the earlier one, here
        // and for the other options with a value.
        options.format = *format;
      } else if (name == "--output") {
        if (value->empty()) return BadCall(err, "--output needs a file name");
        options.output = *value;
      } else if (name == "--measured") {
        if (value->empty()) return BadCall(err, "--measured needs a measurements file");
        options.measuredFile = *value;
      } else {
        if (value->empty()) return BadCall(err, "--data-root needs a directory");
        options.dataRoot = *value;
      }
      continue;
    }
    // The size test lets a lone "-" through as standard input, while "-x" is refused. There are no
    // one-letter options.
    if (!optionsEnded && arg.size() > 1 && arg.front() == '-')
      return BadCall(err, "unknown option " + arg);
    // Holds after "--" as well, since "-" still means standard input there. Other names may be
    // repeated, and each repeat is computed as a route of its own.
    if (arg == "-" && std::ranges::count(options.routeFiles, "-") > 0)
      return BadCall(err, "standard input (-) can be read once only");
    options.routeFiles.push_back(arg);
  }
  // The combinations are checked only after the whole command line is read, so the result does not
  // depend on the order of the arguments.
  if (options.checkTables && !options.routeFiles.empty())
    return BadCall(err, "--check-tables takes no route file");
  if (options.checkTables && (options.format == Format::kCsv || options.format == Format::kHtml))
    return BadCall(err, "--check-tables writes --format text or json");
  if (options.routeFiles.empty() && !options.checkTables)
    return BadCall(err, "no route file given");
  if (options.routeFiles.size() > 1 && options.output)
    return BadCall(err, "--output takes one route file");
  if (options.routeFiles.size() > 1 && options.measuredFile)
    return BadCall(err, "--measured takes one route file");
  if (options.dataRoot) {
    // With an error code is_directory returns false instead of throwing, so a path that cannot be
    // examined is also reported as no such directory.
    std::error_code ec;
    if (!std::filesystem::is_directory(*options.dataRoot, ec))
      return BadCall(err, "--data-root " + options.dataRoot->string() + ": no such directory");
  }
  return std::nullopt;
}

// Reads the route file, or refuses it with the message on `err`.
std::optional<int> ReadRoute(const Options& options, int stdinFd, Route& route, std::ostream& err) {
  const std::string& routeFile = options.routeFiles.front();
  try {
    if (routeFile == "-") {
      // Standard input has no path, so "<stdin>" stands for it both while reading and while
      // parsing.
      ReadRouteFile(ReadRouteBytes(stdinFd, "<stdin>"), "<stdin>", route);
    } else {
      LoadRouteFile(routeFile, route, routeFile);
    }
  } catch (const RouteFileError& refusal) {
    err << refusal.what() << '\n';
    return kBadCall;
  } catch (const std::bad_alloc&) {
    // Caught here and not left to RunCli, because only here can the message name the route file
    // that did not fit.
    err << kProgram << ": " << routeFile << ": too large to hold in memory\n";
    return kBadCall;
  }
  return std::nullopt;
}

// The JSON report's tree, the route's stations left to the writer; with
// measured values their verdicts, with --explain the explanations.
nlohmann::ordered_json JsonReportTree(const RunOutcome& outcome, const report::NormSheet& sheet) {
  nlohmann::ordered_json json = report::JsonReportObject(sheet, report::RouteMember::kFromSheet);
  // The order in the output does not follow from the order of these two calls alone: AddVerdicts
  // rebuilds the object to put its members right after "cells", while AddExplanations adds its
  // member at the end.
  if (outcome.protocol) AddVerdicts(json, *outcome.protocol);
  if (outcome.explanations) AddExplanations(json, *outcome.explanations);
  return json;
}

// The report in a format; with measured values (--measured) their verdicts
// beside the figures of every format.
std::string Report(Format format, const RunOutcome& outcome, const report::NormSheet& sheet) {
  // Null without --measured. The text and JSON branches find the protocol through `outcome`, while
  // CSV and HTML need it passed to a separate function.
  const protocol::Protocol* judged = outcome.protocol;
  switch (format) {
    case Format::kText:
      return TextReport(outcome) + "\n" + report::TextSections(sheet);
    case Format::kJson:
      return report::JsonReportText(JsonReportTree(outcome, sheet), sheet);
    case Format::kCsv:
      return judged ? report::CsvReportWithVerdicts(sheet, *judged) : report::CsvReport(sheet);
    case Format::kHtml:
      return judged ? report::HtmlReportWithVerdicts(sheet, *judged, outcome.explanations)
                    : report::HtmlReport(sheet, outcome.explanations);
  }
  return {};
}

// The steps go from cheap refusals to the calculation: arguments, data root, then the table check
// or the batch, which return, and last the single route. Route and measurements are both read
// before anything is computed, so a refused input leaves `out` untouched.
int Run(const std::vector<std::string>& args, int stdinFd, std::ostream& out, std::ostream& err) {
  Options options;
  // A status here does not have to mean failure: --help and --version also end the program this
  // way, with kCompleted.
  if (const std::optional<int> status = ParseOptions(args, options, out, err)) return *status;

  const DataRoot dataRoot = FindDataRoot(ProcessDataRootSearch(options.dataRoot));
  // A directory from --data-root was checked while parsing; one from the environment is checked
  // here, so that a wrong variable is reported by name as a bad call.
  if (dataRoot.source == DataRootSource::Environment) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dataRoot.path, ec))
      return BadCall(err, std::string(kDataRootVariable) + "=" + dataRoot.path.string() +
                              ": no such directory");
  }

  if (options.checkTables)
    return RunTableCheck(dataRoot, options.format == Format::kJson, out, err);

  if (options.routeFiles.size() > 1) {
    BatchCall batch{options.routeFiles, stdinFd, dataRoot, options.format == Format::kJson};
    // The format is captured by value, and each route of the batch is rendered by the same Report
    // as a single one.
    batch.report = [format = options.format](const RunOutcome& outcome,
                                             const report::NormSheet& sheet) {
      return Report(format, outcome, sheet);
    };
    // Progress is wanted only when `err` is the real standard error and that is a terminal. A
    // caller with its own stream, or a redirected standard error, gets messages alone.
    batch.progress = &err == &std::cerr && ::isatty(STDERR_FILENO) == 1;
    return RunBatch(batch, out, err);
  }

  Route route;
  if (const std::optional<int> status = ReadRoute(options, stdinFd, route, err)) return *status;

  std::vector<protocol::Measurement> measurements;
  if (options.measuredFile) {
    try {
      measurements = protocol::LoadMeasurementsFile(*options.measuredFile, *options.measuredFile);
    } catch (const protocol::MeasurementsFileError& refusal) {
      err << kProgram << ": " << refusal.what() << '\n';
      return kBadCall;
    }
  }

  ResultSheet sheet;
  ExplanationTrace trace;
  // The trace is passed only with --explain, the same condition under which `outcome` is given its
  // address below.
  const report::RunRecord record = report::RunAndRecord(route.head(), dataRoot.path, sheet, nullptr,
                                                        options.explain ? &trace : nullptr);
  std::optional<protocol::Protocol> judged;
  // Needs the sheet filled by RunAndRecord, so it cannot move above it. It is also built when the
  // calculation stopped at an error, from whatever the sheet then holds.
  if (options.measuredFile) judged = protocol::BuildProtocol(sheet, measurements);
  // The outcome points into `judged` and `trace`, so both must outlive it and `judged` must not be
  // reset after this.
  RunOutcome outcome{sheet,        record.messages,
                     record.error, record.errorDetail,
                     dataRoot,     judged ? &*judged : nullptr};
  if (options.explain) outcome.explanations = &trace;
  // Standard input is recorded as no route file at all, not as a file named "-".
  const report::NormSheet normSheet = report::BuildNormSheet(
      {sheet, record, report::StationEntries(route.head()),
       options.routeFiles.front() == "-" ? std::nullopt
                                         : std::optional<std::string>(options.routeFiles.front()),
       dataRoot, report::SheetDateTime(std::time(nullptr)), std::string(kVersion)});

  if (options.output) {
    // The report is complete in memory before the file is written. If writing fails, the run ends
    // with kBadCall and the calculation's own messages are not printed.
    const std::string text = Report(options.format, outcome, normSheet);
    if (const std::optional<std::string> failure = report::WriteSheetFile(*options.output, text)) {
      err << kProgram << ": " << options.output->string() << ": cannot be written (" << *failure
          << ")\n";
      return kBadCall;
    }
  } else {
    // The JSON and text reports of a long route go out as they are
    // written, not held whole first.
    if (options.format == Format::kJson) {
      report::WriteJsonReport(out, JsonReportTree(outcome, normSheet), normSheet);
    } else if (options.format == Format::kText) {
      // Must give the same text as the kText case of Report, which serves --output and the batch:
      // the report, a line break, then the sections.
      out << TextReport(outcome) << '\n';
      report::WriteTextSections(out, normSheet);
    } else {
      out << Report(options.format, outcome, normSheet);
    }
    // Flushed before the test because a full disk or a closed pipe may show only when the buffered
    // output is really written.
    out.flush();
    if (!out) err << kProgram << ": the report could not be written\n";
  }
  // A calculation error outranks a failed norm: with both, the status is kStoppedAtError. Without
  // an error, a failed write gives kStoppedAtError, a measured value that fails gives
  // kNormsNotMet, and otherwise the run is kCompleted.
  if (!outcome.error) {
    if (!out) return kStoppedAtError;
    return judged && !judged->channelMeetsNorms() ? kNormsNotMet : kCompleted;
  }
  // The report has already been written in full; its messages and error are repeated on `err` for
  // a caller who sends the report elsewhere.
  for (const std::string& message : outcome.messages) err << kProgram << ": " << message << '\n';
  err << kProgram << ": " << *outcome.error << '\n';
  if (outcome.errorDetail) err << kProgram << ": " << *outcome.errorDetail << '\n';
  return kStoppedAtError;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, int stdinFd, std::ostream& out,
           std::ostream& err) {
  try {
    // An exception Run does not handle itself becomes one line on `err` and the status kBadCall,
    // the same as for a wrong argument.
    return Run(args, stdinFd, out, err);
  } catch (const std::exception& error) {
    err << kProgram << ": " << error.what() << '\n';
  } catch (...) {
    err << kProgram << ": unknown error\n";
  }
  return kBadCall;
}

}  // namespace tch::cli
