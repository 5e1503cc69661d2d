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
  return RunCaptured(command, io.root());
}

}  // namespace tch::test
