#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tch::cli {

// tch-norms-cli register REGISTER COMMAND ...: `args` are the arguments
// after "register". Returns the exit status: 0 done; 1 a measurement whose
// norms stopped at an error (nothing recorded); 2 a bad call, a refused
// route or measurements file, or a register that cannot be opened, read or
// written (a message in Russian, nothing written); 3 a recorded session in
// which a measured value fails its norm.
int RunRegisterCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tch::cli
