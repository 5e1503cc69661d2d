/*
 * Gathers what one run produced into a NormSheet, the form from which the report writers work.
 * BuildNormSheet passes its sources to BuildSheet, which fills the heading, the route table, the
 * clauses with their cells and states, the facts about the table files, and the run's messages and
 * error. A route table either owns StationEntry values or points at the Stations of a Route, and
 * RouteTable::Row hides the difference. When a SheetFileStore is given, the facts about the files
 * are asked of it instead of being read here.
 */
#include "report/norm_sheet.h"

#include <algorithm>
#include <utility>

#include "norms/simple_sections.h"
#include "report/table_digest.h"
#include "route/station_lists.h"
#include "text/integer_text.h"

namespace tch::report {
namespace {

// An index outside the list gives an empty text instead of a read past its end: with three items,
// 2 gives the last one, while -1 and 3 give nothing.
std::string_view ItemText(const char* const* items, std::size_t count, std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= count) return {};
  return items[index];
}

}  // namespace

// Spaces and underscores are dropped in front in any mixture, but only spaces at the end: "_ 12 "
// gives "12" and "_1_" gives "1_". A field of nothing else gives an empty text. The result is a
// view into `field` and must not outlive it.
std::string_view StationNumberText(std::string_view field) {
  const std::size_t first = field.find_first_not_of(" _");
  if (first == std::string_view::npos) return {};
  std::string_view number = field.substr(first);
  while (!number.empty() && number.back() == ' ') number.remove_suffix(1);
  return number;
}

// Each length counts, the first station's included, but the first station never closes a section:
// if IsTchPoint holds for stations 0, 2 and 4, there are two simple sections.
RouteTotals RouteTotalsOf(std::span<const StationEntry> stations) {
  RouteTotals totals;
  for (std::size_t i = 0; i < stations.size(); ++i) {
    totals.totalLengthKm += stations[i].lengthKm;
    // IsTchPoint takes a Station, so a temporary one carries the transit type to it and its other
    // members keep their defaults. If the test came to depend on another member, that would have
    // to be copied here too, or the totals would differ from those taken over a Route.
    Station station;
    station.transitType = stations[i].transitType;
    if (i > 0 && IsTchPoint(station)) ++totals.simpleSections;
  }
  return totals;
}

RouteTable BuildRouteTable(std::vector<StationEntry> stations) {
  RouteTable table;
  // The totals have to be taken before the stations are moved into the table below.
  const RouteTotals totals = RouteTotalsOf(stations);
  table.simpleSections = totals.simpleSections;
  table.totalLengthKm = totals.totalLengthKm;
  table.stations = std::move(stations);
  return table;
}

// The same over the Stations of a Route, which stay where they are.
RouteTable BuildRouteTable(const Station* head) {
  // The table keeps bare pointers, so the list must outlive it and its nodes must stay in place. A
  // null head gives an empty table with zero totals.
  RouteTable table;
  std::size_t count = 0;
  // Counting first allows a single reservation, as a linked list does not know its length.
  for (const Station* s = head; s != nullptr; s = s->next) ++count;
  table.routeStations.reserve(count);
  for (const Station* s = head; s != nullptr; s = s->next) {
    table.totalLengthKm += s->lengthKm;
    // The head is passed over for the same reason as index 0 in RouteTotalsOf.
    if (s != head && IsTchPoint(*s)) ++table.simpleSections;
    table.routeStations.push_back(s);
  }
  return table;
}

