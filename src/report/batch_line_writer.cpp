// A batch's JSON line written straight from what the route's run left and
// the catalogue, with no norm sheet built.
#include "report/batch_line_writer.h"

#include <charconv>
#include <cstring>
#include <nlohmann/json.hpp>

#include "report/json_members.h"
#include "report/json_string.h"
#include "report/sheet_writers.h"
#include "route/station_lists.h"

namespace tch::report {

using namespace json_members;

namespace {

using Json = nlohmann::ordered_json;

// Each item's text as the member `key` after the member before it
// (,"key":"text"), then the member with "" for an index past the list.
std::vector<std::string> WrittenItems(const Key& key, const char* const* items, std::size_t count) {
  std::vector<std::string> written(count + 1);
  for (std::size_t i = 0; i <= count; ++i) {
    written[i] = key.after();
    AppendJsonString(written[i], i < count ? std::string_view(items[i]) : std::string_view());
  }
  return written;
}

// The last slot takes every index outside the list, negative ones too: with 3 items there are 4
// slots, and -1, 3 and 7 all give slot 3. WrittenItems makes at least one slot, so size() - 1
// cannot wrap.
const std::string& WrittenItem(const std::vector<std::string>& items, std::int32_t index) {
  const std::size_t past = items.size() - 1;
  return index < 0 || static_cast<std::size_t>(index) >= past
             ? items[past]
             : items[static_cast<std::size_t>(index)];
}

// A whole number as a JSON string: its digits need no escaping.
void AppendIntegerString(std::string& out, std::int64_t number) {
  // The longest 64-bit number takes 20 characters with its sign, so to_chars cannot run out of
  // room and its error code is not looked at.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  out += '"';
  out.append(digits, end);
  out += '"';
}

}  // namespace

// Escapes a text only when it differs from the one kept. `set` tells an empty text from nothing
// kept yet: without it a first empty text would equal the fresh `kept.text` and be written as
// nothing at all, not as an empty JSON string.
void BatchLineWriter::AppendKept(std::string& out, KeptText& kept, std::string_view text) {
  if (!kept.set || kept.text != text) {
    kept.set = true;
    kept.text = text;
    kept.written.clear();
    AppendJsonString(kept.written, text);
  }
  out += kept.written;
}

// An absent text writes null and leaves `kept` alone, so the same text on a later line is still
// found there.
void BatchLineWriter::AppendKeptOptional(std::string& out, KeptText& kept,
                                         const std::optional<std::string>& text) {
  if (text) {
    AppendKept(out, kept, *text);
  } else {
    out += "null";
  }
}

// Writes the result cells and notes where each text lands, for AppendCellText to copy from later
// in the same line. The places are offsets, not pointers, because the string may move as it grows.
// They are cleared first, since those of the line before would point at other text.
void BatchLineWriter::AppendCells(std::string& out, const ResultSheet& sheet) {
  cellTexts_.fill({});
  out += '{';
  bool first = true;
  for (Cell cell : ResultCells()) {
    const std::string_view name = first ? Key::Of(cell).first() : Key::Of(cell).after();
    first = false;
    const std::string& text = sheet.GetText(cell);
    // `start` is the place of the opening quote, so the noted piece includes both quotes. With 100
    // characters in `out`, a name of 8 and the text "12.5", it is 108: the line grows to 114, the
    // text fills 109 to 112, and the piece noted is 6 long.
    const std::size_t start = out.size() + name.size();
    if (json_string::WrittenUnchanged(text)) {
      // The name, the quotes and the text in one growth of the line.
      out.resize(start + text.size() + 2);
      char* const at = out.data() + start - name.size();
      std::memcpy(at, name.data(), name.size());
      at[name.size()] = '"';
      if (!text.empty()) std::memcpy(at + name.size() + 1, text.data(), text.size());
      at[name.size() + text.size() + 1] = '"';
    } else {
      out += name;
      AppendEscapedJsonString(out, text);
    }
    cellTexts_[static_cast<std::size_t>(cell)] = {start, out.size() - start};
  }
  out += '}';
}

// `out` must be the very string AppendCells wrote to, with nothing removed from its front since. A
// size of 0 can only mean a cell not written there, as even an empty text takes two quotes; its
// text then comes from the sheet.
void BatchLineWriter::AppendCellText(std::string& out, const ResultSheet& sheet, Cell cell) const {
  const WrittenAt& written = cellTexts_[static_cast<std::size_t>(cell)];
  if (written.size == 0) {
    AppendJsonString(out, sheet.GetText(cell));
  } else {
    // From earlier in the same string: append copies from the old room
    // before it lets it go, should the string grow.
    out.append(out, written.start, written.size);
  }
}

void BatchLineWriter::AppendRoute(std::string& out, const SheetSources& sources) const {
  ObjectWriter route(out);
  route.Optional("file", sources.routeFileName);
  {
    ArrayWriter stations(route.Name("stations"));
    for (const StationEntry& entry : sources.stations) {
      ObjectWriter station(stations.Next());
      station.Text("number", StationNumberText(entry.numberText));
      // The members from the lists, written with their names.
      std::string& members = out;
      // These pieces go round the ObjectWriter and bring their own commas, so they have to follow
      // a member written through it, here "number".
      members += entry.isTerminal ? kinds_[0] : kinds_[1];
      members += WrittenItem(transitTypes_, entry.transitType);
      members += WrittenItem(receiveEquipment_, entry.receiveEquipment);
      members += WrittenItem(transmitEquipment_, entry.transmitEquipment);
      members += WrittenItem(lineEquipment_, entry.lineEquipment);
      AppendIntegerString(station.Name("length"), entry.lengthKm);
    }
  }
  const RouteTotals totals = RouteTotalsOf(sources.stations);
  route.Number("simple_sections", totals.simpleSections);
  route.Number("length_km", totals.totalLengthKm);
}

void BatchLineWriter::AppendTables(std::string& out, const SheetTables& sheetTables) {
  ObjectWriter tables(out);
  AppendKept(tables.Name("folder"), folder_, sheetTables.folder);
  {
    ArrayWriter files(tables.Name("files"));
    for (const TableDigest& file : sheetTables.files) {
      ObjectWriter entry(files.Next());
      entry.Text("path", file.path);
      entry.Text("sha256", file.sha256);
    }
  }
  AppendKeptOptional(tables.Name("illustrative"), illustrative_, sheetTables.illustrative);
}

// Each member has a slot of its own in setTexts_: two different texts sharing one would push each
// other out and be escaped anew on every line.
void BatchLineWriter::AppendTableSet(std::string& out, const TableSetInfo& set) {
  ObjectWriter members(out);
  members.Bool("described", set.described());
  AppendKept(members.Name("name"), setTexts_[0], set.Name());
  AppendKeptOptional(members.Name("document"), setTexts_[1], Said(set.Document()));
  AppendKeptOptional(members.Name("edition"), setTexts_[2], Said(set.Edition()));
  AppendKeptOptional(members.Name("purpose"), setTexts_[3], Said(set.Purpose()));
  AppendKeptOptional(members.Name("status"), setTexts_[4], Said(set.Status()));
}

BatchLineWriter::BatchLineWriter()
    : transitTypes_(WrittenItems("transit", kTransitTypeItems, kTransitTypeCount)),
      receiveEquipment_(WrittenItems("receive", kChannelEquipmentItems, kChannelEquipmentCount)),
      transmitEquipment_(WrittenItems("transmit", kChannelEquipmentItems, kChannelEquipmentCount)),
      lineEquipment_(WrittenItems("line", kLineEquipmentItems, kLineEquipmentCount)) {
  // Both start as the bare member name; the text of each kind is appended to it below.
  kinds_ = {std::string(Key("kind").after()), std::string(Key("kind").after())};
  AppendJsonString(kinds_[0], kTerminalKindText);
  AppendJsonString(kinds_[1], kTransitKindText);
  for (ClauseState state :
       {ClauseState::kComputed, ClauseState::kNotComputed, ClauseState::kPartlyComputed})
    AppendJsonString(states_[static_cast<std::size_t>(state)], ClauseStateName(state));
  // The catalogue's members of every clause and cell, whatever the texts.
  for (const SheetClause& clause : SheetClauses(ResultSheet(), false)) {
    // Splits the clause's JSON at the places where a route's own text goes. For cells A and B,
    // `afterState` runs up to A's text, A's `after` closes A and runs up to B's text, and B's
    // `after` closes B, the list and the clause. A clause without cells has it all closed in
    // `afterState`.
    KeptClause& kept = clauses_.emplace_back();
    AppendClauseHead(kept.head, clause);
    kept.head += Key("state").after();
    kept.afterState = Key("cells").after();
    kept.afterState += '[';
    // Where the piece before a cell's text ends: after the state for the
    // first cell, after the cell before it for the others.
    std::string* beforeText = &kept.afterState;
    kept.cells.reserve(clause.cells.size());
    for (const SheetCell& cell : clause.cells) {
      // The first cell follows the opening bracket directly; a comma is due only between cells.
      if (beforeText != &kept.afterState) *beforeText += ',';
      AppendCellHead(*beforeText, cell);
      *beforeText += Key("text").after();
      KeptCell& keptCell = kept.cells.emplace_back();
      keptCell.cell = cell.cell;
      keptCell.after = cell.fixed ? ",\"fixed\":true}" : ",\"fixed\":false}";
      beforeText = &keptCell.after;
    }
    *beforeText += "]}";
  }
}

// Builds the channel's JSON again only when the details change. The reference is to a member that
// the next call may overwrite, so it is to be used at once.
const std::string& BatchLineWriter::ChannelText(const ChannelDetails& channel) {
  if (!channel_ || *channel_ != channel) {
    channel_ = channel;
    // An indent of -1 keeps the JSON on one line, as a line of the batch must be. The replace
    // handler puts a replacement character for bytes that are not UTF-8, where the default would
    // throw.
    channelText_ = ChannelJson(channel).dump(-1, ' ', false, Json::error_handler_t::replace);
  }
  return channelText_;
}

// Appends one complete line, ended by a line feed. The "cells" member has to be written before the
// clauses, which copy their texts from it. The inner block makes the writers close their brackets
// before the line feed is added.
void BatchLineWriter::Append(std::string& out, const SheetSources& sources,
                             std::string_view routeFile, SheetFileStore* files) {
  const RunRecord& run = sources.run;
  {
    ObjectWriter line(out);
    line.Text("route_file", routeFile);
    AppendCells(line.Name("cells"), sources.sheet);
    AppendTexts(line.Name("messages"), run.messages);
    line.Optional("error", run.error);
    line.Optional("error_detail", run.errorDetail);
    AppendKept(line.Name("data_root"), dataRoot_, sources.dataRoot.path.native());
    AppendHeading(line.Name("heading"), kSheetTitle, sources.routeFileName, sources.dateTime,
                  sources.version);
    line.Name("channel") += ChannelText(sources.channel);
    AppendRoute(line.Name("route"), sources);
    // The description is made again only for another path or source. The test for an empty one
    // covers the first route, whose root might equal the default describedRoot_.
    if (describedRoot_.path != sources.dataRoot.path ||
        describedRoot_.source != sources.dataRoot.source || describedFolder_.empty()) {
      describedRoot_ = sources.dataRoot;
      describedFolder_ = DescribeDataRoot(sources.dataRoot);
    }
    // Fills tables_ for this route, so it must come before the two calls that write from it.
    FillSheetTables(tables_, sources.dataRoot, run, files, &describedFolder_);
    AppendTables(line.Name("tables"), tables_);
    AppendTableSet(line.Name("table_set"), tables_.set);
    ArrayWriter clauses(line.Name("clauses"));
    const bool runStopped = run.error.has_value();
    const std::span<const ClauseInfo> catalogue = Clauses();
    for (std::size_t i = 0; i < clauses_.size(); ++i) {
      // The same index serves both lists, which holds only while the constructor fills clauses_ in
      // the catalogue's order.
      const KeptClause& clause = clauses_[i];
      // Next() gives back the line's own string, which AppendCellText relies on: its offsets count
      // from that string's start.
      std::string& entry = clauses.Next();
      entry += clause.head;
      entry +=
          states_[static_cast<std::size_t>(ClauseStateOf(sources.sheet, catalogue[i], runStopped))];
      entry += clause.afterState;
      for (const KeptCell& cell : clause.cells) {
        AppendCellText(entry, sources.sheet, cell.cell);
        entry += cell.after;
      }
    }
  }
  out += '\n';
}

}  // namespace tch::report
