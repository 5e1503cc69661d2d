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

#include "report/sheet_writers.h"
#include "route/station_lists.h"
#include "text/utf8.h"

namespace tch::report {
namespace {

using Json = nlohmann::ordered_json;

// Whether eight bytes are all ASCII that nlohmann writes as it is: none
// with the high bit, none below 0x20, no '"' (0x22) and no '\\' (0x5C). The
// tests on whole words may flag a byte wrongly after one that is flagged
// rightly, never miss one; a flagged word is looked at byte by byte.
bool PlainAsciiWord(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighs = 0x8080808080808080u;
  const auto hasZero = [](std::uint64_t w) { return (w - kOnes) & ~w & kHighs; };
  const std::uint64_t below20 = (word - kOnes * 0x20) & ~word & kHighs;
  return ((word & kHighs) | below20 | hasZero(word ^ (kOnes * '"')) |
          hasZero(word ^ (kOnes * '\\'))) == 0;
}

// Whether a byte is ASCII that nlohmann writes as it is.
constexpr bool PlainAscii(unsigned char byte) {
  return byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\';
}

constexpr std::array<bool, 256> kPlainAscii = [] {
  std::array<bool, 256> plain{};
  for (std::size_t byte = 0; byte < plain.size(); ++byte)
    plain[byte] = PlainAscii(static_cast<unsigned char>(byte));
  return plain;
}();

// Whether nlohmann's dump (ensure_ascii off) writes the text between its
// quotes unchanged: valid UTF-8 with no byte below 0x20, no '"' and no '\\'.
// Runs of ASCII are looked at eight bytes at a time, then byte by byte, and
// runs of the two-byte characters of Cyrillic text without a call, since
// every line holds hundreds of short texts of both.
bool WrittenUnchanged(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char* const end = p + text.size();
  for (;;) {
    std::uint64_t word;
    while (end - p >= 8 && (std::memcpy(&word, p, sizeof word), PlainAsciiWord(word))) p += 8;
    while (p != end && kPlainAscii[*p]) ++p;
    if (p == end) return true;
    if (*p < 0x80) return false;  // a control byte, '"' or '\\'
    do {
      if (*p >= 0xC2 && *p <= 0xDF && end - p >= 2 && (p[1] & 0xC0) == 0x80) {
        p += 2;
      } else {
        const std::size_t length = Utf8SequenceLength(
            std::string_view(reinterpret_cast<const char*>(p), static_cast<std::size_t>(end - p)));
        if (length == 0) return false;
        p += length;
      }
    } while (p != end && *p >= 0x80);
  }
}

// Whether a member's name is ASCII that needs no escaping.
constexpr bool WrittenAsItIs(std::string_view name) {
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return c != 0x7F && PlainAscii(static_cast<unsigned char>(c)); });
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

void AppendJsonString(std::string& out, std::string_view text) {
  if (WrittenUnchanged(text)) {
    // The quotes and the text in one growth of `out`: a line holds hundreds
    // of short texts.
    const std::size_t at = out.size();
    out.resize(at + text.size() + 2);
    char* const quoted = out.data() + at;
    quoted[0] = '"';
    if (!text.empty()) std::memcpy(quoted + 1, text.data(), text.size());
    quoted[text.size() + 1] = '"';
  } else {
    out += Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
  }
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
std::vector<std::string> WrittenItems(const char* const* items, std::size_t count) {
  std::vector<std::string> written(count + 1);
  for (std::size_t i = 0; i < count; ++i) AppendJsonString(written[i], items[i]);
  AppendJsonString(written[count], "");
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

void BatchLineWriter::WriteCellTexts(const ResultSheet& sheet) {
  cellTexts_.clear();
  for (std::size_t i = 0; i < kCellCount; ++i) {
    cellTextStarts_[i] = cellTexts_.size();
    AppendJsonString(cellTexts_, sheet.GetText(static_cast<Cell>(i)));
  }
  cellTextStarts_[kCellCount] = cellTexts_.size();
}

std::string_view BatchLineWriter::CellText(Cell cell) const {
  const auto i = static_cast<std::size_t>(cell);
  return std::string_view(cellTexts_)
      .substr(cellTextStarts_[i], cellTextStarts_[i + 1] - cellTextStarts_[i]);
}

void BatchLineWriter::AppendRoute(std::string& out, const SheetSources& sources) const {
  ObjectWriter route(out);
  route.Optional("file", sources.routeFileName);
  {
    ArrayWriter stations(route.Name("stations"));
    for (const StationEntry& entry : sources.stations) {
      ObjectWriter station(stations.Next());
      station.Text("number", StationNumberText(entry.numberText));
      station.Name("kind") += entry.isTerminal ? kinds_[0] : kinds_[1];
      station.Name("transit") += WrittenItem(transitTypes_, entry.transitType);
      station.Name("receive") += WrittenItem(channelEquipment_, entry.receiveEquipment);
      station.Name("transmit") += WrittenItem(channelEquipment_, entry.transmitEquipment);
      station.Name("line") += WrittenItem(lineEquipment_, entry.lineEquipment);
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
    : transitTypes_(WrittenItems(kTransitTypeItems, kTransitTypeCount)),
      channelEquipment_(WrittenItems(kChannelEquipmentItems, kChannelEquipmentCount)),
      lineEquipment_(WrittenItems(kLineEquipmentItems, kLineEquipmentCount)) {
  AppendJsonString(kinds_[0], kTerminalKindText);
  AppendJsonString(kinds_[1], kTransitKindText);
  // The catalogue's members of every clause and cell, whatever the texts.
  for (const SheetClause& clause : SheetClauses(ResultSheet(), false)) {
    KeptClause& kept = clauses_.emplace_back();
    AppendClauseHead(kept.head, clause);
    kept.head += Key("state").after();
    kept.cells.reserve(clause.cells.size());
    for (const SheetCell& cell : clause.cells) {
      KeptCell& keptCell = kept.cells.emplace_back();
      keptCell.cell = cell.cell;
      AppendCellHead(keptCell.head, cell);
      keptCell.head += Key("text").after();
      keptCell.fixed = cell.fixed;
    }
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
    WriteCellTexts(sources.sheet);
    {
      ObjectWriter cells(line.Name("cells"));
      for (Cell cell : ResultCells()) cells.Name(Key::Of(cell)) += CellText(cell);
    }
    AppendTexts(line.Name("messages"), run.messages);
    line.Optional("error", run.error);
    line.Optional("error_detail", run.errorDetail);
    AppendKept(line.Name("data_root"), dataRoot_, sources.dataRoot.path.native());
    AppendHeading(line.Name("heading"), kSheetTitle, sources.routeFileName, sources.dateTime,
                  sources.version);
    line.Name("channel") += ChannelText(sources.channel);
    AppendRoute(line.Name("route"), sources);
    const SheetTables tables = SheetTablesOf(sources.dataRoot, run, files);
    AppendTables(line.Name("tables"), tables);
    AppendTableSet(line.Name("table_set"), tables.set);
    ArrayWriter clauses(line.Name("clauses"));
    const bool runStopped = run.error.has_value();
    const std::span<const ClauseInfo> catalogue = Clauses();
    for (std::size_t i = 0; i < clauses_.size(); ++i) {
      const KeptClause& clause = clauses_[i];
      std::string& entry = clauses.Next();
      entry += clause.head;
      AppendJsonString(entry,
                       ClauseStateName(ClauseStateOf(sources.sheet, catalogue[i], runStopped)));
      entry += Key("cells").after();
      {
        ArrayWriter cells(entry);
        for (const KeptCell& cell : clause.cells) {
          std::string& text = cells.Next();
          text += cell.head;
          text += CellText(cell.cell);
          text += cell.fixed ? ",\"fixed\":true}" : ",\"fixed\":false}";
        }
      }
      entry += '}';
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
