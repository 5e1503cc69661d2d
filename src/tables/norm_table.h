#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tch {

// One loaded norm table: the file's lines in order, numbered from 0. The
// bytes of the file (Windows-1251, or UTF-8 after a UTF-8 byte-order mark)
// are held converted to UTF-8; semicolons and blanks keep their places. The
// catalogue path it was loaded by names it in errors.
struct NormTable {
  std::vector<std::string> lines;
  std::string catalogPath = {};
};

// Text of field `field` (from 1) of line `line` (from 0): the text between the
// (field-1)-th and the field-th semicolon, bytes 0x00..0x20 trimmed at both
// ends. "List index out of bounds (line)" for a missing line, "Range check
// error" when the field has no terminating semicolon; either error's detail
// names the table, the line and the field, and the number of lines of the
// table or of fields of the line.
std::string ReadTableField(const NormTable& table, long long line, long long field);

// The field read by ReadTableField and converted by StrToFloat; "'%s' is not
// a valid floating point value" carries the same detail.
float ReadTableNumber(const NormTable& table, long long line, long long field);

// Where a field of a table is, for an error's detail:
//   таблица DATA\A_CH_H\P1T6.TXT, строка 3, поле 41
std::string TableFieldPlace(const NormTable& table, long long line, long long field);

// How one name of a catalogue path was found in its directory.
struct FoundEntry {
  std::optional<std::filesystem::path> path;  // none: nothing matches
  // By its exact name: the choice stands as long as that entry leads
  // somewhere.
  bool exact = false;
  // Ignoring case, and the directory holds no entry of the exact name at all
  // (not even a link leading nowhere): the choice stands as long as the
  // directory's entries stay as they were.
  bool byEntriesAlone = false;
};

// What ResolveTablePath has looked up, kept for later calls (one calculation
// run): the names listed in each directory, and the entry that each name
// found in a directory (keyed by the directory, a NUL, the name).
struct DirectoryLookups {
  std::map<std::string, std::vector<std::string>, std::less<>> listings;
  std::map<std::string, FoundEntry, std::less<>> entries;
};

// What a resolved path depends on, for a caller that keeps it over many runs
// (TableStore): the directories in which a name was found ignoring case,
// whose entries decided the choice. While the path leads to a file, the names
// found by their exact spelling stand. The path is the answer for as long as
// it leads to a file and these directories hold the same entries. That holds
// only when `entriesDecide`: it is false when such a directory held an entry
// of the exact name that led nowhere, since that entry could come to lead
// somewhere with no change to the directory.
struct ResolutionBasis {
  std::vector<std::filesystem::path> caseInsensitiveDirectories;
  bool entriesDecide = true;
};

// Finds a catalogue path such as "data\a_ch_h\p1t6.txt" under `root`: the
// backslash is the separator, and each component matches exactly or else
// case-insensitively (the first such name in byte order). Returns an empty
// path when nothing matches. With `lookups`, each directory is listed and
// each name in it looked up at most once over all the calls given it. With
// `basis`, what the answer depends on.
std::filesystem::path ResolveTablePath(const std::filesystem::path& root,
                                       std::string_view catalogPath,
                                       DirectoryLookups* lookups = nullptr,
                                       ResolutionBasis* basis = nullptr);

// A norm table file as it was read: its bytes as they are on the disk (for a
// digest of the file) and its lines, converted to UTF-8 as LoadNormTable
// converts them.
struct TableFile {
  std::string bytes;
  std::vector<std::string> lines;
};

// The norm table file at `path` (already resolved); nothing when it cannot
// be read (no such file, a directory, unreadable).
std::optional<TableFile> ReadNormTableFile(const std::filesystem::path& path);

// A norm table file of these bytes, as ReadNormTableFile reads it.
TableFile TableFileOf(std::string bytes);

// Its lines only.
std::optional<std::vector<std::string>> ReadNormTableLines(const std::filesystem::path& path);

// The most bytes a norm table file, the marker or a manifest is read with:
// far beyond any real table, short of what would hold up a run.
inline constexpr std::size_t kMaxTableFileBytes = std::size_t{8} << 20;

// The bytes of the regular file at `path`; nothing for a directory, a
// missing or an unreadable file, or one larger than kMaxTableFileBytes.
// One open (not blocking, for a FIFO), one status of the open file, reads,
// one close.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& path);

// What a table that did not load is reported with: the text of
// TableNotFoundMessage when there is no such file (or it is a folder), else
// Файл "<path as passed>" не прочитан: <the system's reason, or the size
// limit>.
std::string TableUnreadMessage(std::string_view catalogPath, const std::filesystem::path& path);
// The reason alone; none when there is no such file or it is a folder.
std::optional<std::string> TableUnreadReason(const std::filesystem::path& path);

// Loads norm tables from a data root. A table that cannot be loaded (no such
// file, a directory, unreadable, an empty path) is reported through the
// notification with the text  Файл "<path as passed>" не найден!  and loads
// empty; loading itself raises nothing.
class NormTables {
 public:
  using Notify = std::function<void(const std::string& message)>;

  explicit NormTables(std::filesystem::path dataRoot = {}, Notify notify = {});

  NormTable LoadNormTable(std::string_view catalogPath) const;
  // The notification LoadNormTable gives for a table it could not load.
  void NotifyNotFound(std::string_view catalogPath) const;
  // The message of TableUnreadMessage for the table at `path`.
  void NotifyUnread(std::string_view catalogPath, const std::filesystem::path& path) const;

  const std::filesystem::path& dataRoot() const { return dataRoot_; }

 private:
  std::filesystem::path dataRoot_;  // empty: the current working directory
  Notify notify_;
};

// The message shown for a table that could not be loaded.
std::string TableNotFoundMessage(std::string_view catalogPath);

}  // namespace tch
