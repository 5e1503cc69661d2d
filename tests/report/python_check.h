#pragma once

// Runs a python3 script from a test: the script and its arguments in, the
// exit status and both output streams out.

#include <string>
#include <vector>

#include "cli/cli_program.h"

namespace tch::test {

inline ProgramRun RunPython(const std::string& script, const std::vector<std::string>& args) {
  TempDataDir io;
  WriteBytes(io.root() / "check.py", script);
  std::string command = "python3 " + Quoted((io.root() / "check.py").string());
  for (const std::string& arg : args) command += " " + Quoted(arg);
  command +=
      " >" + Quoted((io.root() / "out").string()) + " 2>" + Quoted((io.root() / "err").string());
  const int raw = std::system(command.c_str());
  ProgramRun run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = ReadBytes(io.root() / "out");
  run.err = ReadBytes(io.root() / "err");
  return run;
}

}  // namespace tch::test
