/*
 * Writes a sheet, or the refusal of a route, as one JSON object on a single line ended by a line
 * break. Most members are appended directly to the output string through small object and array
 * writers whose scopes decide where brackets close, so an inner writer has to end before its
 * parent goes on. Only the channel is built as a tree and dumped. A JsonLineWriter also keeps the
 * opening text of clauses and cells between calls and reuses it while the words it was made from
 * stay the same, which pays off when one writer serves many sheets.
 */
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

#include "report/json_members.h"
#include "report/json_string.h"
#include "report/sheet_writers.h"
#include "text/utf8.h"

namespace tch::report {

using namespace json_members;

namespace {

using Json = nlohmann::ordered_json;

void AppendCells(std::string& out, const ResultSheet& sheet) {
  ObjectWriter cells(out);
  for (Cell cell : ResultCells()) cells.Text(Key::Of(cell), sheet.GetText(cell));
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
    // The inner block ends the array before the next member of the route is written; without it
    // the numbers below would land inside the list of stations.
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

// The name is written as it is, while the four facts after it pass through Said, so that an empty
// one counts as not given.
void AppendTableSet(std::string& out, const TableSetInfo& set) {
  ObjectWriter members(out);
  members.Bool("described", set.described());
  members.Text("name", set.Name());
  members.Optional("document", Said(set.Document()));
  members.Optional("edition", Said(set.Edition()));
  members.Optional("purpose", Said(set.Purpose()));
  members.Optional("status", Said(set.Status()));
}

}  // namespace

namespace json_members {

void AppendTexts(std::string& out, const std::vector<std::string>& texts) {
  ArrayWriter array(out);
  for (const std::string& text : texts) AppendJsonString(array.Next(), text);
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

// Turns an empty string into no value, so that Optional can tell a missing fact from a given one.
std::optional<std::string> Said(std::string value) {
  if (value.empty()) return std::nullopt;
  return value;
}

// {"name":...,"row":...,"row_name":...,"frequency":... of a cell, the
// object left open for its text.
void AppendCellHead(std::string& out, const SheetCell& cell) {
  // The opening brace has no partner here: AppendClause adds the text and the fixed flag and
  // closes the object. The first member takes first(), the ones after it after(), which supplies
  // the comma. Whatever is written here must depend only on the words AppendClause passes to
  // Remembered for a cell.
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
  // Left open for the state and the cells, which change from sheet to sheet and so are kept out of
  // the remembered text.
  out += '{';
  out += Key("number").first();
  AppendJsonString(out, clause.number);
  out += Key("label").after();
  AppendJsonString(out, clause.label);
  out += Key("unit").after();
  AppendJsonString(out, clause.unitText);
}

}  // namespace json_members

std::string_view ClauseStateName(ClauseState state) {
  switch (state) {
    case ClauseState::kComputed:
      return "computed";
    case ClauseState::kNotComputed:
      return "not_computed";
    case ClauseState::kPartlyComputed:
      return "partly_computed";
  }
  // Reached only by a value outside the enumerators; the switch has no default, so a compiler can
  // warn when a new state is not handled.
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
  // Lets the library do the escaping, quotes included, with bytes that are not UTF-8 replaced
  // instead of raising an exception.
  out += Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Returns the text kept in slot `index`, calling `write` only when the slot is new or one of the
// four source words differs. The text must depend on nothing but those words, or a stale one would
// be returned. The reference holds only until a later call makes the vector grow, so callers
// append it at once.
template <class Write>
const std::string& JsonLineWriter::Remembered(std::vector<Written>& slots, std::size_t index,
                                              const std::array<std::string_view, 4>& from,
                                              Write write) {
  // Grows to the highest index seen: index 5 on an empty vector makes six slots, five of them
  // unset until used. Indexes should therefore be small, as enumerator values are.
  if (index >= slots.size()) slots.resize(index + 1);
  Written& slot = slots[index];
  if (!slot.set || !std::equal(from.begin(), from.end(), slot.from.begin())) {
    std::copy(from.begin(), from.end(), slot.from.begin());
    // The slot may hold the text of an earlier sheet, and `write` only appends.
    slot.text.clear();
    write(slot.text);
    slot.set = true;
  }
  return slot.text;
}

void JsonLineWriter::AppendClause(std::string& out, const SheetClause& clause) {
  // Clauses need three source words, so the fourth is left empty and compares equal each time. A
  // member added to AppendClauseHead must have its word added here as well.
  out += Remembered(clauses_, static_cast<std::size_t>(clause.id),
                    {clause.number, clause.label, clause.unitText, {}},
                    [&](std::string& head) { AppendClauseHead(head, clause); });
  out += Key("state").after();
  AppendJsonString(out, ClauseStateName(clause.state));
  out += Key("cells").after();
  // Lives until the function returns, so the closing bracket is written on leaving, and the caller
  // must add the clause's brace afterwards.
  ArrayWriter cells(out);
  for (const SheetCell& cell : clause.cells) {
    std::string& entry = cells.Next();
    // Slots go by cell, and the row kind is compared as its written name. The text and the fixed
    // flag follow outside the remembered part, since they belong to this sheet's result.
    entry += Remembered(cells_, static_cast<std::size_t>(cell.cell),
                        {cell.name, CellRowKind(cell.row), cell.rowName, cell.frequencyText},
                        [&](std::string& head) { AppendCellHead(head, cell); });
    entry += Key("text").after();
    AppendJsonString(entry, cell.text);
    entry += Key("fixed").after();
    // Also closes the object that AppendCellHead opened.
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
    // Declared after `line`, so it is destroyed first: the list of clauses closes before the
    // object around it.
    ArrayWriter clauses(line.Name("clauses"));
    for (const SheetClause& clause : sheet.clauses) {
      AppendClause(clauses.Next(), clause);
      // Closes the clause left open by AppendClause, whose array of cells has ended by now.
      out += '}';
    }
  }
  // Stands outside the block because the closing brace is written when `line` is destroyed;
  // inside, the line break would come before it.
  out += '\n';
}

// Uses a new writer for each call, so nothing is remembered from one sheet to the next. For many
// sheets, keep one JsonLineWriter and call Append on it.
void AppendJsonLine(std::string& out, const NormSheet& sheet, std::string_view routeFile) {
  JsonLineWriter().Append(out, sheet, routeFile);
}

// A refused route still gets a line of its own, with the same route_file member first and
// `refusal` in place of the results, so a reader can tell the two kinds apart by that member.
void AppendRefusalLine(std::string& out, std::string_view refusal, std::string_view routeFile) {
  {
    ObjectWriter line(out);
    line.Text("route_file", routeFile);
    line.Text("refusal", refusal);
  }
  out += '\n';
}

}  // namespace tch::report
