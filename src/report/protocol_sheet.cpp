#include "report/protocol_sheet.h"

#include "protocol/protocol_export.h"
#include "report/sheet_writers.h"
#include "text/csv.h"

namespace tch::report {

std::string CsvReportWithVerdicts(const NormSheet& sheet, const protocol::Protocol& protocol) {
  // The rows of CsvReport, each with the verdict fields of its cell; the
  // notes after the cells as CsvReport writes them, then the summary.
  const std::string plain = CsvReport(sheet);
  std::string out = "\xEF\xBB\xBF";
  AppendCsvRow(out, {kCsvHeader[0], kCsvHeader[1], kCsvHeader[2], kCsvHeader[3], kCsvHeader[4],
                     protocol::kVerdictHeaders[0], protocol::kVerdictHeaders[1],
                     protocol::kVerdictHeaders[2]});
  for (const SheetClause& clause : sheet.clauses) {
    for (const SheetCell& cell : clause.cells) {
      const std::array<std::string, 3> verdict = protocol::VerdictFields(protocol, cell.cell);
      AppendCsvRow(out, {clause.label, cell.rowName, cell.frequencyText, cell.text, clause.unitText,
                         verdict[0], verdict[1], verdict[2]});
    }
  }
  // What CsvReport writes after its cells (an empty row and the notes).
  if (const std::size_t notes = plain.find("\r\n\r\n"); notes != std::string::npos)
    out += plain.substr(notes + 2);
  out += "\r\n";
  AppendCsvRow(out, {"Протокол измерений", protocol::SummaryText(protocol)});
  return out;
}

namespace {

// The protocol's section after the clauses.
std::string ProtocolSection(const protocol::Protocol& protocol) {
  return "<div class=\"protocol\">\n" + protocol::ProtocolHtmlSection(protocol) + "</div>\n";
}

}  // namespace

std::string HtmlReportWithVerdicts(const NormSheet& sheet, const protocol::Protocol& protocol,
                                   const ExplanationTrace* explanations) {
  return HtmlReport(sheet, explanations, ProtocolSection(protocol));
}

void WriteHtmlReportWithVerdicts(std::ostream& out, const NormSheet& sheet,
                                 const protocol::Protocol& protocol,
                                 const ExplanationTrace* explanations) {
  WriteHtmlReport(out, sheet, explanations, ProtocolSection(protocol));
}

}  // namespace tch::report
