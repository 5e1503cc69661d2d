#pragma once

#include <cstddef>
#include <optional>

namespace tch::io {

// The steps of writing a file where the system can fail, so that a test can
// make one of them fail as a full disk, a failing device or a signal would.
enum class WriteStep { kCreate, kWrite, kSync, kClose, kRename, kSyncFolder };

// One failure to inject: at `step`, the error number `error` (ENOSPC...),
// or the signal `signal` raised instead. A failing write lets `writtenFirst`
// bytes through before it fails, as a disk that fills up half way.
struct WriteFault {
  WriteStep step = WriteStep::kWrite;
  int error = 0;
  std::size_t writtenFirst = 0;
  int signal = 0;
};

// Makes every later file write meet `fault` (nothing: the system as it is).
// For tests; the programs never set one.
void InjectWriteFault(std::optional<WriteFault> fault);

namespace detail {

// The error the injected fault gives at `step` (0: none), raising its signal
// when it has one. At kWrite, `written` is what the file holds so far and
// `wanted` the size of the next write, cut down to what may still go through.
int InjectedFailure(WriteStep step, std::size_t written = 0, std::size_t* wanted = nullptr);

}  // namespace detail
}  // namespace tch::io
