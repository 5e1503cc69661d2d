#include "report/sheet_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "text/integer_text.h"

namespace tch::report {
namespace {

std::string SystemWords(int error) { return std::strerror(error); }

// Writes all of `bytes` to `fd`; the error number when it cannot.
int WriteAll(int fd, std::string_view bytes) {
  for (std::size_t written = 0; written < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    written += static_cast<std::size_t>(n);
  }
  return 0;
}

// Straight into a file that is not an ordinary one (/dev/stdout, a pipe).
std::optional<std::string> WriteInPlace(const std::filesystem::path& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return SystemWords(errno);
  const int error = WriteAll(fd, bytes);
  if (::close(fd) != 0 && error == 0) return SystemWords(errno);
  if (error != 0) return SystemWords(error);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> WriteSheetFile(const std::filesystem::path& given,
                                          std::string_view bytes) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(given, ec);
  if (std::filesystem::is_directory(status)) return "a directory";
  std::filesystem::path path = given;
  std::optional<mode_t> keptMode;  // a new file has 0666 less the umask
  if (std::filesystem::exists(status)) {
    if (!std::filesystem::is_regular_file(status)) return WriteInPlace(given, bytes);
    // Through a symbolic link to the file itself, which keeps its permissions.
    path = std::filesystem::canonical(given, ec);
    if (ec) return ec.message();
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) keptMode = old.st_mode & 07777;
  }
  // A file of this process beside it, on the same file system for the rename.
  const std::string temporary = path.string() + "." + IntegerText(::getpid()) + ".part";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return SystemWords(errno);
  int error = WriteAll(fd, bytes);
  if (error == 0 && keptMode && ::fchmod(fd, *keptMode) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return SystemWords(error);
  }
  return std::nullopt;
}

}  // namespace tch::report
