// tch-norms-cli: computes the norms of one ТЧ channel from a route file and
// prints them as text or JSON.
//
// Exit status: 0 when all thirteen calculators ran, 1 when an error ended the
// run (the output is printed in full, the messages and the error go to
// standard error too), 2 for a bad call or a refused route file (a message on
// standard error, nothing on standard output).
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "norms/calculators.h"
#include "report.h"
#include "route/route.h"
#include "route/route_file.h"
#include "tables/data_root.h"
#include "tables/norm_table.h"
#include "tch_build_config.h"

namespace {

constexpr int kCompleted = 0;
constexpr int kStoppedAtError = 1;
constexpr int kBadCall = 2;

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
    "take an item's text or index, or nothing (-1). UTF-8 or Windows-1251.\n"
    "\n"
    "Exit status: 0 the calculation ran in full; 1 it stopped at an error;\n"
    "2 a bad call or a refused route file.\n";

struct Options {
  bool json = false;
  std::optional<std::filesystem::path> dataRoot;
  std::optional<std::string> routeFile;
};

int BadCall(const std::string& what) {
  std::cerr << kProgram << ": " << what << '\n'
            << kUsage << "Try '" << kProgram << " --help' for more.\n";
  return kBadCall;
}

// Parses the arguments; returns an exit status when the program ends here.
std::optional<int> ParseOptions(int argc, char** argv, Options& options) {
  std::vector<std::string> args(argv + 1, argv + argc);
  bool optionsEnded = false;
  // --help and --version win over everything else before "--".
  for (const std::string_view wanted : {"--help", "--version"}) {
    for (const std::string& arg : args) {
      if (arg == "--") break;
      if (arg != wanted) continue;
      if (wanted == "--help") {
        std::cout << kUsage << kHelp;
      } else {
        std::cout << kProgram << ' ' << tch::kVersion << '\n';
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
    if (!optionsEnded && arg.starts_with("--")) {
      std::string name = arg;
      std::optional<std::string> value;
      if (const std::size_t eq = arg.find('='); eq != std::string::npos) {
        name = arg.substr(0, eq);
        value = arg.substr(eq + 1);
      }
      if (name != "--format" && name != "--data-root") return BadCall("unknown option " + arg);
      if (!value) {
        if (i + 1 >= args.size()) return BadCall(name + " needs a value");
        value = args[++i];
      }
      if (name == "--format") {
        if (*value != "text" && *value != "json")
          return BadCall("--format takes text or json, not '" + *value + "'");
        options.json = *value == "json";
      } else {
        if (value->empty()) return BadCall("--data-root needs a directory");
        options.dataRoot = *value;
      }
      continue;
    }
    if (!optionsEnded && arg.size() > 1 && arg.front() == '-')
      return BadCall("unknown option " + arg);
    if (options.routeFile) return BadCall("one route file only, got '" + arg + "' as well");
    options.routeFile = arg;
  }
  if (!options.routeFile) return BadCall("no route file given");
  if (options.dataRoot) {
    std::error_code ec;
    if (!std::filesystem::is_directory(*options.dataRoot, ec))
      return BadCall("--data-root " + options.dataRoot->string() + ": no such directory");
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  Options options;
  if (const std::optional<int> status = ParseOptions(argc, argv, options)) return *status;
  const tch::DataRoot dataRoot = tch::FindDataRoot(tch::ProcessDataRootSearch(options.dataRoot));
  if (dataRoot.source == tch::DataRootSource::Environment) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dataRoot.path, ec))
      return BadCall(std::string(tch::kDataRootVariable) + "=" + dataRoot.path.string() +
                     ": no such directory");
  }

  tch::Route route;
  try {
    if (*options.routeFile == "-") {
      const std::string bytes{std::istreambuf_iterator<char>(std::cin),
                              std::istreambuf_iterator<char>()};
      tch::ReadRouteFile(bytes, "<stdin>", route);
    } else {
      tch::LoadRouteFile(*options.routeFile, route, *options.routeFile);
    }
  } catch (const tch::RouteFileError& refusal) {
    std::cerr << refusal.what() << '\n';
    return kBadCall;
  }

  tch::ResultSheet sheet;
  tch::cli::RunOutcome outcome{sheet, {}, std::nullopt, dataRoot};
  const tch::NormTables tables(
      dataRoot.path, [&](const std::string& message) { outcome.messages.push_back(message); });
  tch::CalculationContext context{sheet, tables};
  try {
    tch::RunNormCalculators(route.head(), context);
  } catch (const std::exception& error) {
    outcome.error = error.what();
  } catch (...) {
    outcome.error = "unknown error";
  }

  std::cout << (options.json ? tch::cli::JsonReport(outcome) : tch::cli::TextReport(outcome));
  std::cout.flush();
  if (!std::cout) std::cerr << kProgram << ": the report could not be written\n";
  if (!outcome.error) return std::cout ? kCompleted : kStoppedAtError;
  for (const std::string& message : outcome.messages)
    std::cerr << kProgram << ": " << message << '\n';
  std::cerr << kProgram << ": " << *outcome.error << '\n';
  return kStoppedAtError;
}
