#include "tables/norm_table.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "text/code_page.h"
#include "text/error.h"
#include "text/lines.h"

namespace tch {
namespace {

namespace fs = std::filesystem;

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 0x20; }

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return AsciiLower(x) == AsciiLower(y);
         });
}

std::vector<std::string> ListDirectory(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec))
    names.push_back(it->path().filename().string());
  return names;
}

// The entry of `dir` named `name`: exactly, or else the first name in byte
// order that matches it ignoring letter case.
std::optional<fs::path> FindEntry(const fs::path& dir, const std::string& name,
                                  DirectoryListings* listings) {
  std::error_code ec;
  const fs::path exact = dir / name;
  if (fs::exists(exact, ec)) return exact;
  std::vector<std::string> fresh;
  const std::vector<std::string>* names = &fresh;
  if (listings != nullptr) {
    auto listed = listings->find(dir);
    if (listed == listings->end()) listed = listings->emplace(dir, ListDirectory(dir)).first;
    names = &listed->second;
  } else {
    fresh = ListDirectory(dir);
  }
  const std::string* best = nullptr;
  for (const std::string& candidate : *names)
    if (SameIgnoringCase(candidate, name) && (best == nullptr || candidate < *best))
      best = &candidate;
  if (best == nullptr) return std::nullopt;
  return dir / *best;
}

std::optional<std::string> ReadWholeFile(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace

std::string ReadTableField(const NormTable& table, long long line, long long field) {
  if (line < 0 || static_cast<unsigned long long>(line) >= table.lines.size())
    throw ListIndexError(line);
  const std::string& text = table.lines[static_cast<std::size_t>(line)];
  // Pass field - 1 semicolons.
  std::size_t begin = 0;
  for (long long passed = 1; passed < field; ++passed) {
    const std::size_t semicolon = text.find(';', begin);
    if (semicolon == std::string::npos) throw RangeCheckError();
    begin = semicolon + 1;
  }
  const std::size_t end = text.find(';', begin);
  if (end == std::string::npos) throw RangeCheckError();
  std::size_t first = begin;
  std::size_t last = end;
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

fs::path ResolveTablePath(const fs::path& root, std::string_view catalogPath,
                          DirectoryListings* listings) {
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
    const auto found = FindEntry(current, component, listings);
    if (!found) return {};
    current = *found;
    if (end == catalogPath.size()) break;
  }
  return current;
}

std::optional<std::vector<std::string>> ReadNormTableLines(const fs::path& path) {
  const std::optional<std::string> bytes = ReadWholeFile(path);
  if (!bytes) return std::nullopt;
  std::vector<std::string> lines;
  for (std::string& line : SplitLines(*bytes)) lines.push_back(Cp1251ToUtf8(line));
  return lines;
}

std::string TableNotFoundMessage(std::string_view catalogPath) {
  return "Файл \"" + std::string(catalogPath) + "\" не найден!";
}

NormTables::NormTables(fs::path dataRoot, Notify notify)
    : dataRoot_(std::move(dataRoot)), notify_(std::move(notify)) {}

NormTable NormTables::LoadNormTable(std::string_view catalogPath) const {
  NormTable table;
  const fs::path path = ResolveTablePath(dataRoot_, catalogPath);
  std::optional<std::string> bytes;
  if (!path.empty()) bytes = ReadWholeFile(path);
  if (!bytes) {
    if (notify_) notify_(TableNotFoundMessage(catalogPath));
    return table;
  }
  for (std::string& line : SplitLines(*bytes)) table.lines.push_back(Cp1251ToUtf8(line));
  return table;
}

void NormTables::NotifyNotFound(std::string_view catalogPath) const {
  if (notify_) notify_(TableNotFoundMessage(catalogPath));
}

}  // namespace tch
