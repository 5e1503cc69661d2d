/*
 * Writes a Protocol that is already judged as HTML and as CSV; nothing is judged here and the
 * protocol is not changed. Both forms take the wording of verdicts and margins from the same small
 * helpers, so they agree. The helpers return plain text, and escaping is left to the HTML code,
 * since the CSV rows use the same strings. The HTML table walks protocol.lines and so shows
 * measured cells, while the CSV walks the clause catalogue and looks each cell up through
 * VerdictFields, so that a cell without a measurement still gets its row.
 */
#include "protocol/protocol_export.h"

#include "protocol/measurement_keys.h"
#include "text/csv.h"
#include "text/integer_text.h"
#include "text/markup.h"

namespace tch::protocol {
namespace {

// Null means the cell was not measured. The pointer leads into protocol.lines, so it holds only
// while the protocol lives and its lines stay unchanged.
const ProtocolLine* LineOf(const Protocol& protocol, Cell cell) {
  for (const ProtocolLine& line : protocol.lines)
    if (line.measurement.cell == cell) return &line;
  return nullptr;
}

// Judge names a deciding figure only for a norm of two, which gives for example "норма не
// выполнена (решает 51,00)".
std::string VerdictColumn(const ProtocolLine& line) {
  std::string text(VerdictWords(line.verdict.kind));
  if (!line.verdict.deciding.empty()) text += " (решает " + line.verdict.deciding + ")";
  return text;
}

// Empty when Judge left no margin, as for a missing or unreadable norm. A value written "2,125"
// has its margin shown with three decimals.
std::string MarginOf(const ProtocolLine& line) {
  if (!line.verdict.margin) return {};
  return MarginText(line.measurement.cell, *line.verdict.margin, line.verdict.decimals);
}

std::string NotMeasuredText(const Protocol& protocol) {
  std::string text;
  for (Cell cell : protocol.notMeasured) text += (text.empty() ? "" : ", ") + KeyText(cell);
  return text;
}

// The names must match the td.met and td.failed rules in ProtocolHtml; "none" has no rule there,
// so such a cell stays uncoloured.
std::string VerdictClass(VerdictKind kind) {
  switch (kind) {
    case VerdictKind::kMet:
      return "met";
    case VerdictKind::kFailed:
      return "failed";
    default:
      return "none";
  }
}

}  // namespace

std::array<std::string, 3> VerdictFields(const Protocol& protocol, Cell cell) {
  const ProtocolLine* line = LineOf(protocol, cell);
  if (line == nullptr) return {};
  return {line->measurement.text, MarginOf(*line), VerdictColumn(*line)};
}

std::string ProtocolHtmlSection(const Protocol& protocol) {
  std::string out = "<h2>Протокол измерений</h2>\n";
  if (!protocol.lines.empty()) {
    out +=
        "<table class=\"protocol\">\n<tr><th>Пункт</th><th>Измерено</th><th>Норма</th>"
        "<th>Запас</th><th>Вывод</th></tr>\n";
    for (const ProtocolLine& line : protocol.lines) {
      const Cell cell = line.measurement.cell;
      std::string margin = MarginOf(line);
      // The unit is added only to a margin that exists, or a line without one would show a bare
      // unit.
      if (const std::string_view unit = UnitText(Info(Info(cell).clause).unit);
          !margin.empty() && !unit.empty())
        margin.append(" ").append(unit);
      // The verdict is in words; failed ones are bold as well as coloured,
      // so that a black and white print tells them apart.
      const bool failed = line.verdict.kind == VerdictKind::kFailed;
      out += "<tr><td>" + EscapeMarkup(KeyText(cell)) + "</td><td>" +
             EscapeMarkup(line.measurement.text) + "</td><td>" + EscapeMarkup(line.norm) +
             "</td><td>" + EscapeMarkup(margin) + "</td><td class=\"" +
             VerdictClass(line.verdict.kind) + "\">" + (failed ? "<b>" : "") +
             EscapeMarkup(VerdictColumn(line)) + (failed ? "</b>" : "") + "</td></tr>\n";
    }
    out += "</table>\n";
  }
  out += "<p>" + EscapeMarkup(SummaryText(protocol)) + "</p>\n";
  if (!protocol.notMeasured.empty())
    out += "<p>Не измерены: " + EscapeMarkup(NotMeasuredText(protocol)) + ".</p>\n";
  // Rests on the count of failed lines alone; cells not measured and norms not read do not change
  // this sentence.
  out += std::string("<p><b>") +
         (protocol.channelMeetsNorms()
              ? "Измеренные значения нормам соответствуют."
              : "Канал нормам не соответствует: есть значения, не выполняющие норму.") +
         "</b></p>\n";
  return out;
}

std::string ProtocolHtml(const Protocol& protocol, const std::string& title) {
  return "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"ru\">\n<head>\n"
         "<meta charset=\"utf-8\"/>\n<title>" +
         EscapeMarkup(title) +
         "</title>\n<style>\n"
         "body { font-family: sans-serif; }\n"
         "table { border-collapse: collapse; }\n"
         "td, th { border: 1px solid #888; padding: 2px 6px; }\n"
         "td.met { background: #d8f0d8; }\n"
         "td.failed { background: #f8d0d0; }\n"
         "</style>\n</head>\n<body>\n" +
         ProtocolHtmlSection(protocol) + "</body>\n</html>\n";
}

std::string ProtocolCsv(const ResultSheet& sheet, const Protocol& protocol) {
  std::string out = "\xEF\xBB\xBF";
  AppendCsvRow(out, {"Пункт", "Параметр", "Частота, Гц", "Норма", "Единица", kVerdictHeaders[0],
                     kVerdictHeaders[1], kVerdictHeaders[2]});
  for (const ClauseInfo& clause : Clauses()) {
    for (Cell cell : clause.cells) {
      // BuildProtocol leaves fixed cells out as well, so they have neither a verdict nor a place
      // among the cells not measured.
      if (IsFixedCell(cell)) continue;
      const CellInfo& info = Info(cell);
      // A cell without a frequency of its own gets the whole band if it is a decrease row, and an
      // empty field otherwise.
      const std::string frequency = info.frequencyHz != 0            ? IntegerText(info.frequencyHz)
                                    : info.row == CellRow::kDecrease ? "300–3400"
                                                                     : "";
      const std::array<std::string, 3> verdict = VerdictFields(protocol, cell);
      AppendCsvRow(out, {clause.number, ParameterText(cell), frequency, sheet.GetText(cell),
                         UnitText(clause.unit), verdict[0], verdict[1], verdict[2]});
    }
  }
  out += "\r\n";
  AppendCsvRow(out, {"Итог", SummaryText(protocol)});
  return out;
}

}  // namespace tch::protocol
