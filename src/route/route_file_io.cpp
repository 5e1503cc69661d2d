// Route files from the file system: opening, the size limit, read errors.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "route/route_file.h"
#include "text/messages.h"

namespace tch {
namespace {

// What a file that is refused is not.
constexpr std::string_view kWhat = "файл трассы";

[[noreturn]] void Refuse(std::string_view fileName, const std::string& what) {
  throw RouteFileError(std::string(fileName) + ": " + what);
}

[[noreturn]] void RefuseRead(std::string_view fileName, int errorNumber) {
  throw RouteFileError(messages::CannotRead(fileName, messages::SystemReason(errorNumber)));
}

[[noreturn]] void RefuseTooLarge(std::string_view fileName) {
  Refuse(fileName, messages::LargerThan(kMaxRouteFileBytes >> 20, kWhat));
}

// Closes the descriptor it owns on every way out.
class OwnedFd {
 public:
  explicit OwnedFd(int fd) : fd_(fd) {}
  ~OwnedFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  OwnedFd(const OwnedFd&) = delete;
  OwnedFd& operator=(const OwnedFd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::string ReadRouteBytes(int fd, std::string_view fileName) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    RefuseRead(fileName, errno);
  }
  if (S_ISDIR(info.st_mode)) Refuse(fileName, messages::FolderNotFile(kWhat));
  if (S_ISREG(info.st_mode) && static_cast<unsigned long long>(info.st_size) > kMaxRouteFileBytes)
    RefuseTooLarge(fileName);

  std::string bytes;
  constexpr std::size_t kChunk = 1 << 16;
  // The room made for each read is filled first, so a regular file is asked
  // for its size and one byte more (which shows its end), and after a short
  // read, most likely at the end, only a little room is made.
  constexpr std::size_t kProbe = 512;
  std::size_t chunk = kChunk;
  if (S_ISREG(info.st_mode)) {
    // Room for the probe that follows the short read too: the text is never
    // moved to a buffer of twice its size.
    bytes.reserve(static_cast<std::size_t>(info.st_size) + kProbe);
    chunk = static_cast<std::size_t>(info.st_size) + 1;
  }
  for (;;) {
    const std::size_t size = bytes.size();
    // One byte past the limit tells a file of exactly the limit from a
    // larger one.
    const std::size_t want = std::min(chunk, kMaxRouteFileBytes + 1 - size);
    if (want <= kProbe) {
      // The probe after a short read goes to a buffer of its own: most
      // often it finds the end, and the file's bytes are not moved for it.
      char probe[kProbe];
      const ssize_t got = ::read(fd, probe, want);
      if (got < 0) {
        if (errno == EINTR) continue;
        RefuseRead(fileName, errno);
      }
      if (got == 0) break;
      bytes.append(probe, static_cast<std::size_t>(got));
      chunk = static_cast<std::size_t>(got) < want ? kProbe : kChunk;
      if (bytes.size() > kMaxRouteFileBytes) RefuseTooLarge(fileName);
      continue;
    }
    bytes.resize(size + want);
    const ssize_t got = ::read(fd, bytes.data() + size, want);
    if (got < 0) {
      if (errno == EINTR) {
        bytes.resize(size);
        continue;
      }
      RefuseRead(fileName, errno);
    }
    bytes.resize(size + static_cast<std::size_t>(got));
    if (got == 0) break;
    chunk = static_cast<std::size_t>(got) < want ? kProbe : kChunk;
    if (bytes.size() > kMaxRouteFileBytes) RefuseTooLarge(fileName);
  }
  return bytes;
}

void LoadRouteFile(const std::filesystem::path& path, Route& route, std::string_view fileName,
                   ChannelDetails* details, std::vector<std::string>* leadingLines) {
  const std::string name = fileName.empty() ? path.string() : std::string(fileName);
  // A directory that opens is told by ReadRouteBytes from its descriptor;
  // one that does not is looked up only then, which spares a batch a path
  // lookup a route.
  const OwnedFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    const int openError = errno;
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) Refuse(name, messages::FolderNotFile(kWhat));
    throw RouteFileError(messages::CannotOpen(name, messages::SystemReason(openError)));
  }
  // As ReadRouteFile, the file's bytes let go before the route is built: a
  // long route holds at most its text and stations read, or the stations
  // read and the route.
  std::string bytes = ReadRouteBytes(fd.get(), name);
  ChannelDetails read;
  std::vector<std::string> leading;
  const std::vector<RouteFileStation> stations = ParseRouteFile(bytes, name, &read, &leading);
  std::string().swap(bytes);
  AppendRouteStations(stations, name, route);
  if (details != nullptr) *details = std::move(read);
  if (leadingLines != nullptr) *leadingLines = std::move(leading);
}

}  // namespace tch
