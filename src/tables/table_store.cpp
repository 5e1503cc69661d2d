#include "tables/table_store.h"

#include <sys/stat.h>

#include <algorithm>

namespace tch {

namespace fs = std::filesystem;

namespace {

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

std::chrono::nanoseconds Since(const timespec& then, const timespec& now) {
  return std::chrono::seconds(now.tv_sec - then.tv_sec) +
         std::chrono::nanoseconds(now.tv_nsec - then.tv_nsec);
}

// The directories a resolved table path was found through: its parent, its
// parent's parent and so on up to `root` (the working directory when empty).
std::vector<fs::path> DirectoriesOf(const fs::path& path, const fs::path& root) {
  std::vector<fs::path> directories;
  fs::path current = path;
  for (;;) {
    fs::path parent = current.parent_path();
    directories.push_back(parent);
    if (parent == root || parent.empty() || parent == current) break;
    current = std::move(parent);
  }
  return directories;
}

}  // namespace

bool operator==(const FileStamp& a, const FileStamp& b) {
  return a.device == b.device && a.inode == b.inode && a.size == b.size &&
         SameTime(a.modified, b.modified) && SameTime(a.changed, b.changed);
}

std::optional<FileStamp> StampOf(const fs::path& path) {
  struct stat status {};
  if (::stat(path.empty() ? "." : path.c_str(), &status) != 0) return std::nullopt;
  return FileStamp{status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
}

const std::optional<FileStamp>& TableStore::Stamp(const fs::path& path, RunStamps& stamps) {
  auto it = stamps.find(path.native());
  if (it == stamps.end()) it = stamps.emplace(path.native(), StampOf(path)).first;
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
  std::string key = root.native();
  key += '\0';
  key += catalogPath;
  if (auto kept = keptResolutions_.find(key); kept != keptResolutions_.end()) {
    const auto unchanged = [&](const auto& directory) {
      const std::optional<FileStamp>& now = Stamp(directory.first, stamps);
      return now && *now == directory.second;
    };
    const auto& directories = kept->second.directories;
    if (std::all_of(directories.begin(), directories.end(), unchanged)) return kept->second.path;
    keptResolutions_.erase(kept);
  }
  ++resolutions_;
  fs::path path = ResolveTablePath(root, catalogPath, lookups);
  if (path.empty()) return path;
  Resolution resolution{path, {}};
  for (const fs::path& directory : DirectoriesOf(path, root)) {
    const std::optional<FileStamp>& stamp = Stamp(directory, stamps);
    if (!stamp || !Settled(*stamp)) return path;
    resolution.directories.emplace_back(directory, *stamp);
  }
  keptResolutions_.emplace(std::move(key), std::move(resolution));
  return path;
}

std::shared_ptr<const TableStore::Lines> TableStore::Read(const fs::path& path, RunStamps& stamps) {
  const std::optional<FileStamp> before = Stamp(path, stamps);
  auto kept = keptFiles_.find(path.native());
  if (kept != keptFiles_.end()) {
    if (before && kept->second.stamp == *before) return kept->second.lines;
    keptFiles_.erase(kept);
  }
  ++fileReads_;
  std::optional<Lines> lines = ReadNormTableLines(path);
  if (!lines) return nullptr;
  auto shared = std::make_shared<const Lines>(std::move(*lines));
  // Kept only when nothing changed while it was read, nor shortly before.
  const std::optional<FileStamp> after = StampOf(path);
  if (before && after && *before == *after && Settled(*after))
    keptFiles_.emplace(path.native(), KeptFile{*after, shared});
  return shared;
}

}  // namespace tch
