#include "tables/norm_table.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "tables/number_text.h"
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

// The entry of `dir` named `name`: exactly, or else the first name in byte
// order that matches it ignoring letter case.
std::optional<fs::path> FindEntry(const fs::path& dir, const std::string& name) {
  std::error_code ec;
  const fs::path exact = dir / name;
  if (fs::exists(exact, ec)) return exact;
  std::optional<std::string> best;
  fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string candidate = it->path().filename().string();
    if (SameIgnoringCase(candidate, name) && (!best || candidate < *best)) best = candidate;
  }
  if (!best) return std::nullopt;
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

std::string TableFieldPlace(const NormTable& table, long long line, long long field) {
  return "таблица " + table.catalogPath + ", строка " + std::to_string(line) + ", поле " +
         std::to_string(field);
}

std::string ReadTableField(const NormTable& table, long long line, long long field) {
  if (line < 0 || static_cast<unsigned long long>(line) >= table.lines.size()) {
    Error error = ListIndexError(line);
    error.setDetail(TableFieldPlace(table, line, field) +
                    " (строк в таблице: " + std::to_string(table.lines.size()) + ")");
    throw error;
  }
  const std::string& text = table.lines[static_cast<std::size_t>(line)];
  const auto beyondTheLine = [&] {
    // A field is ended by its semicolon, so the line has as many fields as
    // semicolons.
    const auto fields = std::count(text.begin(), text.end(), ';');
    Error error = RangeCheckError();
    error.setDetail(TableFieldPlace(table, line, field) +
                    " (полей в строке: " + std::to_string(fields) + ")");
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
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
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

fs::path ResolveTablePath(const fs::path& root, std::string_view catalogPath) {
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
    const auto found = FindEntry(current, component);
    if (!found) return {};
    current = *found;
    if (end == catalogPath.size()) break;
  }
  return current;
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
  std::optional<std::string> bytes;
  if (!path.empty()) bytes = ReadWholeFile(path);
  if (!bytes) {
    if (notify_) notify_(TableNotFoundMessage(catalogPath));
    return table;
  }
  // A table saved by a modern editor as UTF-8 starts with the byte-order
  // mark, which no Windows-1251 table does (it would read "п»ї" before the
  // first number): such a table is read as UTF-8, the mark dropped. Every
  // other table is Windows-1251, as the tables have always been.
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  const std::string_view content = *bytes;
  if (content.starts_with(kBom)) {
    for (std::string& line : SplitLines(content.substr(kBom.size())))
      table.lines.push_back(ValidUtf8(line));
  } else {
    for (std::string& line : SplitLines(content)) table.lines.push_back(Cp1251ToUtf8(line));
  }
  return table;
}

}  // namespace tch
