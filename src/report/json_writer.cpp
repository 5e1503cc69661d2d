/*
 * Turns one sheet into an ordered nlohmann tree and hands that tree to JsonReportText for the
 * report's text. JsonReportObject joins the objects built by the helpers below, and members come
 * out in the order in which they are added. AppendJsonLine writes the same members in the same
 * order without a tree, so a member added, renamed or moved here must change there too. Objects
 * are built through Members, which does not look for a name already present.
 */
#include <nlohmann/json.hpp>

#include "report/json_indented_writer.h"
#include "report/json_line_writer.h"
#include "report/sheet_writers.h"

namespace tch::report {
namespace {

using Json = nlohmann::ordered_json;

// No text becomes null, while a text that is present but empty stays "".
Json OptionalText(const std::optional<std::string>& text) { return text ? Json(*text) : Json(); }

// An object built member by member in the order added. The members are
// appended to the object's list as they are, the names being distinct:
// setting each by name would search the members set before it, which over
// the sheet's hundreds of cells costs more than the rest of the report.
class Members {
 public:
  // `count` only reserves room: a wrong count costs a reallocation or some spare memory and never
  // changes the JSON.
  explicit Members(std::size_t count) : json_(Json::object()) { list().reserve(count); }
  // Since no earlier name is compared, adding a name twice would write the member twice instead of
  // replacing the first value.
  Members& Add(std::string_view name, Json value) {
    list().emplace_back(std::string(name), std::move(value));
    return *this;
  }
  // Moves the tree out and leaves null behind, so this must be the last call: an Add after it
  // would make get_ref throw on a value that is no longer an object.
  Json Take() { return std::move(json_); }

