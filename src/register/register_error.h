#pragma once

#include <stdexcept>
#include <string>

namespace tch::reg {

// Why a register could not be opened or a command on it was refused. Every
// kind is reported with a message in Russian that names the register (its
// password masked) and, where the database or the server gave one, their
// reason; nothing has been written when one is raised.
enum class RegisterFailure {
  kNotFound,       // no such file (a register is made by init)
  kAlreadyExists,  // init on a file or database that holds something
  kNotARegister,   // a file or database that is no register
  kDamaged,        // a damaged register (a truncated copy, a broken page)
  kNewerSchema,    // made by a newer program
  kReadOnly,       // readable, but this process may not write it
  kUnreachable,    // the server does not answer
  kAccessDenied,   // the server refuses the user or the password
  kBusy,           // another program held it locked too long
  kNoSuchChannel,
  kDuplicateChannel,
  kRefused,  // anything else the database refused
};

class RegisterError : public std::runtime_error {
 public:
  RegisterError(RegisterFailure failure, const std::string& message)
      : std::runtime_error(message), failure_(failure) {}
  RegisterFailure failure() const { return failure_; }

 private:
  RegisterFailure failure_;
};

}  // namespace tch::reg
