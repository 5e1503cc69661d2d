/*
 * Renders a finished protocol as text: an HTML section for the report, a CSV table, and the label,
 * margin and verdict strings both are built from. Nothing is judged here; verdicts, margins and
 * the list of unmeasured cells are taken from the Protocol, and clause wording from the catalogue.
 * The HTML shows measured values first and gathers the unmeasured cells by clause, whereas the CSV
 * walks the catalogue and gives a row to every cell that is not fixed, measured or not.
 */
#include "protocol/protocol_export.h"

#include <algorithm>

#include "protocol/measurement_keys.h"
#include "text/csv.h"
#include "text/integer_text.h"
#include "text/markup.h"

namespace tch::protocol {
namespace {

// A null result means the cell was not measured; VerdictFields relies on this. If a cell had
// several lines, the first would win.
const ProtocolLine* LineOf(const Protocol& protocol, Cell cell) {
  for (const ProtocolLine& line : protocol.lines)
    if (line.measurement.cell == cell) return &line;
  return nullptr;
}

// Not every verdict carries a margin; without one the text is empty, and MarginWithUnit then adds
// no unit.
std::string MarginOf(const ProtocolLine& line) {
  if (!line.verdict.margin) return {};
  return MarginText(line.measurement.cell, *line.verdict.margin, line.verdict.decimals);
}

// A clause's label without its number and without the unit it ends in:
// "2.7  Защищенность …, дБ" -> "Защищенность …".
std::string LabelWords(const ClauseInfo& clause) {
  std::string_view label = clause.label.text;
  // Cuts as many bytes as the clause number has, without comparing them, so a catalogue label must
  // begin with its number. The min keeps a label shorter than the number from being cut past its
  // end.
  label.remove_prefix(std::min(label.size(), clause.number.size()));
  while (label.starts_with(' ')) label.remove_prefix(1);
  // The unit is cut only when the label ends in exactly ", " and the unit text. ClauseWords and
  // CellLabel append the unit themselves, so a label ending in another form would show it twice.
  const std::string unitEnd = ", " + std::string(clause.unitText());
  if (!clause.unitText().empty() && label.ends_with(unitEnd)) label.remove_suffix(unitEnd.size());
  return std::string(label);
}

std::string ClauseWords(const ClauseInfo& clause) {
  std::string text = std::string(clause.number) + " " + LabelWords(clause);
  if (!clause.unitText().empty()) text += ", " + std::string(clause.unitText());
  return text;
}

// The frequency of a cell in words: "300", "300–3400"; empty for none.
std::string FrequencyWords(const CellInfo& info) {
  if (info.frequencyHz != 0) return IntegerText(info.frequencyHz);
  // The decrease of clause 2.4 is one value for the whole band and has no frequency of its own, so
  // the band is named instead.
  if (info.clause == Clause::k2_4 && info.row == CellRow::kDecrease) return "300–3400";
  return {};
}

std::string VerdictClass(VerdictKind kind) {
  switch (kind) {
    case VerdictKind::kMet:
      return "met";
    case VerdictKind::kFailed:
      return "failed";
    // Verdicts that are neither met nor failed share one neutral class.
    default:
      return "none";
  }
}

}  // namespace

// The unit goes last, after parameter and frequency, which is why LabelWords takes it off first. A
// 3.8 cell reads as number, words, "превышение", "300 Гц", then the unit; empty parts are left out
// with their commas.
std::string CellLabel(Cell cell) {
  const CellInfo& info = Info(cell);
  const ClauseInfo& clause = Info(info.clause);
  std::string text = std::string(clause.number) + " " + LabelWords(clause);
  if (const std::string parameter = ParameterText(cell); !parameter.empty())
    text += ", " + parameter;
  if (const std::string frequency = FrequencyWords(info); !frequency.empty())
    text += ", " + frequency + " Гц";
  if (!clause.unitText().empty()) text += ", " + std::string(clause.unitText());
  return text;
}

std::vector<NotMeasuredLine> NotMeasuredLines(const Protocol& protocol) {
  std::vector<NotMeasuredLine> lines;
  // Going through the clauses outside and the cells inside gives lines in catalogue order,
  // whatever the order of notMeasured.
  for (const ClauseInfo& clause : Clauses()) {
    // The cells of the clause not measured, by parameter: "превышение: 300,
    // 400 Гц".
    std::vector<std::pair<std::string, std::string>> parameters;
    bool any = false;
    for (Cell cell : protocol.notMeasured) {
      const CellInfo& info = Info(cell);
      if (info.clause != clause.id) continue;
      // Set before the skip below, so a clause of one value, with neither parameter nor frequency,
      // still gets its line with an empty cell text.
      any = true;
      const std::string parameter = ParameterText(cell);
      const std::string frequency = FrequencyWords(info);
      if (parameter.empty() && frequency.empty()) continue;
      // A linear search in a vector keeps the parameters in the order they first appear, which a
      // sorted map would not.
      auto found = std::find_if(parameters.begin(), parameters.end(),
                                [&](const auto& p) { return p.first == parameter; });
      if (found == parameters.end()) {
        parameters.emplace_back(parameter, frequency);
      } else if (!frequency.empty()) {
        found->second += (found->second.empty() ? "" : ", ") + frequency;
      }
    }
    if (!any) continue;
    std::string cells;
    for (const auto& [parameter, frequencies] : parameters) {
      std::string piece = parameter;
      // "Гц" is added once after the joined list: 300 and 400 under "превышение" and 300 under
      // "снижение" give "превышение: 300, 400 Гц; снижение: 300 Гц".
      if (!frequencies.empty()) piece += (piece.empty() ? "" : ": ") + frequencies + " Гц";
      cells += (cells.empty() ? "" : "; ") + piece;
    }
    lines.push_back({ClauseWords(clause), std::move(cells)});
  }
  return lines;
}

// For the HTML table, which has no column for units; the CSV has one and uses the bare margin.
std::string MarginWithUnit(const ProtocolLine& line) {
  std::string margin = MarginOf(line);
  if (const std::string_view unit = Info(Info(line.measurement.cell).clause).unitText();
      !margin.empty() && !unit.empty())
    margin.append(" ").append(unit);
  return margin;
}

std::string VerdictColumn(const ProtocolLine& line) {
  std::string text(VerdictWords(line.verdict.kind));
  if (!line.verdict.deciding.empty()) text += " (решает " + line.verdict.deciding + ")";
  return text;
}

std::string OverallVerdict(const Protocol& protocol) {
  // Tested first, so a protocol with nothing checked gets a sentence of its own and is not said to
  // meet or fail the norms.
  if (protocol.checked() == 0) return "Измеренных значений нет.";
  return protocol.channelMeetsNorms()
             ? "Измеренные значения нормам соответствуют."
             : "Канал нормам не соответствует: есть значения, не выполняющие норму.";
}

std::array<std::string, 3> VerdictFields(const Protocol& protocol, Cell cell) {
  const ProtocolLine* line = LineOf(protocol, cell);
  // An unmeasured cell gives three empty strings, so its CSV row keeps the same number of columns.
  if (line == nullptr) return {};
  return {line->measurement.text, MarginOf(*line), VerdictColumn(*line)};
}

// Texts from the protocol and the catalogue pass through EscapeMarkup, since measured values and
// norms are free text here; only fixed tags and the class names of VerdictClass go in directly.
// The summary and the overall verdict are written even when both tables are left out.
std::string ProtocolHtmlSection(const Protocol& protocol) {
  std::string out = "<h2>Протокол измерений</h2>\n";
  if (!protocol.lines.empty()) {
    out +=
        "<table class=\"protocol\">\n<tr><th>Пункт</th><th>Измерено</th><th>Норма</th>"
        "<th>Запас</th><th>Вывод</th></tr>\n";
    for (const ProtocolLine& line : protocol.lines) {
      const Cell cell = line.measurement.cell;
      const std::string margin = MarginWithUnit(line);
      // The verdict is in words; failed ones are bold as well as coloured,
      // so that a black and white print tells them apart.
      const bool failed = line.verdict.kind == VerdictKind::kFailed;
      out += "<tr><td>" + EscapeMarkup(CellLabel(cell)) + "</td><td class=\"number\">" +
             EscapeMarkup(line.measurement.text) + "</td><td class=\"number\">" +
             EscapeMarkup(line.norm.empty() ? "(не рассчитана)" : line.norm) +
             "</td><td class=\"number\">" + EscapeMarkup(margin) + "</td><td class=\"" +
             VerdictClass(line.verdict.kind) + "\">" + (failed ? "<b>" : "") +
             EscapeMarkup(VerdictColumn(line)) + (failed ? "</b>" : "") + "</td></tr>\n";
    }
    out += "</table>\n";
  }
  out += "<p>" + EscapeMarkup(SummaryText(protocol)) + "</p>\n";
  if (!protocol.notMeasured.empty()) {
    out += "<h3>Не измерены</h3>\n<table class=\"not-measured\">\n";
    for (const NotMeasuredLine& line : NotMeasuredLines(protocol))
      out += "<tr><td>" + EscapeMarkup(line.clause) + "</td><td>" + EscapeMarkup(line.cells) +
             "</td></tr>\n";
    out += "</table>\n";
  }
  out += "<p class=\"verdict\"><b>" + EscapeMarkup(OverallVerdict(protocol)) + "</b></p>\n";
  return out;
}

std::string ProtocolCsv(const ResultSheet& sheet, const Protocol& protocol,
                        const TableSetInfo* set) {
  // Starts with the UTF-8 byte-order mark, by which spreadsheet programs recognise the encoding of
  // the Cyrillic text.
  std::string out = "\xEF\xBB\xBF";
  AppendCsvRow(out, {"Пункт", "Параметр", "Частота, Гц", "Норма", "Единица", kVerdictHeaders[0],
                     kVerdictHeaders[1], kVerdictHeaders[2]});
  for (const ClauseInfo& clause : Clauses()) {
    for (Cell cell : clause.cells) {
      if (IsFixedCell(cell)) continue;
      const CellInfo& info = Info(cell);
      // The frequency is tested first because the decrease cells of clause 3.8 have one of their
      // own; only a decrease without a frequency gets the whole band.
      const std::string frequency = info.frequencyHz != 0            ? IntegerText(info.frequencyHz)
                                    : info.row == CellRow::kDecrease ? "300–3400"
                                                                     : "";
      const std::array<std::string, 3> verdict = VerdictFields(protocol, cell);
      AppendCsvRow(out, {clause.number, ParameterText(cell), frequency, sheet.GetText(cell),
                         clause.unitText(), verdict[0], verdict[1], verdict[2]});
    }
  }
  // An empty line parts the eight-column table from the two-column rows of label and value below
  // it.
  out += "\r\n";
  AppendCsvRow(out, {"Итог", SummaryText(protocol)});
  // Without a table set the file simply ends after the summary row.
  if (set != nullptr)
    for (const TableSetFact& fact : TableSetFacts(*set))
      AppendCsvRow(out, {fact.label, fact.value});
  return out;
}

}  // namespace tch::protocol
