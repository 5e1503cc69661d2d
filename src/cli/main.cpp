// tch-norms-cli: computes the norms of one ТЧ channel from a route file and
// prints them as text or JSON.
//
// Exit status: 0 when all thirteen calculators ran, 1 when an error ended the
// run (the output is printed in full, the messages and the error go to
// standard error too), 2 for a bad call or a refused route file (a message on
// standard error, nothing on standard output) or a report that could not be
// written.
//
// The register commands run in the register's own program
// (register_program.h), so that this one links no database library.
#include "cli/cli_main.h"

int main(int argc, char** argv) {
  return tch::cli::RunCliProgram(argc, argv, tch::cli::RunRegisterProgram);
}
