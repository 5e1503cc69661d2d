#include "tables/table_cache.h"

#include <algorithm>

namespace tch {

namespace fs = std::filesystem;

TableCache::Run::Run(TableCache& cache) : cache_(cache) {
  if (cache_.openRuns_++ == 0) cache_.Clear();
}

TableCache::Run::~Run() {
  if (--cache_.openRuns_ == 0) cache_.Clear();
}

void TableCache::Clear() {
  outsideRun_.reset();
  byCatalogPath_.clear();
  byFile_.clear();
  lookups_ = {};
  stamps_.clear();
}

const TableCache::SharedFile& TableCache::ReadFile(const fs::path& path) {
  auto it = byFile_.find(path.native());
  if (it == byFile_.end()) {
    SharedFile file;
    if (const auto replayed = replay_.find(path); replayed != replay_.end() && replayed->second) {
      file = std::make_shared<const TableFile>(TableFileOf(*replayed->second));
    } else if (store_ != nullptr) {
      file = store_->Read(path, stamps_);
    } else if (std::optional<TableFile> read = ReadNormTableFile(path)) {
      file = std::make_shared<const TableFile>(std::move(*read));
    }
    it = byFile_.emplace(path.native(), std::move(file)).first;
  }
  return it->second;
}

fs::path TableCache::Resolve(std::string_view catalogPath) {
  if (store_ != nullptr)
    return store_->Resolve(tables_.dataRoot(), catalogPath, stamps_, &lookups_);
  return ResolveTablePath(tables_.dataRoot(), catalogPath, &lookups_);
}

const NormTable& TableCache::Load(std::string_view catalogPath) {
  if (openRuns_ == 0) {
    outsideRun_ = tables_.LoadNormTable(catalogPath);
    return *outsideRun_;
  }
  auto it = byCatalogPath_.find(catalogPath);
  if (it == byCatalogPath_.end()) {
    Loaded loaded;
    const fs::path path = Resolve(catalogPath);
    SharedFile file;
    if (!path.empty()) file = ReadFile(path);
    loaded.path = path;
    if (file) {
      loaded.table =
          store_ != nullptr
              ? store_->Table(catalogPath, file)
              : std::make_shared<const NormTable>(NormTable{file->lines, std::string(catalogPath)});
      loaded.found = true;
    } else {
      loaded.table = std::make_shared<const NormTable>(NormTable{{}, std::string(catalogPath)});
    }
    it = byCatalogPath_.emplace(std::string(catalogPath), std::move(loaded)).first;
  }
  if (!it->second.found) tables_.NotifyUnread(catalogPath, it->second.path);
  return *it->second.table;
}

std::vector<fs::path> TableCache::filesRead() const {
  std::vector<fs::path> files;
  for (const auto& [path, file] : byFile_)
    if (file) files.emplace_back(path);
  // In the order of paths, name by name.
  std::sort(files.begin(), files.end());
  return files;
}

TableCache::FileBytes TableCache::bytesRead() const {
  FileBytes bytes;
  for (const auto& [path, file] : byFile_)
    // Sharing the file's ownership, pointing at its bytes.
    if (file) bytes.emplace(path, std::shared_ptr<const std::string>(file, &file->bytes));
  return bytes;
}

}  // namespace tch
