#pragma once

// One norm table file as a grid of fields, for editing without a text
// editor: rows are the file's lines, columns its fields (the texts between
// semicolons, as typed); and back to the file's bytes in the file's own
// code page (Windows-1251, or UTF-8 after a byte-order mark) and line ends.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tables/table_check.h"

namespace tch {

struct TableGrid {
  // The fields of each line, each ended by its semicolon in the file.
  std::vector<std::vector<std::string>> rows;
  // The text after each line's last semicolon, which no calculator reads;
  // kept as it was.
  std::vector<std::string> rests;
  bool utf8 = false;             // UTF-8 with a byte-order mark, else Windows-1251
  std::string lineEnd = "\r\n";  // the file's own: CR LF, LF or CR
  bool endsWithLineEnd = true;

  std::size_t Columns() const;
  // The lines as the table reader sees them (UTF-8).
  std::vector<std::string> Lines() const;
};

// The grid of a table file's bytes.
TableGrid ReadTableGrid(std::string_view bytes);

// The file's bytes of a grid: each field followed by ';', the rest after,
// the file's line ends and code page. None when a text holds a character
// the code page lacks (`why` says which line and field).
std::optional<std::string> TableGridBytes(const TableGrid& grid, std::string& why);

// The problems of a table's lines as --check-tables finds them, for the file
// that catalogue path `catalogPath` names (any of its spellings): every
// field a calculator can read from it.
std::vector<TableProblem> CheckTableLines(std::string_view catalogPath,
                                          const std::vector<std::string>& lines);

// Copies the DATA folder of the set under `from` into the folder `to` (which
// must not hold a DATA folder yet), so that a set that may not be changed
// (the installed one) can be edited as the user's own. Raises
// std::filesystem::filesystem_error on failure.
void CopyTableSet(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace tch
