// The explanation of a clause for people: its sections in Russian, line by
// line, each line made when it is handed over.

#include <algorithm>
#include <string_view>

#include "norms/explanation.h"
#include "text/integer_text.h"

namespace tch {
namespace {

// What a cell is within its clause: "300 Гц, превышение", or nothing for a
// clause of one value.
std::string CellLabel(Cell cell) {
  // Built in steps, where a later one may extend or replace the text so far; the caption comes
  // last and wins over the rest. A clause of one cell gets no more than its frequency.
  const CellInfo& info = Info(cell);
  std::string label;
  if (info.frequencyHz > 0) label = IntegerText(info.frequencyHz) + " Гц";
  if (Info(info.clause).cells.size() > 1) {
    if (info.row == CellRow::kDecrease) label += label.empty() ? "снижение" : ", снижение";
    // Clause 3.8 has an excess and a decrease cell at the same frequency, so its excess cells are
    // named too; the text opens with a comma because it follows a frequency such as "300 Гц".
    if (info.row == CellRow::kExcess && info.clause == Clause::k3_8) label += ", превышение";
    // This decrease cell has no frequency, so the plain "снижение" set above is replaced, not
    // extended.
    if (info.frequencyHz == 0 && info.row == CellRow::kDecrease && info.clause == Clause::k2_4)
      label = "снижение по полосе";
    if (!info.caption.empty()) label = std::string(info.caption);
  }
  return label;
}

// Several cells: of one frequency, "300 Гц"; of one row, "снижение,
// 300–3400 Гц".
std::string CellsLabel(const std::vector<Cell>& cells) {
  if (cells.empty()) return {};
  if (cells.size() == 1) return CellLabel(cells.front());
  if (!Info(cells.front()).caption.empty()) {
    std::string captions;
    for (Cell cell : cells) captions += (captions.empty() ? "" : ", ") + CellLabel(cell);
    return captions;
  }
  // Just the first and last cell are compared, so a row must come in frequency order: the two
  // cells of one 3.8 column give "300 Гц", its whole decrease row gives "снижение, 300–3400 Гц".
  const CellInfo& first = Info(cells.front());
  const CellInfo& last = Info(cells.back());
  if (first.frequencyHz > 0 && first.frequencyHz == last.frequencyHz)
    return IntegerText(first.frequencyHz) + " Гц";
  if (first.frequencyHz > 0 && first.row == last.row)
    return std::string(first.row == CellRow::kDecrease ? "снижение" : "превышение") + ", " +
           IntegerText(first.frequencyHz) + "–" + IntegerText(last.frequencyHz) + " Гц";
  return {};
}

std::string ReadLine(const TableRead& read) {
  std::string line = read.path + ", строка " + IntegerText(read.line) + ", поле " +
                     IntegerText(read.field) + ": \"" + read.text + "\"";
  // A field read as text has no value and ends at the closing quote; a numeric one also shows the
  // number taken from it, 0.5 as "0,50".
  if (read.value) line += " → " + Figure(*read.value);
  return line;
}

// A zero total gives a dash instead of a division by zero; 30 of 120 gives "25,0 %".
std::string Percent(double part, double total) {
  return total == 0 ? std::string("—") : Decimals(100.0 * part / total, 1) + " %";
}

// One section of the explanation: its heading before its first item, none
// when it has no item; each item indented by two blanks.
class Section {
 public:
  Section(std::string heading, const std::function<void(const std::string&)>& line)
      : heading_(std::move(heading)), line_(line) {}
  void Item(std::string_view text) {
    if (!headed_) {
      line_(heading_);
      headed_ = true;
    }
    // The buffer is reused for each item, so a receiver that keeps a line has to copy it.
    item_.assign("  ");
    item_.append(text);
    line_(item_);
  }

 private:
  std::string heading_;
  // Held by reference, so the callback must outlive the section.
  const std::function<void(const std::string&)>& line_;
  bool headed_ = false;
  std::string item_;
};

}  // namespace

void ForEachExplanationLine(const ClauseExplanation& explanation,
                            const std::function<void(const std::string&)>& line) {
  {
    Section facts("Трасса:", line);
    explanation.ForEachFactLine([&](const std::string& text) { facts.Item(text); });
  }
  {
    Section reads("Прочитано из нормативных таблиц:", line);
    for (std::size_t i = 0; i < explanation.readCount(); ++i)
      reads.Item(ReadLine(explanation.read(i)));
  }
  {
    Section formulas("Расчёт:", line);
    for (const FormulaStep& step : explanation.formulas) {
      const std::string label = CellsLabel(step.cells);
      formulas.Item(label.empty() ? step.text : label + ": " + step.text);
    }
  }
  {
    Section choices("Выбор:", line);
    for (const std::string& choice : explanation.choices) choices.Item(choice);
  }
  if (!explanation.hasContributions()) return;
  const double total = explanation.ContributionTotal();
  {
    Section added("Слагаемые в порядке сложения, " + explanation.contributionUnit + ":", line);
    // Each text is made, handed over and dropped before the next, so a long route is not held as
    // text.
    for (std::size_t i = 0; i < explanation.contributionCount(); ++i) {
      const Contribution c = explanation.contribution(i);
      added.Item(c.place + ", " + c.what + ": " + Shown(c.value));
    }
  }
  Section byPlace("Вклад станций и участков, " + explanation.contributionUnit + " (доля суммы):",
                  line);
  // The shares are of the total over all contributions, so they add up to 100 % apart from
  // rounding, unless that total is zero.
  for (const PlaceTotal& place : explanation.PlaceTotals())
    byPlace.Item(explanation.PlaceText(place.key) + ": " + Shown(place.value) + " (" +
                 Percent(place.value, total) + ")");
}

std::vector<std::string> ExplanationLines(const ClauseExplanation& explanation) {
  std::vector<std::string> lines;
  ForEachExplanationLine(explanation, [&](const std::string& text) { lines.push_back(text); });
  return lines;
}

// The most specific text is tried first: a formula naming the cell, then one that names no cell
// and so serves the whole clause, then the first choice. With none of these the result is empty.
std::string CellExplanation(const ClauseExplanation& explanation, Cell cell) {
  for (const FormulaStep& step : explanation.formulas)
    if (std::find(step.cells.begin(), step.cells.end(), cell) != step.cells.end()) return step.text;
  for (const FormulaStep& step : explanation.formulas)
    if (step.cells.empty()) return step.text;
  if (!explanation.choices.empty()) return explanation.choices.front();
  return {};
}

}  // namespace tch
