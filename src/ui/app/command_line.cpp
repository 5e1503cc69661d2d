/*
 * Reads the desktop program's command line in separate passes over the same argument list.
 * ExportRequested and InformationRequested only scan for their options and stop at "--", while
 * ReadDesktopArguments walks the list in order, fills DesktopArguments and returns a message at
 * the first bad argument. InformationRequested has to be consulted first, because the full reading
 * treats --help and --version as unknown options. Both option spellings go through IsOption and
 * OptionValue.
 */
#include "ui/app/command_line.h"

#include <system_error>

#include "tch_build_config.h"
#include "text/messages.h"

namespace tch::ui {
namespace {

// Kept apart from kHelp, since a bad call shows these lines alone and --help shows both; the empty
// line between them is the one kHelp starts with.
constexpr const char* kUsage =
    "Usage: tch-norms [--data-root DIR] [ROUTE_FILE]\n"
    "       tch-norms [--data-root DIR] --export FILE.pdf|FILE.html|FILE.csv ROUTE_FILE\n"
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
    "  --export FILE    write the norm sheet of ROUTE_FILE to FILE and end, with no\n"
    "                   window: FILE.pdf (A4, as printed), FILE.html or FILE.csv\n"
    "                   (\";\" separated, decimal comma); exit status 0 the\n"
    "                   calculation ran in full, 1 it stopped at an error, 2 a bad\n"
    "                   call or a refused route file\n"
    "  --help           this text\n"
    "  --version        the program's version\n"
    "\n"
    "The folder the tables were read from shows at the foot of the results window\n"
    "and in the help page. Qt's own options (-platform, -style, ...) are accepted.\n";

// The option's name with an optional "=VALUE" after it.
bool IsOption(const std::string& arg, const std::string& name) {
  // The "=" is part of the prefix, so "--exports" is not taken for "--export".
  return arg == name || arg.starts_with(name + "=");
}

// The value of an option at args[i] ("--name VALUE" or "--name=VALUE"),
// moving i past it; null when it has none.
std::optional<std::string> OptionValue(const std::vector<std::string>& args, std::size_t& i,
                                       const std::string& name) {
  // Relies on IsOption having matched: for "--export=a.pdf" the name has 8 characters, so the
  // value starts at offset 9. "--export=" gives an empty string, not null, and callers test for
  // both.
  if (args[i] != name) return args[i].substr(name.size() + 1);
  if (i + 1 >= args.size()) return std::nullopt;
  // The next argument is taken whatever it looks like, even "--" or another option.
  return args[++i];
}

// The export formats, by the file name's extension (any letter case).
bool IsExportFormat(const std::filesystem::path& file) {
  // A name that is nothing but ".pdf" has no extension for std::filesystem and is refused.
  std::string extension = file.extension().string();
  // Only ASCII letters are lowered, so the result does not depend on the locale: "A.PDF" passes as
  // ".pdf".
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return extension == ".pdf" || extension == ".html" || extension == ".csv";
}

}  // namespace

bool ExportRequested(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--") break;
    if (IsOption(arg, "--export")) return true;
  }
  return false;
}

std::optional<std::string> InformationRequested(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--") break;
    if (arg == "--help") return std::string(kUsage) + kHelp;
    if (arg == "--version") return "tch-norms " + std::string(kVersion) + "\n";
  }
  return std::nullopt;
}

std::optional<std::string> ReadDesktopArguments(const std::vector<std::string>& args,
                                                DesktopArguments& out) {
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Only the first "--" is dropped; after it every argument is a route file, which lets a file
    // name start with "-".
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded && IsOption(arg, "--export")) {
      const std::optional<std::string> value = OptionValue(args, i, "--export");
      if (!value || value->empty()) return messages::OptionNeeds("--export", "имя файла");
      if (!IsExportFormat(*value)) return messages::ExportFormatByName(*value);
      // A repeated option replaces the earlier value, unlike a second route file, which is
      // refused.
      out.exportFile = *value;
      continue;
    }
    if (!optionsEnded && IsOption(arg, "--data-root")) {
      const std::optional<std::string> given = OptionValue(args, i, "--data-root");
      if (!given) return messages::OptionNeedsValue("--data-root");
      const std::string& value = *given;
      if (value.empty()) return messages::OptionNeeds("--data-root", "имя папки");
      // With an error code the check does not throw; a folder that cannot be examined counts as
      // missing.
      std::error_code ec;
      if (!std::filesystem::is_directory(value, ec))
        return messages::NoSuchFolder("--data-root " + value);
      out.dataRoot = value;
      continue;
    }
    // A lone "-" is not an option and falls through to be the route file name.
    if (!optionsEnded && arg.size() > 1 && arg.front() == '-') return messages::UnknownOption(arg);
    if (out.routeFile) return messages::OneRouteFileOnly(arg);
    out.routeFile = arg;
  }
  // Can only be checked after the loop, as the route file may stand before or after --export.
  if (out.exportFile && !out.routeFile) return std::string(messages::ExportNeedsRouteFile());
  return std::nullopt;
}

std::string DesktopUsage() { return kUsage; }

}  // namespace tch::ui
