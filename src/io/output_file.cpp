#include "io/output_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <utility>

#include "io/temporary_files.h"
#include "io/write_faults.h"
#include "text/messages.h"

namespace tch::io {
namespace {

namespace fs = std::filesystem;

using detail::InjectedFailure;

// The result of a system call, or the injected failure at `step` instead.
int Injected(WriteStep step) {
  const int error = InjectedFailure(step);
  if (error != 0) errno = error;
  return error != 0 ? -1 : 0;
}

// Waits until a descriptor opened without blocking (a pipe a shell left so)
// takes bytes again.
void AwaitRoom(int fd) {
  pollfd wanted{fd, POLLOUT, 0};
  ::poll(&wanted, 1, -1);
}

}  // namespace

OutputFile::OutputFile(const fs::path& named) : named_(named), target_(ResolveWriteTarget(named)) {
  switch (target_.kind) {
    case TargetKind::kDescriptor:
      fd_ = target_.descriptor;
      return;
    case TargetKind::kDevice:
      // Appending: another process's descriptor of an ordinary file is
      // added to as its own redirection would add to it.
      if (Injected(WriteStep::kCreate) == 0)
        fd_ = ::open(target_.file.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC);
      if (fd_ < 0) throw WriteError(named_.string(), SystemReason(errno));
      ownsFd_ = true;
      return;
    case TargetKind::kNewFile:
    case TargetKind::kReplace:
    case TargetKind::kReplaceLinked:
      CreateTemporary();
      return;
  }
}

OutputFile::OutputFile(int descriptor, std::string name) : named_(std::move(name)) {
  target_.kind = TargetKind::kDescriptor;
  target_.descriptor = descriptor;
  fd_ = descriptor;
}

OutputFile::~OutputFile() {
  if (!committed_) Discard();
}

void OutputFile::CreateTemporary() {
  folderFd_ = ::open(target_.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd_ < 0) throw WriteError(named_.string(), SystemReason(errno));
  RemoveLeftovers(folderFd_);
  // A new file is made as any the user makes (0666 less the umask); one
  // that replaces a file is private until it has that file's mode.
  const mode_t mode = target_.kind == TargetKind::kNewFile ? 0666 : 0600;
  for (int attempt = 0; fd_ < 0; ++attempt) {
    std::string name = TemporaryName();
    slot_ = RememberTemporary(folderFd_, name);
    if (Injected(WriteStep::kCreate) == 0)
      fd_ = ::openat(folderFd_, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd_ >= 0) {
      temporary_ = std::move(name);
      break;
    }
    const int error = errno;
    ForgetTemporary(slot_);
    slot_ = -1;
    if (error == EEXIST && attempt < 10) continue;
    const std::string reason =
        messages::CannotCreateIn(target_.folder.string(), SystemReason(error));
    Discard();
    failure_.emplace(named_.string(), reason);
    throw *failure_;
  }
  ownsFd_ = true;
  if (target_.kind != TargetKind::kReplace) return;
  // The owner where the process may set it (the group alone where it may
  // set only that), then the mode, which a change of owner may have cut.
  if (::fchown(fd_, target_.existing.st_uid, target_.existing.st_gid) != 0 &&
      ::fchown(fd_, static_cast<uid_t>(-1), target_.existing.st_gid) != 0) {
    // Neither: the new file is the writer's, as any file it makes.
  }
  if (::fchmod(fd_, target_.existing.st_mode & 07777) != 0) Fail(SystemReason(errno));
}

void OutputFile::Fail(std::string reason) {
  failure_.emplace(named_.string(), std::move(reason));
  Discard();
  throw *failure_;
}

void OutputFile::Discard() {
  if (ownsFd_ && fd_ >= 0) ::close(fd_);
  fd_ = -1;
  ownsFd_ = false;
  if (!temporary_.empty()) ::unlinkat(folderFd_, temporary_.c_str(), 0);
  temporary_.clear();
  ForgetTemporary(slot_);
  slot_ = -1;
  if (folderFd_ >= 0) ::close(folderFd_);
  folderFd_ = -1;
}

void OutputFile::Write(std::string_view bytes) {
  if (failure_) throw *failure_;
  while (!bytes.empty()) {
    std::size_t wanted = bytes.size();
    const int injected = InjectedFailure(WriteStep::kWrite, written_, &wanted);
    const ssize_t wrote = injected != 0 ? -1 : ::write(fd_, bytes.data(), wanted);
    if (injected != 0) errno = injected;
    if (wrote < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        AwaitRoom(fd_);
        continue;
      }
      Fail(SystemReason(errno));
    }
    written_ += static_cast<std::size_t>(wrote);
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
  }
}

