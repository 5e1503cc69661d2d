#include "norms/explanation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <unordered_map>

#include "tables/number_text.h"
#include "text/integer_text.h"

namespace tch {

bool ClauseExplanation::Explains(Clause clause) const {
  return std::find(clauses.begin(), clauses.end(), clause) != clauses.end();
}

double ClauseExplanation::ContributionTotal() const {
  double total = 0;
  for (const Contribution& c : contributions) total += c.value;
  return total;
}

std::string ClauseExplanation::ContributionTerms() const {
  std::string terms;
  for (const Contribution& c : contributions)
    terms += (terms.empty() ? "" : " + ") + (c.term.empty() ? Figure(c.value) : c.term);
  return terms.empty() ? "0" : terms;
}

std::vector<Contribution> ClauseExplanation::ContributionsByPlace() const {
  // The places in the order they first contribute, each found by its name
  // at once: a route of a million stations has as many places.
  std::vector<Contribution> byPlace;
  std::unordered_map<std::string_view, std::size_t> indexOf;
  indexOf.reserve(contributions.size());
  for (const Contribution& c : contributions) {
    const auto [it, added] = indexOf.try_emplace(c.place, byPlace.size());
    if (added) {
      byPlace.push_back({c.place, {}, c.value, {}});
    } else {
      byPlace[it->second].value += c.value;
    }
  }
  return byPlace;
}

ClauseExplanation& ExplanationTrace::Open(std::initializer_list<Clause> clauses) {
  std::erase_if(explanations_, [&](const ClauseExplanation& e) {
    return std::any_of(clauses.begin(), clauses.end(),
                       [&](Clause clause) { return e.Explains(clause); });
  });
  ClauseExplanation& opened = explanations_.emplace_back();
  opened.clauses.assign(clauses.begin(), clauses.end());
  return opened;
}

const ClauseExplanation* ExplanationTrace::Find(Clause clause) const {
  for (const ClauseExplanation& e : explanations_)
    if (e.Explains(clause)) return &e;
  return nullptr;
}

std::string Shown(long double value) { return FormatDisplay(value); }

std::string Decimals(double value, int decimals) {
  char buffer[64];
  const auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  std::string text = ec == std::errc() ? std::string(buffer, end) : std::string("?");
  std::replace(text.begin(), text.end(), '.', ',');
  return text;
}

std::string Term(double value) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value),
                                       std::chars_format::fixed);
  if (ec != std::errc()) return "?";
  std::string text(buffer, end);
  std::replace(text.begin(), text.end(), '.', ',');
  return text;
}

std::string Figure(double value) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value),
                                       std::chars_format::fixed);
  if (ec != std::errc()) return "?";
  std::string text(buffer, end);
  std::size_t point = text.find('.');
  if (point == std::string::npos) {
    point = text.size();
    text += '.';
  }
  while (text.size() - point - 1 < 2) text += '0';
  text[point] = ',';
  return text;
}

