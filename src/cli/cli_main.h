#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/register_program.h"

namespace tch::cli {

// Exit statuses of tch-norms-cli.
inline constexpr int kCompleted = 0;
inline constexpr int kStoppedAtError = 1;
inline constexpr int kBadCall = 2;
// The report could not be written (--output or standard output), with the
// system's reason on standard error: the same status as a bad call.
inline constexpr int kWriteFailed = 2;
// --measured: the norms were computed and a measured value fails its norm.
inline constexpr int kNormsNotMet = 3;

// What runs the register commands ("register" first): `args` are the
// arguments after "register". RunRegisterCommand (register_command.h) runs
// them in this process; RunRegisterProgram (register_program.h) hands them
// to the register's own program, so that a process computing a route never
// loads the database libraries.
using RegisterCommands = int (*)(const std::vector<std::string>& args, std::ostream& out,
                                 std::ostream& err);

// The whole of tch-norms-cli, in-process: `args` are the arguments after the
// program name, `stdinFd` the file descriptor read for the route file "-",
// `out` and `err` standard output and standard error, `registerCommands`
// what runs the register commands. Returns the exit status. Nothing is
// thrown out of it.
int RunCli(const std::vector<std::string>& args, int stdinFd, std::ostream& out, std::ostream& err,
           RegisterCommands registerCommands = RunRegisterProgram);

// A program's main: standard output through the one writer, standard input
// for the route file "-", then RunCli.
int RunCliProgram(int argc, char** argv, RegisterCommands registerCommands);

}  // namespace tch::cli