namespace {

// Null means that the clause has no frequency table; BuildCell then names the row by the cell's
// caption, and BuildClause leaves the clause's table unset.
const FrequencyTable* FrequencyTableOf(Clause clause) {
  for (const FrequencyTable* table :
       {&catalogue::kFrequencyResponseTable, &catalogue::kGroupDelayTable}) {
    if (table->clause == clause) return table;
  }
  return nullptr;
}

// "Превышение, дБ" -> "Превышение": the row header without its unit.
std::string_view RowName(std::string_view header) { return header.substr(0, header.find(',')); }

SheetCell BuildCell(const ResultSheet& sheet, Cell cell, const FrequencyTable* table) {
  const CellInfo& info = Info(cell);
  // The values go by position, so a member added to SheetCell must be matched here. The two empty
  // ones are the row name and the frequency text, which depend on the table.
  SheetCell out{cell, std::string(info.name), info.row,         {}, info.frequencyHz,
                {},   sheet.GetText(cell),    IsFixedCell(cell)};
  if (table != nullptr) {
    // In a clause with a table, a row other than kExcess takes the decrease header.
    out.rowName = RowName(info.row == CellRow::kExcess ? table->excessHeader.text
                                                       : table->decreaseHeader.text);
    // A frequency of 0 in such a clause means the whole band, written as the first and last column
    // headers joined by a dash.
    out.frequencyText = info.frequencyHz != 0
                            ? IntegerText(info.frequencyHz)
                            : std::string(table->columns.front().header.text) + "–" +
                                  std::string(table->columns.back().header.text);
  } else {
    out.rowName = info.caption;
  }
  return out;
}

// The table of a clause from its cells, built already: a cell looked up
// among the clause's few dozen rather than the whole catalogue.
FrequencyTableText BuildFrequencyTable(const std::vector<SheetCell>& cells,
                                       const FrequencyTable& table) {
  FrequencyTableText text{std::string(table.frequencyHeader.text),
                          std::string(table.excessHeader.text),
                          std::string(table.decreaseHeader.text),
                          {}};
  // The pointer leads into `cells` and is good only while that vector is unchanged.
  const auto cellAt = [&](CellRow row, int hz) -> const SheetCell* {
    for (const SheetCell& cell : cells)
      if (cell.row == row && cell.frequencyHz == hz) return &cell;
    return nullptr;
  };
  // A missing cell gives an empty text, not an error. This is how the decrease stays blank at the
  // measuring frequencies when the clause has one decrease for the whole band.
  const auto cellText = [&](CellRow row, int hz) {
    const SheetCell* cell = cellAt(row, hz);
    return cell != nullptr ? cell->text : std::string();
  };
  text.lines.reserve(table.columns.size() + 1);
  for (const FrequencyColumn& column : table.columns) {
    text.lines.push_back({column.hz, std::string(column.header.text),
                          cellText(CellRow::kExcess, column.hz),
                          cellText(CellRow::kDecrease, column.hz)});
  }
  // The whole-band line is added last, with 0 as its frequency and no excess. BuildMask in
  // mask_plot.cpp knows it by that 0, so a measuring line must never have it.
  if (const SheetCell* band = cellAt(CellRow::kDecrease, 0)) {
    text.lines.push_back({0,
                          std::string(table.columns.front().header.text) + "–" +
                              std::string(table.columns.back().header.text),
                          {},
                          band->text});
  }
  return text;
}

// The cells are built before the table, because the table takes its texts from them. The state is
// worked out from the result sheet itself.
SheetClause BuildClause(const ResultSheet& sheet, const ClauseInfo& info, bool runStopped) {
  const FrequencyTable* table = FrequencyTableOf(info.id);
  SheetClause clause{info.id,
                     std::string(info.number),
                     std::string(info.label.text),
                     info.tab,
                     info.unit,
                     std::string(info.unitText()),
                     {},
                     {},
                     std::nullopt};
  clause.cells.reserve(info.cells.size());
  for (Cell cell : info.cells) clause.cells.push_back(BuildCell(sheet, cell, table));
  if (table != nullptr) clause.table = BuildFrequencyTable(clause.cells, *table);
  clause.state = ClauseStateOf(sheet, info, runStopped);
  return clause;
}

}  // namespace

