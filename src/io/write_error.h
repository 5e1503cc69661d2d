#pragma once

#include <stdexcept>
#include <string>

namespace tch::io {

// A file that was not written, or was refused before anything was written:
// the file as the user named it and the reason in Russian. Its message is
// the text the user reads: "Файл out.csv не записан: на устройстве не
// осталось места"; a file named by nothing is standard output
// ("Стандартный вывод не записан: ...").
class WriteError : public std::runtime_error {
 public:
  WriteError(std::string file, std::string reason);

  const std::string& file() const { return file_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string file_;
  std::string reason_;
};

// The system's reason for the error number `error`, in Russian and the same
// in every locale ("на устройстве не осталось места" for ENOSPC); an error
// number without a text of its own is named by its number.
std::string SystemReason(int error);

}  // namespace tch::io
