#include "tables/norm_table.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <system_error>

#include "tables/number_text.h"
#include "text/blanks.h"
#include "text/code_page.h"
#include "text/error.h"
#include "text/integer_text.h"
#include "text/lines.h"
#include "text/messages.h"

namespace tch {
namespace {

namespace fs = std::filesystem;

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return AsciiLower(x) == AsciiLower(y);
         });
}

// The names in `dir` but "." and "..", in the order the directory gives
// them; none when it cannot be listed.
std::vector<std::string> ListDirectory(const fs::path& dir) {
  std::vector<std::string> names;
  DIR* stream = ::opendir(dir.empty() ? "." : dir.c_str());
  if (stream == nullptr) return names;
  while (const dirent* entry = ::readdir(stream)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(stream);
  return names;
}

// The first of `names` in byte order that matches `name` ignoring letter
// case, or null.
const std::string* FirstMatchIgnoringCase(const std::vector<std::string>& names,
                                          const std::string& name) {
  const std::string* best = nullptr;
  for (const std::string& candidate : names)
    if (SameIgnoringCase(candidate, name) && (best == nullptr || candidate < *best))
      best = &candidate;
  return best;
}

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// `name` with every ASCII letter in upper case: of all the names that match
// `name` ignoring letter case, the first in byte order (at the first byte in
// which two of them differ, the upper-case letter is the smaller), and so the
// one a listing of the directory would choose whenever it is there.
std::string UpperCaseVariant(const std::string& name) {
  std::string upper = name;
  std::transform(upper.begin(), upper.end(), upper.begin(), AsciiUpper);
  return upper;
}

// Whether `dir` holds an entry named `name`, whatever it is (a symbolic link
// that leads nowhere included, as a listing shows it), and whether it is a
// link. Only a plain name of an entry, never one that a listing could not
// give ("..", a name with a '/' or a NUL in it).
struct Entry {
  bool there = false;
  bool link = false;
};
Entry EntryNamed(const fs::path& dir, const std::string& name) {
  if (name == "." || name == ".." ||
      name.find_first_of(std::string_view("/\0", 2)) != std::string::npos)
    return {};
  struct stat status {};
  if (::lstat((dir / name).c_str(), &status) != 0) return {};
  return {true, S_ISLNK(status.st_mode)};
}

// What the exact name `path` gives: whether it leads to something (as
// std::filesystem::exists says, following links), and whether there is no
// entry of that name at all. One lstat, and a stat for a link.
struct ExactName {
  bool leadsSomewhere = false;
  bool noEntry = false;
};
ExactName LookUpExactName(const fs::path& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return {false, errno == ENOENT};
  if (!S_ISLNK(status.st_mode)) return {true, false};
  return {::stat(path.c_str(), &status) == 0, false};
}

// The entry of `dir` named `name`: exactly, or else the first name in byte
// order that matches it ignoring letter case. The upper-case spelling is
// tried before the directory is listed: where it is there it is the first
// in byte order (the shipped tables are found so, with no listing at all).
// With `lookups`, each directory is listed at most once and each name looked
// up at most once.
FoundEntry FindEntry(const fs::path& dir, const std::string& name, DirectoryLookups* lookups) {
  std::string key;
  if (lookups != nullptr) {
    key = dir.native();
    key += '\0';
    key += name;
    if (auto known = lookups->entries.find(key); known != lookups->entries.end())
      return known->second;
  }
  FoundEntry found;
  const fs::path exact = dir / name;
  const ExactName exactName = LookUpExactName(exact);
  const std::string upper = UpperCaseVariant(name);
  if (exactName.leadsSomewhere) {
    found.path = exact;
    found.exact = true;
  } else {
    found.byEntriesAlone = exactName.noEntry;
    const Entry upperEntry = upper != name ? EntryNamed(dir, upper) : Entry{};
    if (upperEntry.there) {
      found.path = dir / upper;
      // What a look-up of the upper-case name itself would find: that entry,
      // by its exact name, when it is no link (a link is looked up anew).
      if (lookups != nullptr && !upperEntry.link)
        lookups->entries.emplace(dir.native() + '\0' + upper, FoundEntry{*found.path, true, false});
    } else if (lookups == nullptr) {
      const std::vector<std::string> names = ListDirectory(dir);
      if (const std::string* best = FirstMatchIgnoringCase(names, name)) found.path = dir / *best;
    } else {
      auto listed = lookups->listings.find(dir.native());
      if (listed == lookups->listings.end())
        listed = lookups->listings.emplace(dir.native(), ListDirectory(dir)).first;
      if (const std::string* best = FirstMatchIgnoringCase(listed->second, name))
        found.path = dir / *best;
    }
  }
  if (lookups != nullptr) lookups->entries.emplace(std::move(key), found);
  return found;
}

}  // namespace