// A run that was not stopped makes the clause computed even if some cells are empty. After a stop,
// the empty results decide: of ten results, none empty is computed, four empty is partly computed
// and ten empty is not computed.
ClauseState ClauseStateOf(const ResultSheet& sheet, const ClauseInfo& clause, bool runStopped) {
  if (!runStopped) return ClauseState::kComputed;
  std::size_t results = 0, empty = 0;
  for (Cell cell : clause.cells) {
    // Fixed cells enter neither count; otherwise their texts could make a clause without a single
    // result look partly computed.
    if (IsFixedCell(cell)) continue;
    ++results;
    empty += sheet.GetText(cell).empty();
  }
  // This test comes first so that a clause with only fixed cells, where both counts are 0, is
  // computed and not "not computed".
  if (empty == 0) return ClauseState::kComputed;
  return empty == results ? ClauseState::kNotComputed : ClauseState::kPartlyComputed;
}

std::vector<SheetClause> SheetClauses(const ResultSheet& sheet, bool runStopped) {
  std::vector<SheetClause> clauses;
  clauses.reserve(Clauses().size());
  for (const ClauseInfo& clause : Clauses())
    clauses.push_back(BuildClause(sheet, clause, runStopped));
  return clauses;
}

SheetTables SheetTablesOf(const DataRoot& dataRoot, const RunRecord& run, SheetFileStore* files) {
  SheetTables tables;
  FillSheetTables(tables, dataRoot, run, files);
  return tables;
}

// Fills an existing object, so a caller can use one SheetTables again. `folder`, when given, is
// taken as the folder's description and spares the call to DescribeDataRoot.
void FillSheetTables(SheetTables& tables, const DataRoot& dataRoot, const RunRecord& run,
                     SheetFileStore* files, const std::string* folder) {
  // Comparing the native strings is exact, whereas comparing paths goes by their parts and would
  // take "a//b" and "a/b" as equal, keeping the old spelling. An unchanged root is not copied
  // again.
  if (tables.root.native() != dataRoot.path.native()) tables.root = dataRoot.path;
  tables.folder = folder != nullptr ? *folder : DescribeDataRoot(dataRoot);
  const std::filesystem::path& root = dataRoot.path;
  if (files != nullptr) {
    files->DigestTables(root, run.tablesRead, run.tableBytes, tables.files);
  } else {
    tables.files = DigestTables(root, run.tablesRead, run.tableBytes);
  }
  // Must come before the table set, whose illustrative flag is whether these words were found.
  tables.illustrative = files != nullptr ? files->IllustrativeWords(root) : IllustrativeWords(root);
  if (files != nullptr) {
    tables.set = files->TableSet(root, tables.illustrative.has_value());
  } else {
    tables.set = ReadTableSet(root);
    tables.set.illustrative = tables.illustrative.has_value();
  }
}

// The pointers are used when there are any, otherwise the owned entries; the builders above fill
// only one of the two. An index past the end throws std::out_of_range through at(), and so does
// any index into an empty route. An equipment or transit index outside its list shows as an empty
// text.
RouteRow RouteTable::Row(std::size_t index) const {
  if (!routeStations.empty()) {
    const Station& station = *routeStations.at(index);
    return {IntegerText(station.number),
            station.isTerminal ? "Оконечная" : "Транзитная",
            ItemText(kTransitTypeItems, kTransitTypeCount, station.transitType),
            ItemText(kChannelEquipmentItems, kChannelEquipmentCount, station.receiveEquipment),
            ItemText(kChannelEquipmentItems, kChannelEquipmentCount, station.transmitEquipment),
            ItemText(kLineEquipmentItems, kLineEquipmentCount, station.lineEquipment),
            IntegerText(station.lengthKm)};
  }
  const StationEntry& entry = stations.at(index);
  // An entry holds its number as text, so it is trimmed here, while a Station's number is an
  // integer and is formatted.
  return {std::string(StationNumberText(entry.numberText)),
          entry.isTerminal ? kTerminalKindText : kTransitKindText,
          ItemText(kTransitTypeItems, kTransitTypeCount, entry.transitType),
          ItemText(kChannelEquipmentItems, kChannelEquipmentCount, entry.receiveEquipment),
          ItemText(kChannelEquipmentItems, kChannelEquipmentCount, entry.transmitEquipment),
          ItemText(kLineEquipmentItems, kLineEquipmentCount, entry.lineEquipment),
          IntegerText(entry.lengthKm)};
}

