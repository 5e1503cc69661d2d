/*
 * Checks norm tables against the layouts that say which lines and fields the calculators read.
 * CheckNormTables gathers the catalogue spellings of each file into one Pending, takes the usual
 * field count from all of them together, and then lets a TableChecker walk each table that could
 * be read. The checker splits a line with FieldsOf, tests each field as a number or as shown text,
 * and leaves problems and the reach in simple sections in the Pending's result.
 * CheckNormTableLines takes the same path for a single table whose lines the caller supplies.
 */
#include "tables/table_check.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <map>
#include <set>
#include <utility>

#include "tables/norm_table.h"
#include "tables/number_text.h"
#include "text/blanks.h"
#include "text/integer_text.h"
#include "text/quote.h"

namespace tch {
namespace {

namespace fs = std::filesystem;

// The text of a field in a message: in «», cut after 40 characters, escaped
// so that it cannot steer the terminal it is shown on.
std::string Quoted(std::string_view text) {
  constexpr std::size_t kShown = 40;
  return "«" + EscapedForTerminal(text, kShown) + "»";
}

// Whether a text is written as StrToFloat reads numbers, its size aside:
// optional sign, digits with an optional decimal comma, optional exponent.
bool HasNumberSyntax(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  // Digits on either side of the comma are enough: "5," and ",5" pass, a lone "," does not.
  bool digits = false;
  while (i < text.size() && IsDigit(text[i])) ++i, digits = true;
  if (i < text.size() && text[i] == ',') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, digits = true;
  }
  if (!digits) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t first = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    // An exponent mark needs at least one digit after it: "1e5" passes, "1e" and "1e+" do not.
    if (i == first) return false;
  }
  return i == text.size();
}

std::string NegativeProblem(const std::string& text, const FieldRun& run) {
  return "отрицательное число " + Quoted(text) + " там, где норма не может быть отрицательной (" +
         run.holds + ")";
}

std::string NumberProblem(const std::string& text, const FieldRun& run) {
  if (text.empty()) return "пустое поле, а нужно число";
  float value = 0;
  try {
    value = StrToFloat(text);
  } catch (const std::exception&) {
    // StrToFloat raises the same error for bad syntax and for a value too large, so the syntax is
    // tested again to tell them apart: "1e39" is well written but out of range, "1.5" is not a
    // number at all.
    if (HasNumberSyntax(text))
      return "число " + Quoted(text) + " вне одинарной точности (больше 3,4·10^38 по модулю)";
    std::string what = "не число: " + Quoted(text);
    if (text.find('.') != std::string::npos) what += " (десятичный разделитель — запятая)";
    return what;
  }
  if (run.nonNegative && value < 0) return NegativeProblem(text, run);
  return {};
}

std::string TextProblem(const std::string& text, const FieldRun& run) {
  if (text.empty()) return "пустое поле, а показывается норма";
  if (!IsInShownForm(text, run.shown)) {
    return Quoted(text) +
           " показывается без преобразования, но записано не как число вывода "
           "(запятая и две десятичные цифры, например " +
           (run.shown == ShownForm::kDisplay ? "0,25; тысячи — через неразрывный пробел)"
                                             : "0,25; тысячи не отделяются)");
  }
  // This looks at the sign, not the value, so "-0,00" is reported here, whereas NumberProblem lets
  // "-0" through because it is not below zero. front() relies on the empty text having been turned
  // away above.
  if (run.nonNegative && text.front() == '-') return NegativeProblem(text, run);
  return {};
}

// The fields of one line, split as ReadTableField reads them (each ended by
// its semicolon, bytes 0x00..0x20 trimmed at both ends), in one pass so that
// a line of a great many fields is checked in linear time; and the text after
// the last semicolon, trimmed.
struct LineFields {
  // These are views into the line that was split, so the table's lines must outlive them.
  std::vector<std::string_view> texts;
  std::string_view rest;
  long long count() const { return static_cast<long long>(texts.size()); }
};

// Only a semicolon completes a field: "1;2;" gives two fields and an empty rest, while "1;2" gives
// one field and the rest "2". An empty line has no fields.
LineFields FieldsOf(std::string_view text) {
  LineFields fields;
  std::size_t begin = 0;
  for (std::size_t semicolon; (semicolon = text.find(';', begin)) != std::string_view::npos;
       begin = semicolon + 1)
    fields.texts.push_back(Trimmed(text.substr(begin, semicolon - begin), IsBlankOrControl));
  fields.rest = Trimmed(text.substr(begin), IsBlankOrControl);
  return fields;
}

