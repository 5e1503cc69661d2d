#include "tables/table_cache.h"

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

const TableCache::FileLines& TableCache::ReadFile(const fs::path& path) {
  auto it = byFile_.find(path);
  if (it == byFile_.end()) {
    FileLines lines;
    if (store_ != nullptr) {
      lines = store_->Read(path, stamps_);
    } else if (std::optional<std::vector<std::string>> read = ReadNormTableLines(path)) {
      lines = std::make_shared<const std::vector<std::string>>(std::move(*read));
    }
    it = byFile_.emplace(path, std::move(lines)).first;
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
    loaded.table.catalogPath = std::string(catalogPath);
    const fs::path path = Resolve(catalogPath);
    if (!path.empty()) {
      const FileLines& lines = ReadFile(path);
      if (lines) {
        loaded.table.lines = *lines;
        loaded.found = true;
      }
    }
    it = byCatalogPath_.emplace(std::string(catalogPath), std::move(loaded)).first;
  }
  if (!it->second.found) tables_.NotifyNotFound(catalogPath);
  return it->second.table;
}

std::vector<fs::path> TableCache::filesRead() const {
  std::vector<fs::path> files;
  for (const auto& [path, lines] : byFile_)
    if (lines) files.push_back(path);
  return files;
}

}  // namespace tch
