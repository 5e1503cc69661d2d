// tch-norms-cli's whole path in-process (RunCli): every option it has, the
// route from a file or from standard input (bytes, closed, a directory), an
// unreadable file, a batch of several routes, measured values, the table
// modes, a table set of its own and the channel register, over the shipped
// norm tables or a copy with one file replaced. Everything it writes goes
// to a scratch folder of the process.
//
// Input: byte 0 and byte 1 choose the first options and where the route
// comes from (kept from the first form of this target), bytes 2 and 3 the
// other options (see Call); the rest is the route file, then, after two NUL
// bytes, the measurements file, then, after two more, a file of the table
// set of its own (its first byte says which: a norm table, the marker of
// illustrative tables, the manifest).
//
// The run must end with status 0 to 3 (3 only with measured values), never
// throw or abort; standard error is UTF-8, ends with a line end and cannot
// steer the terminal; a refused route leaves standard output empty and says
// why in one short line; a report is a sound document of its format (JSON
// one object, JSON Lines one a line, CSV safe for a spreadsheet, HTML
// well-formed XML, text that cannot steer the terminal), on standard output
// or whole in the --output file, which a refused call never leaves behind;
// an input file is never written over; no temporary file is left behind.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_main.h"
#include "fuzz_checks.h"
#include "fuzz_documents.h"
#include "cli/register_command.h"
#include "tables/norm_table.h"
#include "text/utf8.h"

