/*
 * Compares two table sets by the figures the calculators would take from them, not byte by byte.
 * CompareTableSets gathers the field runs of each file and loads its lines from both roots; a
 * Comparer then walks those runs and appends what differs to the one TableComparison shared by all
 * tables. TableComparisonText turns that result into a report, one line for each difference and
 * the totals at the end.
 */
#include "tables/table_comparison.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string_view>
#include <utility>

#include "tables/norm_table.h"
#include "tables/number_text.h"
#include "tables/table_layouts.h"
#include "text/blanks.h"
#include "text/integer_text.h"

namespace tch {
namespace {

namespace fs = std::filesystem;

// The fields of a line as ReadTableField reads them: each ended by its
// semicolon, trimmed.
std::vector<std::string_view> FieldsOf(std::string_view line) {
  // The results are views into the line, which must outlive them. Text after the last semicolon is
  // not a field and is left out: "1;2" has one field.
  std::vector<std::string_view> fields;
  std::size_t begin = 0;
  for (std::size_t semicolon; (semicolon = line.find(';', begin)) != std::string_view::npos;
       begin = semicolon + 1)
    fields.push_back(Trimmed(line.substr(begin, semicolon - begin), IsBlankOrControl));
  return fields;
}

// The figure a field holds as the calculators take it: a number read by
// StrToFloat, for a text shown unchanged after its thousands separators are
// dropped; none for a field that is no number.
std::optional<float> Figure(std::string_view text, FieldUse use) {
  std::string digits(text);
  // Only shown text may be grouped: "2 360,50" becomes "2360,50" before it is read. In a numeric
  // field a separator stays in place, and StrToFloat refuses it.
  if (use == FieldUse::kText) {
    for (std::size_t at; (at = digits.find(kThousandsSeparator)) != std::string::npos;)
      digits.erase(at, kThousandsSeparator.size());
    std::erase(digits, ' ');
  }
  try {
    return StrToFloat(digits);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

bool SameFigure(std::string_view a, std::string_view b, FieldUse use) {
  // Equal texts match even when they are no numbers. Otherwise both must be readable: "0,5" and
  // "0,50" are the same figure, but two different texts that are no numbers always differ. The
  // comparison is in single precision, so decimals that round to the same float count as equal.
  if (a == b) return true;
  const std::optional<float> x = Figure(a, use);
  const std::optional<float> y = Figure(b, use);
  return x && y && *x == *y;
}

// One table file of both sets: its lines in each (none: no such file or
// unreadable) and the runs of fields read from it.
struct Compared {
  std::string path;  // the first catalogue spelling
  std::optional<std::vector<std::string>> first, second;
  std::vector<const FieldRun*> runs;
};

std::optional<std::vector<std::string>> LinesOf(const fs::path& root, std::string_view path) {
  const fs::path file = ResolveTablePath(root, path);
  if (file.empty()) return std::nullopt;
  return ReadNormTableLines(file);
}

// What a set lacks, and which: "нет строки во втором наборе".
std::string Absent(std::string_view what, bool inFirst) {
  return std::string(what) + (inFirst ? " в первом наборе" : " во втором наборе");
}

class Comparer {
 public:
  Comparer(const Compared& table, TableComparison& out) : t_(table), out_(out) {}

  void Run() {
    // A file that neither set can supply is no difference between them.
    if (!t_.first && !t_.second) return;
    if (!t_.first || !t_.second) {
      // The flag names the set that lacks the file, hence the negation.
      Differ(std::nullopt, std::nullopt, {}, {}, Absent("нет файла", !t_.first));
      return;
    }
    for (const FieldRun* run : t_.runs)
      for (long long line = run->lines.first; line <= run->lines.last; ++line) Line(*run, line);
  }

 private:
  void Line(const FieldRun& run, long long line) {
    const auto at = static_cast<std::size_t>(line);
    const bool inFirst = at < t_.first->size();
    const bool inSecond = at < t_.second->size();
    if (!inFirst && !inSecond) return;
    if (inFirst != inSecond) {
      // Several runs may read this line, but its absence is one difference.
      if (linesMissing_.insert(line).second)
        Differ(line, std::nullopt, {}, {}, Absent("нет строки", !inFirst));
      return;
    }
    const std::vector<std::string_view> a = FieldsOf((*t_.first)[at]);
    const std::vector<std::string_view> b = FieldsOf((*t_.second)[at]);
    // A run by sections goes to the end of the longer line, so that fields which one set has
    // beyond the other are reported too.
    const long long last =
        run.bySections ? static_cast<long long>(std::max(a.size(), b.size())) : run.lastField;
    for (long long field = run.firstField; field <= last; ++field) {
      // Where runs overlap, a field is compared once, in the way the first run uses it.
      if (!done_.insert({line, field}).second) continue;
      const auto f = static_cast<std::size_t>(field - 1);
      const bool hasA = f < a.size();
      const bool hasB = f < b.size();
      if (!hasA && !hasB) continue;
      ++out_.fieldsCompared;
      if (hasA && hasB && SameFigure(a[f], b[f], run.use)) continue;
      // The last text is printed only for a side that has no value, so it can be passed even when
      // both fields exist.
      Differ(line, field, hasA ? std::optional<std::string>(a[f]) : std::nullopt,
             hasB ? std::optional<std::string>(b[f]) : std::nullopt, "нет поля");
    }
  }

  void Differ(std::optional<long long> line, std::optional<long long> field,
              std::optional<std::string> a, std::optional<std::string> b, std::string missing) {
    out_.differences.push_back(
        {t_.path, line, field, std::move(a), std::move(b), std::move(missing)});
  }

  const Compared& t_;
  TableComparison& out_;
  std::set<std::pair<long long, long long>> done_;
  std::set<long long> linesMissing_;
};

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

}  // namespace

std::string TableDifference::Line() const {
  std::string place = path;
  if (line) place.append(":").append(IntegerText(*line));
  if (field) place.append(":").append(IntegerText(*field));
  // Without a field the difference concerns a whole line or file, and the text of what is missing
  // says it all. With one, both sides are shown, such as «0,50» ≠ нет поля.
  if (!field) return place + ": " + missing;
  const auto side = [this](const std::optional<std::string>& text) {
    return text ? "«" + *text + "»" : missing;
  };
  return place + ": " + side(first) + " ≠ " + side(second);
}

TableComparison CompareTableSets(const fs::path& first, const fs::path& second) {
  // Static because the tables below keep pointers to the runs inside these layouts.
  static const std::vector<TableLayout> kLayouts = CatalogueLayouts();
  // The two spellings of a file differ in letter case only.
  std::vector<Compared> tables;
  std::map<std::string, std::size_t> byFile;
  for (const TableLayout& layout : kLayouts) {
    // Holds positions because tables may move its elements as it grows. The files are read for the
    // first spelling; a later one only adds its runs.
    auto [at, added] = byFile.emplace(Lower(layout.catalogPath), tables.size());
    if (added) {
      Compared& table = tables.emplace_back();
      table.path = layout.catalogPath;
      table.first = LinesOf(first, layout.catalogPath);
      table.second = LinesOf(second, layout.catalogPath);
    }
    for (const FieldRun& run : layout.runs) tables[at->second].runs.push_back(&run);
  }
  TableComparison comparison;
  for (const Compared& table : tables) Comparer(table, comparison).Run();
  return comparison;
}

std::string TableComparisonText(const TableComparison& comparison, const fs::path& first,
                                const std::filesystem::path& second) {
  std::string out = "Сравнение наборов таблиц\nПервый:  " + first.string() +
                    "\nВторой:  " + second.string() + "\n\n";
  for (const TableDifference& difference : comparison.differences) out += difference.Line() + "\n";
  if (!comparison.differences.empty()) out += "\n";
  // A missing file or line adds a difference but no compared field, so the second number can
  // exceed the first.
  out += "Сравнено полей: " + IntegerText(comparison.fieldsCompared) +
         "; различий: " + IntegerText(comparison.differences.size()) + "\n";
  return out;
}

}  // namespace tch
