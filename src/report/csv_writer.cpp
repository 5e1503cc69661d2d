// The CSV sheet for spreadsheets. UTF-8 with a byte-order mark rather than
// Windows-1251: the spreadsheets Russian users open a file with by a double
// click read such a file as UTF-8, and every text of the sheet (a message
// quoting a damaged table field, a path) stays as it is, where Windows-1251
// would lose what it has no letter for.
#include "report/sheet_writers.h"
#include "text/csv.h"

namespace tch::report {

std::string CsvReport(const NormSheet& sheet) {
  std::string out = "\xEF\xBB\xBF";
  AppendCsvRow(out, {kCsvHeader[0], kCsvHeader[1], kCsvHeader[2], kCsvHeader[3], kCsvHeader[4]});
  // Every cell the window shows, the reference cells of 2.4 (1020 Hz) and
  // 3.8 (1900 Hz) with their "0" among them.
  for (const SheetClause& clause : sheet.clauses) {
    for (const SheetCell& cell : clause.cells) {
      AppendCsvRow(out,
                   {clause.label, cell.rowName, cell.frequencyText, cell.text, clause.unitText});
    }
  }
  // After an empty row, what the sheet says besides the cells: the table set
  // first, the channel's details that are given, the illustrative words, the
  // error.
  out += "\r\n";
  for (const TableSetFact& fact : TableSetFacts(sheet.tables.set))
    AppendCsvRow(out, {fact.label, fact.value});
  for (const DetailLine& line : ChannelDetailLines(sheet.heading.channel, false))
    AppendCsvRow(out, {line.label, line.value});
  if (sheet.tables.illustrative) AppendCsvRow(out, {"Примечание", *sheet.tables.illustrative});
  if (sheet.error) {
    AppendCsvRow(out, {"Расчёт прерван ошибкой", *sheet.error});
    if (sheet.errorDetail) AppendCsvRow(out, {"Место ошибки", *sheet.errorDetail});
  }
  return out;
}

}  // namespace tch::report