namespace {

namespace fs = std::filesystem;

using tch::fuzz::Fail;

enum RouteSource : std::uint8_t {
  kFile,
  kStdin,
  kStdinClosed,
  kStdinDirectory,
  kDirectory,
  kUnreadable,
  kSourceCount
};

enum class Format { kText, kJson, kCsv, kHtml };

// What the input's first four bytes ask for.
struct Call {
  // Byte 0.
  int format = 0;              // bits 0-1: none, --format text, --format=json, --format json
  bool noSuchRoot = false;     // bit 2: --data-root=<a folder that is not there>
  bool ended = false;          // bit 3: "--" before the route files
  bool unknownOption = false;  // bit 4: --frobnicate
  bool help = false;           // bit 5: --help
  bool twice = false;          // bit 6: the route file twice (a batch)
  bool version = false;        // bit 7: --version
  RouteSource source = kFile;  // byte 1, modulo kSourceCount
  // Byte 2.
  int moreFormat = 0;     // bits 0-2: none, csv, =html, =csv, html, xml (refused), a bare --format
  bool explain = false;   // bit 3: --explain
  bool output = false;    // bit 4: --output FILE
  bool measured = false;  // bit 5: --measured FILE
  int tableMode = 0;      // bits 6-7: none, --check-tables, --list-table-sets, --compare-tables
  // Byte 3.
  int moreRoutes = 0;              // bits 0-1: more route files, a batch
  bool ownSet = false;             // bit 2: --data-root the set of its own
  bool outputOverRoute = false;    // bit 3: --output names the route file
  bool outputFolder = false;       // bit 4: --output names a folder
  bool registerCommands = false;   // bit 5: the register commands instead
  bool measureInRegister = false;  // bit 6: a measurement into the register, then its report
  bool routeInTableMode = false;   // bit 7: the route file given to a table mode too
};

Call CallOf(const std::uint8_t* data) {
  Call c;
  c.format = data[0] & 3;
  c.noSuchRoot = data[0] & 4;
  c.ended = data[0] & 8;
  c.unknownOption = data[0] & 16;
  c.help = data[0] & 32;
  c.twice = data[0] & 64;
  c.version = data[0] & 128;
  c.source = static_cast<RouteSource>(data[1] % kSourceCount);
  c.moreFormat = data[2] & 7;
  c.explain = data[2] & 8;
  c.output = data[2] & 16;
  c.measured = data[2] & 32;
  c.tableMode = data[2] >> 6;
  c.moreRoutes = data[3] & 3;
  c.ownSet = data[3] & 4;
  c.outputOverRoute = data[3] & 8;
  c.outputFolder = data[3] & 16;
  c.registerCommands = data[3] & 32;
  c.measureInRegister = data[3] & 64;
  c.routeInTableMode = data[3] & 128;
  return c;
}

const fs::path& ScratchDir() {
  static const fs::path dir = [] {
    const char* tmp = std::getenv("TMPDIR");
    fs::path d = fs::path(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") /
                 ("tch-fuzz-cli-" + std::to_string(::getpid()));
    fs::create_directories(d / "a_directory");
    return d;
  }();
  static const int removal = std::atexit([] {
    std::error_code ec;
    fs::remove_all(ScratchDir(), ec);
  });
  (void)removal;
  return dir;
}

void WriteFile(const fs::path& path, std::string_view bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  // An empty view may hold no pointer at all, which fwrite must not be given.
  if (file == nullptr ||
      (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) ||
      std::fclose(file) != 0)
    Fail("cannot write " + path.string());
}

std::string ReadFile(const fs::path& path) {
  std::optional<std::string> bytes = tch::ReadRegularFile(path);
  if (!bytes) Fail("cannot read " + path.string());
  return *bytes;
}

// The files of the set of its own that the input may replace, and the set:
// a copy of the shipped tables, marker and manifest.
const std::vector<fs::path>& ReplaceableFiles() {
  static const std::vector<fs::path> files = {"DATA/Psof_M_Shum/P1T20.TXT", "DATA/ILLUSTRATIVE",
                                              "DATA/SET.txt", "DATA/A_CH_H/p1t6.txt"};
  return files;
}

const fs::path& OwnSet() {
  static const fs::path set = [] {
    const fs::path root = ScratchDir() / "set";
    fs::create_directories(root);
    fs::copy(fs::path(TCH_SOURCE_DIR) / "DATA", root / "DATA",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    return root;
  }();
  return set;
}

// The parts of the input after its four bytes: route, measurements, set file.
std::vector<std::string_view> Parts(std::string_view rest) {
  std::vector<std::string_view> parts;
  for (int i = 0; i < 2; ++i) {
    const std::size_t separator = rest.find(std::string_view("\0\0", 2));
    if (separator == std::string_view::npos) break;
    parts.push_back(rest.substr(0, separator));
    rest.remove_prefix(separator + 2);
  }
  parts.push_back(rest);
  parts.resize(3);
  return parts;
}

struct Paths {
  fs::path route, measured, report, refused;
};

Paths ScratchPaths() {
  const fs::path& s = ScratchDir();
  return {s / "route.csv", s / "measured.txt", s / "report.out", s / "refused.csv"};
}

const fs::path& DataRootOf(const Call& c) {
  static const fs::path shipped = TCH_SOURCE_DIR;
  static const fs::path missing = ScratchDir() / "no_such_root";
  if (c.noSuchRoot) return missing;
  return c.ownSet ? OwnSet() : shipped;
}

std::optional<Format> FormatOf(const Call& c, bool& refused) {
  refused = false;
  switch (c.moreFormat) {
    case 1:
    case 3:
      return Format::kCsv;
    case 2:
    case 4:
      return Format::kHtml;
    case 5:
    case 6:
      refused = true;
      return std::nullopt;
    default:
      break;
  }
  if (c.format == 0 || c.format == 1) return Format::kText;
  return Format::kJson;
}

std::vector<std::string> FormatOptions(const Call& c) {
  std::vector<std::string> args;
  switch (c.format) {
    case 1:
      args.insert(args.end(), {"--format", "text"});
      break;
    case 2:
      args.push_back("--format=json");
      break;
    case 3:
      args.insert(args.end(), {"--format", "json"});
      break;
    default:
      break;
  }
  switch (c.moreFormat) {
    case 1:
      args.insert(args.end(), {"--format", "csv"});
      break;
    case 2:
      args.push_back("--format=html");
      break;
    case 3:
      args.push_back("--format=csv");
      break;
    case 4:
      args.insert(args.end(), {"--format", "html"});
      break;
    case 5:
      args.push_back("--format=xml");
      break;
    case 6:
      args.push_back("--format");
      break;
    default:
      break;
  }
  return args;
}

// The output file's path the call names, if any.
std::optional<fs::path> OutputOf(const Call& c, const Paths& paths, const std::string& route) {
  if (!c.output) return std::nullopt;
  if (c.outputFolder) return ScratchDir() / "a_directory";
  // Over an input: the route file, or the measurements file when the route
  // comes from standard input (never a special file such as /proc/self/mem).
  if (c.outputOverRoute && (c.source == kFile || c.source == kStdin))
    return route == "-" ? paths.measured : fs::path(route);
  return paths.report;
}

std::vector<std::string> Arguments(const Call& c, const Paths& paths, const std::string& route) {
  std::vector<std::string> args;
  switch (c.tableMode) {
    case 1:
      args.push_back("--check-tables");
      break;
    case 2:
      args.push_back("--list-table-sets");
      break;
    case 3:
      args.insert(args.end(), {"--compare-tables", TCH_SOURCE_DIR, OwnSet().string()});
      break;
    default:
      break;
  }
  const std::vector<std::string> format = FormatOptions(c);
  args.insert(args.end(), format.begin(), format.end());
  if (c.tableMode != 3 || c.noSuchRoot) {
    if (c.noSuchRoot) {
      args.push_back("--data-root=" + DataRootOf(c).string());
    } else {
      args.insert(args.end(), {"--data-root", DataRootOf(c).string()});
    }
  }
  if (c.explain) args.push_back("--explain");
  if (c.measured) args.insert(args.end(), {"--measured", paths.measured.string()});
  if (const std::optional<fs::path> output = OutputOf(c, paths, route))
    args.push_back("--output=" + output->string());
  if (c.version) args.push_back("--version");
  const bool routeGiven = c.tableMode == 0 || c.routeInTableMode;
  if (c.ended) args.push_back("--");
  if (c.unknownOption) args.push_back("--frobnicate");
  if (c.help) args.push_back("--help");
  if (routeGiven) {
    args.push_back(route);
    if (c.twice) args.push_back(route);
    static const std::vector<std::string> others = [] {
      return std::vector<std::string>{
          (fs::path(TCH_SOURCE_DIR) / "examples" / "two_stations_cable.csv").string(),
          ScratchPaths().refused.string(),
          (fs::path(TCH_SOURCE_DIR) / "examples" / "mixed_analog_digital.csv").string()};
    }();
    for (int i = 0; i < c.moreRoutes; ++i) args.push_back(others[static_cast<std::size_t>(i)]);
  }
  return args;
}

// A run of the CLI in-process.
struct Run {
  int status = 0;
  std::string out, err;
};

Run RunCli(const std::vector<std::string>& args, int stdinFd) {
  std::ostringstream out, err;
  Run run;
  run.status = tch::cli::RunCli(args, stdinFd, out, err, tch::cli::RunRegisterCommand);
  run.out = out.str();
  run.err = err.str();
  if (std::getenv("TCH_FUZZ_VERBOSE") != nullptr) {
    std::string call;
    for (const std::string& arg : args) call += " " + arg;
    std::fprintf(stderr, "%s\n  -> %d, %zu bytes out; %s\n", call.c_str(), run.status,
                 run.out.size(), run.err.substr(0, 200).c_str());
  }
  return run;
}

void CheckMessages(const Run& run, bool mayBeSilent) {
  if (!tch::IsValidUtf8(run.err)) Fail("standard error is not UTF-8");
  if (!tch::IsValidUtf8(run.out)) Fail("standard output is not UTF-8");
  if (!run.err.empty() && run.err.back() != '\n') Fail("a message not ending in a line end");
  if (run.status != 0 && !mayBeSilent && run.err.empty()) Fail("a failure without a message");
  tch::fuzz::CheckTerminalText(run.err, "standard error", true);
}

void CheckJsonObject(const std::string& text, const std::string& what) {
  if (!text.starts_with("{\n") || !text.ends_with("\n}\n")) Fail(what + " is not one object");
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) Fail(what + " does not parse as JSON");
}

void CheckJsonLines(const std::string& text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    const std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) Fail("a JSON line without its line end");
    const nlohmann::json json =
        nlohmann::json::parse(text.substr(begin, end - begin), nullptr, false);
    if (json.is_discarded() || !json.is_object()) Fail("a JSON line that is not one object");
    begin = end + 1;
  }
}

