#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tch::cli {

// The register commands through the register's own program
// (tch-norms-register, installed beside the programs' folder, see
// kRegisterProgramFromBin): this process becomes that program with the same
// arguments, standard input, output and error, and its exit status is the
// call's. Only the register's program links the database libraries (SOCI,
// SQLite, libpq and what they bring in), which would otherwise be loaded and
// bound before every route is computed. Returns only when the program could
// not be started: 2, with the reason on `err` and nothing on `out`.
int RunRegisterProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tch::cli
