// The CSV sheet for spreadsheets. UTF-8 with a byte-order mark rather than
// Windows-1251: the spreadsheets Russian users open a file with by a double
// click read such a file as UTF-8, and every text of the sheet (a message
// quoting a damaged table field, a path) stays as it is, where Windows-1251
// would lose what it has no letter for.
#include "report/sheet_writers.h"

namespace tch::report {
namespace {

std::string Field(std::string_view text) {
  if (text.find_first_of(";\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

void Row(std::string& out, std::initializer_list<std::string_view> fields) {
  bool first = true;
  for (std::string_view field : fields) {
    if (!first) out += ';';
    first = false;
    out += Field(field);
  }
  out += "\r\n";
}

}  // namespace

std::string CsvReport(const NormSheet& sheet) {
  std::string out = "\xEF\xBB\xBF";
  Row(out, {kCsvHeader[0], kCsvHeader[1], kCsvHeader[2], kCsvHeader[3], kCsvHeader[4]});
  for (const SheetClause& clause : sheet.clauses) {
    for (const SheetCell& cell : clause.cells) {
      if (cell.fixed) continue;
      Row(out, {clause.label, cell.rowName, cell.frequencyText, cell.text, clause.unitText});
    }
  }
  // After an empty row, what the sheet says besides the cells.
  const bool notes = sheet.tables.illustrative || sheet.error;
  if (notes) out += "\r\n";
  if (sheet.tables.illustrative) Row(out, {"Примечание", *sheet.tables.illustrative});
  if (sheet.error) {
    Row(out, {"Расчёт прерван ошибкой", *sheet.error});
    if (sheet.errorDetail) Row(out, {"Место ошибки", *sheet.errorDetail});
  }
  return out;
}

}  // namespace tch::report
