/*
 * Names temporary files, removes them when a signal arrives and clears away those left by
 * processes that are gone. A writer takes a name, registers it before creating the file and
 * forgets it once the file is renamed or removed. The slots are shared with the signal handler,
 * and the process number in each name lets RemoveLeftovers tell a live writer's file from an
 * abandoned one.
 */
#include "io/temporary_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <random>

#include "text/integer_text.h"

namespace tch::io {
namespace {

// TemporaryNameProcess recognises names by these same parts, so files left under a different form
// would no longer be cleared away.
constexpr std::string_view kPrefix = ".tch-norms-";
constexpr std::string_view kSuffix = ".part";
constexpr std::size_t kRandomLength = 8;
// Includes the closing zero byte, so a name may have at most 63 characters.
constexpr std::size_t kNameRoom = 64;

// One temporary file a signal handler may remove: its folder and name,
// written before `armed` is set, read by the handler only when it is.
struct Slot {
  // Claims the slot for one writer while its folder and name are still being filled in.
  std::atomic<bool> taken{false};
  std::atomic<bool> armed{false};
  int folderFd = -1;
  std::array<char, kNameRoom> name{};
};

constexpr std::array<int, 3> kSignals = {SIGINT, SIGTERM, SIGHUP};

std::array<Slot, 16> slots;
std::array<struct sigaction, kSignals.size()> previous;
std::atomic<bool> installed{false};

// Runs inside a signal, so it keeps to atomics and system calls allowed there; taking a lock or
// memory could hang the process.
extern "C" void RemoveTemporariesAndEnd(int signal) {
  for (Slot& slot : slots)
    if (slot.armed.load()) ::unlinkat(slot.folderFd, slot.name.data(), 0);
  // The signal again, with the action there was before, once this returns.
  for (std::size_t i = 0; i < kSignals.size(); ++i)
    if (kSignals[i] == signal) ::sigaction(signal, &previous[i], nullptr);
  installed.store(false);
  ::raise(signal);
}

void InstallHandlers() {
  if (installed.exchange(true)) return;
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    struct sigaction old {};
    ::sigaction(kSignals[i], nullptr, &old);
    // Stored before the handler is set, as the signal may arrive right after that and the handler
    // needs the earlier action.
    previous[i] = old;
    // A signal the process ignores stays ignored.
    if (old.sa_handler == SIG_IGN && (old.sa_flags & SA_SIGINFO) == 0) continue;
    struct sigaction action {};
    action.sa_handler = RemoveTemporariesAndEnd;
    sigemptyset(&action.sa_mask);
    // Holds the other two signals back while the handler runs, so that they cannot interrupt the
    // removal.
    for (int other : kSignals) sigaddset(&action.sa_mask, other);
    ::sigaction(kSignals[i], &action, nullptr);
  }
}

// Signal 0 sends nothing and only tests for the process. A refusal for lack of rights means that
// it exists, so only ESRCH counts as gone.
bool ProcessIsGone(long process) {
  return ::kill(static_cast<pid_t>(process), 0) != 0 && errno == ESRCH;
}

}  // namespace

std::string TemporaryName() {
  static constexpr std::string_view kLetters = "0123456789abcdefghijklmnopqrstuvwxyz";
  thread_local std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
  std::string name(kPrefix);
  name += IntegerText(static_cast<long>(::getpid()));
  name += '-';
  for (std::size_t i = 0; i < kRandomLength; ++i) name += kLetters[pick(random)];
  name += kSuffix;
  return name;
}

// Returns 0 for a name not in the form TemporaryName makes; ".tch-norms-412-0a1b2c3d.part" gives
// 412.
long TemporaryNameProcess(std::string_view name) {
  if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return 0;
  name.remove_prefix(kPrefix.size());
  name.remove_suffix(kSuffix.size());
  const std::size_t dash = name.find('-');
  if (dash == std::string_view::npos || name.size() - dash - 1 != kRandomLength) return 0;
  for (char c : name.substr(dash + 1))
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) return 0;
  long process = 0;
  const std::from_chars_result read = std::from_chars(name.data(), name.data() + dash, process);
  // The number must reach right up to the dash, so "12x" is refused, as is one too large for a
  // long.
  if (read.ec != std::errc() || read.ptr != name.data() + dash || process <= 0) return 0;
  return process;
}

void RemoveLeftovers(int folderFd) {
  // Opened anew because closedir closes the descriptor it was given, and the caller still needs
  // folderFd.
  const int listing = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return;
  DIR* folder = ::fdopendir(listing);
  if (folder == nullptr) {
    ::close(listing);
    return;
  }
  while (const dirent* entry = ::readdir(folder)) {
    const long process = TemporaryNameProcess(entry->d_name);
    if (process == 0 || !ProcessIsGone(process)) continue;
    struct stat file {};
    if (::fstatat(folderFd, entry->d_name, &file, AT_SYMLINK_NOFOLLOW) != 0) continue;
    // Only an ordinary file of this user: nothing else is ours to remove.
    if (!S_ISREG(file.st_mode) || file.st_uid != ::geteuid()) continue;
    ::unlinkat(folderFd, entry->d_name, 0);
  }
  ::closedir(folder);
}

int RememberTemporary(int folderFd, std::string_view name) {
  // Without a slot the file can still be written, but the signal handler does not know of it.
  // ForgetTemporary accepts the -1.
  if (name.size() >= kNameRoom) return -1;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    Slot& slot = slots[i];
    // exchange returns the earlier value, so two threads cannot both claim a slot.
    if (slot.taken.exchange(true)) continue;
    slot.folderFd = folderFd;
    std::memcpy(slot.name.data(), name.data(), name.size());
    slot.name[name.size()] = '\0';
    slot.armed.store(true);
    InstallHandlers();
    return static_cast<int>(i);
  }
  return -1;
}

void ForgetTemporary(int slot) {
  if (slot < 0) return;
  // Disarmed before it is released; otherwise the handler could read a name that the next owner is
  // still writing.
  slots[static_cast<std::size_t>(slot)].armed.store(false);
  slots[static_cast<std::size_t>(slot)].taken.store(false);
}

}  // namespace tch::io