std::string TableFieldPlace(const NormTable& table, long long line, long long field) {
  return "таблица " + table.catalogPath + ", строка " + IntegerText(line) + ", поле " +
         IntegerText(field);
}

std::string ReadTableField(const NormTable& table, long long line, long long field) {
  if (line < 0 || static_cast<unsigned long long>(line) >= table.lines.size()) {
    Error error = ListIndexError(line);
    error.setDetail(TableFieldPlace(table, line, field) +
                    " (строк в таблице: " + IntegerText(table.lines.size()) + ")");
    throw error;
  }
  const std::string& text = table.lines[static_cast<std::size_t>(line)];
  const auto beyondTheLine = [&] {
    // A field is ended by its semicolon, so the line has as many fields as
    // semicolons.
    const auto fields = std::count(text.begin(), text.end(), ';');
    Error error = RangeCheckError();
    error.setDetail(TableFieldPlace(table, line, field) +
                    " (полей в строке: " + IntegerText(fields) + ")");
    return error;
  };
  // Pass field - 1 semicolons.
  std::size_t begin = 0;
  for (long long passed = 1; passed < field; ++passed) {
    const std::size_t semicolon = text.find(';', begin);
    if (semicolon == std::string::npos) throw beyondTheLine();
    begin = semicolon + 1;
  }
  const std::size_t end = text.find(';', begin);
  if (end == std::string::npos) throw beyondTheLine();
  std::size_t first = begin;
  std::size_t last = end;
  while (first < last && IsBlankOrControl(text[first])) ++first;
  while (last > first && IsBlankOrControl(text[last - 1])) --last;
  return text.substr(first, last - first);
}

float ReadTableNumber(const NormTable& table, long long line, long long field) {
  const std::string text = ReadTableField(table, line, field);
  try {
    return StrToFloat(text);
  } catch (Error& error) {
    error.setDetail(TableFieldPlace(table, line, field));
    throw;
  }
}

fs::path ResolveTablePath(const fs::path& root, std::string_view catalogPath,
                          DirectoryLookups* lookups, ResolutionBasis* basis) {
  if (catalogPath.empty()) return {};
  fs::path current = root;
  std::size_t begin = 0;
  while (begin <= catalogPath.size()) {
    std::size_t end = catalogPath.find('\\', begin);
    if (end == std::string_view::npos) end = catalogPath.size();
    const std::string component(catalogPath.substr(begin, end - begin));
    begin = end + 1;
    if (component.empty()) {
      if (end == catalogPath.size()) return {};  // trailing separator
      continue;
    }
    FoundEntry found = FindEntry(current, component, lookups);
    if (!found.path) return {};
    if (basis != nullptr && !found.exact) {
      basis->caseInsensitiveDirectories.push_back(current);
      basis->entriesDecide = basis->entriesDecide && found.byEntriesAlone;
    }
    current = std::move(*found.path);
    if (end == catalogPath.size()) break;
  }
  return current;
}

