/*
 * Turns the table files a run used into short SHA-256 digests with printable names, and finds the
 * illustrative marker's words and the table set's manifest. The free functions do the work afresh
 * at every call. SheetFileStore gives the same answers from maps: bytes handed in by a run are
 * matched by object, files read here go through Served, which compares stamps. Marker and manifest
 * are first located through the TableStore, whose freshly taken stamps are used when it supplies
 * them. The store's maps change during calls without a lock, so calls on one store must not
 * overlap.
 */
#include "report/table_digest.h"

#include <sha2.h>

#include <cstdint>
#include <ctime>
#include <sstream>

#include "tables/norm_table.h"
#include "text/blanks.h"

namespace tch::report {
namespace {

namespace fs = std::filesystem;

// The name a table file is listed by: relative to the data root, '/' between
// names; the path as it is when it lies outside the root.
std::string ListedName(const fs::path& dataRoot, const fs::path& file) {
  fs::path name = file.lexically_relative(dataRoot);
  if (name.empty() || *name.begin() == "..") name = file;
  return name.generic_string();
}

std::string FileDigest(const fs::path& file) {
  const std::optional<std::string> bytes = ReadRegularFile(file);
  // An empty string stands for an unread file only: an empty file still hashes to 12 digits.
  // SheetFileStore::DigestTables relies on this to tell a failure.
  return bytes ? ShortSha256(*bytes) : std::string();
}

std::optional<std::string> MarkerWords(const fs::path& marker) {
  const std::optional<std::string> bytes = ReadRegularFile(marker);
  if (!bytes) return std::nullopt;
  std::string_view text = *bytes;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  // The keyword line, then the words joined into one paragraph.
  std::istringstream lines{std::string(text)};
  std::string line;
  std::string words;
  bool first = true;
  while (std::getline(lines, line)) {
    const std::string trimmed(Trimmed(line, IsBlankOrLineEnd));
    // The keyword counts only on the very first line; even a blank line before it clears `first`,
    // and the keyword then becomes part of the words. After it, lines "A", "" and "B" give "A B".
    if (first && trimmed == kIllustrativeKeyword) {
      first = false;
      continue;
    }
    first = false;
    if (trimmed.empty()) continue;
    if (!words.empty()) words += ' ';
    words += trimmed;
  }
  // A readable marker thus always yields some words, which leaves nullopt to mean that it could
  // not be read.
  if (words.empty()) words = kIllustrativeDefaultWords;
  return words;
}

// Whether both times of `stamp` lie at least `settle` in the past.
bool Settled(const FileStamp& stamp, std::chrono::nanoseconds settle) {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const auto since = [&](const timespec& then) {
    // The nanosecond part may be negative and the sum still holds: from 8 s 900 ns to 10 s 100 ns
    // is 2 s less 800 ns, short of a 2 s `settle`. A time in the future gives a negative age and
    // so fails a positive `settle` too.
    return std::chrono::seconds(now.tv_sec - then.tv_sec) +
           std::chrono::nanoseconds(now.tv_nsec - then.tv_nsec);
  };
  return since(stamp.modified) >= settle && since(stamp.changed) >= settle;
}

}  // namespace

std::string ShortSha256(std::string_view bytes) {
  SHA2_CTX context;
  SHA256Init(&context);
  SHA256Update(&context, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  std::uint8_t digest[SHA256_DIGEST_LENGTH];
  SHA256Final(digest, &context);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  // Each byte adds two digits, high half first, so the loop ends after six bytes.
  for (std::size_t i = 0; i < sizeof digest && hex.size() < 12; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0x0F];
  }
  return hex;
}

std::vector<TableDigest> DigestTables(const fs::path& dataRoot,
                                      const std::vector<std::string>& files,
                                      const TableBytes& bytes) {
  std::vector<TableDigest> digests;
  digests.reserve(files.size());
  for (const std::string& file : files) {
    const auto read = bytes.find(file);
    digests.push_back({ListedName(dataRoot, file), read != bytes.end() && read->second
                                                       ? ShortSha256(*read->second)
                                                       : FileDigest(file)});
  }
  return digests;
}

std::optional<std::string> IllustrativeWords(const fs::path& dataRoot) {
  const fs::path marker = ResolveTablePath(dataRoot, kIllustrativeMarker);
  if (marker.empty()) return std::nullopt;
  return MarkerWords(marker);
}

// Returns the kept value while `before` equals its stamp, else calls `read`. The caller must take
// `before` ahead of this call; without a stamp the file is read and nothing is kept.
template <typename Value, typename ReadFn>
Value SheetFileStore::Served(std::map<std::string, Kept<Value>, std::less<>>& kept,
                             const fs::path& file, const std::optional<FileStamp>& before,
                             ReadFn read) {
  auto found = kept.find(file.native());
  if (found != kept.end()) {
    if (before && found->second.stamp == *before) return found->second.value;
    // Removed now because emplace below would leave an existing entry in place.
    kept.erase(found);
  }
  ++fileReads_;
  Value value = read(file);
  // Kept only when nothing changed while it was read, nor shortly before.
  const std::optional<FileStamp> after = StampOf(file);
  // Equal stamps alone do not suffice: two writes within one tick of the file system's clock can
  // leave the same stamp, hence the wait for `settle`.
  if (before && after && *before == *after && Settled(*after, settle_))
    kept.emplace(file.native(), Kept<Value>{*after, value});
  return value;
}

std::vector<TableDigest> SheetFileStore::DigestTables(const fs::path& dataRoot,
                                                      const std::vector<std::string>& files,
                                                      const TableBytes& bytes) {
  std::vector<TableDigest> digests;
  DigestTables(dataRoot, files, bytes, digests);
  return digests;
}

void SheetFileStore::DigestTables(const fs::path& dataRoot, const std::vector<std::string>& files,
                                  const TableBytes& bytes, std::vector<TableDigest>& digests) {
  // Entries left from an earlier route keep their strings' room; both fields of each are assigned
  // below, so no old text remains.
  digests.resize(files.size());
  std::string nameKey = dataRoot.native();
  // A path cannot hold a NUL, so root "a" with file "bc" and root "ab" with file "c" get different
  // keys.
  nameKey += '\0';
  const std::size_t rootKeySize = nameKey.size();
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string& file = files[i];
    TableDigest& entry = digests[i];
    if (const auto read = bytes.find(file); read != bytes.end() && read->second) {
      KeptBytesDigest& kept = bytesDigests_[file];
      // Compares pointers, not contents. Holding the shared_ptr keeps the old bytes alive, so
      // their address cannot be reused by other bytes and pass for a match.
      if (kept.bytes != read->second) kept = {read->second, ShortSha256(*read->second)};
      entry.sha256 = kept.digest;
    } else {
      entry.sha256 = Served(digests_, file, StampOf(file), FileDigest);
      // A file that could not be read is read again next time.
      if (entry.sha256.empty()) digests_.erase(file);
    }
    // Cuts the key back to the root and its NUL before the next file is added.
    nameKey.resize(rootKeySize);
    nameKey += file;
    auto listed = listedNames_.find(nameKey);
    if (listed == listedNames_.end())
      listed = listedNames_.emplace(nameKey, ListedName(dataRoot, file)).first;
    entry.path = listed->second;
  }
}