// `withEmpty` concerns only the known fields; the other lines always follow them, in their own
// order.
std::vector<DetailLine> ChannelDetailLines(const ChannelDetails& details, bool withEmpty) {
  std::vector<DetailLine> lines;
  for (const ChannelDetailField& field : ChannelDetailFields()) {
    const std::string& value = details.*field.member;
    if (withEmpty || !value.empty()) lines.push_back({std::string(field.label), value});
  }
  for (const std::string& line : details.otherLines) {
    auto [key, value] = SplitOtherLine(line);
    lines.push_back({std::move(key), std::move(value)});
  }
  return lines;
}

// Three stations with two simple sections and 450 km in all give "Станций: 3. Простых участков: 2.
// Общая длина: 450 км."
std::string RouteSummary(const RouteTable& route) {
  return "Станций: " + IntegerText(route.size()) +
         ". Простых участков: " + IntegerText(route.simpleSections) +
         ". Общая длина: " + IntegerText(route.totalLengthKm) + " км.";
}

// Both lines are there even when a name is empty, unlike the empty fields that ChannelDetailLines
// can drop.
std::vector<SignatureLine> SignatureLines(const ChannelDetails& details) {
  return {{"Составил", details.measuredBy}, {"Проверил", details.checkedBy}};
}

// The time is shown in the machine's local time zone, without seconds. A std::tm counts months
// from 0 and years from 1900, hence the additions: tm_mon 0 gives "01" and tm_year 100 gives
// "2000".
std::string SheetDateTime(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  return ZeroFilledText(local.tm_mday, 2) + "." + ZeroFilledText(local.tm_mon + 1, 2) + "." +
         ZeroFilledText(local.tm_year + 1900, 4) + " " + ZeroFilledText(local.tm_hour, 2) + ":" +
         ZeroFilledText(local.tm_min, 2);
}

namespace {

// `stations` is used only when there is no routeHead. With a routeHead the sheet points into the
// caller's Route, which must then outlive the sheet.
NormSheet BuildSheet(const SheetSources& sources, std::vector<StationEntry> stations,
                     SheetFileStore* files) {
  NormSheet sheet;
  sheet.heading = {std::string(kSheetTitle), sources.routeFileName, sources.dateTime,
                   sources.version, sources.channel};
  sheet.route = sources.routeHead != nullptr ? BuildRouteTable(sources.routeHead)
                                             : BuildRouteTable(std::move(stations));
  // The presence of an error is what counts as a stopped run, so only then can a clause be less
  // than computed.
  sheet.clauses = SheetClauses(sources.sheet, sources.run.error.has_value());
  sheet.tables = SheetTablesOf(sources.dataRoot, sources.run, files);
  sheet.messages = sources.run.messages;
  sheet.error = sources.run.error;
  sheet.errorDetail = sources.run.errorDetail;
  // The result cells are copied by control as well as by clause: JsonReportObject reads its
  // "cells" member from this copy.
  for (Cell cell : ResultCells()) sheet.cells.SetText(cell, sources.sheet.GetText(cell));
  return sheet;
}

}  // namespace

// Copies the stations and leaves the sources as they were.
NormSheet BuildNormSheet(const SheetSources& sources, SheetFileStore* files) {
  return BuildSheet(sources, sources.stations, files);
}

// Spares the copy of the stations only; the other sources are still copied from. BuildSheet reads
// the stations from its parameter, so it does not matter that sources.stations has been moved from
// by then.
NormSheet BuildNormSheet(SheetSources&& sources, SheetFileStore* files) {
  std::vector<StationEntry> stations = std::move(sources.stations);
  return BuildSheet(sources, std::move(stations), files);
}

}  // namespace tch::report
