#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "io/write_error.h"
#include "io/write_target.h"

namespace tch::io {

// The one way this program writes a file: whole or not at all.
//
// The bytes go to a new file with a short temporary name in the target's
// folder; Commit() syncs it to the disk, renames it over the target and
// syncs the folder. Until then, and whenever a step fails, the target is
// as it was and the temporary file is removed (on SIGINT, SIGTERM and
// SIGHUP too; one left by SIGKILL is removed by the next write into that
// folder). An existing target keeps its mode and, where the process may set
// it, its owner; a symbolic link is written through to the file it names;
// a pipe, a character device or a descriptor alias (/dev/stdout, /dev/fd/N)
// is written in place. What must not be written is refused when the file is
// opened, before anything is computed: see ResolveWriteTarget.
//
// Every failure raises WriteError naming the file as the user named it.
class OutputFile {
 public:
  explicit OutputFile(const std::filesystem::path& named);
  // The descriptor `descriptor` (standard output), written where it stands,
  // named `name` in a WriteError (empty: standard output).
  OutputFile(int descriptor, std::string name);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Appends `bytes`; raises WriteError when they cannot be written, after
  // which the temporary file is gone and every later call raises the same.
  void Write(std::string_view bytes);
  // Makes what was written the target's contents.
  void Commit();

  // The file as named, and how it is written.
  const std::filesystem::path& named() const { return named_; }
  TargetKind kind() const { return target_.kind; }

 private:
  [[noreturn]] void Fail(std::string reason);
  void Discard();
  void CreateTemporary();
  void CopyIntoLinkedFile();

  std::filesystem::path named_;
  WriteTarget target_;
  int fd_ = -1;
  int folderFd_ = -1;
  bool ownsFd_ = false;
  std::string temporary_;
  int slot_ = -1;
  std::size_t written_ = 0;
  bool committed_ = false;
  std::optional<WriteError> failure_;
};

// Writes `bytes` as the whole file `named` (OutputFile, then Commit).
void WriteFile(const std::filesystem::path& named, std::string_view bytes);

// Refuses to write `named` when it is the same file (device and inode, links
// followed) as one of `inputs`, so that a report never takes the place of the
// route or measurements it was computed from. Raises WriteError naming
// `named` and the input. Inputs that do not exist are passed over.
void RefuseWritingOverInput(const std::filesystem::path& named,
                            std::span<const std::filesystem::path> inputs);

}  // namespace tch::io
