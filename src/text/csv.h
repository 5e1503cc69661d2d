#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tch {

// The CSV of the sheets written for spreadsheets: ';' between fields, CR LF
// after a row.

// A field quoted, with its quotes doubled, where it holds ';', '"' or a line
// end; as it is otherwise.
std::string CsvField(std::string_view text);

// The fields as one row, CR LF included, added to `out`.
void AppendCsvRow(std::string& out, std::initializer_list<std::string_view> fields);

}  // namespace tch
