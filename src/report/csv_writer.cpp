// The CSV sheet for spreadsheets. UTF-8 with a byte-order mark rather than
// Windows-1251: the spreadsheets Russian users open a file with by a double
// click read such a file as UTF-8, and every text of the sheet (a message
// quoting a damaged table field, a path) stays as it is, where Windows-1251
// would lose what it has no letter for.
#include "report/sheet_writers.h"
#include "text/csv.h"

namespace tch::report {

namespace {

// The rows of one sheet, each after `lead` (the route file's field and its
// ';' in a batch, else nothing); the empty row before the facts only when
// `partedFacts`.
void AppendSheetRows(std::string& out, const NormSheet& sheet, std::string_view lead,
                     bool partedFacts) {
  const auto row = [&](std::initializer_list<std::string_view> fields) {
    out += lead;
    AppendCsvRow(out, fields);
  };
  // Every cell the window shows, the reference cells of 2.4 (1020 Hz) and
  // 3.8 (1900 Hz) with their "0" among them.
  for (const SheetClause& clause : sheet.clauses) {
    for (const SheetCell& cell : clause.cells)
      row({clause.label, cell.rowName, cell.frequencyText, cell.text, clause.unitText});
  }
  // What the sheet says besides the cells: the table set first, the
  // channel's details that are given, the illustrative words, the error.
  if (partedFacts) out += "\r\n";
  for (const TableSetFact& fact : TableSetFacts(sheet.tables.set)) row({fact.label, fact.value});
  for (const DetailLine& line : ChannelDetailLines(sheet.heading.channel, false))
    row({line.label, line.value});
  if (sheet.tables.illustrative) row({"Примечание", *sheet.tables.illustrative});
  if (sheet.error) {
    row({"Расчёт прерван ошибкой", *sheet.error});
    if (sheet.errorDetail) row({"Место ошибки", *sheet.errorDetail});
  }
}

std::string RouteFileLead(std::string_view routeFile) { return CsvField(routeFile) + ";"; }

}  // namespace

std::string CsvReport(const NormSheet& sheet) {
  std::string out(kCsvByteOrderMark);
  AppendCsvRow(out, {kCsvHeader[0], kCsvHeader[1], kCsvHeader[2], kCsvHeader[3], kCsvHeader[4]});
  // After an empty row, the facts.
  AppendSheetRows(out, sheet, {}, true);
  return out;
}

std::string CsvBatchHeader() {
  std::string out(kCsvByteOrderMark);
  AppendCsvRow(out, {kCsvRouteFileHeader, kCsvHeader[0], kCsvHeader[1], kCsvHeader[2],
                     kCsvHeader[3], kCsvHeader[4]});
  return out;
}

void AppendCsvBatchRows(std::string& out, std::string_view routeFile, const NormSheet& sheet) {
  // No empty row among the routes: a spreadsheet takes the rows under the
  // one header as one table.
  AppendSheetRows(out, sheet, RouteFileLead(routeFile), false);
}

void AppendCsvBatchRefusal(std::string& out, std::string_view routeFile, std::string_view refusal) {
  out += RouteFileLead(routeFile);
  AppendCsvRow(out, {kRouteRefusedWords, refusal});
}

}  // namespace tch::report
