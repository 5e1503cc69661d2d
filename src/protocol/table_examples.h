#pragma once

// The check of a transcription by the document's worked examples. A set may
// carry them under DATA/EXAMPLES: NAME.csv, a route file, and beside it
// NAME.expected.txt, the cells the document's example gives, one a line:
//
//   2.4;300;0,60          a measurement-style key and the figure
//   2.5;1 234,50
//   StaticText60;1 234,50 a control name and the cell's text, compared as text
//
// (UTF-8 or Windows-1251, '#' comment lines). Each example is computed with
// the set's tables; a cell whose figure differs is listed with the table
// fields the calculation read for it (the explanation trace), so that a
// mistyped field is found from the wrong figure it gave.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "norms/explanation.h"
#include "norms/result_cells.h"

namespace tch::protocol {

// The folder of the examples under the data root (any letter case).
inline constexpr std::string_view kExamplesFolder = "DATA\\EXAMPLES";

// A cell of an example whose computed figure is not the document's.
struct ExampleDifference {
  std::size_t line = 0;          // of NAME.expected.txt, from 1
  std::string key;               // as written: "2.4;300" or "StaticText1"
  std::string expected;          // the document's figure or text
  std::string computed;          // the cell's text
  std::vector<TableRead> reads;  // the fields the cell was computed from
};

struct ExampleResult {
  std::string name;                   // NAME
  std::vector<std::string> problems;  // files that do not read: "NAME.expected.txt:3: what"
  std::optional<std::string> error;   // the error that stopped the run, with its detail
  std::size_t cellsCompared = 0;
  std::vector<ExampleDifference> differences;
  std::set<std::string> tablesRead;  // the files the run read, relative to the data root

  bool passed() const { return problems.empty() && !error && differences.empty(); }
};

struct ExamplesCheck {
  std::vector<ExampleResult> examples;  // in file name order
  bool passed() const;
};

// Computes every example under `dataRoot`; none when the set has no
// DATA/EXAMPLES folder.
ExamplesCheck CheckTableExamples(const std::filesystem::path& dataRoot);

// The report for people, in Russian: each example with its count of cells
// compared, each cell that differs and the fields it was computed from.
std::string ExamplesCheckText(const ExamplesCheck& check);

}  // namespace tch::protocol
