#include "report/json_line_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "report/json_string.h"
#include "report/sheet_writers.h"
#include "route/station_lists.h"
#include "text/utf8.h"

namespace tch::report {
namespace {

using Json = nlohmann::ordered_json;

// Whether a member's name is ASCII that needs no escaping.
constexpr bool WrittenAsItIs(std::string_view name) {
  return std::all_of(name.begin(), name.end(), [](char c) {
    return c != 0x7F && json_string::PlainAscii(static_cast<unsigned char>(c));
  });
}

// The control names key the "cells" member; they are written as they are.
static_assert(std::all_of(catalogue::kCells.begin(), catalogue::kCells.end(),
                          [](const CellInfo& cell) { return WrittenAsItIs(cell.name); }),
              "a control name that needs escaping in JSON");

// A member's name as written after the member before it: ,"name": (one
// append a member). A literal is checked while compiling.
class Key {
 public:
  consteval Key(const char* name) {  // NOLINT(google-explicit-constructor)
    const std::string_view text(name);
    if (!WrittenAsItIs(text)) throw "a member name that needs escaping in JSON";
    Fill(text);
  }
  // A cell's control name, from the keys built while compiling below.
  static const Key& Of(Cell cell);
  // A name checked otherwise: the control names, by the catalogue's check
  // above.
  static constexpr Key Checked(std::string_view name) { return Key(name); }

  // The text after a member (the comma first) or as the first.
  std::string_view after() const { return {text_, size_}; }
  std::string_view first() const { return after().substr(1); }

 private:
  explicit constexpr Key(std::string_view name) { Fill(name); }
  constexpr void Fill(std::string_view name) {
    if (name.size() + 4 > sizeof text_) throw "a member name too long for Key";
    text_[0] = ',';
    text_[1] = '"';
    std::copy(name.begin(), name.end(), text_ + 2);
    text_[name.size() + 2] = '"';
    text_[name.size() + 3] = ':';
    size_ = name.size() + 4;
  }
  char text_[28] = {};
  std::size_t size_ = 0;
};

// The keys of the "cells" member, by Cell; a control name too long for a
// Key stops the compiling.
template <std::size_t... I>
constexpr std::array<Key, sizeof...(I)> CellKeys(std::index_sequence<I...>) {
  return {Key::Checked(catalogue::kCells[I].name)...};
}
constexpr std::array<Key, kCellCount> kCellKeys = CellKeys(std::make_index_sequence<kCellCount>());

const Key& Key::Of(Cell cell) { return kCellKeys[static_cast<std::size_t>(cell)]; }

void AppendNumber(std::string& out, std::int64_t number) { out += Json(number).dump(); }

void AppendOptional(std::string& out, const std::optional<std::string>& text) {
  if (text) {
    AppendJsonString(out, *text);
  } else {
    out += "null";
  }
}

// Writes the members of one object in order: the first without a comma
// before it, the object's braces around them.
class ObjectWriter {
 public:
  explicit ObjectWriter(std::string& out) : out_(out) { out_ += '{'; }
  ~ObjectWriter() { out_ += '}'; }
  ObjectWriter(const ObjectWriter&) = delete;
  ObjectWriter& operator=(const ObjectWriter&) = delete;

  // Writes the member's name and colon; its value follows.
  std::string& Name(const Key& key) {
    out_ += first_ ? key.first() : key.after();
    first_ = false;
    return out_;
  }
  void Text(const Key& key, std::string_view text) { AppendJsonString(Name(key), text); }
  void Optional(const Key& key, const std::optional<std::string>& text) {
    AppendOptional(Name(key), text);
  }
  void Number(const Key& key, std::int64_t number) { AppendNumber(Name(key), number); }
  void Bool(const Key& key, bool value) { Name(key) += value ? "true" : "false"; }

 private:
  std::string& out_;
  bool first_ = true;
};

// Writes the values of an array, a comma between them.
class ArrayWriter {
 public:
  explicit ArrayWriter(std::string& out) : out_(out) { out_ += '['; }
  ~ArrayWriter() { out_ += ']'; }
  ArrayWriter(const ArrayWriter&) = delete;
  ArrayWriter& operator=(const ArrayWriter&) = delete;

  // The place of the next value.
  std::string& Next() {
    if (!first_) out_ += ',';
    first_ = false;
    return out_;
  }

