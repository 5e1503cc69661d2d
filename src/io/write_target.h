#pragma once

#include <sys/stat.h>

#include <filesystem>

namespace tch::io {

// How the bytes for a file the user named reach it.
enum class TargetKind {
  // No such file yet: a new one, made under a temporary name and renamed.
  kNewFile,
  // An ordinary file: replaced whole by a new one that keeps its mode and
  // owner. A file with more than one hard link is written in place once the
  // new text is on the disk in full, so that every name keeps it.
  kReplace,
  kReplaceLinked,
  // A pipe or a character device (/dev/null, a terminal): written in place,
  // never renamed over.
  kDevice,
  // /dev/stdout, /dev/fd/N, /proc/self/fd/N: this process's own descriptor
  // N, written at its offset as a shell redirection would (>> appends).
  kDescriptor,
};

struct WriteTarget {
  TargetKind kind = TargetKind::kNewFile;
  // The file written, symbolic links followed; its folder with links resolved.
  std::filesystem::path file;
  std::filesystem::path folder;
  int descriptor = -1;      // kDescriptor
  struct stat existing {};  // kReplace, kReplaceLinked
};

// Where the file `named` is written to, following its symbolic links. Raises
// WriteError naming `named` when it must not or cannot be written: a folder,
// a dangling or looping link, a file protected from writing (its mode has no
// write permission, even for a process that could override it) or one this
// user may not write, a folder that does not exist, a block device or a
// socket.
WriteTarget ResolveWriteTarget(const std::filesystem::path& named);

}  // namespace tch::io
