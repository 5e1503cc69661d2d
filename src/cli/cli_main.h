#pragma once

#include <ostream>
#include <string>
#include <vector>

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

// The whole of tch-norms-cli, in-process: `args` are the arguments after the
// program name, `stdinFd` the file descriptor read for the route file "-",
// `out` and `err` standard output and standard error. Returns the exit
// status. Nothing is thrown out of it.
int RunCli(const std::vector<std::string>& args, int stdinFd, std::ostream& out, std::ostream& err);

}  // namespace tch::cli
