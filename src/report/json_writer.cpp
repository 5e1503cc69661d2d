#include <nlohmann/json.hpp>

#include "report/sheet_writers.h"

namespace tch::report {
namespace {

using Json = nlohmann::ordered_json;

Json OptionalText(const std::optional<std::string>& text) { return text ? Json(*text) : Json(); }

std::string_view StateName(ClauseState state) {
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

std::string_view RowKind(CellRow row) {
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

Json RouteJson(const NormSheet& sheet) {
  Json route;
  route["file"] = OptionalText(sheet.heading.routeFile);
  Json& stations = route["stations"] = Json::array();
  for (const RouteRow& row : sheet.route.rows) {
    stations.push_back({{"number", row.number},
                        {"kind", row.kind},
                        {"transit", row.transit},
                        {"receive", row.receive},
                        {"transmit", row.transmit},
                        {"line", row.line},
                        {"length", row.length}});
  }
  route["simple_sections"] = sheet.route.simpleSections;
  route["length_km"] = sheet.route.totalLengthKm;
  return route;
}

Json TablesJson(const NormSheet& sheet) {
  Json tables;
  tables["folder"] = sheet.tables.folder;
  Json& files = tables["files"] = Json::array();
  for (const TableDigest& file : sheet.tables.files)
    files.push_back({{"path", file.path}, {"sha256", file.sha256}});
  tables["illustrative"] = OptionalText(sheet.tables.illustrative);
  return tables;
}

Json ClausesJson(const NormSheet& sheet) {
  Json clauses = Json::array();
  for (const SheetClause& clause : sheet.clauses) {
    Json cells = Json::array();
    for (const SheetCell& cell : clause.cells) {
      cells.push_back({{"name", cell.name},
                       {"row", RowKind(cell.row)},
                       {"row_name", cell.rowName},
                       {"frequency", cell.frequencyText},
                       {"text", cell.text},
                       {"fixed", cell.fixed}});
    }
    clauses.push_back({{"number", clause.number},
                       {"label", clause.label},
                       {"unit", clause.unitText},
                       {"state", StateName(clause.state)},
                       {"cells", std::move(cells)}});
  }
  return clauses;
}

}  // namespace

Json JsonReportObject(const NormSheet& sheet) {
  Json report;
  // The members the CLI's JSON report has always had, first and unchanged.
  // The cells are appended to the object's list of members as they are:
  // the catalogue's control names are distinct, and setting each by name
  // would search the members set before it.
  Json& cells = report["cells"] = Json::object();
  Json::object_t::Container& members = cells.get_ref<Json::object_t&>();
  members.reserve(ResultCells().size());
  for (Cell cell : ResultCells())
    members.emplace_back(std::string(ControlName(cell)), sheet.cells.GetText(cell));
  report["messages"] = sheet.messages;
  report["error"] = OptionalText(sheet.error);
  report["error_detail"] = OptionalText(sheet.errorDetail);
  report["data_root"] = sheet.tables.root.string();
  // The sheet's own members beside them.
  report["heading"] = {{"title", sheet.heading.title},
                       {"route_file", OptionalText(sheet.heading.routeFile)},
                       {"date_time", sheet.heading.dateTime},
                       {"version", sheet.heading.version}};
  report["route"] = RouteJson(sheet);
  report["tables"] = TablesJson(sheet);
  report["clauses"] = ClausesJson(sheet);
  return report;
}

std::string JsonReport(const NormSheet& sheet) {
  return JsonReportObject(sheet).dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace tch::report
