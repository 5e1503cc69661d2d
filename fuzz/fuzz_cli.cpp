// tch-norms-cli's whole path in-process (RunCli): its options, the route
// from a file or from standard input (bytes, closed, a directory), an
// unreadable file, and every report format, over the shipped norm tables.
//
// Input: byte 0 chooses the options, byte 1 where the route comes from, the
// rest is the route file. The run must end with status 0, 1 or 2, never
// throw or abort; standard error is valid UTF-8 and ends with a line end; a
// refused route leaves standard output empty and says why in one line that
// holds no control character or bidirectional override and stays short
// however long the input; a JSON report is one object.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli_main.h"
#include "fuzz_checks.h"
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

const fs::path& ScratchDir() {
  static const fs::path dir = [] {
    const char* tmp = std::getenv("TMPDIR");
    fs::path d = fs::path(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") /
                 ("tch-fuzz-cli-" + std::to_string(::getpid()));
    fs::create_directories(d / "a_directory");
    return d;
  }();
  return dir;
}

std::vector<std::string> Options(std::uint8_t choice, const std::string& route) {
  std::vector<std::string> args;
  switch (choice & 3) {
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
  if (choice & 4) {
    args.push_back("--data-root=" + (ScratchDir() / "no_such_root").string());
  } else {
    args.insert(args.end(), {"--data-root", TCH_SOURCE_DIR});
  }
  if (choice & 8) args.push_back("--");
  if (choice & 16) args.push_back("--frobnicate");
  if (choice & 32) args.push_back("--help");
  args.push_back(route);
  if (choice & 64) args.push_back(route);
  return args;
}

// Characters a message must not carry raw: C0 (the line end aside), DEL,
// C1, and the bidirectional embeddings, overrides and isolates.
bool SteersTheTerminal(const std::string& line) {
  const std::u32string text = tch::DecodeUtf8(line);
  for (char32_t c : text) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) ||
        (c >= 0x2066 && c <= 0x2069))
      return true;
  }
  return false;
}

void CheckRun(int status, const std::string& out, const std::string& err, bool json, bool batch) {
  if (status < 0 || status > 2) Fail("exit status " + std::to_string(status));
  if (!tch::IsValidUtf8(err)) Fail("standard error is not UTF-8");
  if (!tch::IsValidUtf8(out)) Fail("standard output is not UTF-8");
  if (status != 0 && (err.empty() || err.back() != '\n')) Fail("no message ending in a line end");
  // A batch reports a refused route in its place and goes on with the others.
  if (status == 2 && !batch && !out.empty() && !out.starts_with("Usage:"))
    Fail("output after a refusal");
  if (status == 2 && !batch && !err.starts_with("tch-norms-cli:")) {
    // A refused route: one line.
    if (err.find('\n') + 1 != err.size()) Fail("a refusal of more than one line: " + err);
    if (SteersTheTerminal(err.substr(0, err.size() - 1))) Fail("raw control in: " + err);
    if (err.size() > 2000) Fail("a refusal of " + std::to_string(err.size()) + " bytes");
  }
  if (status != 2 && json && !batch && (!out.starts_with("{\n") || !out.ends_with("\n}\n")))
    Fail("the JSON report is not one object");
  if (json && batch && !out.empty()) {
    // JSON Lines: one compact object a line.
    std::size_t begin = 0;
    while (begin < out.size()) {
      const std::size_t end = out.find('\n', begin);
      if (end == std::string::npos) Fail("a JSON line without its line end");
      if (out[begin] != '{' || out[end - 1] != '}') Fail("a JSON line that is not one object");
      begin = end + 1;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint8_t choice = data[0];
  const auto source = static_cast<RouteSource>(data[1] % kSourceCount);
  const std::string bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
  const fs::path& scratch = ScratchDir();

  std::string route = "-";
  int stdinFd = -1;  // closed
  switch (source) {
    case kFile: {
      route = (scratch / "route.csv").string();
      std::ofstream file(route, std::ios::binary | std::ios::trunc);
      file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      if (!file) Fail("cannot write the route file");
      break;
    }
    case kStdin:
      stdinFd = ::memfd_create("stdin", MFD_CLOEXEC);
      if (stdinFd < 0 ||
          ::write(stdinFd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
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

  const std::vector<std::string> args = Options(choice, route);
  std::ostringstream out, err;
  const int status = tch::cli::RunCli(args, stdinFd, out, err);
  if (stdinFd >= 0) ::close(stdinFd);
  // --help prints its text instead of a report.
  // After "--" the option-like words are route files too; two route files or
  // more make a batch ("-" may be given once only).
  const bool ended = (choice & 8) != 0;
  const bool help = !ended && (choice & 32) != 0;
  int files = 1 + ((choice & 64) != 0 ? 1 : 0);
  if (ended) files += ((choice & 16) != 0 ? 1 : 0) + ((choice & 32) != 0 ? 1 : 0);
  const bool batch = !help && files > 1 && !(route == "-" && (choice & 64) != 0);
  CheckRun(status, out.str(), err.str(), (choice & 3) >= 2 && !help, batch);
  return 0;
}