namespace {

// What a cell is within its clause: "300 Гц, превышение", or nothing for a
// clause of one value.
std::string CellLabel(Cell cell) {
  const CellInfo& info = Info(cell);
  std::string label;
  if (info.frequencyHz > 0) label = IntegerText(info.frequencyHz) + " Гц";
  if (Info(info.clause).cells.size() > 1) {
    if (info.row == CellRow::kDecrease) label += label.empty() ? "снижение" : ", снижение";
    if (info.row == CellRow::kExcess && info.clause == Clause::k3_8) label += ", превышение";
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
  if (read.value) line += " → " + Figure(*read.value);
  return line;
}

std::string Percent(double part, double total) {
  return total == 0 ? std::string("—") : Decimals(100.0 * part / total, 1) + " %";
}

}  // namespace

std::vector<std::string> ExplanationLines(const ClauseExplanation& explanation) {
  std::vector<std::string> lines;
  const auto section = [&](std::string_view heading, const std::vector<std::string>& items) {
    if (items.empty()) return;
    lines.emplace_back(heading);
    for (const std::string& item : items) lines.push_back("  " + item);
  };
  section("Трасса:", explanation.facts);
  std::vector<std::string> reads;
  for (const TableRead& read : explanation.reads) reads.push_back(ReadLine(read));
  section("Прочитано из нормативных таблиц:", reads);
  std::vector<std::string> formulas;
  for (const FormulaStep& step : explanation.formulas) {
    const std::string label = CellsLabel(step.cells);
    formulas.push_back(label.empty() ? step.text : label + ": " + step.text);
  }
  section("Расчёт:", formulas);
  section("Выбор:", explanation.choices);
  if (!explanation.contributions.empty()) {
    const double total = explanation.ContributionTotal();
    std::vector<std::string> added;
    for (const Contribution& c : explanation.contributions)
      added.push_back(c.place + ", " + c.what + ": " + Shown(c.value));
    section("Слагаемые в порядке сложения, " + explanation.contributionUnit + ":", added);
    std::vector<std::string> byPlace;
    for (const Contribution& c : explanation.ContributionsByPlace())
      byPlace.push_back(c.place + ": " + Shown(c.value) + " (" + Percent(c.value, total) + ")");
    section("Вклад станций и участков, " + explanation.contributionUnit + " (доля суммы):",
            byPlace);
  }
  return lines;
}

std::string CellExplanation(const ClauseExplanation& explanation, Cell cell) {
  for (const FormulaStep& step : explanation.formulas)
    if (std::find(step.cells.begin(), step.cells.end(), cell) != step.cells.end()) return step.text;
  for (const FormulaStep& step : explanation.formulas)
    if (step.cells.empty()) return step.text;
  if (!explanation.choices.empty()) return explanation.choices.front();
  return {};
}

nlohmann::ordered_json ExplanationJson(const ClauseExplanation& explanation) {
  using Json = nlohmann::ordered_json;
  Json json;
  Json& cells = json["cells"] = Json::array();
  for (Clause clause : explanation.clauses)
    for (Cell cell : Info(clause).cells)
      if (!IsFixedCell(cell)) cells.push_back(std::string(ControlName(cell)));
  json["route"] = explanation.facts;
  Json& reads = json["tables"] = Json::array();
  for (const TableRead& read : explanation.reads) {
    Json item = {
        {"path", read.path}, {"line", read.line}, {"field", read.field}, {"text", read.text}};
    item["value"] = read.value ? Json(*read.value) : Json(nullptr);
    reads.push_back(std::move(item));
  }
  Json& formulas = json["formulas"] = Json::array();
  for (const FormulaStep& step : explanation.formulas) {
    Json item;
    Json& stepCells = item["cells"] = Json::array();
    for (Cell cell : step.cells) stepCells.push_back(std::string(ControlName(cell)));
    item["text"] = step.text;
    item["value"] = step.value ? Json(*step.value) : Json(nullptr);
    formulas.push_back(std::move(item));
  }
  json["choices"] = explanation.choices;
  if (!explanation.contributions.empty()) {
    const double total = explanation.ContributionTotal();
    Json& added = json["contributions"] = Json::array();
    for (const Contribution& c : explanation.contributions)
      added.push_back({{"place", c.place}, {"what", c.what}, {"value", c.value}});
    Json& byPlace = json["by_place"] = Json::array();
    for (const Contribution& c : explanation.ContributionsByPlace())
      byPlace.push_back(
          {{"place", c.place}, {"value", c.value}, {"share", total == 0 ? 0.0 : c.value / total}});
    json["unit"] = explanation.contributionUnit;
  }
  return json;
}

nlohmann::ordered_json ExplanationsJson(const ExplanationTrace& trace) {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  for (const ClauseInfo& clause : Clauses())
    if (const ClauseExplanation* e = trace.Find(clause.id))
      json[std::string(clause.number)] = ExplanationJson(*e);
  return json;
}

}  // namespace tch
