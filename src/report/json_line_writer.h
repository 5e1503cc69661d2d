#pragma once

// One JSON Lines line of a batch, written straight into a string member by
// member. A batch of thousands of routes writes about 12 KB a route; building
// the nlohmann tree of the report and dumping it cost two thirds of a route's
// time, so the line is written here without a tree. The bytes are those of
// the tree dumped compactly (nlohmann's dump(-1) without ensure_ascii, a byte
// that is not UTF-8 as U+FFFD): a text goes out as it is only where nlohmann
// would write it unchanged, and every other text and every number is written
// by nlohmann itself.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/json_string.h"
#include "report/norm_sheet.h"

namespace tch::report {

// Appends {"route_file": ..., then the members of JsonReportObject(sheet) in
// the same order} and a line end.
void AppendJsonLine(std::string& out, const NormSheet& sheet, std::string_view routeFile);

// AppendJsonLine for many sheets, one after another. The members
// of a clause and of a cell that come from the catalogue (number, label,
// unit; name, row, row name, frequency) are the same in every route and make
// most of a line: the writer keeps the written form of each clause's and
// cell's, with the texts it was written from, and writes it again wherever
// those texts are the same.
class JsonLineWriter {
 public:
  void Append(std::string& out, const NormSheet& sheet, std::string_view routeFile);

 private:
  struct Written {
    bool set = false;
    std::array<std::string, 4> from;
    std::string text;
  };
  template <class Write>
  const std::string& Remembered(std::vector<Written>& slots, std::size_t index,
                                const std::array<std::string_view, 4>& from, Write write);
  void AppendClause(std::string& out, const SheetClause& clause);

  std::vector<Written> clauses_;  // by Clause
  std::vector<Written> cells_;    // by Cell
};

// The lines of a batch written from each route's sources without a sheet:
// BatchLineWriter in report/batch_line_writer.h.

// Appends {"route_file": ..., "refusal": ...} and a line end: the line of a
// route file that was refused.
void AppendRefusalLine(std::string& out, std::string_view refusal, std::string_view routeFile);

// The JSON report's names of a clause's state ("computed", "not_computed",
// "partly_computed") and of a cell's row ("excess", "decrease", "value").
std::string_view ClauseStateName(ClauseState state);
std::string_view CellRowKind(CellRow row);

// AppendJsonString: report/json_string.h.

}  // namespace tch::report
