// The register commands handed to the register's own program: exec, so that
// the database libraries are loaded only by a call that uses them.
#include "cli/register_program.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "cli/cli_main.h"
#include "tch_build_config.h"
#include "text/messages.h"

namespace tch::cli {
namespace {

// The register's program, beside this program's folder as installed.
std::filesystem::path RegisterProgram() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  const std::filesystem::path folder = ec ? std::filesystem::path(".") : self.parent_path();
  return (folder / kRegisterProgramFromBin).lexically_normal();
}

}  // namespace

int RunRegisterProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const std::string program = RegisterProgram().string();
  std::vector<std::string> words = {program, "register"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  out.flush();
  err.flush();
  ::execv(program.c_str(), argv.data());
  const int reason = errno;
  err << "tch-norms-cli: "
      << messages::RegisterProgramNotStarted(program, messages::SystemReason(reason)) << '\n';
  return kBadCall;
}

}  // namespace tch::cli