void OutputFile::Commit() {
  if (failure_) throw *failure_;
  if (committed_) return;
  switch (target_.kind) {
    case TargetKind::kDescriptor:
      break;
    case TargetKind::kDevice:
      if (::close(fd_) != 0 && errno != EINTR) {
        fd_ = -1;
        Fail(SystemReason(errno));
      }
      fd_ = -1;
      break;
    case TargetKind::kReplaceLinked:
      CopyIntoLinkedFile();
      break;
    case TargetKind::kNewFile:
    case TargetKind::kReplace: {
      if (Injected(WriteStep::kSync) != 0 || ::fsync(fd_) != 0) Fail(SystemReason(errno));
      // A network or quota file system may report a failed write only here.
      const int closed = ::close(fd_);
      fd_ = -1;
      if ((Injected(WriteStep::kClose) != 0 || closed != 0) && errno != EINTR)
        Fail(SystemReason(errno));
      const std::string name = target_.file.filename().string();
      if (Injected(WriteStep::kRename) != 0 ||
          ::renameat(folderFd_, temporary_.c_str(), folderFd_, name.c_str()) != 0)
        Fail(SystemReason(errno));
      temporary_.clear();
      // The new name on the disk too; a file system that cannot sync a
      // folder (EINVAL) keeps names as it writes them.
      if ((Injected(WriteStep::kSyncFolder) != 0 || ::fsync(folderFd_) != 0) && errno != EINVAL)
        Fail(messages::FolderNotSynced(SystemReason(errno)));
      break;
    }
  }
  committed_ = true;
  Discard();
}

void OutputFile::CopyIntoLinkedFile() {
  // The new text is on the disk in full first: a full disk fails here,
  // with the target untouched.
  if (Injected(WriteStep::kSync) != 0 || ::fsync(fd_) != 0) Fail(SystemReason(errno));
  if (Injected(WriteStep::kRename) != 0) Fail(SystemReason(errno));
  const int target = ::open(target_.file.c_str(), O_WRONLY | O_CLOEXEC);
  if (target < 0) Fail(SystemReason(errno));
  const auto failWith = [&](int error) {
    ::close(target);
    Fail(SystemReason(error));
  };
  // Room for the longer text before a byte of the old one changes.
  const auto size = static_cast<off_t>(written_);
  if (size > target_.existing.st_size && ::fallocate(target, FALLOC_FL_KEEP_SIZE, 0, size) != 0 &&
      errno != EOPNOTSUPP)
    failWith(errno);
  std::array<char, 65536> chunk;
  for (off_t at = 0; at < size;) {
    const ssize_t got = ::pread(fd_, chunk.data(), chunk.size(), at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) failWith(got < 0 ? errno : EIO);
    for (ssize_t put = 0; put < got;) {
      const ssize_t n =
          ::pwrite(target, chunk.data() + put, static_cast<std::size_t>(got - put), at + put);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) failWith(errno);
      put += n;
    }
    at += got;
  }
  if (::ftruncate(target, size) != 0 || ::fsync(target) != 0) failWith(errno);
  if (::close(target) != 0 && errno != EINTR) Fail(SystemReason(errno));
}

void WriteFile(const fs::path& named, std::string_view bytes) {
  OutputFile file(named);
  file.Write(bytes);
  file.Commit();
}

void RefuseWritingOverInput(const fs::path& named, std::span<const fs::path> inputs) {
  struct stat output {};
  if (::stat(named.c_str(), &output) != 0 || !S_ISREG(output.st_mode)) return;
  for (const fs::path& input : inputs) {
    struct stat read {};
    if (::stat(input.c_str(), &read) != 0) continue;
    if (read.st_dev == output.st_dev && read.st_ino == output.st_ino)
      throw WriteError(named.string(), messages::SameFileAsInput(input.string()));
  }
}

}  // namespace tch::io
