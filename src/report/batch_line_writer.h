#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "norms/result_cells.h"
#include "report/json_line_writer.h"
#include "report/norm_sheet.h"
#include "route/channel_details.h"
#include "tables/data_root.h"

namespace tch::report {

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
  // A clause is written as its head, its state, the text after the state
  // up to the first cell's text, then each cell's text and what follows it
  // up to the next text: the catalogue's part of every piece is kept.
  struct KeptCell {
    Cell cell;
    std::string after;  // ,"fixed":...}, then ,{"name":...,"text": or ]}
  };
  struct KeptClause {
    std::string head;        // {"number":...,"state":
    std::string afterState;  // ,"cells":[ then {"name":...,"text": of the first cell, or ]}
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
  void AppendCells(std::string& out, const ResultSheet& sheet);
  void AppendCellText(std::string& out, const ResultSheet& sheet, Cell cell) const;
  void AppendRoute(std::string& out, const SheetSources& sources) const;
  void AppendTables(std::string& out, const SheetTables& tables);
  void AppendTableSet(std::string& out, const TableSetInfo& set);
  static void AppendKept(std::string& out, KeptText& kept, std::string_view text);
  static void AppendKeptOptional(std::string& out, KeptText& kept,
                                 const std::optional<std::string>& text);

  std::vector<KeptClause> clauses_;  // in the order of Clauses()
  // Where the "cells" member of the line being written holds each result
  // cell's text as written (its start and size in the line's string), for
  // the clauses, which write the same texts again; a fixed cell, which that
  // member lacks, has none.
  struct WrittenAt {
    std::size_t start = 0;
    std::size_t size = 0;
  };
  std::array<WrittenAt, kCellCount> cellTexts_{};
  std::optional<ChannelDetails> channel_;
  std::string channelText_;
  // A station's members from the lists as written, name and text (,"transit":"..."),
  // by the item's index; past the last, the text "". The kind likewise.
  std::vector<std::string> transitTypes_, receiveEquipment_, transmitEquipment_, lineEquipment_;
  std::array<std::string, 2> kinds_;   // terminal, transit
  std::array<std::string, 3> states_;  // by ClauseState
  KeptText dataRoot_, folder_, illustrative_;
  SheetTables tables_;  // the route's, its room kept for the next
  DataRoot describedRoot_;
  std::string describedFolder_;       // DescribeDataRoot(describedRoot_)
  std::array<KeptText, 5> setTexts_;  // name, document, edition, purpose, status
};

}  // namespace tch::report
