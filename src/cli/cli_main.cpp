// The whole of tch-norms-cli behind one function, so that the program, its
// tests and its fuzz target run the same code.
#include "cli_main.h"

#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "norms/calculators.h"
#include "report.h"
#include "route/route.h"
#include "route/route_file.h"
#include "tables/data_root.h"
#include "tables/norm_table.h"
#include "tch_build_config.h"
#include "text/error.h"

namespace tch::cli {
namespace {

constexpr std::string_view kProgram = "tch-norms-cli";

constexpr std::string_view kUsage =
    "Usage: tch-norms-cli [--format text|json] [--data-root DIR] ROUTE_FILE\n"
    "       tch-norms-cli --help | --version\n";

constexpr std::string_view kHelp =
    "\n"
    "Computes the norms of one composite ТЧ channel for the route in ROUTE_FILE\n"
    "(- reads it from standard input) and prints them.\n"
    "\n"
    "  --format text    a report in Russian, laid out as the results window (default)\n"
    "  --format json    {\"cells\": {...}, \"messages\": [...], \"error\": null | \"...\"}\n"
    "  --explain        how each figure was obtained: the route facts, the norm\n"
    "                   table fields read, the formulas with their numbers (after\n"
    "                   each clause, or \"explanations\" in JSON)\n"
    "  --data-root DIR  look up the norm tables (DATA\\...) under DIR; without it,\n"
    "                   under $TCH_NORMS_DATA, the working directory, then the\n"
    "                   installed ones (share/tch-norms)\n"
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
    "Exit status: 0 the calculation ran in full; 1 it stopped at an error;\n"
    "2 a bad call or a refused route file.\n";

struct Options {
  bool json = false;
  bool explain = false;
  std::optional<std::filesystem::path> dataRoot;
  std::optional<std::string> routeFile;
};

int BadCall(std::ostream& err, const std::string& what) {
  err << kProgram << ": " << what << '\n'
      << kUsage << "Try '" << kProgram << " --help' for more.\n";
  return kBadCall;
}

// Parses the arguments; returns an exit status when the program ends here.
std::optional<int> ParseOptions(const std::vector<std::string>& args, Options& options,
                                std::ostream& out, std::ostream& err) {
  bool optionsEnded = false;
  // --help and --version win over everything else before "--".
  for (const std::string_view wanted : {"--help", "--version"}) {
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
    if (!optionsEnded && arg.starts_with("--")) {
      std::string name = arg;
      std::optional<std::string> value;
      if (const std::size_t eq = arg.find('='); eq != std::string::npos) {
        name = arg.substr(0, eq);
        value = arg.substr(eq + 1);
      }
      if (name != "--format" && name != "--data-root") return BadCall(err, "unknown option " + arg);
      if (!value) {
        if (i + 1 >= args.size()) return BadCall(err, name + " needs a value");
        value = args[++i];
      }
      if (name == "--format") {
        if (*value != "text" && *value != "json")
          return BadCall(err, "--format takes text or json, not '" + *value + "'");
        options.json = *value == "json";
      } else {
        if (value->empty()) return BadCall(err, "--data-root needs a directory");
        options.dataRoot = *value;
      }
      continue;
    }
    if (!optionsEnded && arg.size() > 1 && arg.front() == '-')
      return BadCall(err, "unknown option " + arg);
    if (options.routeFile) return BadCall(err, "one route file only, got '" + arg + "' as well");
    options.routeFile = arg;
  }
  if (!options.routeFile) return BadCall(err, "no route file given");
  if (options.dataRoot) {
    std::error_code ec;
    if (!std::filesystem::is_directory(*options.dataRoot, ec))
      return BadCall(err, "--data-root " + options.dataRoot->string() + ": no such directory");
  }
  return std::nullopt;
}

// Reads the route file, or refuses it with the message on `err`.
std::optional<int> ReadRoute(const Options& options, int stdinFd, Route& route, std::ostream& err) {
  try {
    if (*options.routeFile == "-") {
      ReadRouteFile(ReadRouteBytes(stdinFd, "<stdin>"), "<stdin>", route);
    } else {
      LoadRouteFile(*options.routeFile, route, *options.routeFile);
    }
  } catch (const RouteFileError& refusal) {
    err << refusal.what() << '\n';
    return kBadCall;
  } catch (const std::bad_alloc&) {
    err << kProgram << ": " << *options.routeFile << ": too large to hold in memory\n";
    return kBadCall;
  }
  return std::nullopt;
}

int Run(const std::vector<std::string>& args, int stdinFd, std::ostream& out, std::ostream& err) {
  Options options;
  if (const std::optional<int> status = ParseOptions(args, options, out, err)) return *status;

  const DataRoot dataRoot = FindDataRoot(ProcessDataRootSearch(options.dataRoot));
  if (dataRoot.source == DataRootSource::Environment) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dataRoot.path, ec))
      return BadCall(err, std::string(kDataRootVariable) + "=" + dataRoot.path.string() +
                              ": no such directory");
  }

  Route route;
  if (const std::optional<int> status = ReadRoute(options, stdinFd, route, err)) return *status;

  ResultSheet sheet;
  RunOutcome outcome{sheet, {}, std::nullopt, std::nullopt, dataRoot};
  const NormTables tables(dataRoot.path,
                          [&](const std::string& message) { outcome.messages.push_back(message); });
  CalculationContext context{sheet, tables};
  ExplanationTrace trace;
  if (options.explain) {
    context.trace = &trace;
    outcome.explanations = &trace;
  }
  try {
    RunNormCalculators(route.head(), context);
  } catch (const std::exception& error) {
    outcome.error = error.what();
    if (std::string detail = ErrorDetail(error); !detail.empty()) outcome.errorDetail = detail;
  } catch (...) {
    outcome.error = "unknown error";
  }

  out << (options.json ? JsonReport(outcome) : TextReport(outcome));
  out.flush();
  if (!out) err << kProgram << ": the report could not be written\n";
  if (!outcome.error) return out ? kCompleted : kStoppedAtError;
  for (const std::string& message : outcome.messages) err << kProgram << ": " << message << '\n';
  err << kProgram << ": " << *outcome.error << '\n';
  if (outcome.errorDetail) err << kProgram << ": " << *outcome.errorDetail << '\n';
  return kStoppedAtError;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, int stdinFd, std::ostream& out,
           std::ostream& err) {
  try {
    return Run(args, stdinFd, out, err);
  } catch (const std::exception& error) {
    err << kProgram << ": " << error.what() << '\n';
  } catch (...) {
    err << kProgram << ": unknown error\n";
  }
  return kBadCall;
}

}  // namespace tch::cli