 private:
  std::string& out_;
  bool first_ = true;
};

void AppendTexts(std::string& out, const std::vector<std::string>& texts) {
  ArrayWriter array(out);
  for (const std::string& text : texts) AppendJsonString(array.Next(), text);
}

void AppendCells(std::string& out, const ResultSheet& sheet) {
  ObjectWriter cells(out);
  for (Cell cell : ResultCells()) cells.Text(Key::Of(cell), sheet.GetText(cell));
}

void AppendHeading(std::string& out, std::string_view title,
                   const std::optional<std::string>& routeFile, std::string_view dateTime,
                   std::string_view version) {
  ObjectWriter heading(out);
  heading.Text("title", title);
  heading.Optional("route_file", routeFile);
  heading.Text("date_time", dateTime);
  heading.Text("version", version);
}

void AppendStation(std::string& out, const RouteRow& row) {
  ObjectWriter station(out);
  station.Text("number", row.number);
  station.Text("kind", row.kind);
  station.Text("transit", row.transit);
  station.Text("receive", row.receive);
  station.Text("transmit", row.transmit);
  station.Text("line", row.line);
  station.Text("length", row.length);
}

void AppendRoute(std::string& out, const std::optional<std::string>& routeFile,
                 const RouteTable& table) {
  ObjectWriter route(out);
  route.Optional("file", routeFile);
  {
    ArrayWriter stations(route.Name("stations"));
    for (std::size_t i = 0; i < table.size(); ++i) AppendStation(stations.Next(), table.Row(i));
  }
  route.Number("simple_sections", table.simpleSections);
  route.Number("length_km", table.totalLengthKm);
}

void AppendTables(std::string& out, const SheetTables& sheetTables) {
  ObjectWriter tables(out);
  tables.Text("folder", sheetTables.folder);
  {
    ArrayWriter files(tables.Name("files"));
    for (const TableDigest& file : sheetTables.files) {
      ObjectWriter entry(files.Next());
      entry.Text("path", file.path);
      entry.Text("sha256", file.sha256);
    }
  }
  tables.Optional("illustrative", sheetTables.illustrative);
}

std::optional<std::string> Said(std::string value) {
  if (value.empty()) return std::nullopt;
  return value;
}

void AppendTableSet(std::string& out, const TableSetInfo& set) {
  ObjectWriter members(out);
  members.Bool("described", set.described());
  members.Text("name", set.Name());
  members.Optional("document", Said(set.Document()));
  members.Optional("edition", Said(set.Edition()));
  members.Optional("purpose", Said(set.Purpose()));
  members.Optional("status", Said(set.Status()));
}

// {"name":...,"row":...,"row_name":...,"frequency":... of a cell, the
// object left open for its text.
void AppendCellHead(std::string& out, const SheetCell& cell) {
  out += '{';
  out += Key("name").first();
  AppendJsonString(out, cell.name);
  out += Key("row").after();
  AppendJsonString(out, CellRowKind(cell.row));
  out += Key("row_name").after();
  AppendJsonString(out, cell.rowName);
  out += Key("frequency").after();
  AppendJsonString(out, cell.frequencyText);
}

// {"number":...,"label":...,"unit":... of a clause, left open.
void AppendClauseHead(std::string& out, const SheetClause& clause) {
  out += '{';
  out += Key("number").first();
  AppendJsonString(out, clause.number);
  out += Key("label").after();
  AppendJsonString(out, clause.label);
  out += Key("unit").after();
  AppendJsonString(out, clause.unitText);
}

}  // namespace

std::string_view ClauseStateName(ClauseState state) {
  switch (state) {
    case ClauseState::kComputed:
      return "computed";
    case ClauseState::kNotComputed:
      return "not_computed";
    case ClauseState::kPartlyComputed:
      return "partly_computed";
  }
  return "computed";
}

std::string_view CellRowKind(CellRow row) {
  switch (row) {
    case CellRow::kExcess:
      return "excess";
    case CellRow::kDecrease:
      return "decrease";
    case CellRow::kValue:
      return "value";
  }
  return "value";
}

void AppendEscapedJsonString(std::string& out, std::string_view text) {
  out += Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

template <class Write>
const std::string& JsonLineWriter::Remembered(std::vector<Written>& slots, std::size_t index,
                                              const std::array<std::string_view, 4>& from,
                                              Write write) {
  if (index >= slots.size()) slots.resize(index + 1);
  Written& slot = slots[index];
  if (!slot.set || !std::equal(from.begin(), from.end(), slot.from.begin())) {
    std::copy(from.begin(), from.end(), slot.from.begin());
    slot.text.clear();
    write(slot.text);
    slot.set = true;
  }
  return slot.text;
}

void JsonLineWriter::AppendClause(std::string& out, const SheetClause& clause) {
  out += Remembered(clauses_, static_cast<std::size_t>(clause.id),
                    {clause.number, clause.label, clause.unitText, {}},
                    [&](std::string& head) { AppendClauseHead(head, clause); });
  out += Key("state").after();
  AppendJsonString(out, ClauseStateName(clause.state));
  out += Key("cells").after();
  ArrayWriter cells(out);
  for (const SheetCell& cell : clause.cells) {
    std::string& entry = cells.Next();
    entry += Remembered(cells_, static_cast<std::size_t>(cell.cell),
                        {cell.name, CellRowKind(cell.row), cell.rowName, cell.frequencyText},
                        [&](std::string& head) { AppendCellHead(head, cell); });
    entry += Key("text").after();
    AppendJsonString(entry, cell.text);
    entry += Key("fixed").after();
    entry += cell.fixed ? "true}" : "false}";
  }
  // ArrayWriter closes the cells; the clause's brace follows.
}

void JsonLineWriter::Append(std::string& out, const NormSheet& sheet, std::string_view routeFile) {
  {
    ObjectWriter line(out);
    line.Text("route_file", routeFile);
    AppendCells(line.Name("cells"), sheet.cells);
    AppendTexts(line.Name("messages"), sheet.messages);
    line.Optional("error", sheet.error);
    line.Optional("error_detail", sheet.errorDetail);
    line.Text("data_root", sheet.tables.root.string());
    AppendHeading(line.Name("heading"), sheet.heading.title, sheet.heading.routeFile,
                  sheet.heading.dateTime, sheet.heading.version);
    line.Name("channel") +=
        ChannelJson(sheet.heading.channel).dump(-1, ' ', false, Json::error_handler_t::replace);
    AppendRoute(line.Name("route"), sheet.heading.routeFile, sheet.route);
    AppendTables(line.Name("tables"), sheet.tables);
    AppendTableSet(line.Name("table_set"), sheet.tables.set);
    ArrayWriter clauses(line.Name("clauses"));
    for (const SheetClause& clause : sheet.clauses) {
      AppendClause(clauses.Next(), clause);
      out += '}';
    }
  }
  out += '\n';
}

void AppendJsonLine(std::string& out, const NormSheet& sheet, std::string_view routeFile) {
  JsonLineWriter().Append(out, sheet, routeFile);
}

namespace {

// Each item's text as a JSON string, then "" for an index past the list.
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

const std::string& WrittenItem(const std::vector<std::string>& items, std::int32_t index) {
  const std::size_t past = items.size() - 1;
  return index < 0 || static_cast<std::size_t>(index) >= past
             ? items[past]
             : items[static_cast<std::size_t>(index)];
}

// A whole number as a JSON string: its digits need no escaping.
void AppendIntegerString(std::string& out, std::int64_t number) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  out += '"';
  out.append(digits, end);
  out += '"';
}

}  // namespace

void BatchLineWriter::AppendKept(std::string& out, KeptText& kept, std::string_view text) {
  if (!kept.set || kept.text != text) {
    kept.set = true;
    kept.text = text;
    kept.written.clear();
    AppendJsonString(kept.written, text);
  }
  out += kept.written;
}

void BatchLineWriter::AppendKeptOptional(std::string& out, KeptText& kept,
                                         const std::optional<std::string>& text) {
  if (text) {
    AppendKept(out, kept, *text);
  } else {
    out += "null";
  }
}

void BatchLineWriter::AppendCells(std::string& out, const ResultSheet& sheet) {
  cellTexts_.fill({});
  out += '{';
  bool first = true;
  for (Cell cell : ResultCells()) {
    const std::string_view name = first ? Key::Of(cell).first() : Key::Of(cell).after();
    first = false;
    const std::string& text = sheet.GetText(cell);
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
  kinds_ = {std::string(Key("kind").after()), std::string(Key("kind").after())};
  AppendJsonString(kinds_[0], kTerminalKindText);
  AppendJsonString(kinds_[1], kTransitKindText);
  for (ClauseState state :
       {ClauseState::kComputed, ClauseState::kNotComputed, ClauseState::kPartlyComputed})
    AppendJsonString(states_[static_cast<std::size_t>(state)], ClauseStateName(state));
  // The catalogue's members of every clause and cell, whatever the texts.
  for (const SheetClause& clause : SheetClauses(ResultSheet(), false)) {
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

const std::string& BatchLineWriter::ChannelText(const ChannelDetails& channel) {
  if (!channel_ || *channel_ != channel) {
    channel_ = channel;
    channelText_ = ChannelJson(channel).dump(-1, ' ', false, Json::error_handler_t::replace);
  }
  return channelText_;
}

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
    if (describedRoot_.path != sources.dataRoot.path ||
        describedRoot_.source != sources.dataRoot.source || describedFolder_.empty()) {
      describedRoot_ = sources.dataRoot;
      describedFolder_ = DescribeDataRoot(sources.dataRoot);
    }
    FillSheetTables(tables_, sources.dataRoot, run, files, &describedFolder_);
    AppendTables(line.Name("tables"), tables_);
    AppendTableSet(line.Name("table_set"), tables_.set);
    ArrayWriter clauses(line.Name("clauses"));
    const bool runStopped = run.error.has_value();
    const std::span<const ClauseInfo> catalogue = Clauses();
    for (std::size_t i = 0; i < clauses_.size(); ++i) {
      const KeptClause& clause = clauses_[i];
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

void AppendRefusalLine(std::string& out, std::string_view refusal, std::string_view routeFile) {
  {
    ObjectWriter line(out);
    line.Text("route_file", routeFile);
    line.Text("refusal", refusal);
  }
  out += '\n';
}

}  // namespace tch::report
