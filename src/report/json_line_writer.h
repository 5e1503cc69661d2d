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

#include "report/norm_sheet.h"

namespace tch::report {

// Appends {"route_file": ..., then the members of JsonReportObject(sheet) in
// the same order} and a line end.
void AppendJsonLine(std::string& out, const NormSheet& sheet, std::string_view routeFile);

// AppendJsonLine for the routes of a batch, one after another. The members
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

// The lines of a batch written straight from each route's sources, with no
// NormSheet built: the bytes AppendJsonLine writes of
// BuildNormSheet(sources, files). The members of every clause and cell that
// come from the catalogue (number, label, unit; name, row, row name,
// frequency) are written once, when the writer is made, and kept over the
// routes; so is the channel's member while the details stay the same.
class BatchLineWriter {
 public:
  BatchLineWriter();
  void Append(std::string& out, const SheetSources& sources, std::string_view routeFile,
              SheetFileStore* files = nullptr);

 private:
  struct KeptCell {
    Cell cell;
    std::string head;  // {"name":...,"text":
    bool fixed = false;
  };
  struct KeptClause {
    std::string head;  // {"number":...,"state":
    std::vector<KeptCell> cells;
  };
  // A text as written the last time, written again while it is the same:
  // the data root, the folder, the illustrative words and the set's texts
  // are the same over the routes, and long.
  struct KeptText {
    bool set = false;
    std::string text;
    std::string written;
  };
  const std::string& ChannelText(const ChannelDetails& channel);
  void WriteCellTexts(const ResultSheet& sheet);
  std::string_view CellText(Cell cell) const;
  void AppendRoute(std::string& out, const SheetSources& sources) const;
  void AppendTables(std::string& out, const SheetTables& tables);
  void AppendTableSet(std::string& out, const TableSetInfo& set);
  static void AppendKept(std::string& out, KeptText& kept, std::string_view text);
  static void AppendKeptOptional(std::string& out, KeptText& kept,
                                 const std::optional<std::string>& text);

  std::vector<KeptClause> clauses_;  // in the order of Clauses()
  // Every cell's text as written, by Cell, for the route being written:
  // the "cells" member and the clauses write the same texts.
  std::string cellTexts_;
  std::array<std::size_t, kCellCount + 1> cellTextStarts_{};
  std::optional<ChannelDetails> channel_;
  std::string channelText_;
  // The list items' texts as written, by index; past the last, "".
  std::vector<std::string> transitTypes_, channelEquipment_, lineEquipment_;
  std::array<std::string, 2> kinds_;  // terminal, transit
  KeptText dataRoot_, folder_, illustrative_;
  std::array<KeptText, 5> setTexts_;  // name, document, edition, purpose, status
};

// Appends {"route_file": ..., "refusal": ...} and a line end: the line of a
// route file that was refused.
void AppendRefusalLine(std::string& out, std::string_view refusal, std::string_view routeFile);

// The JSON report's names of a clause's state ("computed", "not_computed",
// "partly_computed") and of a cell's row ("excess", "decrease", "value").
std::string_view ClauseStateName(ClauseState state);
std::string_view CellRowKind(CellRow row);

// Appends `text` as a JSON string: quoted as it is when it is valid UTF-8
// without a control byte, '"' or '\\'; otherwise as nlohmann writes it.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace tch::report
