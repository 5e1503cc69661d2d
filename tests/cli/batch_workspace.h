#pragma once

// Many route files in one call of tch-norms-cli, in process (RunCli): the
// call, and a copy of the shipped tables and examples to run it on.

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_main.h"
#include "support/fixtures.h"

namespace tch::test {

struct Call {
  int status = -1;
  std::string out, err;
};

inline Call CallCli(const std::vector<std::string>& args, int stdinFd = -1) {
  std::ostringstream out, err;
  Call call;
  call.status = cli::RunCli(args, stdinFd, out, err);
  call.out = out.str();
  call.err = err.str();
  return call;
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A copy of the shipped tables and examples, with the clause 2.5 table of
// the lower end equipment (DATA\G_V_P\P1T8.TXT) emptied when `broken`:
// two_stations_cable.csv and radio_relay.csv then stop at an error, the
// other examples do not read it.
class BatchWorkspace {
 public:
  explicit BatchWorkspace(bool broken = false) {
    std::filesystem::copy(std::filesystem::path(TCH_SOURCE_DIR) / "DATA", root() / "DATA",
                          std::filesystem::copy_options::recursive);
    std::filesystem::copy(std::filesystem::path(TCH_SOURCE_DIR) / "examples", root() / "examples",
                          std::filesystem::copy_options::recursive);
    dir_.Write("refused.csv", "21153;Оконечная;ТЧ;;СИП-60;К-61;100\n");
    if (broken) dir_.Write("DATA/G_V_P/P1T8.TXT", "");
  }
  const std::filesystem::path& root() const { return dir_.root(); }
  std::string File(const std::string& name) const { return (root() / name).string(); }
  std::vector<std::string> Args(const std::vector<std::string>& names, bool json) const {
    return FormatArgs(names, json ? "json" : "text");
  }
  std::vector<std::string> FormatArgs(const std::vector<std::string>& names,
                                      const std::string& format) const {
    std::vector<std::string> args = {"--data-root", root().string(), "--format", format};
    for (const std::string& name : names) args.push_back(File(name));
    return args;
  }

 private:
  TempDataDir dir_;
};

}  // namespace tch::test