// A table being checked: its file's lines and the runs read through each
// spelling.
struct Pending {
  CheckedTable result;
  // None when the file was not found or could not be read. TableChecker dereferences it for each
  // line, so such a table must be reported without running the checker.
  std::optional<NormTable> table;
  std::vector<std::pair<std::string, const FieldRun*>> runs;  // spelling, run
};

// Spellings with the same key are checked as one table. The prefixes keep found and missing files
// apart, and a missing file is keyed by its lower-cased spelling, so that two spellings of it give
// one problem instead of two.
std::string GroupKey(const fs::path& file, std::string_view catalogPath) {
  if (!file.empty()) return "file:" + file.native();
  std::string lower(catalogPath);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return "missing:" + lower;
}

// The field count most lines of norms by number of simple sections hold (the
// larger of two equally common counts): a line with fewer is short of fields.
long long UsualSectionFields(const std::vector<Pending>& pending) {
  std::map<long long, int> lines;
  for (const Pending& p : pending) {
    if (!p.table) continue;
    // A line read by several runs or through several spellings of the table must count once, or it
    // would weigh more than the others.
    std::set<long long> seen;
    for (const auto& [spelling, run] : p.runs) {
      if (!run->bySections) continue;
      for (long long line = run->lines.first; line <= run->lines.last; ++line)
        if (line < static_cast<long long>(p.table->lines.size()) && seen.insert(line).second)
          ++lines[FieldsOf(p.table->lines[static_cast<std::size_t>(line)]).count()];
    }
  }
  long long usual = 0;
  int most = 0;
  // The map runs from the smallest count up, so >= lets the larger of two equally common counts
  // win: three lines of 40 fields and three of 41 give 41. With no such lines the result stays 0,
  // and no line can then be short of it.
  for (const auto& [count, howMany] : lines)
    if (howMany >= most) usual = count, most = howMany;
  return usual;
}

// Walks all runs of one table and writes into its Pending. The sets and the reach build up over
// the whole walk, so an object serves for one call of Check. Several runs may cover the same line
// or field; the sets keep each from being tested or reported twice.
class TableChecker {
 public:
  TableChecker(Pending& pending, long long usualFields, std::vector<CheckedField>* fields)
      : p_(pending), usualFields_(usualFields), fields_(fields) {}

  void Check() {
    for (const auto& [spelling, run] : p_.runs) {
      if (run->bySections) bySections_ = true;
      for (long long line = run->lines.first; line <= run->lines.last; ++line)
        CheckLine(spelling, *run, line);
    }
    if (bySections_) p_.result.sections = p_.table ? sectionsReach_ : 0;
  }

 private:
  void Problem(const std::string& path, long long line, long long field, std::string what) {
    // Problems past the limit are still counted, so ProblemCount gives the full number even when
    // the list is cut.
    if (p_.result.problems.size() >= kListedProblems) {
      ++p_.result.problemsNotListed;
      return;
    }
    p_.result.problems.push_back({path, line, field, std::move(what)});
  }

