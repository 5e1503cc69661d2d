#pragma once

// The check of a norm table set before it is used: for every table of the
// catalogue whether its file is found, and every line and field that a
// calculator can read from it (table_layouts.h), each problem named by
// PATH:LINE:FIELD; and how many simple sections the set reaches.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tables/table_layouts.h"

namespace tch {

// One problem of a table: where (the catalogue path, and the line and field
// unless it is the whole file) and what is wrong, in Russian.
struct TableProblem {
  std::string path;
  std::optional<long long> line;
  std::optional<long long> field;
  std::string what;

  // PATH:LINE:FIELD, or PATH for the whole file.
  std::string Place() const;
  // PATH:LINE:FIELD: what is wrong
  std::string Line() const;
};

// One field that a calculator can read, as the check found it.
struct CheckedField {
  std::string path;  // the first catalogue spelling that reads it
  long long line = 0;
  long long field = 1;
  FieldUse use = FieldUse::kNumber;
};

// Problems listed per table; a file damaged throughout is summed up beyond.
inline constexpr std::size_t kListedProblems = 1000;

// One table file, with the catalogue spellings that reach it.
struct CheckedTable {
  std::vector<std::string> catalogPaths;  // in catalogue order
  std::vector<std::string> readBy;        // for each spelling
  std::filesystem::path file;             // empty when not found
  std::string foundAs;                    // the file under the data root, '/' between names
  std::size_t lines = 0;                  // lines of the file
  long long fieldsChecked = 0;
  // The simple sections its norms by number of sections reach (fields 1..n
  // present and sound on every such line); none for a table whose fields do
  // not depend on the number of simple sections.
  std::optional<long long> sections;
  std::vector<TableProblem> problems;  // the first kListedProblems
  std::size_t problemsNotListed = 0;   // problems beyond those
};

struct TableSetCheck {
  std::vector<CheckedTable> tables;
  // The simple sections every route may have: the smallest reach over the
  // tables read by the number of simple sections.
  long long sections = 0;

  std::size_t ProblemCount() const;
  bool complete() const { return ProblemCount() == 0; }
};

// Checks the norm tables under `dataRoot` (the folder that holds DATA\).
// With `fields`, every field checked is appended to it, in catalogue order.
TableSetCheck CheckNormTables(const std::filesystem::path& dataRoot,
                              std::vector<CheckedField>* fields = nullptr);

// The problems of one table's lines, `lines` standing for the file that
// `catalogPath` names (matched ignoring letter case, so that every spelling
// of the file is checked), as CheckNormTables finds them.
std::vector<TableProblem> CheckNormTableLines(std::string_view catalogPath,
                                              const std::vector<std::string>& lines);

// Whether a text shown unchanged is written as the clause writes its computed
// values: an optional "-", the integer digits (no leading zero but a lone
// 0), a comma and two decimals; with the display format the integer digits
// are grouped in threes by a no-break space, as FormatDisplay writes them.
bool IsInShownForm(std::string_view text, ShownForm form);

}  // namespace tch
