/*
 * Reads the desktop program's arguments in two independent passes: one looks only for a request
 * for information, the other checks everything and fills the settings. In both, an empty optional
 * means "carry on" and a string is text to show, and "--" ends the options.
 */
#include "ui/command_line.h"

#include <system_error>

#include "tch_build_config.h"

namespace tch::ui {
namespace {

// Shared by --help and the answer to a bad call; `kHelp` is appended to it, hence that text's
// leading newline.
constexpr const char* kUsage =
    "Usage: tch-norms [--data-root DIR] [ROUTE_FILE]\n"
    "       tch-norms --help | --version\n";

constexpr const char* kHelp =
    "\n"
    "Расчётные нормы: the desktop calculator of the normative limits of one\n"
    "composite ТЧ channel. The route is entered station by station in the dialog\n"
    "\"Ввод трассы\"; the norms show in the window \"Расчётные нормы\".\n"
    "With ROUTE_FILE (a route file as tch-norms-cli reads it) the route is opened\n"
    "and computed at start-up, and the results show without the dialog.\n"
    "\n"
    "  --data-root DIR  look up the norm tables (DATA\\...) under DIR; without it,\n"
    "                   under $TCH_NORMS_DATA, the working directory, then the\n"
    "                   installed ones (share/tch-norms)\n"
    "  --help           this text\n"
    "  --version        the program's version\n"
    "\n"
    "The folder the tables were read from shows at the foot of the results window\n"
    "and in the help page. Qt's own options (-platform, -style, ...) are accepted.\n";

}  // namespace

// Checks nothing else, so --help is answered even beside an unknown option. The first request
// wins: "--version --help" gives the version.
std::optional<std::string> InformationRequested(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--") break;
    if (arg == "--help") return std::string(kUsage) + kHelp;
    if (arg == "--version") return "tch-norms " + std::string(kVersion) + "\n";
  }
  return std::nullopt;
}

// `out` is filled along the way and may be half set when a message is returned.
std::optional<std::string> ReadDesktopArguments(const std::vector<std::string>& args,
                                                DesktopArguments& out) {
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // After this, "-a.csv" is a route file, and so is a second "--".
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded && (arg == "--data-root" || arg.starts_with("--data-root="))) {
      std::string value;
      if (arg == "--data-root") {
        if (i + 1 >= args.size()) return "--data-root needs a value";
        // The next argument is taken whatever it looks like, and skipped by the loop. A repeated
        // option overwrites the earlier folder.
        value = args[++i];
      } else {
        value = arg.substr(std::string("--data-root=").size());
      }
      if (value.empty()) return "--data-root needs a directory";
      std::error_code ec;
      // With `ec`, a path that cannot be examined reads as no directory instead of throwing.
      if (!std::filesystem::is_directory(value, ec))
        return "--data-root " + value + ": no such directory";
      out.dataRoot = value;
      continue;
    }
    // The size test lets a lone "-" through as a file name.
    if (!optionsEnded && arg.size() > 1 && arg.front() == '-') return "unknown option " + arg;
    if (out.routeFile) return "one route file only, got '" + arg + "' as well";
    out.routeFile = arg;
  }
  return std::nullopt;
}

std::string DesktopUsage() { return kUsage; }

}  // namespace tch::ui