  void CheckLine(const std::string& path, const FieldRun& run, long long line) {
    const NormTable& table = *p_.table;
    if (line >= static_cast<long long>(table.lines.size())) {
      // Several runs may want the same missing line; it is reported for the first of them only.
      // The reach below drops to 0 whichever run finds the line missing.
      if (missingLines_.insert(line).second)
        Problem(path, line, run.firstField,
                "нет строки (строк в таблице: " + IntegerText(table.lines.size()) + ")");
      if (run.bySections) sectionsReach_ = 0;
      return;
    }
    const LineFields present = FieldsOf(table.lines[static_cast<std::size_t>(line)]);
    // A run by sections has no fixed end, so it takes as many fields as the line holds. The loop
    // therefore never finds such a line short; that is tested after it.
    const long long last = run.bySections ? present.count() : run.lastField;
    // Stops growing at the first faulty field: with fields 1 and 2 sound, 3 faulty and 4 sound,
    // the reach is 2, because a route of four sections would also need field 3.
    long long reach = 0;  // fields 1..reach present and sound
    bool sound = true;
    for (long long field = run.firstField; field <= last; ++field) {
      if (field > present.count()) {
        ShortOfFields(path, line, field, present, "");
        sound = false;
        // The fields after this one are missing as well, and one problem per line is enough.
        break;
      }
      // A field already tested through another run is neither counted nor reported again, but a
      // fault found then still ends the reach of this run.
      if (!checked_.insert({line, field}).second) {
        sound = sound && !faulty_.contains({line, field});
        if (sound) reach = field;
        continue;
      }
      ++p_.result.fieldsChecked;
      if (fields_ != nullptr) fields_->push_back({path, line, field, run.use});
      // Fields are numbered from 1, while line is the plain index into the table's lines and
      // starts at 0.
      const std::string text(present.texts[static_cast<std::size_t>(field - 1)]);
      std::string what =
          run.use == FieldUse::kNumber ? NumberProblem(text, run) : TextProblem(text, run);
      if (!what.empty()) {
        faulty_.insert({line, field});
        Problem(path, line, field, std::move(what));
        sound = false;
      }
      if (sound) reach = field;
    }
    if (!run.bySections) return;
    // Field count + 1 is what a route of one simple section more reads.
    if (present.count() < usualFields_ || !present.rest.empty()) {
      // The usual count is quoted only when the line falls below it. With 40 usual and 38 present,
      // the problem is placed at field 39 and names both counts.
      const std::string usual = present.count() < usualFields_
                                    ? ", а в остальных строках: " + IntegerText(usualFields_)
                                    : "";
      ShortOfFields(path, line, present.count() + 1, present, usual);
    }
    // The line with the smallest reach decides for the whole table.
    sectionsReach_ = std::min(sectionsReach_, reach);
  }

  void ShortOfFields(const std::string& path, long long line, long long field,
                     const LineFields& present, const std::string& usual) {
    // A line is reported as short once, for whichever run meets it first.
    if (!shortLines_.insert(line).second) return;
    // Text after the last semicolon can only be the field right after the complete ones. For a
    // field further on, the message gives the field count instead.
    if (!present.rest.empty() && field == present.count() + 1) {
      Problem(path, line, field, "поле " + Quoted(present.rest) + " без завершающей «;»");
    } else {
      Problem(path, line, field,
              "нет поля (полей в строке: " + IntegerText(present.count()) + usual + ")");
    }
  }

  Pending& p_;
  long long usualFields_;
  std::vector<CheckedField>* fields_;
  bool bySections_ = false;
  // Starts at the maximum so that the first line checked sets it through std::min.
  long long sectionsReach_ = std::numeric_limits<long long>::max();
  // Pairs of line and field; faulty_ holds those of checked_ that had a problem.
  std::set<std::pair<long long, long long>> checked_, faulty_;
  std::set<long long> missingLines_, shortLines_;
};

}  // namespace

std::string TableProblem::Place() const {
  std::string place = path;
  if (line) place.append(":").append(IntegerText(*line));
  if (field) place.append(":").append(IntegerText(*field));
  return place;
}

std::string TableProblem::Line() const { return Place() + ": " + what; }

std::size_t TableSetCheck::ProblemCount() const {
  std::size_t n = 0;
  for (const CheckedTable& table : tables) n += table.problems.size() + table.problemsNotListed;
  return n;
}

bool IsInShownForm(std::string_view text, ShownForm form) {
  if (text.starts_with('-')) text.remove_prefix(1);
  const std::size_t comma = text.find(',');
  // The comma and exactly two characters must end the text. A second comma fails too: in "1,2,34"
  // the first one stands five characters from the end.
  if (comma == std::string_view::npos || text.size() - comma != 3) return false;
  if (!IsDigit(text[comma + 1]) || !IsDigit(text[comma + 2])) return false;
  std::string_view integer = text.substr(0, comma);
  // Tested before the groups are taken apart, so it holds for grouped numbers too: "0,25" passes,
  // "05,00" does not.
  if (integer.size() > 1 && integer.front() == '0') return false;
  const auto allDigits = [](std::string_view digits) {
    return !digits.empty() && std::all_of(digits.begin(), digits.end(), IsDigit);
  };
  if (form == ShownForm::kNormValue) return allDigits(integer);
  // Groups of three from the right, the first of one to three digits.
  for (;;) {
    // "12 345 678,00" with no-break spaces loses 678, then 345, and ends with 12, which may have
    // one to three digits. An ungrouped "1234,00" fails at that last test, and an ordinary space
    // fails as a character that is no digit.
    const std::size_t separator = integer.rfind(kThousandsSeparator);
    if (separator == std::string_view::npos) return allDigits(integer) && integer.size() <= 3;
    const std::string_view group = integer.substr(separator + kThousandsSeparator.size());
    if (group.size() != 3 || !allDigits(group)) return false;
    integer = integer.substr(0, separator);
  }
}

