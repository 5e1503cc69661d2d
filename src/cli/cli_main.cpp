// The whole of tch-norms-cli behind one function, so that the program, its
// tests and its fuzz target run the same code.
#include "cli/cli_main.h"

#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "cli/batch.h"
#include "io/output_file.h"
#include "io/write_buffer.h"
#include "protocol/measurements_file.h"
#include "protocol/verdict.h"
#include "report/explain_report.h"
#include "report/json_indented_writer.h"
#include "report/norm_sheet.h"
#include "report/protocol_report.h"
#include "report/protocol_sheet.h"
#include "report/run_record.h"
#include "report/sheet_writers.h"
#include "report/text_report.h"
#include "route/route.h"
#include "route/route_file.h"
#include "cli/table_check_output.h"
#include "cli/table_set_output.h"
#include "tables/data_root.h"
#include "tch_build_config.h"
#include "cli/terminal_stream.h"
#include "text/messages.h"

namespace tch::cli {
namespace {

using report::AddExplanations;
using report::AddVerdicts;
using report::RunOutcome;
using report::TextReport;
using report::WriteTextReport;

// Turns a command line into a norm calculation for one route, a batch of routes, a check of the
// norm tables or a register command, and ends with an exit status. RunCliProgram sets up the
// process's streams and calls RunCli, which wraps standard error, calls Run and turns exceptions
// into statuses. Run parses the arguments into Options, settles the data root and picks the mode.
// A single route goes through ReadRoute, the calculation, BuildNormSheet and WriteReport.
// ReportSink is opened before that work and committed after it, and RunCli flushes and checks
// standard output last.
constexpr std::string_view kProgram = "tch-norms-cli";

// BadCall prints this after its message, and --help prints it ahead of kHelp. That is why kHelp
// starts with an empty line and has no synopsis of its own.
constexpr std::string_view kUsage =
    "Usage: tch-norms-cli [--format text|json|csv|html] [--output FILE]\n"
    "                     [--data-root DIR] ROUTE_FILE...\n"
    "       tch-norms-cli --check-tables [--format text|json] [--data-root DIR]\n"
    "       tch-norms-cli --list-table-sets [--format text|json] [--data-root DIR]\n"
    "       tch-norms-cli --compare-tables DIR1 DIR2 [--format text|json]\n"
    "       tch-norms-cli --measured FILE [OPTION...] ROUTE_FILE\n"
    "       tch-norms-cli register REGISTER COMMAND ...   (the channel register)\n"
    "       tch-norms-cli --help | --version\n";

// The exit statuses, defaults and option rules told here are kept by ParseOptions, Run and the
// constants of cli_main.h, so a change in one of them needs its counterpart in this text.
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
    "                   readable, 1 when it has problems; with the set's worked\n"
    "                   examples (DATA/EXAMPLES) each computed, every cell that\n"
    "                   differs from the document's figure listed with the table\n"
    "                   fields it was computed from\n"
    "  --list-table-sets  the table sets found (--data-root, $TCH_NORMS_DATA, the\n"
    "                   working directory, the installed ones), each with its\n"
    "                   manifest DATA/SET.txt: name, document, edition, purpose,\n"
    "                   status, the sources of its tables\n"
    "  --compare-tables DIR1 DIR2  compare two sets typed in apart, field by field\n"
    "                   over every field a calculator reads, as numbers (2,8 and\n"
    "                   2,80 are the same): each difference as\n"
    "                   PATH:LINE:FIELD: «2,81» ≠ «2,18»; exit status 0 when the\n"
    "                   same, 1 on any difference\n"
    "  --measured FILE  judge the measured values in FILE against the norms: a\n"
    "                   protocol after the norms (text), \"verdicts\" and\n"
    "                   \"verdict_summary\" (json), measured;margin;verdict columns\n"
    "                   (csv), a protocol section (html). Lines\n"
    "                   clause;[frequency;][row;]value, e.g. 2.4;300;2,1\n"
    "                   3.8;300;снижение;6,0  2.6;0  3.6;48 (keys in the man page)\n"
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
    "refused route file or a refused measurements file, or a report that could\n"
    "not be written (--output or standard output, with the system's reason);\n"
    "3 with --measured, the norms were computed and a measured value fails its\n"
    "norm.\n";

// The four formats of a single report. The table modes take only the first two, and BatchFormatOf
// maps all four for a batch.
enum class Format { kText, kJson, kCsv, kHtml };

// What ParseOptions gathers. An empty optional means the option was not given. Combinations that
// exclude one another are refused there, so Run can read the fields without checking them against
// each other again.
struct Options {
  Format format = Format::kText;
  std::optional<std::filesystem::path> output;
  bool explain = false;
  std::optional<std::filesystem::path> dataRoot;
  std::vector<std::string> routeFiles;
  bool checkTables = false;
  bool listTableSets = false;
  // The two folders of --compare-tables, the first and second argument after it. Having a value is
  // itself the sign that this mode was chosen, so there is no separate flag.
  std::optional<std::pair<std::filesystem::path, std::filesystem::path>> compareTables;
  std::optional<std::string> measuredFile;
};

// Returns the status besides printing, so a caller refuses and leaves in one statement, return
// BadCall(...). The message comes first, then the usage and the hint to --help.
int BadCall(std::ostream& err, const std::string& what) {
  err << kProgram << ": " << what << '\n' << kUsage << messages::SeeHelp(kProgram) << '\n';
  return kBadCall;
}

// The match is exact and case-sensitive: "json" gives kJson, while "JSON" gives nothing and the
// caller refuses it.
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
  // Set by the first "--". After it an argument beginning with a dash is a route file, so a file
  // named --explain can still be given.
  bool optionsEnded = false;
  // --help and --version win over everything else before "--".
  for (const std::string_view wanted : {"--help", "--version"}) {
    // This pass knows nothing of option values, so in "--output --help" the second word still
    // prints the help. As --help is looked for first, it also wins over an earlier --version.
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
  // The index is moved on inside the loop by options that take their value from the next argument,
  // which is why this is no range-for.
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
    if (!optionsEnded && arg == "--list-table-sets") {
      options.listTableSets = true;
      continue;
    }
    if (!optionsEnded && arg == "--compare-tables") {
      // With i at the option, its folders are i + 1 and i + 2, and both must exist. For three
      // arguments and i = 0, 2 >= 3 is false and the call goes on; with one folder missing, 2 >= 2
      // refuses it.
      if (i + 2 >= args.size())
        return BadCall(err, messages::OptionNeeds("--compare-tables", "две папки"));
      options.compareTables.emplace(args[i + 1], args[i + 2]);
      i += 2;
      for (const std::filesystem::path& dir :
           {options.compareTables->first, options.compareTables->second}) {
        std::error_code ec;
        // The overload with an error code makes a path that cannot be examined count as no folder,
        // instead of throwing out of the parser.
        if (!std::filesystem::is_directory(dir, ec))
          return BadCall(err, messages::NoSuchFolder("--compare-tables " + dir.string()));
      }
      continue;
    }
    // The options that take a value, as "--name value" or "--name=value". The flags were handled
    // above, so a flag written with "=" arrives here and is refused as unknown.
    if (!optionsEnded && arg.starts_with("--")) {
      std::string name = arg;
      std::optional<std::string> value;
      // Splits at the first "=", so the value may hold more of them: --output=a=b.txt gives the
      // name --output and the value a=b.txt.
      if (const std::size_t eq = arg.find('='); eq != std::string::npos) {
        name = arg.substr(0, eq);
        value = arg.substr(eq + 1);
      }
      // Checked before a value is taken, so that an unknown option is named as such and not
      // reported as wanting a value.
      if (name != "--format" && name != "--data-root" && name != "--output" && name != "--measured")
        return BadCall(err, messages::UnknownOption(arg));
      if (!value) {
        if (i + 1 >= args.size()) return BadCall(err, messages::OptionNeedsValue(name));
        // Takes the next argument whatever it looks like, even one that begins with dashes, and
        // steps over it so that it is not read again as an option or a route file.
        value = args[++i];
      }
      if (name == "--format") {
        const std::optional<Format> format = FormatNamed(*value);
        if (!format)
          return BadCall(err,
                         messages::FormatChoices("--format", "text, json, csv или html", *value));
        options.format = *format;
      } else if (name == "--output") {
        if (value->empty()) return BadCall(err, messages::OptionNeeds("--output", "имя файла"));
        // A repeated option replaces the value given before; the same holds for --format,
        // --measured and --data-root.
        options.output = *value;
      } else if (name == "--measured") {
        if (value->empty())
          return BadCall(err, messages::OptionNeeds("--measured", "имя файла измерений"));
        options.measuredFile = *value;
      } else {
        if (value->empty()) return BadCall(err, messages::OptionNeeds("--data-root", "имя папки"));
        options.dataRoot = *value;
      }
      continue;
    }
    // The size test lets a lone "-" through as standard input, while "-x" is refused as an unknown
    // option. After "--" it would be a route file.
    if (!optionsEnded && arg.size() > 1 && arg.front() == '-')
      return BadCall(err, messages::UnknownOption(arg));
    // Standard input can be read through to its end once, so a second "-" would find nothing left.
    // The test does not ask for optionsEnded, so "-" after "--" counts too.
    if (arg == "-" && std::ranges::count(options.routeFiles, "-") > 0)
      return BadCall(err, std::string(messages::StandardInputOnce()));
    options.routeFiles.push_back(arg);
  }
  // The checks of combinations wait until every argument is read, so the order of the options does
  // not matter. The sum counts the modes chosen, not their mentions: --check-tables given twice is
  // 1, together with --list-table-sets it is 2 and refused.
  const int tableModes = int{options.checkTables} + int{options.listTableSets} +
                         int{options.compareTables.has_value()};
  if (tableModes > 1)
    return BadCall(err,
                   messages::OneAtATime("--check-tables, --list-table-sets и --compare-tables"));
  // Names the mode for the messages below. With no mode chosen it falls through to
  // --compare-tables, so it may be used only where tableModes is 1.
  const char* tableMode = options.checkTables     ? "--check-tables"
                          : options.listTableSets ? "--list-table-sets"
                                                  : "--compare-tables";
  if (tableModes == 1 && !options.routeFiles.empty())
    return BadCall(err, messages::TakesNoRouteFile(tableMode));
  if (tableModes == 1 && (options.format == Format::kCsv || options.format == Format::kHtml))
    return BadCall(err, messages::OnlyFormats(tableMode, "--format text или json"));
  if (tableModes == 1 && options.measuredFile)
    return BadCall(err, messages::NotWithTableMode("--measured", tableMode));
  if (tableModes == 1 && options.explain)
    return BadCall(err, messages::NotWithTableMode("--explain", tableMode));
  // A comparison names both of its folders itself, so a data root would have no part in it.
  if (options.compareTables && options.dataRoot)
    return BadCall(err, std::string(messages::CompareTakesNoDataRoot()));
  if (options.routeFiles.empty() && tableModes == 0)
    return BadCall(err, std::string(messages::NoRouteFileGiven()));
  // RunBatch is handed standard output and not the sink, so several routes cannot go to an
  // --output file. This refusal is what lets Run enter the batch without opening the sink.
  if (options.routeFiles.size() > 1 && options.output)
    return BadCall(err, messages::TakesOneRouteFile("--output"));
  if (options.routeFiles.size() > 1 && options.measuredFile)
    return BadCall(err, messages::TakesOneRouteFile("--measured"));
  // Checked once after the loop, so just the last --data-root given has to exist. A folder that
  // comes from the environment is checked in Run.
  if (options.dataRoot) {
    std::error_code ec;
    if (!std::filesystem::is_directory(*options.dataRoot, ec))
      return BadCall(err, messages::NoSuchFolder("--data-root " + options.dataRoot->string()));
  }
  return std::nullopt;
}

// Reads the route file, or refuses it with the message on `err`.
std::optional<int> ReadRoute(const Options& options, int stdinFd, Route& route,
                             ChannelDetails& details, std::ostream& err) {
  // Needs at least one route file, which ParseOptions has made certain of outside the table modes.
  const std::string& routeFile = options.routeFiles.front();
  try {
    if (routeFile == "-") {
      // Standard input has no path, so "<stdin>" stands in its place in the messages about the
      // route.
      ReadRouteFile(ReadRouteBytes(stdinFd, "<stdin>"), "<stdin>", route, &details);
    } else {
      LoadRouteFile(routeFile, route, routeFile, &details);
    }
  } catch (const RouteFileError& refusal) {
    err << refusal.what() << '\n';
    // A route too large for memory is refused here as a bad call, status 2. Caught in RunCli
    // instead, the same exception would end the run with status 1.
    return kBadCall;
  } catch (const std::bad_alloc&) {
    err << kProgram << ": " << messages::TooLargeForMemory(routeFile) << '\n';
    return kBadCall;
  }
  return std::nullopt;
}

// The JSON report's tree, the route's stations left to the writer; with
// measured values their verdicts, with --explain the explanations.
nlohmann::ordered_json JsonReportTree(const RunOutcome& outcome, const report::NormSheet& sheet) {
  nlohmann::ordered_json json = report::JsonReportObject(sheet, report::RouteMember::kFromSheet);
  // Both additions depend on what Run put into the outcome: the protocol is null without
  // --measured, and the explanations are null without --explain.
  if (outcome.protocol) AddVerdicts(json, *outcome.protocol);
  if (outcome.explanations) AddExplanations(json);
  return json;
}

// The report in a format; with measured values (--measured) their verdicts
// beside the figures of every format.
std::string Report(Format format, const RunOutcome& outcome, const report::NormSheet& sheet) {
  // Null when nothing was measured; CSV and HTML then take their plain form. The text report gets
  // the whole outcome and needs no choice here.
  const protocol::Protocol* judged = outcome.protocol;
  switch (format) {
    case Format::kText:
      // WriteReport puts out the same three pieces in the same order. A change to the layout has
      // to be made in both places, or a route would look different alone and in a batch.
      return TextReport(outcome) + "\n" + report::TextSections(sheet);
    case Format::kJson:
      return report::JsonReportText(JsonReportTree(outcome, sheet), sheet, outcome.explanations);
    case Format::kCsv:
      return judged ? report::CsvReportWithVerdicts(sheet, *judged) : report::CsvReport(sheet);
    case Format::kHtml:
      return judged ? report::HtmlReportWithVerdicts(sheet, *judged, outcome.explanations)
                    : report::HtmlReport(sheet, outcome.explanations);
  }
  // Reached only by a value outside the enumeration, as each format returns above.
  return {};
}

// Writes the report to `out`: the JSON, text and HTML reports of a long
// route go out as they are made, not held whole first.
void WriteReport(Format format, const RunOutcome& outcome, const report::NormSheet& sheet,
                 std::ostream& out) {
  if (format == Format::kJson) {
    report::WriteJsonReport(out, JsonReportTree(outcome, sheet), sheet, outcome.explanations);
  } else if (format == Format::kText) {
    WriteTextReport(out, outcome);
    out << '\n';
    report::WriteTextSections(out, sheet);
  } else if (format == Format::kHtml && outcome.protocol != nullptr) {
    report::WriteHtmlReportWithVerdicts(out, sheet, *outcome.protocol, outcome.explanations);
  } else if (format == Format::kHtml) {
    report::WriteHtmlReport(out, sheet, outcome.explanations);
  } else {
    // CSV is the one format left for this branch, and it is built whole as a string before it is
    // written.
    out << Report(format, outcome, sheet);
  }
}

// The files a report is computed from, which it must never take the place of.
std::vector<std::filesystem::path> Inputs(const Options& options) {
  std::vector<std::filesystem::path> inputs;
  // "-" is left out because it names no file that a report could replace.
  for (const std::string& routeFile : options.routeFiles)
    if (routeFile != "-") inputs.emplace_back(routeFile);
  if (options.measuredFile) inputs.emplace_back(*options.measuredFile);
  return inputs;
}

// Standard output, once everything is written to it: a failure is reported
// with the system's reason and ends the program with kWriteFailed.
std::optional<int> FinishStandardOutput(std::ostream& out, std::ostream& err) {
  // The flush pushes out what is still buffered. Without it a full disk might show up only when
  // the stream is destroyed, after the status was chosen.
  out.flush();
  if (out) return std::nullopt;
  // The pointer may be null and the optional behind it may be empty. In both cases the general
  // message is printed instead of the system's reason.
  const std::optional<io::WriteError>* failure = io::WriteFailureOf(out);
  err << kProgram << ": "
      << (failure != nullptr && *failure ? (*failure)->what() : "Стандартный вывод не записан")
      << '\n';
  return kWriteFailed;
}

// No default label is used, so that a compiler can warn when a new Format has no case here. Text
// leaves the switch and becomes kReports, the form written by the batch's report callback.
BatchFormat BatchFormatOf(Format format) {
  switch (format) {
    case Format::kJson:
      return BatchFormat::kJsonLines;
    case Format::kCsv:
      return BatchFormat::kCsv;
    case Format::kHtml:
      return BatchFormat::kHtml;
    case Format::kText:
      break;
  }
  return BatchFormat::kReports;
}

// Where a report goes: the --output file, checked and opened before anything
// is computed (a target that must not be written is refused at once) and
// written whole or not at all, or standard output.
class ReportSink {
 public:
  ReportSink(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

  // Opens the --output file, if any; a refusal's exit status otherwise.
  std::optional<int> Open(const Options& options) {
    // Without --output nothing is opened: stream() then hands out standard output, and Commit has
    // nothing to do.
    if (!options.output) return std::nullopt;
    try {
      // Comes before the output file is made, so that a target which is also the route or
      // measurements file is refused while that input is still untouched.
      io::RefuseWritingOverInput(*options.output, Inputs(options));
      file_.emplace(*options.output);
    } catch (const io::WriteError& failure) {
      err_ << kProgram << ": " << failure.what() << '\n';
      return kBadCall;
    }
    // Builds the buffer on the file and the stream on the buffer in one step. emplace returns a
    // reference to the new buffer, whose address the stream keeps, so buffer_ must not be replaced
    // while stream_ is in use.
    stream_.emplace(&buffer_.emplace(*file_));
    return std::nullopt;
  }

  // Valid as the report's target only after Open. Before that it gives standard output even when
  // --output was given.
  std::ostream& stream() { return stream_ ? *stream_ : out_; }

  // Puts the --output file in its target's place; the exit status of a
  // failure otherwise.
  std::optional<int> Commit() {
    if (!file_) return std::nullopt;
    try {
      // What the buffer still holds must reach the file before the file takes its target's place,
      // or a report cut short could replace a good one. A failed sync is thrown with its stored
      // reason, so both kinds of failure end in the one handler below.
      if (buffer_->pubsync() != 0) throw *buffer_->failure();
      file_->Commit();
    } catch (const io::WriteError& failure) {
      err_ << kProgram << ": " << failure.what() << '\n';
      return kWriteFailed;
    }
    return std::nullopt;
  }

 private:
  std::ostream& out_;
  std::ostream& err_;
  // The order of these three members matters: each uses the one before it, and members are
  // destroyed in reverse, so the stream goes first and the file last.
  std::optional<io::OutputFile> file_;
  std::optional<io::WriteBuffer> buffer_;
  std::optional<std::ostream> stream_;
};

// --check-tables, --list-table-sets or --compare-tables, into `sink`.
int RunTableMode(const Options& options, const DataRoot& dataRoot, ReportSink& sink) {
  const bool json = options.format == Format::kJson;
  // Opened before the tables are read, so a target that cannot be written is refused without the
  // work being done.
  if (const std::optional<int> refused = sink.Open(options)) return *refused;
  int status = kCompleted;
  if (options.compareTables) {
    status = RunCompareTables(options.compareTables->first, options.compareTables->second, json,
                              sink.stream());
  } else if (options.listTableSets) {
    // Passes on the whole search and not the one root already found, because this mode lists the
    // sets of every place searched.
    status = RunListTableSets(ProcessDataRootSearch(options.dataRoot), json, sink.stream());
  } else {
    status = RunTableCheck(dataRoot, json, sink.stream());
  }
  // A failed write outranks the result of the check: its status is returned even when the tables
  // had problems of their own.
  if (const std::optional<int> failed = sink.Commit()) return *failed;
  return status;
}

int Run(const std::vector<std::string>& args, int stdinFd, std::ostream& out, std::ostream& err,
        std::ostream& rawErr, RegisterCommands registerCommands) {
  // "register" first: the commands of the channel register (a route file of
  // that name is given as ./register).
  if (!args.empty() && args.front() == "register")
    return registerCommands({args.begin() + 1, args.end()}, out, err);
  Options options;
  if (const std::optional<int> status = ParseOptions(args, options, out, err)) return *status;

  // The option wins over the other places to search. The result goes to the table check, the batch
  // and the single route alike.
  const DataRoot dataRoot = FindDataRoot(ProcessDataRootSearch(options.dataRoot));
  // A root from --data-root was checked while parsing. One from the environment is checked here,
  // so that a mistyped variable is named in the message.
  if (dataRoot.source == DataRootSource::Environment) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dataRoot.path, ec))
      return BadCall(err, messages::NoSuchFolder(std::string(kDataRootVariable) + "=" +
                                                 dataRoot.path.string()));
  }

  ReportSink sink(out, err);
  if (options.compareTables || options.listTableSets || options.checkTables)
    return RunTableMode(options, dataRoot, sink);

  if (options.routeFiles.size() > 1) {
    BatchCall batch{options.routeFiles, stdinFd, dataRoot, BatchFormatOf(options.format)};
    // The format is captured by value, so the callback does not depend on options. It returns a
    // string because a batch takes each route's report whole.
    batch.report = [format = options.format](const RunOutcome& outcome,
                                             const report::NormSheet& sheet) {
      return Report(format, outcome, sheet);
    };
    // Both conditions are needed: a test may pass its own stream while the process has a terminal,
    // and its output must not receive a progress line.
    batch.progress = &rawErr == &std::cerr && ::isatty(STDERR_FILENO) == 1;
    // The line needs its control sequences to arrive as they are, and err would escape them.
    batch.progressStream = &rawErr;
    return RunBatch(batch, out, err);
  }

  if (const std::optional<int> refused = sink.Open(options)) return *refused;

  // Declared ahead of the norm sheet, which reads the stations from it, so that it is destroyed
  // after the sheet.
  Route route;
  ChannelDetails channel;
  if (const std::optional<int> status = ReadRoute(options, stdinFd, route, channel, err))
    return *status;

  std::vector<protocol::Measurement> measurements;
  if (options.measuredFile) {
    try {
      // The measurement's own details win over the route file's.
      ChannelDetails measured;
      // The path is passed twice, once to open the file and once as the name shown in messages.
      measurements =
          protocol::LoadMeasurementsFile(*options.measuredFile, *options.measuredFile, &measured);
      channel = MergedDetails(channel, measured);
    } catch (const protocol::MeasurementsFileError& refusal) {
      err << kProgram << ": " << refusal.what() << '\n';
      return kBadCall;
    }
  }

  ResultSheet sheet;
  ExplanationTrace trace;
  // CSV has no place for explanations: a long route's trace is not built
  // only to be dropped.
  const bool explained = options.explain && options.format != Format::kCsv;
  // Fills the sheet as the calculators run. An error comes back in the record and is not thrown,
  // so the report is still made from the cells reached before it.
  const report::RunRecord record = report::RunAndRecord(route.head(), dataRoot.path, sheet, nullptr,
                                                        explained ? &trace : nullptr);
  // The outcome holds a pointer into this optional, so it must stay in place, unchanged, until the
  // report is written.
  std::optional<protocol::Protocol> judged;
  if (options.measuredFile) judged = protocol::BuildProtocol(sheet, measurements);
  RunOutcome outcome{sheet,        record.messages,
                     record.error, record.errorDetail,
                     dataRoot,     judged ? &*judged : nullptr};
  if (explained) outcome.explanations = &trace;
  // The sheet reads the stations from the route, which outlives it.
  const report::NormSheet normSheet = report::BuildNormSheet(
      {sheet,
       record,
       {},
       options.routeFiles.front() == "-" ? std::nullopt
                                         : std::optional<std::string>(options.routeFiles.front()),
       dataRoot,
       report::SheetDateTime(std::time(nullptr)),
       std::string(kVersion),
       channel,
       route.head()});

  // Written even when the calculation stopped at an error; the error is part of the report and is
  // repeated on standard error below.
  WriteReport(options.format, outcome, normSheet, sink.stream());
  if (const std::optional<int> failed = sink.Commit()) return *failed;
  if (!outcome.error) {
    // Status 3 can be returned only here, after a full calculation. When the run stopped at an
    // error, status 1 wins whatever the verdicts say.
    return judged && !judged->channelMeetsNorms() ? kNormsNotMet : kCompleted;
  }
  for (const std::string& message : outcome.messages) {
    err << kProgram << ": " << message << '\n';
    err << kProgram << ": " << TablesSearchedText(dataRoot) << '\n';
  }
  err << kProgram << ": " << *outcome.error << '\n';
  if (outcome.errorDetail) err << kProgram << ": " << *outcome.errorDetail << '\n';
  return kStoppedAtError;
}

}  // namespace

