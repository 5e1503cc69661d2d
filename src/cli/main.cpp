// tch-norms-cli: computes the norms of one ТЧ channel from a route file and
// prints them as text or JSON.
//
// Exit status: 0 when all thirteen calculators ran, 1 when an error ended the
// run (the output is printed in full, the messages and the error go to
// standard error too), 2 for a bad call or a refused route file (a message on
// standard error, nothing on standard output) or a report that could not be
// written.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "cli_main.h"
#include "io/output_file.h"
#include "io/write_buffer.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Standard output through the one writer, so that a failure to write it
  // keeps the system's reason for the message.
  tch::io::OutputFile standardOutput(STDOUT_FILENO, "");
  tch::io::WriteBuffer buffer(standardOutput);
  std::ostream out(&buffer);
  return tch::cli::RunCli(args, STDIN_FILENO, out, std::cerr);
}
