/*
 * Writes how the clauses' values were reached as indented JSON, appended straight to a string. One
 * function goes through the clauses the trace knows, another lays out a single explanation, and
 * both write through a small writer that tracks nesting, commas and indentation. The functions
 * returning a JSON tree parse that same text, so the layout is set in one place. `pass` is called
 * after finished items, to let the caller act while a long text is being written.
 */
#include "report/explanation_json.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

#include "report/json_line_writer.h"

namespace tch::report {
namespace {

// Indented JSON written value by value as AppendIndentedJson writes a tree:
// a member or an item on a line of its own, indented two blanks a level, an
// empty array or object as "[]" or "{}".
class IndentedJson {
 public:
  // `depth` is the level at which the outermost value stands. With 1, its members are indented
  // four blanks and its closing bracket two. The opening bracket goes where `out` ends, with no
  // new line before it.
  IndentedJson(std::string& out, int depth) : out_(out), depth_(depth) {}

  void BeginObject() { Begin(true); }
  void BeginArray() { Begin(false); }
  void End() {
    // Needs an open level. It is taken off before the indentation is worked out, so the closing
    // bracket lines up with the line that opened it; an empty level closes on the same line.
    const Level level = levels_.back();
    levels_.pop_back();
    if (level.any) NewLine(Depth());
    out_ += level.object ? '}' : ']';
  }
  // The name of the next member of the object being written.
  void Name(std::string_view name) {
    NextItem();
    AppendJsonString(out_, name);
    out_ += ": ";
  }
  void String(std::string_view text) {
    BeforeValue();
    AppendJsonString(out_, text);
  }
  void Integer(long long value) {
    BeforeValue();
    std::array<char, 24> digits{};
    char* begin = digits.data();
    char* end = std::to_chars(begin, begin + digits.size(), value).ptr;
    out_.append(begin, static_cast<std::size_t>(end - begin));
  }
  // As nlohmann writes a double: the shortest text that reads back the same
  // (its own Grisu2), null for one not finite.
  void Number(double value) {
    BeforeValue();
    if (!std::isfinite(value)) {
      out_ += "null";
      return;
    }
    // A whole number keeps its point, 3 being written as 3.0, so that parsing the text gives a
    // floating-point value again and not an integer.
    std::array<char, 64> digits{};
    char* begin = digits.data();
    char* end = nlohmann::detail::to_chars(begin, begin + digits.size(), value);
    out_.append(begin, static_cast<std::size_t>(end - begin));
  }
  void Null() {
    BeforeValue();
    out_ += "null";
  }
  void Strings(const std::vector<std::string>& texts) {
    BeginArray();
    for (const std::string& text : texts) String(text);
    End();
  }

 private:
  // One open object or array. `any` turns true with its first item and decides both the comma
  // before the next item and whether the end gets its own line.
  struct Level {
    bool object;
    bool any = false;
  };

  int Depth() const { return depth_ + static_cast<int>(levels_.size()); }
  void NewLine(int depth) {
    out_ += '\n';
    out_.append(2 * static_cast<std::size_t>(depth), ' ');
  }
  void NextItem() {
    Level& level = levels_.back();
    if (level.any) out_ += ',';
    level.any = true;
    NewLine(Depth());
  }
  // An item of an array starts its line; a member's value follows its name.
  void BeforeValue() {
    if (!levels_.empty() && !levels_.back().object) NextItem();
  }
  void Begin(bool object) {
    // Comes before the new level is pushed, because the comma and line break belong to the level
    // around it.
    BeforeValue();
    out_ += object ? '{' : '[';
    levels_.push_back({object});
  }