std::optional<std::string> ReadRegularFile(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> bytes;
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
      static_cast<std::uintmax_t>(status.st_size) <= kMaxTableFileBytes) {
    bytes.emplace();
    // One byte more than the size, so that the end of a small file shows at
    // the first read; at most 64 KiB at a time.
    const std::size_t blockSize =
        std::min<std::size_t>(static_cast<std::size_t>(status.st_size) + 1, 65536);
    std::string block(blockSize, '\0');
    for (;;) {
      const ssize_t got = ::read(fd, block.data(), block.size());
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        bytes.reset();
        break;
      }
      if (got == 0) break;
      bytes->append(block.data(), static_cast<std::size_t>(got));
      // A file that grows while it is read, or shows no size, is held to
      // the limit too.
      if (bytes->size() > kMaxTableFileBytes) {
        bytes.reset();
        break;
      }
      // The whole size the status gave: no read more to see the end (a file
      // that shows size 0 is read to its end).
      if (status.st_size > 0 && bytes->size() >= static_cast<std::size_t>(status.st_size)) break;
    }
  }
  ::close(fd);
  return bytes;
}

std::optional<TableFile> ReadNormTableFile(const fs::path& path) {
  std::optional<std::string> bytes = ReadRegularFile(path);
  if (!bytes) return std::nullopt;
  return TableFileOf(std::move(*bytes));
}

TableFile TableFileOf(std::string bytes) {
  TableFile file{std::move(bytes), {}};
  // A table saved by a modern editor as UTF-8 starts with the byte-order
  // mark, which no Windows-1251 table does (it would read "п»ї" before the
  // first number): such a table is read as UTF-8, the mark dropped. Every
  // other table is read as Windows-1251, the code page of the shipped tables.
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  const std::string_view content = file.bytes;
  const bool utf8 = content.starts_with(kBom);
  const std::vector<std::string_view> lines =
      LineViews(utf8 ? content.substr(kBom.size()) : content);
  file.lines.reserve(lines.size());
  for (std::string_view line : lines)
    file.lines.push_back(utf8 ? ValidUtf8(line) : Cp1251ToUtf8(line));
  return file;
}

std::optional<std::vector<std::string>> ReadNormTableLines(const fs::path& path) {
  std::optional<TableFile> file = ReadNormTableFile(path);
  if (!file) return std::nullopt;
  return std::move(file->lines);
}

std::string TableNotFoundMessage(std::string_view catalogPath) {
  return "Файл \"" + std::string(catalogPath) + "\" не найден!";
}

NormTables::NormTables(fs::path dataRoot, Notify notify)
    : dataRoot_(std::move(dataRoot)), notify_(std::move(notify)) {}

NormTable NormTables::LoadNormTable(std::string_view catalogPath) const {
  NormTable table;
  table.catalogPath = std::string(catalogPath);
  const fs::path path = ResolveTablePath(dataRoot_, catalogPath);
  std::optional<std::vector<std::string>> lines;
  if (!path.empty()) lines = ReadNormTableLines(path);
  if (!lines) {
    NotifyUnread(catalogPath, path);
    return table;
  }
  table.lines = std::move(*lines);
  return table;
}

void NormTables::NotifyNotFound(std::string_view catalogPath) const {
  if (notify_) notify_(TableNotFoundMessage(catalogPath));
}

void NormTables::NotifyUnread(std::string_view catalogPath, const fs::path& path) const {
  if (notify_) notify_(TableUnreadMessage(catalogPath, path));
}

std::optional<std::string> TableUnreadReason(const fs::path& path) {
  // Looked at again once the read failed, to say why.
  struct stat status {};
  if (path.empty() || ::stat(path.c_str(), &status) != 0 || S_ISDIR(status.st_mode))
    return std::nullopt;
  const std::string tooLarge =
      messages::LargerThan(kMaxTableFileBytes >> 20, "нормативная таблица");
  if (S_ISREG(status.st_mode) && static_cast<std::uintmax_t>(status.st_size) > kMaxTableFileBytes)
    return tooLarge;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return messages::SystemReason(errno);
  ::close(fd);
  // Opened now: it grew past the limit while it was read, or is no
  // regular file.
  return S_ISREG(status.st_mode) ? tooLarge : "это не обычный файл";
}

std::string TableUnreadMessage(std::string_view catalogPath, const fs::path& path) {
  const std::optional<std::string> reason = TableUnreadReason(path);
  if (!reason) return TableNotFoundMessage(catalogPath);
  return "Файл \"" + std::string(catalogPath) + "\" не прочитан: " + *reason;
}

}  // namespace tch
