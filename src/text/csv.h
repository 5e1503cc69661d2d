#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tch {

// The CSV of the sheets written for spreadsheets: ';' between fields, CR LF
// after a row.

// A field as a spreadsheet may open it safely: a byte that breaks UTF-8 as
// U+FFFD; a text a spreadsheet would take for a formula (one beginning with
// '=', '+', '-', '@', a tab or CR) after an apostrophe, unless it is a number
// as the sheet shows numbers ("-2,20", "+1,5", "-1 234,00"); then quoted, with
// its quotes doubled, where it holds ';', '"' or a line end.
std::string CsvField(std::string_view text);

// Whether the text is a number as the sheets show one: an optional sign,
// digits (grouped by three after a blank or U+00A0, or not grouped), an
// optional decimal comma or point with digits, an optional '%'.
bool IsDisplayNumber(std::string_view text);

// Whether a spreadsheet would read the field as a formula.
bool StartsAFormula(std::string_view text);

// The fields as one row, CR LF included, added to `out`.
void AppendCsvRow(std::string& out, std::initializer_list<std::string_view> fields);

}  // namespace tch
