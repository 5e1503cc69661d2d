#pragma once

// Running the built tch-norms-cli from a test: files in and out, the exit
// status and both output streams.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/fixtures.h"

namespace tch::test {

struct ProgramRun {
  int status = -1;
  std::string out, err;
};

// A shell word for `arg`.
inline std::string Quoted(const std::string& arg) {
  std::string out = "'";
  for (char c : arg) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Runs the shell `command` with its standard output and error sent to the
// files "out" and "err" in `dir`, and reads them back.
inline ProgramRun RunCaptured(const std::string& command, const std::filesystem::path& dir) {
  const std::string redirected =
      command + " >" + Quoted((dir / "out").string()) + " 2>" + Quoted((dir / "err").string());
  const int raw = std::system(redirected.c_str());
  ProgramRun run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = ReadBytes(dir / "out");
  run.err = ReadBytes(dir / "err");
  return run;
}

// Runs the program in `cwd` with `args`, `input` on standard input.
inline ProgramRun RunCliProcess(const std::filesystem::path& cwd,
                                const std::vector<std::string>& args,
                                const std::string& input = "") {
  TempDataDir io;
  WriteBytes(io.root() / "in", input);
  std::string command = "cd " + Quoted(cwd.string()) + " && " + Quoted(TCH_CLI_PATH);
  for (const std::string& arg : args) command += " " + Quoted(arg);
  command += " <" + Quoted((io.root() / "in").string());
  return RunCaptured(command, io.root());
}

}  // namespace tch::test
