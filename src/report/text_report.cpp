#include "report/text_report.h"

#include <algorithm>
#include <functional>
#include <ostream>
#include <utility>

#include "norms/result_cells.h"
#include "report/explain_report.h"
#include "report/protocol_report.h"
#include "text/quote.h"
#include "text/utf8.h"
#include "text/wrap.h"

namespace tch::report {
namespace {

constexpr std::size_t kWidth = 80;
constexpr std::string_view kIndent = "     ";  // under the text after the clause number

// `text` padded with blanks to `width` columns, on the left or the right.
std::string Pad(std::string_view text, std::size_t width, bool right) {
  const std::size_t w = DisplayWidth(text);
  const std::string blanks(w < width ? width - w : 0, ' ');
  return right ? blanks + std::string(text) : std::string(text) + blanks;
}

void AppendLine(std::string& out, std::string line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  out += line;
  out += '\n';
}

// A heading underlined to its width.
void Heading(std::string& out, std::string_view text, char underline) {
  AppendLine(out, std::string(text));
  AppendLine(out, std::string(DisplayWidth(text), underline));
  out += '\n';
}

// Wraps `text` at blanks into lines of at most kWidth columns, its own
// blanks kept; lines after the first start with kIndent.
void Wrapped(std::string& out, std::string_view text) {
  AppendWrapped(out, text, {kIndent.size(), Blanks::kKept, kWidth});
}

struct Row {
  std::string frequency, excess, decrease;
};

// A frequency table: right-aligned columns under the three row headers of
// the results window.
void AppendFrequencyTable(std::string& out, const std::vector<Row>& rows,
                          std::string_view frequencyHeader, std::string_view excessHeader,
                          std::string_view decreaseHeader) {
  std::size_t widths[3] = {DisplayWidth(frequencyHeader), DisplayWidth(excessHeader),
                           DisplayWidth(decreaseHeader)};
  for (const Row& row : rows) {
    widths[0] = std::max(widths[0], DisplayWidth(row.frequency));
    widths[1] = std::max(widths[1], DisplayWidth(row.excess));
    widths[2] = std::max(widths[2], DisplayWidth(row.decrease));
  }
  const auto line = [&](std::string_view a, std::string_view b, std::string_view c) {
    AppendLine(out, "  " + Pad(a, widths[0], true) + "   " + Pad(b, widths[1], true) + "   " +
                        Pad(c, widths[2], true));
  };
  line(frequencyHeader, excessHeader, decreaseHeader);
  for (const Row& row : rows) line(row.frequency, row.excess, row.decrease);
  out += '\n';
}

// The rows of a frequency table as the window shows them: one per column, and
// for clause 2.4 a last row for the decrease over the whole band.
std::vector<Row> FrequencyRows(const ResultSheet& sheet, const FrequencyTable& table) {
  const auto text = [&](CellRow row, int hz) {
    const std::optional<Cell> cell = CellAt(table.clause, row, hz);
    return cell ? sheet.GetText(*cell) : std::string();
  };
  std::vector<Row> rows;
  for (const FrequencyColumn& column : table.columns) {
    rows.push_back({std::string(column.header.text), text(CellRow::kExcess, column.hz),
                    text(CellRow::kDecrease, column.hz)});
  }
  if (const std::optional<Cell> band = CellAt(table.clause, CellRow::kDecrease, 0)) {
    const std::string wholeBand = std::string(table.columns.front().header.text) + "–" +
                                  std::string(table.columns.back().header.text);
    rows.push_back({wholeBand, {}, sheet.GetText(*band)});
  }
  return rows;
}

const FrequencyTable* FrequencyTableOf(Clause clause) {
  for (const FrequencyTable* table :
       {&catalogue::kFrequencyResponseTable, &catalogue::kGroupDelayTable}) {
    if (table->clause == clause) return table;
  }
  return nullptr;
}

// One clause: its label, then its frequency table, its captioned values
// (3.5), or its values side by side under the text of the label.
void ClauseReport(std::string& out, const ResultSheet& sheet, const ClauseInfo& clause) {
  Wrapped(out, clause.label.text);
  if (const FrequencyTable* table = FrequencyTableOf(clause.id)) {
    out += '\n';
    AppendFrequencyTable(out, FrequencyRows(sheet, *table), table->frequencyHeader.text,
                         table->excessHeader.text, table->decreaseHeader.text);
    return;
  }
  if (!Info(clause.cells.front()).caption.empty()) {
    std::size_t captionWidth = 0;
    for (Cell cell : clause.cells)
      captionWidth = std::max(captionWidth, DisplayWidth(Info(cell).caption));
    for (Cell cell : clause.cells) {
      AppendLine(out, std::string(kIndent) + Pad(Info(cell).caption, captionWidth, false) + "   " +
                          sheet.GetText(cell));
    }
    out += '\n';
    return;
  }
  std::string values;
  for (std::size_t i = 0; i < clause.cells.size(); ++i)
    values += (i == 0 ? "" : "   ") + sheet.GetText(clause.cells[i]);
  AppendLine(out, std::string(kIndent) + values);
  out += '\n';
}

}  // namespace

namespace {

// The text report into `out`; `pass` is called whenever the text so far ends
// with a whole line, and may take it out of `out`.
void AppendTextReport(std::string& out, const RunOutcome& outcome,
                      const std::function<void()>& pass) {
  Heading(out, kResultsWindowCaption, '=');
  for (const TabInfo& tab : Tabs()) {
    Heading(out, tab.caption, '-');
    for (const ClauseInfo& clause : Clauses())
      if (clause.tab == tab.id) {
        ClauseReport(out, outcome.sheet, clause);
        if (outcome.explanations) AppendExplanation(out, *outcome.explanations, clause.id, pass);
      }
  }
  if (outcome.protocol) out += ProtocolTextReport(*outcome.protocol);

  if (outcome.dataRoot) {
    Wrapped(out, "Нормативные таблицы: " + DescribeDataRoot(*outcome.dataRoot));
    out += '\n';
  }
  if (!outcome.messages.empty()) {
    AppendLine(out, "Сообщения:");
    for (const std::string& message : outcome.messages) Wrapped(out, "  " + message);
    out += '\n';
  }
  if (outcome.error) {
    Wrapped(out, "Расчёт прерван ошибкой: " + *outcome.error);
  } else {
    AppendLine(out, "Расчёт выполнен полностью.");
  }
}

// The text handed to the stream once it holds this much.
constexpr std::size_t kPiece = std::size_t{1} << 16;

}  // namespace

// Table texts, file names and the messages quoting them reach a terminal:
// nothing in them may steer it. The report is made safe piece by piece, each
// piece whole lines, so that a long route's explanations are never held
// whole.
std::string TextReport(const RunOutcome& outcome) {
  std::string out;
  AppendTextReport(out, outcome, {});
  return TerminalSafeText(out);
}

void WriteTextReport(std::ostream& stream, const RunOutcome& outcome) {
  std::string out;
  const auto pass = [&] {
    if (out.size() < kPiece) return;
    stream << TerminalSafeText(out);
    out.clear();
  };
  AppendTextReport(out, outcome, pass);
  stream << TerminalSafeText(out);
}

}  // namespace tch::report
