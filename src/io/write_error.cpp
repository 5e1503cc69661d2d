/*
 * Builds the exception for an unwritten file; the base class composes its message before both
 * strings are moved into the members.
 */
#include "io/write_error.h"

#include <utility>

#include "text/messages.h"

namespace tch::io {

WriteError::WriteError(std::string file, std::string reason)
    : std::runtime_error(messages::FileNotWritten(file, reason)),
      file_(std::move(file)),
      reason_(std::move(reason)) {}

std::string SystemReason(int error) { return messages::SystemReason(error); }

}  // namespace tch::io
