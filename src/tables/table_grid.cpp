/*
 * Turns the bytes of a table file into a grid and back, passes lines to the table check, and
 * copies a whole set to a new folder. ReadTableGrid records the code page, the line end and
 * whether the last line was ended, and TableGridBytes writes the file by those same records.
 * Between the two, all texts are UTF-8. The vectors rows and rests run in parallel, so a row added
 * or removed needs the same change in rests.
 */
#include "tables/table_grid.h"

#include <algorithm>

#include "tables/norm_table.h"
#include "text/code_page.h"
#include "text/integer_text.h"
#include "text/lines.h"

namespace tch {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The first line end found stands for the whole file. "a;\r\nb;" gives CR LF, "a;\rb;" gives CR,
// and a text with no line end gets CR LF.
std::string LineEndOf(std::string_view bytes) {
  const std::size_t end = bytes.find_first_of("\r\n");
  if (end == std::string_view::npos) return "\r\n";
  if (bytes[end] == '\n') return "\n";
  return end + 1 < bytes.size() && bytes[end + 1] == '\n' ? "\r\n" : "\r";
}

std::string Joined(const std::vector<std::string>& fields, const std::string& rest) {
  std::string line;
  for (const std::string& field : fields) line.append(field).append(";");
  return line + rest;
}

}  // namespace

std::size_t TableGrid::Columns() const {
  std::size_t columns = 0;
  for (const auto& row : rows) columns = std::max(columns, row.size());
  return columns;
}

std::vector<std::string> TableGrid::Lines() const {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < rows.size(); ++i) lines.push_back(Joined(rows[i], rests[i]));
  return lines;
}

TableGrid ReadTableGrid(std::string_view bytes) {
  TableGrid grid;
  grid.utf8 = bytes.starts_with(kByteOrderMark);
  if (grid.utf8) bytes.remove_prefix(kByteOrderMark.size());
  grid.lineEnd = LineEndOf(bytes);
  // An empty file counts as ended; "2,8;" without a line end does not, and is written back without
  // one.
  grid.endsWithLineEnd = bytes.empty() || bytes.back() == '\n' || bytes.back() == '\r';
  const std::string text = grid.utf8 ? std::string(bytes) : Cp1251ToUtf8(bytes);
  for (const std::string_view line : LineViews(text)) {
    std::vector<std::string> fields;
    std::size_t begin = 0;
    // "2,8;3,1;x" gives the fields "2,8" and "3,1" and leaves "x" for rests; a line without a
    // semicolon has no fields and goes to rests whole.
    for (std::size_t semicolon; (semicolon = line.find(';', begin)) != std::string_view::npos;
         begin = semicolon + 1)
      fields.emplace_back(line.substr(begin, semicolon - begin));
    grid.rows.push_back(std::move(fields));
    grid.rests.emplace_back(line.substr(begin));
  }
  return grid;
}

std::optional<std::string> TableGridBytes(const TableGrid& grid, std::string& why) {
  std::string bytes = grid.utf8 ? std::string(kByteOrderMark) : std::string();
  for (std::size_t i = 0; i < grid.rows.size(); ++i) {
    const std::string line = Joined(grid.rows[i], grid.rests[i]);
    if (grid.utf8) {
      bytes += line;
    } else {
      std::string converted;
      if (!Utf8ToCp1251(line, converted)) {
        why = "строка " + IntegerText(i) +
              ": знак, которого нет в кодировке Windows-1251 (таблицы пишутся в ней)";
        return std::nullopt;
      }
      bytes += converted;
    }
    if (i + 1 < grid.rows.size() || grid.endsWithLineEnd) bytes += grid.lineEnd;
  }
  return bytes;
}

std::vector<TableProblem> CheckTableLines(std::string_view catalogPath,
                                          const std::vector<std::string>& lines) {
  return CheckNormTableLines(catalogPath, lines);
}

void CopyTableSet(const fs::path& from, const fs::path& to) {
  const fs::path data = ResolveTablePath(from, "DATA");
  if (data.empty())
    throw fs::filesystem_error("no DATA folder", from,
                               std::make_error_code(std::errc::no_such_file_or_directory));
  // Checked before anything is created, so a refusal leaves the target as it was.
  if (fs::exists(to / "DATA"))
    throw fs::filesystem_error("DATA is there already", to / "DATA",
                               std::make_error_code(std::errc::file_exists));
  fs::create_directories(to);
  fs::copy(data, to / "DATA", fs::copy_options::recursive);
  // The copy is the user's own: writable whatever the installed files were.
  for (const auto& entry : fs::recursive_directory_iterator(to / "DATA"))
    fs::permissions(entry.path(),
                    entry.is_directory() ? fs::perms::owner_all
                                         : fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::add);
  // The recursive iterator visits what lies inside DATA but not DATA itself.
  fs::permissions(to / "DATA", fs::perms::owner_all, fs::perm_options::add);
}

}  // namespace tch
