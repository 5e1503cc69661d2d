/*
 * Turns the path a user named into the file, device or descriptor to write, or throws a WriteError
 * carrying that name. ResolveWriteTarget works in rounds: it resolves the folder with realpath,
 * asks whether that is a process's descriptor folder, then examines the last component with lstat.
 * A symbolic link supplies the path for the next round; anything else ends the loop with a target
 * or an error. Nothing is opened or created here.
 */
#include "io/write_target.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "io/write_error.h"
#include "text/messages.h"

namespace tch::io {
namespace {

namespace fs = std::filesystem;

// Links followed before a chain of them counts as a loop, as the system counts.
constexpr int kMostLinks = 40;

// The number that `text` is all digits of, or -1.
long Digits(std::string_view text) {
  long value = -1;
  const std::from_chars_result read =
      std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is no digit, so the end check turns "12a" into
  // -1; a number too large for long gives -1 as well.
  if (text.empty() || read.ec != std::errc() || read.ptr != text.data() + text.size()) return -1;
  return value;
}

// The process whose descriptors `folder` lists (/proc/PID/fd or
// /proc/PID/task/TID/fd, as /dev/fd and /proc/self/fd resolve), or -1.
long DescriptorFolderProcess(const fs::path& folder) {
  std::string_view text = folder.native();
  if (!text.starts_with("/proc/") || !text.ends_with("/fd")) return -1;
  text.remove_prefix(6);
  text.remove_suffix(3);
  const std::size_t slash = text.find('/');
  // "/proc/1234/task/1240/fd" is by now "1234/task/1240": the process is 1234, and the rest must
  // be "/task/" and a number. Without a slash substr takes the whole text.
  const long process = Digits(text.substr(0, slash));
  if (slash == std::string_view::npos) return process;
  std::string_view rest = text.substr(slash);
  if (!rest.starts_with("/task/") || Digits(rest.substr(6)) < 0) return -1;
  return process;
}

fs::path RealFolder(const fs::path& folder, const fs::path& named) {
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(folder.c_str(), nullptr), &std::free);
  if (!real) throw WriteError(named.string(), SystemReason(errno));
  return fs::path(real.get());
}

void RefuseUnwritable(const fs::path& file, const struct stat& existing, const fs::path& named) {
  // A write-protected file is not replaced, even by a process the system
  // would let do it.
  if ((existing.st_mode & 0222) == 0)
    throw WriteError(named.string(), std::string(messages::WriteProtected()));
  // AT_EACCESS checks with the effective user and group, the ones an open would be judged by,
  // where plain access() takes the real ones.
  if (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0)
    throw WriteError(named.string(), SystemReason(errno));
}

WriteTarget OwnDescriptor(int descriptor, const fs::path& named) {
  const int flags = ::fcntl(descriptor, F_GETFL);
  // A descriptor that is not open (negative flags) and one open for reading alone are both
  // reported as EBADF.
  if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY)
    throw WriteError(named.string(), SystemReason(EBADF));
  WriteTarget target;
  target.kind = TargetKind::kDescriptor;
  target.descriptor = descriptor;
  target.file = named;
  return target;
}

}  // namespace

WriteTarget ResolveWriteTarget(const fs::path& named) {
  if (named.empty()) throw WriteError("\"\"", SystemReason(ENOENT));
  std::error_code ec;
  fs::path path = named.is_absolute() ? named : fs::absolute(named, ec);
  if (ec) throw WriteError(named.string(), SystemReason(ec.value()));
  bool throughLink = false;
  for (int links = 0;; ++links) {
    // `links` is the number of links already followed, so a chain of 40 is accepted and the 41st
    // link is refused.
    if (links > kMostLinks) throw WriteError(named.string(), SystemReason(ELOOP));
    const fs::path name = path.filename();
    // A trailing slash, "." or ".." can only mean a folder, so this branch ends in an error: the
    // one stat gives, or EISDIR when the folder exists.
    if (name.empty() || name == "." || name == "..") {
      struct stat folder {};
      if (::stat(path.c_str(), &folder) != 0) throw WriteError(named.string(), SystemReason(errno));
      throw WriteError(named.string(), SystemReason(S_ISDIR(folder.st_mode) ? EISDIR : ENOTDIR));
    }
    const fs::path folder = RealFolder(path.parent_path(), named);
    if (const long process = DescriptorFolderProcess(folder); process >= 0) {
      const long descriptor = Digits(name.native());
      if (descriptor < 0 || descriptor > INT_MAX)
        throw WriteError(named.string(), SystemReason(ENOENT));
      // Decided before lstat: the entries here are links, and following one would lead to a path,
      // or to a name such as "pipe:[123]", and lose the descriptor's own offset.
      if (process == ::getpid()) return OwnDescriptor(static_cast<int>(descriptor), named);
      // Another process's descriptor: opened anew, appending.
      WriteTarget target;
      target.kind = TargetKind::kDevice;
      target.file = folder / name;
      target.folder = folder;
      return target;
    }
    WriteTarget target;
    target.file = folder / name;
    target.folder = folder;
    struct stat found {};
    if (::lstat(target.file.c_str(), &found) != 0) {
      if (errno != ENOENT) throw WriteError(named.string(), SystemReason(errno));
      // A missing file is a new one only when named directly; reached through a link, it means the
      // link dangles.
      if (throughLink) throw WriteError(named.string(), std::string(messages::DanglingLink()));
      return target;
    }
    if (S_ISLNK(found.st_mode)) {
      std::error_code linkError;
      const fs::path next = fs::read_symlink(target.file, linkError);
      if (linkError) throw WriteError(named.string(), SystemReason(linkError.value()));
      // A relative link counts from the folder that holds it, not from the working directory.
      path = next.is_absolute() ? next : folder / next;
      throughLink = true;
      continue;
    }
    if (S_ISDIR(found.st_mode)) throw WriteError(named.string(), SystemReason(EISDIR));
    if (S_ISFIFO(found.st_mode) || S_ISCHR(found.st_mode)) {
      target.kind = TargetKind::kDevice;
      return target;
    }
    if (!S_ISREG(found.st_mode))
      throw WriteError(named.string(), std::string(messages::NotAFileToWrite()));
    RefuseUnwritable(target.file, found, named);
    target.kind = found.st_nlink > 1 ? TargetKind::kReplaceLinked : TargetKind::kReplace;
    target.existing = found;
    return target;
  }
}

}  // namespace tch::io
