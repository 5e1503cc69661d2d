#pragma once

#include <string>
#include <string_view>

namespace tch::io {

// A file is written under a temporary name in its own folder first and
// renamed over its target when whole. The name is short, whatever the
// target's (a name near the longest a folder takes still has room), and
// tells whose it is: ".tch-norms-PID-XXXXXXXX.part", PID the process that
// writes it.

// A new temporary name for this process.
std::string TemporaryName();

// The writing process of a temporary name, or 0 when `name` is none.
long TemporaryNameProcess(std::string_view name);

// Removes from the folder open as `folderFd` the temporary files this user's
// processes left when killed (SIGKILL, a power cut): those whose process is
// gone. A live writer's file is left alone.
void RemoveLeftovers(int folderFd);

// While a temporary file exists, SIGINT, SIGTERM and SIGHUP remove it
// before the process ends as the signal would end it. Returns a slot for
// Forget(), or -1 when no slot is free (the file is then still removed by
// the writer, only not on a signal).
int RememberTemporary(int folderFd, std::string_view name);
void ForgetTemporary(int slot);

}  // namespace tch::io
