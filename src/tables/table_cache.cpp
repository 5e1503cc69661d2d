/*
 * Keeps what one calculation run reads. Load resolves a catalogue path, has ReadFile fetch the
 * file behind it and remembers both results, failures included, until the outermost Run ends.
 * Tables are kept by catalogue spelling but files by resolved path, so two spellings of one file
 * share one read.
 */
#include "tables/table_cache.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tch {

namespace fs = std::filesystem;

TableCache::Run::Run(TableCache& cache) : cache_(cache) {
  // Runs may nest: only the outermost one clears, so an inner Run neither drops nor invalidates
  // the tables of the outer one.
  if (cache_.openRuns_++ == 0) cache_.Clear();
}

TableCache::Run::~Run() {
  if (--cache_.openRuns_ == 0) cache_.Clear();
}

// Ends the life of every table reference that Load gave out. replay_ is left as it is, so bytes
// handed to Replay also serve the runs after it.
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
    // Replayed bytes come before the store and the disk; a null entry among them counts as absent.
    if (const auto replayed = replay_.find(path); replayed != replay_.end() && replayed->second) {
      file = std::make_shared<const TableFile>(TableFileOf(*replayed->second));
    } else if (store_ != nullptr) {
      file = store_->Read(path, stamps_);
    } else if (std::optional<TableFile> read = ReadNormTableFile(path)) {
      file = std::make_shared<const TableFile>(std::move(*read));
    }
    // A null file is stored too, so an unreadable file is not tried again. Map nodes do not move,
    // so the returned reference survives later insertions.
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

namespace {

// Paths in the order std::filesystem::path compares them, name by name: as
// texts with the '/' between names before every other byte.
// The paths of one run share a long start (the data root): the first byte
// where they part is looked for eight bytes at a time.
bool BeforeInPathOrder(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  std::size_t i = 0;
  // i never passes common, so the unsigned subtraction cannot wrap. A differing block is left to
  // the byte loop below.
  for (std::uint64_t x, y; common - i >= 8; i += 8) {
    std::memcpy(&x, a.data() + i, 8);
    std::memcpy(&y, b.data() + i, 8);
    if (x != y) break;
  }
  while (i < common && a[i] == b[i]) ++i;
  if (i == common) return a.size() < b.size();
  // '/' ranks 0 and '.' 47, so "a/b" comes before "a.b", although '.' is the smaller byte.
  const auto rank = [](char c) { return c == '/' ? 0 : static_cast<unsigned char>(c) + 1; };
  return rank(a[i]) < rank(b[i]);
}

}  // namespace

std::vector<std::string> TableCache::filesRead() const {
  std::vector<std::string> files;
  files.reserve(byFile_.size());
  for (const auto& [path, file] : byFile_)
    if (file) files.push_back(path);
  std::sort(files.begin(), files.end(), BeforeInPathOrder);
  return files;
}

TableCache::FileBytes TableCache::bytesRead() const {
  FileBytes bytes;
  for (const auto& [path, file] : byFile_)
    // Sharing the file's ownership, pointing at its bytes.
    if (file)
      bytes.emplace_hint(bytes.end(), path, std::shared_ptr<const std::string>(file, &file->bytes));
  return bytes;
}

}  // namespace tch