std::vector<TableProblem> CheckNormTableLines(std::string_view catalogPath,
                                              const std::vector<std::string>& lines) {
  static const std::vector<TableLayout> kLayouts = CatalogueLayouts();
  // A vector of one, because UsualSectionFields takes a whole set; the usual field count here
  // comes from this table's own lines.
  std::vector<Pending> pending(1);
  Pending& p = pending.front();
  p.table = NormTable{lines, std::string(catalogPath)};
  const std::string key = GroupKey({}, catalogPath);
  for (const TableLayout& layout : kLayouts) {
    // No file is looked up here, so both keys are built from the spelling alone. A path that
    // matches no layout gets no runs, and the result is then empty.
    if (GroupKey({}, layout.catalogPath) != key) continue;
    p.result.catalogPaths.emplace_back(layout.catalogPath);
    p.result.readBy.push_back(layout.readBy);
    for (const FieldRun& run : layout.runs) p.runs.emplace_back(layout.catalogPath, &run);
  }
  TableChecker(p, UsualSectionFields(pending), nullptr).Check();
  return p.result.problems;
}

TableSetCheck CheckNormTables(const fs::path& dataRoot, std::vector<CheckedField>* fields) {
  // Layouts outlive the runs that point into them.
  static const std::vector<TableLayout> kLayouts = CatalogueLayouts();
  DirectoryLookups lookups;
  std::vector<Pending> pending;
  std::map<std::string, std::size_t> byKey;
  for (const TableLayout& layout : kLayouts) {
    const fs::path file = ResolveTablePath(dataRoot, layout.catalogPath, &lookups);
    const std::string key = GroupKey(file, layout.catalogPath);
    // The map holds positions, not pointers, because pending may move its elements as it grows. A
    // key seen for the first time gets the position that the next emplace_back fills.
    auto [at, added] = byKey.emplace(key, pending.size());
    if (added) {
      Pending& p = pending.emplace_back();
      p.result.file = file;
      if (!file.empty()) {
        p.result.foundAs = file.lexically_relative(dataRoot).generic_string();
        // When reading fails, the table stays unset but the file path is kept; that pair later
        // tells "not read" from "not found".
        if (auto lines = ReadNormTableLines(file)) {
          p.table = NormTable{std::move(*lines), std::string(layout.catalogPath)};
          p.result.lines = p.table->lines.size();
        }
      }
    }
    Pending& p = pending[at->second];
    p.result.catalogPaths.emplace_back(layout.catalogPath);
    p.result.readBy.push_back(layout.readBy);
    for (const FieldRun& run : layout.runs) p.runs.emplace_back(layout.catalogPath, &run);
  }

  TableSetCheck check;
  // Needs the lines of every table, so it must wait until all layouts have been gathered.
  const long long usualFields = UsualSectionFields(pending);
  long long sections = std::numeric_limits<long long>::max();
  for (Pending& p : pending) {
    const std::string& path = p.result.catalogPaths.front();
    if (!p.table) {
      p.result.problems.push_back(
          {path, std::nullopt, std::nullopt,
           p.result.file.empty()
               ? "файл не найден"
               : "файл не прочитан: " + TableUnreadReason(p.result.file).value_or("его нет")});
      const bool bySections = std::any_of(p.runs.begin(), p.runs.end(),
                                          [](const auto& r) { return r.second->bySections; });
      // A table by sections that cannot be read brings the reach of the whole set to 0, since no
      // route can be calculated without it.
      if (bySections) p.result.sections = 0;
    } else {
      TableChecker(p, usualFields, fields).Check();
    }
    if (p.result.sections) sections = std::min(sections, *p.result.sections);
    // Moved last: path above refers into this result.
    check.tables.push_back(std::move(p.result));
  }
  // The maximum still standing means that no table limited the reach, and it is given as 0.
  check.sections = sections == std::numeric_limits<long long>::max() ? 0 : sections;
  return check;
}

}  // namespace tch