// The catch of bad_alloc has to stand before that of std::exception, its base class, or running
// out of memory would give status 2 and not 1. The other handlers print their message and fall
// through to the last return.
int RunCli(const std::vector<std::string>& args, int stdinFd, std::ostream& out,
           std::ostream& rawErr, RegisterCommands registerCommands) {
  // Every message names files and quotes their text: none may steer the
  // terminal.
  TerminalSafeStream err(rawErr);
  try {
    const int status = Run(args, stdinFd, out, err, rawErr, registerCommands);
    // Done after Run for every mode, so a report lost on the way to standard output turns a status
    // of 0, 1 or 3 into kWriteFailed.
    if (const std::optional<int> failed = FinishStandardOutput(out, err)) return *failed;
    return status;
  } catch (const std::bad_alloc&) {
    // The call was sound; the run stopped for want of memory.
    err << kProgram << ": " << messages::OutOfMemory() << '\n';
    return kStoppedAtError;
  } catch (const std::exception& error) {
    err << kProgram << ": " << error.what() << '\n';
  } catch (...) {
    err << kProgram << ": " << messages::UnknownError() << '\n';
  }
  return kBadCall;
}

int RunCliProgram(int argc, char** argv, RegisterCommands registerCommands) {
  // Has to come before any input or output on the standard streams, as its effect afterwards is
  // left to the implementation.
  std::ios::sync_with_stdio(false);
  // Leaves out the program name, so args[0] in the parsers is the first real argument.
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Standard output through the one writer, so that a failure to write it
  // keeps the system's reason for the message.
  io::OutputFile standardOutput(STDOUT_FILENO, "");
  // The file, the buffer and the stream each use the one before, and they are destroyed in reverse
  // order once RunCli has returned.
  io::WriteBuffer buffer(standardOutput);
  std::ostream out(&buffer);
  return RunCli(args, STDIN_FILENO, out, std::cerr, registerCommands);
}

}  // namespace tch::cli
