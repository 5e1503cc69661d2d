/*
 * Holds at most one planned fault for the whole process and tells a caller at a given step whether
 * to fail there.
 */
#include "io/write_faults.h"

#include <csignal>

namespace tch::io {
namespace {

std::optional<WriteFault>& Planned() {
  static std::optional<WriteFault> fault;
  return fault;
}

}  // namespace

void InjectWriteFault(std::optional<WriteFault> fault) { Planned() = fault; }

namespace detail {

int InjectedFailure(WriteStep step, std::size_t written, std::size_t* wanted) {
  const std::optional<WriteFault>& fault = Planned();
  if (!fault || fault->step != step) return 0;
  if (step == WriteStep::kWrite && wanted != nullptr) {
    // With writtenFirst 100 and 80 bytes written, a wanted 50 is cut to 20; the next call, at 100,
    // gets the error.
    if (written < fault->writtenFirst) {
      // What fits before the disk is full goes through first.
      if (*wanted > fault->writtenFirst - written) *wanted = fault->writtenFirst - written;
      return 0;
    }
  }
  if (fault->signal != 0) std::raise(fault->signal);
  return fault->error;
}

}  // namespace detail
}  // namespace tch::io