 private:
  // An ordered_map is derived from its vector of pairs; taking it as that vector is what gives Add
  // a plain append.
  Json::object_t::Container& list() { return json_.get_ref<Json::object_t&>(); }
  Json json_;
};

// Starting from Json::array() keeps an empty list as [], where a default Json would be null.
Json ArrayOf(std::size_t count) {
  Json array = Json::array();
  array.get_ref<Json::array_t&>().reserve(count);
  return array;
}

// Rows come through RouteTable::Row, so the JSON is the same whether the table owns its stations
// or points into a Route. A station's "number" and "length" are texts, while "simple_sections" and
// "length_km" are numbers.
Json RouteJson(const NormSheet& sheet) {
  Json stations = ArrayOf(sheet.route.size());
  for (std::size_t i = 0; i < sheet.route.size(); ++i) {
    const RouteRow row = sheet.route.Row(i);
    stations.push_back(Members(7)
                           .Add("number", row.number)
                           .Add("kind", row.kind)
                           .Add("transit", row.transit)
                           .Add("receive", row.receive)
                           .Add("transmit", row.transmit)
                           .Add("line", row.line)
                           .Add("length", row.length)
                           .Take());
  }
  return Members(4)
      .Add("file", OptionalText(sheet.heading.routeFile))
      .Add("stations", std::move(stations))
      .Add("simple_sections", sheet.route.simpleSections)
      .Add("length_km", sheet.route.totalLengthKm)
      .Take();
}

Json TablesJson(const NormSheet& sheet) {
  Json files = ArrayOf(sheet.tables.files.size());
  for (const TableDigest& file : sheet.tables.files)
    files.push_back(Members(2).Add("path", file.path).Add("sha256", file.sha256).Take());
  return Members(3)
      .Add("folder", sheet.tables.folder)
      .Add("files", std::move(files))
      .Add("illustrative", OptionalText(sheet.tables.illustrative))
      .Take();
}

// The set's identity: null for what its manifest does not say; an
// undescribed set has "described": false and the name "без описания".
Json TableSetJson(const TableSetInfo& set) {
  // These getters give plain strings, so emptiness is the only sign of a missing value, unlike the
  // optionals that OptionalText takes.
  const auto text = [](const std::string& value) { return value.empty() ? Json() : Json(value); };
  return Members(6)
      .Add("described", set.described())
      .Add("name", set.Name())
      .Add("document", text(set.Document()))
      .Add("edition", text(set.Edition()))
      .Add("purpose", text(set.Purpose()))
      .Add("status", text(set.Status()))
      .Take();
}

// The cells are written as a flat list with their row and frequency beside them; the clause's
// frequency table is not written, since it holds the same cell texts arranged by line.
Json ClausesJson(const NormSheet& sheet) {
  Json clauses = ArrayOf(sheet.clauses.size());
  for (const SheetClause& clause : sheet.clauses) {
    Json cells = ArrayOf(clause.cells.size());
    for (const SheetCell& cell : clause.cells) {
      cells.push_back(Members(6)
                          .Add("name", cell.name)
                          .Add("row", CellRowKind(cell.row))
                          .Add("row_name", cell.rowName)
                          .Add("frequency", cell.frequencyText)
                          .Add("text", cell.text)
                          .Add("fixed", cell.fixed)
                          .Take());
    }
    clauses.push_back(Members(5)
                          .Add("number", clause.number)
                          .Add("label", clause.label)
                          .Add("unit", clause.unitText)
                          .Add("state", ClauseStateName(clause.state))
                          .Add("cells", std::move(cells))
                          .Take());
  }
  return clauses;
}

}  // namespace

// Each known field is written even when it is empty, as null, so the keys do not vary from sheet
// to sheet. The extra one in the count is "other".
Json ChannelJson(const ChannelDetails& details) {
  Members channel(kChannelDetailFieldCount + 1);
  for (const ChannelDetailField& field : ChannelDetailFields()) {
    const std::string& value = details.*field.member;
    channel.Add(field.jsonKey, value.empty() ? Json() : Json(value));
  }
  // The free lines are an array of key and value pairs rather than an object, so their order is
  // kept and two lines with the same key both survive.
  Json other = ArrayOf(details.otherLines.size());
  for (const std::string& line : details.otherLines) {
    auto [key, value] = SplitOtherLine(line);
    other.push_back(Members(2).Add("key", std::move(key)).Add("value", std::move(value)).Take());
  }
  channel.Add("other", std::move(other));
  return channel.Take();
}

// Unless `route` is kInTree, the "route" member is null but still holds its place in the order,
// and the station rows are not built.
Json JsonReportObject(const NormSheet& sheet, RouteMember route) {
  // The run's members first: the cells by control name, the messages, the
  // error with its place and the data root.
  Members cells(ResultCells().size());
  for (Cell cell : ResultCells()) cells.Add(ControlName(cell), sheet.cells.GetText(cell));
  return Members(12)
      .Add("cells", cells.Take())
      .Add("messages", sheet.messages)
      .Add("error", OptionalText(sheet.error))
      .Add("error_detail", OptionalText(sheet.errorDetail))
      .Add("data_root", sheet.tables.root.string())
      // The sheet's own members beside them.
      .Add("heading", Members(4)
                          .Add("title", sheet.heading.title)
                          .Add("route_file", OptionalText(sheet.heading.routeFile))
                          .Add("date_time", sheet.heading.dateTime)
                          .Add("version", sheet.heading.version)
                          .Take())
      .Add("channel", ChannelJson(sheet.heading.channel))
      .Add("route", route == RouteMember::kInTree ? RouteJson(sheet) : Json())
      .Add("tables", TablesJson(sheet))
      .Add("table_set", TableSetJson(sheet.tables.set))
      .Add("clauses", ClausesJson(sheet))
      .Take();
}

// The tree carries null for the route here, which is why the sheet is passed on beside it.
std::string JsonReport(const NormSheet& sheet) {
  return JsonReportText(JsonReportObject(sheet, RouteMember::kFromSheet), sheet);
}

}  // namespace tch::report
