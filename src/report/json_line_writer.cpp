#include "report/json_line_writer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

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

// Whether nlohmann's dump (ensure_ascii off) writes the text between its
// quotes unchanged: valid UTF-8 with no byte below 0x20, no '"' and no '\\'.
// Runs of ASCII are looked at eight bytes at a time, and the two-byte
// characters of Cyrillic text without a call, since every line holds
// kilobytes of both.
bool WrittenUnchanged(std::string_view text) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p != end) {
    const auto byte = static_cast<unsigned char>(*p);
    if (byte < 0x80) {
      std::uint64_t word;
      if (end - p >= 8 && (std::memcpy(&word, p, sizeof word), PlainAsciiWord(word))) {
        p += 8;
        continue;
      }
      if (byte < 0x20 || byte == '"' || byte == '\\') return false;
      ++p;
    } else if (byte >= 0xC2 && byte <= 0xDF && end - p >= 2 &&
               (static_cast<unsigned char>(p[1]) & 0xC0) == 0x80) {
      p += 2;
    } else {
      const std::size_t length =
          Utf8SequenceLength(std::string_view(p, static_cast<std::size_t>(end - p)));
      if (length == 0) return false;
      p += length;
    }
  }
  return true;
}

// Whether a member's name is ASCII that needs no escaping.
constexpr bool WrittenAsItIs(std::string_view name) {
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return c >= 0x20 && c <= 0x7E && c != '"' && c != '\\'; });
}

// The control names key the "cells" member; they are written as they are.
static_assert(std::all_of(catalogue::kCells.begin(), catalogue::kCells.end(),
                          [](const CellInfo& cell) { return WrittenAsItIs(cell.name); }),
              "a control name that needs escaping in JSON");

// A member's name, written as it is: a literal is checked while compiling.
class Key {
 public:
  consteval Key(const char* name) : name_(name) {  // NOLINT(google-explicit-constructor)
    if (!WrittenAsItIs(name_)) throw "a member name that needs escaping in JSON";
  }
  // A cell's control name, checked with the catalogue above.
  static Key Of(Cell cell) { return Key(ControlName(cell), 0); }
  std::string_view name() const { return name_; }

 private:
  constexpr Key(std::string_view name, int) : name_(name) {}
  std::string_view name_;
};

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
  std::string& Name(Key key) {
    if (!first_) out_ += ',';
    first_ = false;
    out_ += '"';
    out_ += key.name();
    out_ += "\":";
    return out_;
  }
  void Text(Key key, std::string_view text) { AppendJsonString(Name(key), text); }
  void Optional(Key key, const std::optional<std::string>& text) {
    AppendOptional(Name(key), text);
  }
  void Number(Key key, std::int64_t number) { AppendNumber(Name(key), number); }
  void Bool(Key key, bool value) { Name(key) += value ? "true" : "false"; }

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

void AppendCells(std::string& out, const NormSheet& sheet) {
  ObjectWriter cells(out);
  for (Cell cell : ResultCells()) cells.Text(Key::Of(cell), sheet.cells.GetText(cell));
}

void AppendHeading(std::string& out, const NormSheet& sheet) {
  ObjectWriter heading(out);
  heading.Text("title", sheet.heading.title);
  heading.Optional("route_file", sheet.heading.routeFile);
  heading.Text("date_time", sheet.heading.dateTime);
  heading.Text("version", sheet.heading.version);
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

void AppendRoute(std::string& out, const NormSheet& sheet) {
  ObjectWriter route(out);
  route.Optional("file", sheet.heading.routeFile);
  {
    ArrayWriter stations(route.Name("stations"));
    for (const RouteRow& row : sheet.route.rows) AppendStation(stations.Next(), row);
  }
  route.Number("simple_sections", sheet.route.simpleSections);
  route.Number("length_km", sheet.route.totalLengthKm);
}

void AppendTables(std::string& out, const NormSheet& sheet) {
  ObjectWriter tables(out);
  tables.Text("folder", sheet.tables.folder);
  {
    ArrayWriter files(tables.Name("files"));
    for (const TableDigest& file : sheet.tables.files) {
      ObjectWriter entry(files.Next());
      entry.Text("path", file.path);
      entry.Text("sha256", file.sha256);
    }
  }
  tables.Optional("illustrative", sheet.tables.illustrative);
}

void AppendClause(std::string& out, const SheetClause& clause) {
  ObjectWriter object(out);
  object.Text("number", clause.number);
  object.Text("label", clause.label);
  object.Text("unit", clause.unitText);
  object.Text("state", ClauseStateName(clause.state));
  ArrayWriter cells(object.Name("cells"));
  for (const SheetCell& cell : clause.cells) {
    ObjectWriter entry(cells.Next());
    entry.Text("name", cell.name);
    entry.Text("row", CellRowKind(cell.row));
    entry.Text("row_name", cell.rowName);
    entry.Text("frequency", cell.frequencyText);
    entry.Text("text", cell.text);
    entry.Bool("fixed", cell.fixed);
  }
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
    out += '"';
    out += text;
    out += '"';
  } else {
    out += Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
  }
}

void AppendJsonLine(std::string& out, const NormSheet& sheet, std::string_view routeFile) {
  {
    ObjectWriter line(out);
    line.Text("route_file", routeFile);
    AppendCells(line.Name("cells"), sheet);
    AppendTexts(line.Name("messages"), sheet.messages);
    line.Optional("error", sheet.error);
    line.Optional("error_detail", sheet.errorDetail);
    line.Text("data_root", sheet.tables.root.string());
    AppendHeading(line.Name("heading"), sheet);
    AppendRoute(line.Name("route"), sheet);
    AppendTables(line.Name("tables"), sheet);
    ArrayWriter clauses(line.Name("clauses"));
    for (const SheetClause& clause : sheet.clauses) AppendClause(clauses.Next(), clause);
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
