// tch-norms-register: the register commands of tch-norms-cli
// ("tch-norms-cli register REGISTER COMMAND ..."), which tch-norms-cli
// becomes with the same arguments. It is tch-norms-cli with the channel
// register in its own process, so the call behaves exactly as one of
// tch-norms-cli; only this program links SOCI and its database backends.
#include "cli/cli_main.h"
#include "cli/register_command.h"

int main(int argc, char** argv) {
  return tch::cli::RunCliProgram(argc, argv, tch::cli::RunRegisterCommand);
}
