#pragma once

// The check of a transcription by double entry: two table sets typed in
// independently from the same document, compared field by field over every
// field a calculator can read (table_layouts.h). Two people rarely make the
// same slip, so every field where the two differ is one to look up in the
// document.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tch {

// One field (or line, or file) where the two sets differ: its catalogue path,
// line and field, and what each set holds there; none where a set has no
// such file, line or field.
struct TableDifference {
  std::string path;
  std::optional<long long> line;
  std::optional<long long> field;
  std::optional<std::string> first;
  std::optional<std::string> second;
  // What a side without a text lacks: "нет поля"; for a whole line or file,
  // which set lacks it: "нет строки во втором наборе".
  std::string missing = {};

  // PATH:LINE:FIELD: «2,81» ≠ «2,18», PATH:LINE:FIELD: «2,81» ≠ нет поля,
  // PATH:LINE: нет строки во втором наборе
  std::string Line() const;
};

struct TableComparison {
  std::vector<TableDifference> differences;
  long long fieldsCompared = 0;
  bool same() const { return differences.empty(); }
};

// Compares the tables under the data roots `first` and `second`: each
// table file once (the first catalogue spelling names it), every line and
// field a calculator can read from it, the norms by number of simple
// sections as far as either set's line goes. Numbers are compared as the
// calculators read them (2,8 and 2,80 are the same figure; so are 1 234,50
// and 1234,5 of a text shown unchanged); a field that is no number in either
// set is compared as text.
TableComparison CompareTableSets(const std::filesystem::path& first,
                                 const std::filesystem::path& second);

// The report for people: the two folders, each difference on a line of its
// own, and the count.
std::string TableComparisonText(const TableComparison& comparison,
                                const std::filesystem::path& first,
                                const std::filesystem::path& second);

}  // namespace tch
