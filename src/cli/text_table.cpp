/*
 * Collects rows and lays them out in aligned columns. The header is stored as the first row, so
 * Text() has a row to take the number of columns from.
 */
#include "cli/text_table.h"

#include <algorithm>

#include "text/utf8.h"

namespace tch::cli {

TextTable::TextTable(std::vector<std::string> header) { rows_.push_back(std::move(header)); }

void TextTable::Add(std::vector<std::string> row) { rows_.push_back(std::move(row)); }

std::string TextTable::Text() const {
  std::vector<std::size_t> widths(rows_.front().size(), 0);
  for (const auto& row : rows_)
    for (std::size_t i = 0; i < row.size() && i < widths.size(); ++i)
      widths[i] = std::max(widths[i], DisplayWidth(row[i]));
  std::string out;
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    std::string line;
    for (std::size_t i = 0; i < rows_[r].size(); ++i) {
      line += rows_[r][i];
      // The last cell gets no padding, so no blanks are added at line ends.
      if (i + 1 < rows_[r].size()) line.append(widths[i] - DisplayWidth(rows_[r][i]) + 2, ' ');
    }
    out += line + "\n";
    if (r == 0) {
      std::size_t total = 0;
      for (const std::size_t w : widths) total += w + 2;
      // Widths 4 and 6 give a total of 14 and 12 dashes, as no gap follows the last column.
      out += std::string(total > 2 ? total - 2 : 0, '-') + "\n";
    }
  }
  return out;
}

}  // namespace tch::cli