  // No position in this string is remembered, only the open levels, so the text written so far may
  // be taken out between two calls.
  std::string& out_;
  int depth_;
  std::vector<Level> levels_;
};

void AppendCells(IndentedJson& json, const std::vector<Cell>& cells) {
  json.BeginArray();
  for (Cell cell : cells) json.String(ControlName(cell));
  json.End();
}

void AppendExplanation(IndentedJson& json, const ClauseExplanation& explanation,
                       const std::function<void()>& pass) {
  const auto passOn = [&] {
    if (pass) pass();
  };
  json.BeginObject();
  json.Name("cells");
  json.BeginArray();
  // An explanation can cover several clauses; the cells of all of them go into one list, fixed
  // cells left out.
  for (Clause clause : explanation.clauses)
    for (Cell cell : Info(clause).cells)
      if (!IsFixedCell(cell)) json.String(ControlName(cell));
  json.End();

  json.Name("route");
  json.BeginArray();
  explanation.ForEachFactLine([&](const std::string& fact) {
    json.String(fact);
    passOn();
  });
  json.End();

  json.Name("tables");
  json.BeginArray();
  for (std::size_t i = 0; i < explanation.readCount(); ++i) {
    const TableRead read = explanation.read(i);
    json.BeginObject();
    json.Name("path");
    json.String(read.path);
    json.Name("line");
    json.Integer(read.line);
    json.Name("field");
    json.Integer(read.field);
    json.Name("text");
    json.String(read.text);
    json.Name("value");
    if (read.value) {
      json.Number(static_cast<double>(*read.value));
    } else {
      json.Null();
    }
    json.End();
    passOn();
  }
  json.End();

  json.Name("formulas");
  json.BeginArray();
  for (const FormulaStep& step : explanation.formulas) {
    json.BeginObject();
    json.Name("cells");
    AppendCells(json, step.cells);
    json.Name("text");
    json.String(step.text);
    json.Name("value");
    if (step.value) {
      json.Number(*step.value);
    } else {
      json.Null();
    }
    json.End();
    passOn();
  }
  json.End();

  json.Name("choices");
  json.Strings(explanation.choices);

  // The three members "contributions", "by_place" and "unit" appear together or not at all, unlike
  // the lists above, which are written even when empty.
  if (explanation.hasContributions()) {
    const double total = explanation.ContributionTotal();
    json.Name("contributions");
    json.BeginArray();
    for (std::size_t i = 0; i < explanation.contributionCount(); ++i) {
      const Contribution c = explanation.contribution(i);
      json.BeginObject();
      json.Name("place");
      json.String(c.place);
      json.Name("what");
      json.String(c.what);
      json.Name("value");
      json.Number(c.value);
      json.End();
      passOn();
    }
    json.End();
    json.Name("by_place");
    json.BeginArray();
    for (const PlaceTotal& place : explanation.PlaceTotals()) {
      json.BeginObject();
      json.Name("place");
      json.String(explanation.PlaceText(place.key));
      json.Name("value");
      json.Number(place.value);
      json.Name("share");
      // The share is a fraction, not a percentage: 30 of a total of 120 gives 0.25. A total of 0
      // would divide to a value that is not finite, which Number writes as null, so 0.0 is given
      // instead.
      json.Number(total == 0 ? 0.0 : place.value / total);
      json.End();
      passOn();
    }
    json.End();
    json.Name("unit");
    json.String(explanation.contributionUnit);
  }
  json.End();
}

}  // namespace

// Members come in the order of Clauses(), whatever the order in the trace. Clauses the trace lacks
// are skipped, and if it has none the result is "{}".
void AppendExplanationsJson(std::string& out, const ExplanationTrace& trace, int depth,
                            const std::function<void()>& pass) {
  IndentedJson json(out, depth);
  json.BeginObject();
  for (const ClauseInfo& clause : Clauses())
    if (const ClauseExplanation* e = trace.Find(clause.id)) {
      json.Name(clause.number);
      AppendExplanation(json, *e, pass);
    }
  json.End();
}

// Parsing the written text keeps this tree equal to what AppendExplanationsJson writes for the
// clause; the ordered type keeps the members in their written order.
nlohmann::ordered_json ExplanationJson(const ClauseExplanation& explanation) {
  std::string text;
  IndentedJson json(text, 0);
  AppendExplanation(json, explanation, {});
  return nlohmann::ordered_json::parse(text);
}

nlohmann::ordered_json ExplanationsJson(const ExplanationTrace& trace) {
  std::string text;
  AppendExplanationsJson(text, trace, 0);
  return nlohmann::ordered_json::parse(text);
}

}  // namespace tch::report