std::optional<std::string> SheetFileStore::IllustrativeWords(const fs::path& dataRoot) {
  TableStore::RunStamps stamps;
  const fs::path marker = tables_.Resolve(dataRoot, kIllustrativeMarker, stamps, nullptr);
  if (marker.empty()) return std::nullopt;
  // The marker's stamp as the resolution just took it, when it did.
  const auto taken = stamps.find(marker.native());
  std::optional<std::string> words =
      Served(words_, marker, taken != stamps.end() ? taken->second : StampOf(marker), MarkerWords);
  // Served may have kept the failed read; dropping it makes the next call try again.
  if (!words) words_.erase(marker.native());
  return words;
}

TableSetInfo SheetFileStore::TableSet(const fs::path& dataRoot) {
  TableStore::RunStamps stamps;
  return TableSet(dataRoot,
                  !tables_.Resolve(dataRoot, kIllustrativeMarker, stamps, nullptr).empty());
}

TableSetInfo SheetFileStore::TableSet(const fs::path& dataRoot, bool illustrative) {
  TableSetInfo set;
  set.folder = dataRoot;
  set.illustrative = illustrative;
  TableStore::RunStamps stamps;
  const fs::path file = tables_.Resolve(dataRoot, kTableSetManifest, stamps, nullptr);
  // Without a manifest the set carries just the folder and the illustrative flag.
  if (file.empty()) return set;
  std::string nameKey = dataRoot.native();
  nameKey += '\0';
  nameKey += file.native();
  auto name = manifestNames_.find(nameKey);
  if (name == manifestNames_.end()) {
    name =
        manifestNames_.emplace(nameKey, file.lexically_relative(dataRoot).generic_string()).first;
  }
  set.manifestFile = name->second;
  const auto taken = stamps.find(file.native());
  set.manifest = Served(manifests_, file, taken != stamps.end() ? taken->second : StampOf(file),
                        [](const fs::path& path) { return ReadTableSetManifest(path); });
  return set;
}

}  // namespace tch::report
