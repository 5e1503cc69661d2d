#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tables/norm_table.h"

namespace tch {

// What the status of a file or directory says of its contents: the same file
// (device, inode), its size and its modification and change times. Writing to
// a file, or adding, removing or renaming an entry of a directory, changes
// its change time (which no program can set back), so equal stamps mean
// unchanged contents, unless the change came within the time stamp's
// granularity; TableStore guards against that.
struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};

  friend bool operator==(const FileStamp& a, const FileStamp& b);
};

// The stamp of `path` (following links); nothing when it has no status.
std::optional<FileStamp> StampOf(const std::filesystem::path& path);

// Norm tables kept over many calculation runs of one process (a batch of
// routes), each checked against its file before every run, so that a table
// edited between two runs takes effect on the next, as if nothing were kept.
//
// A catalogue path's resolution is kept with the stamps of the directories
// in which a name was found ignoring case (their entries decided it; see
// ResolutionBasis), a table file (its bytes and lines) with the file's stamp. Before a run
// uses either, those are taken again, and the resolved file's own: a
// resolution stands while its file is there and those directories are as
// they were; anything that differs is resolved or read afresh. A file or
// directory changed within the last `settle` (the time stamps' granularity
// is coarse: two writes a millisecond apart can leave the same stamp) is not
// kept at all and is read afresh at every run until it has been left alone
// that long. A table that is not found is looked for afresh at every run.
class TableStore {
 public:
  // The stamps taken within one run, so that each file and directory is
  // looked at once a run; empty at the start of each run.
  using RunStamps = std::map<std::string, std::optional<FileStamp>, std::less<>>;

  explicit TableStore(std::chrono::nanoseconds settle = std::chrono::seconds(2))
      : settle_(settle) {}
  TableStore(const TableStore&) = delete;
  TableStore& operator=(const TableStore&) = delete;

  // The file that `catalogPath` names under `root`, as ResolveTablePath
  // finds it now (`lookups` are the run's, as ResolveTablePath takes them).
  std::filesystem::path Resolve(const std::filesystem::path& root, std::string_view catalogPath,
                                RunStamps& stamps, DirectoryLookups* lookups);
  // The table file at `path`, as ReadNormTableFile reads it now; null when it
  // cannot be read. While the file stays as it was, every run gets the same
  // object.
  std::shared_ptr<const TableFile> Read(const std::filesystem::path& path, RunStamps& stamps);
  // The table `catalogPath` names, with the lines of `file` (as Read gave
  // it): the same object at every run while Read gives the same file, so
  // that no run copies the lines.
  std::shared_ptr<const NormTable> Table(std::string_view catalogPath,
                                         const std::shared_ptr<const TableFile>& file);

  // How many times a table file has been read from the disk, and a catalogue
  // path resolved by looking into directories (for tests).
  std::size_t fileReads() const { return fileReads_; }
  std::size_t resolutions() const { return resolutions_; }
  // How many stamps have been taken, each one status call (for tests).
  std::size_t stampsTaken() const { return stampsTaken_; }

 private:
  struct Resolution {
    std::filesystem::path path;
    // The directories whose entries decided it, with their stamps when it was
    // resolved.
    std::vector<std::pair<std::filesystem::path, FileStamp>> directories;
  };
  struct KeptFile {
    FileStamp stamp;
    std::shared_ptr<const TableFile> file;
  };
  struct KeptTable {
    std::shared_ptr<const TableFile> file;  // the file its lines are of
    std::shared_ptr<const NormTable> table;
  };

  const std::optional<FileStamp>& Stamp(const std::filesystem::path& path, RunStamps& stamps);
  bool Settled(const FileStamp& stamp) const;

  std::chrono::nanoseconds settle_;
  std::map<std::string, Resolution, std::less<>> keptResolutions_;
  std::map<std::string, KeptFile, std::less<>> keptFiles_;
  std::map<std::string, KeptTable, std::less<>> keptTables_;  // by catalogue path
  std::size_t fileReads_ = 0;
  std::size_t resolutions_ = 0;
  std::size_t stampsTaken_ = 0;
};

}  // namespace tch