// A single route's report in its format.
void CheckReport(const std::string& report, Format format) {
  switch (format) {
    case Format::kText:
      tch::fuzz::CheckTerminalText(report, "the text report", true);
      break;
    case Format::kJson:
      CheckJsonObject(report, "the JSON report");
      break;
    case Format::kCsv:
      tch::fuzz::CheckCsvSheet(report, "the CSV sheet");
      break;
    case Format::kHtml:
      tch::fuzz::CheckWellFormedXml(report, "the HTML sheet");
      break;
  }
}

// Nothing in the scratch folder but what the target put there: no
// temporary file of a write left behind.
void CheckNoLeftovers() {
  static const std::set<std::string> ours = {"route.csv",      "measured.txt", "report.out",
                                             "refused.csv",    "a_directory",  "set",
                                             "register.tchreg"};
  for (const fs::directory_entry& entry : fs::directory_iterator(ScratchDir())) {
    const std::string name = entry.path().filename().string();
    if (!ours.contains(name)) Fail("a file left behind: " + name);
  }
}

// The register commands over one SQLite register in the scratch folder, run
// in this process (tch-norms-cli hands them to the register's own program):
// a channel added from the route file, maybe a measurement, then a listing
// or the report in the format asked for.
void RunRegister(const Call& c, const Paths& paths, const std::string& route) {
  const std::string reg = (ScratchDir() / "register.tchreg").string();
  std::error_code ec;
  fs::remove(reg, ec);
  bool refused = false;
  const std::optional<Format> format = FormatOf(c, refused);
  const std::string formatName = !format                    ? "xml"
                                 : *format == Format::kJson ? "json"
                                 : *format == Format::kCsv  ? "csv"
                                 : *format == Format::kHtml ? "html"
                                                            : "text";
  std::vector<std::vector<std::string>> commands = {
      {"register", reg, "init"}, {"register", reg, "add", route, "--designation", "К-1"}};
  if (c.measureInRegister) {
    commands.push_back({"register", reg, "measure", "К-1", paths.measured.string(), "--data-root",
                        DataRootOf(c).string(), "--date", "02.01.2027"});
    commands.push_back({"register", reg, "report", "--format", formatName});
  } else {
    commands.push_back({"register", reg, "list", "--format", formatName});
  }
  for (const std::vector<std::string>& args : commands) {
    const Run run = RunCli(args, -1);
    if (run.status < 0 || run.status > 3)
      Fail("register: exit status " + std::to_string(run.status));
    CheckMessages(run, true);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const Call c = CallOf(data);
  const std::vector<std::string_view> parts =
      Parts({reinterpret_cast<const char*>(data) + 4, size - 4});
  const std::string_view routeBytes = parts[0];
  const fs::path& scratch = ScratchDir();
  const Paths paths = ScratchPaths();
  std::error_code ec;
  fs::remove(paths.report, ec);
  WriteFile(paths.measured, parts[1]);
  WriteFile(paths.refused, "x;y\n");
  std::optional<fs::path> replaced;
  if (c.ownSet && !parts[2].empty()) {
    replaced =
        ReplaceableFiles()[static_cast<std::uint8_t>(parts[2][0]) % ReplaceableFiles().size()];
    WriteFile(OwnSet() / *replaced, parts[2].substr(1));
  }

  std::string route = "-";
  int stdinFd = -1;  // closed
  switch (c.source) {
    case kFile:
      route = paths.route.string();
      WriteFile(route, routeBytes);
      break;
    case kStdin:
      stdinFd = ::memfd_create("stdin", MFD_CLOEXEC);
      if (stdinFd < 0 || ::write(stdinFd, routeBytes.data(), routeBytes.size()) !=
                             static_cast<ssize_t>(routeBytes.size()))
        Fail("cannot make standard input");
      ::lseek(stdinFd, 0, SEEK_SET);
      break;
    case kStdinClosed:
      break;
    case kStdinDirectory:
      stdinFd = ::open((scratch / "a_directory").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      break;
    case kDirectory:
      route = (scratch / "a_directory").string();
      break;
    case kUnreadable:
      route = "/proc/self/mem";
      break;
    default:
      break;
  }

  if (c.registerCommands) {
    if (route != "-") RunRegister(c, paths, route);
    if (stdinFd >= 0) ::close(stdinFd);
    CheckNoLeftovers();
    return 0;
  }

  const std::vector<std::string> args = Arguments(c, paths, route);
  const std::optional<fs::path> output = OutputOf(c, paths, route);
  // An --output that names one of the call's inputs.
  const bool routeGiven = c.tableMode == 0 || c.routeInTableMode;
  const bool overInput = output && ((routeGiven && route != "-" && *output == fs::path(route)) ||
                                    (c.measured && *output == paths.measured));
  const std::optional<std::string> inputBefore =
      overInput ? tch::ReadRegularFile(*output) : std::nullopt;
  const Run run = RunCli(args, stdinFd);
  if (stdinFd >= 0) ::close(stdinFd);

  // What the call is, as ParseOptions reads it: --help and --version win
  // before "--"; the table modes take no route; after "--" the option-like
  // words are route files too; two route files or more make a batch.
  const bool info = !c.ended ? (c.help || c.version) : c.version;
  const bool tableMode = c.tableMode != 0;
  const bool routeRun = !info && !tableMode;
  int files = 1 + (c.twice ? 1 : 0) + c.moreRoutes;
  if (c.ended) files += (c.unknownOption ? 1 : 0) + (c.help ? 1 : 0);
  const bool batch = routeRun && files > 1;
  bool formatRefused = false;
  const std::optional<Format> format = FormatOf(c, formatRefused);

  if (run.status < 0 || run.status > 3) Fail("exit status " + std::to_string(run.status));
  if (run.status == 3 && !(routeRun && c.measured)) Fail("exit status 3 without measured values");
  // A table check with problems and a channel that fails its norms say so
  // in the report, not on standard error.
  CheckMessages(run, tableMode || run.status == 3);
  if (info && run.status == 0 && !run.out.starts_with("Usage:") &&
      !run.out.starts_with("tch-norms-cli "))
    Fail("--help or --version without its text");

  if (overInput && tch::ReadRegularFile(*output) != inputBefore)
    Fail("an input file written over by --output");
  // --help and --version write nothing but their text.
  if (overInput && inputBefore && !info && run.status != 2)
    Fail("--output over an input file is not refused");
  if (run.status == 2 && output == paths.report && fs::exists(paths.report))
    Fail("a refused call left its --output file");

  if (routeRun && !batch && run.status != 2) {
    // A report: on standard output, or whole in the --output file.
    std::string report = run.out;
    if (output) {
      if (!run.out.empty()) Fail("standard output besides --output");
      report = ReadFile(*output);
    }
    if (format) CheckReport(report, *format);
  }
  if (routeRun && !batch && run.status == 2 && !output && !run.out.empty() &&
      !run.out.starts_with("Usage:"))
    Fail("output after a refusal");
  if (routeRun && !batch && run.status == 2 && !run.err.starts_with("tch-norms-cli:")) {
    // A refused route: one short line.
    if (run.err.find('\n') + 1 != run.err.size())
      Fail("a refusal of more than one line: " + run.err);
    if (run.err.size() > 2000) Fail("a refusal of " + std::to_string(run.err.size()) + " bytes");
  }
  if (batch && format == Format::kJson && !run.out.empty()) CheckJsonLines(run.out);
  if (batch && format == Format::kText)
    tch::fuzz::CheckTerminalText(run.out, "the batch's text reports", true);
  if (tableMode && !info && run.status != 2) {
    // The table report: on standard output, or whole in the --output file.
    std::string report = run.out;
    if (output) {
      if (!run.out.empty()) Fail("standard output besides --output");
      report = ReadFile(*output);
    }
    if (format == Format::kJson) CheckJsonObject(report, "the table report");
    if (format == Format::kText) tch::fuzz::CheckTerminalText(report, "the table report", true);
    if (c.measured || c.explain) Fail("a table mode took --measured or --explain");
  }

  CheckNoLeftovers();
  if (replaced) WriteFile(OwnSet() / *replaced, ReadFile(fs::path(TCH_SOURCE_DIR) / *replaced));
  return 0;
}
