/*
 * Keeps resolved paths, table files and table objects between runs and decides by comparing file
 * stamps when each may be reused. A catalogue path goes through Resolve, then Read, then Table;
 * the first two share one RunStamps map, so both judge a path by the same snapshot. What changed
 * too recently is handed out but not kept.
 */
#include "tables/table_store.h"

#include <sys/stat.h>

#include <algorithm>

namespace tch {

namespace fs = std::filesystem;

namespace {

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The nanosecond part may be negative and the sum still holds: from 1.9 s to 3.1 s is 2 s - 0.8 s
// = 1.2 s.
std::chrono::nanoseconds Since(const timespec& then, const timespec& now) {
  return std::chrono::seconds(now.tv_sec - then.tv_sec) +
         std::chrono::nanoseconds(now.tv_nsec - then.tv_nsec);
}

}  // namespace

bool operator==(const FileStamp& a, const FileStamp& b) {
  return a.device == b.device && a.inode == b.inode && a.size == b.size &&
         SameTime(a.modified, b.modified) && SameTime(a.changed, b.changed);
}

std::optional<FileStamp> StampOf(const fs::path& path) {
  struct stat status {};
  // An empty path stands for the current directory; stat would refuse the empty name.
  if (::stat(path.empty() ? "." : path.c_str(), &status) != 0) return std::nullopt;
  return FileStamp{status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
}

const std::optional<FileStamp>& TableStore::Stamp(const fs::path& path, RunStamps& stamps) {
  auto it = stamps.find(path.native());
  // A failed status is kept too, so a missing file is asked for once a run. The returned reference
  // survives later insertions, as std::map does not move its elements.
  if (it == stamps.end()) {
    ++stampsTaken_;
    it = stamps.emplace(path.native(), StampOf(path)).first;
  }
  return it->second;
}

bool TableStore::Settled(const FileStamp& stamp) const {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  // A time in the future counts as just now.
  return Since(stamp.modified, now) >= settle_ && Since(stamp.changed, now) >= settle_;
}

fs::path TableStore::Resolve(const fs::path& root, std::string_view catalogPath, RunStamps& stamps,
                             DirectoryLookups* lookups) {
  // A file name cannot hold a NUL, so different pairs of root and path give different keys.
  std::string key = root.native();
  key += '\0';
  key += catalogPath;
  if (auto kept = keptResolutions_.find(key); kept != keptResolutions_.end()) {
    const auto unchanged = [&](const auto& directory) {
      const std::optional<FileStamp>& now = Stamp(directory.first, stamps);
      return now && *now == directory.second;
    };
    const Resolution& resolution = kept->second;
    // The file still there (its status is the one Read takes), the names
    // chosen ignoring case still chosen.
    if (Stamp(resolution.path, stamps) &&
        std::all_of(resolution.directories.begin(), resolution.directories.end(), unchanged))
      return resolution.path;
    keptResolutions_.erase(kept);
  }
  ++resolutions_;
  ResolutionBasis basis;
  fs::path path = ResolveTablePath(root, catalogPath, lookups, &basis);
  if (path.empty() || !basis.entriesDecide) return path;
  Resolution resolution{path, {}};
  for (const fs::path& directory : basis.caseInsensitiveDirectories) {
    const std::optional<FileStamp>& stamp = Stamp(directory, stamps);
    // One unsettled directory is enough to leave the whole resolution unkept; the path found still
    // serves this run.
    if (!stamp || !Settled(*stamp)) return path;
    resolution.directories.emplace_back(directory, *stamp);
  }
  keptResolutions_.emplace(std::move(key), std::move(resolution));
  return path;
}

std::shared_ptr<const TableFile> TableStore::Read(const fs::path& path, RunStamps& stamps) {
  const std::optional<FileStamp> before = Stamp(path, stamps);
  auto kept = keptFiles_.find(path.native());
  if (kept != keptFiles_.end()) {
    if (before && kept->second.stamp == *before) return kept->second.file;
    keptFiles_.erase(kept);
  }
  ++fileReads_;
  std::optional<TableFile> file = ReadNormTableFile(path);
  if (!file) return nullptr;
  auto shared = std::make_shared<const TableFile>(std::move(*file));
  // Kept only when nothing changed while it was read, nor shortly before.
  ++stampsTaken_;
  // Asked directly, since Stamp would return the value taken before the read and hide a change
  // made meanwhile.
  const std::optional<FileStamp> after = StampOf(path);
  if (before && after && *before == *after && Settled(*after))
    keptFiles_.emplace(path.native(), KeptFile{*after, shared});
  return shared;
}

std::shared_ptr<const NormTable> TableStore::Table(std::string_view catalogPath,
                                                   const std::shared_ptr<const TableFile>& file) {
  auto kept = keptTables_.find(catalogPath);
  if (kept == keptTables_.end())
    kept = keptTables_.emplace(std::string(catalogPath), KeptTable{}).first;
  // Comparing pointers is enough: the entry owns its file, so a new file cannot take the same
  // address. A fresh entry holds null and gets its table here.
  if (kept->second.file != file)
    kept->second = {
        file, std::make_shared<const NormTable>(NormTable{file->lines, std::string(catalogPath)})};
  return kept->second.table;
}

}  // namespace tch
