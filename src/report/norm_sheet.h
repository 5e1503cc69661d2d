#pragma once

// The norm sheet: everything a printed or exported report of one calculation
// shows, as plain data built once from what the run left. The writers (text,
// JSON, CSV, HTML, see sheet_writers.h), the plots of the two masks
// (mask_plot.h) and the desktop application's print and PDF output all read
// this one structure, so that every format shows the same figures.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "norms/result_cells.h"
#include "norms/result_sheet.h"
#include "route/channel_details.h"
#include "route/station.h"
#include "tables/data_root.h"
#include "tables/table_set.h"

namespace tch::report {

// The title every sheet carries.
inline constexpr std::string_view kSheetTitle = kResultsWindowCaption;

// What a calculation run left besides the cells: the "not found" messages in
// order, the error that stopped it and where (its detail), and the norm
// table files it read (resolved paths; see run_record.h), with their bytes
// as the run read them when known (the digests come from those, else the
// file is read again).
struct RunRecord {
  std::vector<std::string> messages;
  std::optional<std::string> error;
  std::optional<std::string> errorDetail;
  std::vector<std::string> tablesRead;
  std::map<std::string, std::shared_ptr<const std::string>> tableBytes;
};

// What the sheet is built from.
struct SheetSources {
  const ResultSheet& sheet;
  const RunRecord& run;
  // The route's stations in order, as the route dialog or the route file
  // holds them.
  std::vector<StationEntry> stations;
  // The route file's name as the user gave it; none for a route typed in.
  std::optional<std::string> routeFileName;
  // The folder the tables were looked up under.
  DataRoot dataRoot;
  // "18.12.2026 16:53", see SheetDateTime.
  std::string dateTime;
  // The program's version; tch::kVersion unless a test pins another.
  std::string version;
  // The channel's details: the route file's, with a measurements file's
  // over them (MergedDetails).
  ChannelDetails channel = {};
  // Instead of `stations` (then empty): the head of a Route that outlives
  // the sheet, whose stations the route table reads where it is written,
  // so that a long route is held once.
  const Station* routeHead = nullptr;
};

struct SheetHeading {
  std::string title;                     // kSheetTitle
  std::optional<std::string> routeFile;  // the route file's name, if any
  std::string dateTime;
  std::string version;
  // What the sheet is filed under; every field may be empty.
  ChannelDetails channel = {};
};

// One line of the channel's details as a heading shows it: the field's
// label ("Канал") or an other line's key, and the value (empty: not given).
struct DetailLine {
  std::string label;
  std::string value;
};

// The lines of the heading's channel details: every field of
// ChannelDetailFields in order (with `withEmpty`, those not given too, for a
// form filled in by hand), then the other lines by their keys.
std::vector<DetailLine> ChannelDetailLines(const ChannelDetails& details, bool withEmpty);

// The block to sign at the end of a sheet or protocol: "Составил" with the
// name of who measured, "Проверил" with who checked; an empty name is a line
// to fill in by hand.
struct SignatureLine {
  std::string_view role;
  std::string name;
};
std::vector<SignatureLine> SignatureLines(const ChannelDetails& details);

// The words under a signature line and the room left for a name or a date
// not given.
inline constexpr std::string_view kBlankToFill = "____________________";
inline constexpr std::string_view kSignatureDateWord = "дата";

// One station of the route table, every field as text: the number as
// entered (unfilled positions dropped), the kind ("Оконечная" or
// "Транзитная"), the list items' texts (empty where nothing was chosen; texts
// of the catalogue, which live as long as the program) and the length in km.
inline constexpr std::string_view kTerminalKindText = "Оконечная";
inline constexpr std::string_view kTransitKindText = "Транзитная";
struct RouteRow {
  std::string number;
  std::string_view kind;
  std::string_view transit;
  std::string_view receive;
  std::string_view transmit;
  std::string_view line;
  std::string length;
};

// The route table holds the stations as entries and makes each row when it
// is written: a route of 10⁶ stations held as seven texts a station took
// hundreds of megabytes.
struct RouteTable {
  std::vector<StationEntry> stations;
  // Or, for a sheet built over a Route (SheetSources::routeHead), its
  // Stations in order, read in place.
  std::vector<const Station*> routeStations;
  std::int64_t simpleSections = 0;  // from one ТЧ point to the next
  std::int64_t totalLengthKm = 0;

  std::size_t size() const { return stations.size() + routeStations.size(); }
  bool empty() const { return size() == 0; }
  // The row of the station at `index` (from 0).
  RouteRow Row(std::size_t index) const;
};

// The route in brief: "Станций: 5. Простых участков: 3. Общая длина: 605 км."
std::string RouteSummary(const RouteTable& route);

// Whether a clause's cells were computed. A run that stopped at an error
// leaves the cells of the clauses after it empty.
enum class ClauseState : std::uint8_t {
  kComputed,        // every result cell has its text
  kNotComputed,     // the run stopped at an error before any of its cells
  kPartlyComputed,  // the run stopped at an error among its cells
};

// One cell of the sheet, in the clause's display order: what the window
// shows in it and where it stands.
struct SheetCell {
  Cell cell;
  std::string name;  // control name, the key of the JSON report
  CellRow row;
  // The row's name: "Превышение" or "Cнижение" (Latin C, as the window's
  // header) for a frequency table, the caption of a 3.5 value, else empty.
  // A text of the catalogue, which lives as long as the program: a batch
  // builds a sheet a route, and copying it into every cell cost more than
  // the rest of the cell.
  std::string_view rowName;
  int frequencyHz = 0;  // 0 for none (and for the 2.4 decrease over the band)
  // The frequency as the sheet writes it: "300", "300–3400" for the 2.4
  // decrease over the whole band, empty for a clause without frequencies.
  std::string frequencyText;
  std::string text;    // the cell's text; "0" for a fixed cell
  bool fixed = false;  // one of the three cells that always show "0"
};

// One line of a frequency table (2.4, 3.8): a frequency with its excess and
// decrease; a missing cell shows as an empty text.
struct FrequencyLine {
  int frequencyHz = 0;
  std::string frequency;
  std::string excess;
  std::string decrease;
};

struct FrequencyTableText {
  std::string frequencyHeader;  // "Частота, Гц"
  std::string excessHeader;     // "Превышение, дБ"
  std::string decreaseHeader;   // "Cнижение, дБ"
  std::vector<FrequencyLine> lines;
};

struct SheetClause {
  Clause id;
  std::string number;  // "2.4"
  std::string label;   // as the window shows it, the number first
  Tab tab;
  Unit unit;
  std::string unitText;  // "дБ"; empty for a clause without a unit
  ClauseState state = ClauseState::kComputed;
  // The result and fixed cells in display order.
  std::vector<SheetCell> cells;
  // For 2.4 and 3.8: the table as the window lays it out, the 2.4 decrease
  // over the whole band its last line.
  std::optional<FrequencyTableText> table;
};

// One norm table file the run read, with the first 12 hex digits of the
// SHA-256 of its bytes ("" when the file could no longer be read).
struct TableDigest {
  std::string path;    // relative to the data root, '/' between names: DATA/A_CH_H/P1T2.TXT
  std::string sha256;  // 12 lower-case hex digits
};

struct SheetTables {
  std::filesystem::path root;  // the data root
  std::string folder;          // DescribeDataRoot: the folder and where it came from
  std::vector<TableDigest> files;
  // The words of DATA/ILLUSTRATIVE when the data root holds that marker:
  // the tables are the shipped illustrative ones. Every format prints them,
  // on every page of a paged one.
  std::optional<std::string> illustrative;
  // The set the tables are: its manifest DATA/SET.txt, or none ("без
  // описания"); illustrative exactly when the words above are there.
  TableSetInfo set;
};

struct NormSheet {
  SheetHeading heading;
  RouteTable route;
  std::vector<SheetClause> clauses;  // the results window's order
  SheetTables tables;
  std::vector<std::string> messages;
  std::optional<std::string> error;
  std::optional<std::string> errorDetail;
  // The texts of every cell by Cell, as the result sheet held them.
  ResultSheet cells;

  bool complete() const { return !error.has_value(); }
};

class SheetFileStore;

// Builds the sheet. Reads the table files again for their digests and the
// marker DATA/ILLUSTRATIVE under the data root, or takes them from `files`
// where they are unchanged (a batch, see table_digest.h); never throws for a
// file that is missing or unreadable.
NormSheet BuildNormSheet(const SheetSources& sources, SheetFileStore* files = nullptr);
// The same, the stations moved into the sheet's route table, not copied.
NormSheet BuildNormSheet(SheetSources&& sources, SheetFileStore* files = nullptr);

// The parts of the sheet BuildNormSheet builds, for a writer that writes
// from the sources without a whole sheet (a batch's JSON Lines):
// - the route table of the stations, its simple sections counted as the
//   core counts them (CountSimpleSections): one for each ТЧ point after the
//   first station;
RouteTable BuildRouteTable(std::vector<StationEntry> stations);
//   or over the Stations of a Route, read where they are (routeStations);
RouteTable BuildRouteTable(const Station* head);
// - the same counts alone;
struct RouteTotals {
  std::int64_t simpleSections = 0;
  std::int64_t totalLengthKm = 0;
};
RouteTotals RouteTotalsOf(std::span<const StationEntry> stations);
// - a station's number as entered, without the unfilled positions (blanks,
//   '_') at its start and the blanks at its end;
std::string_view StationNumberText(std::string_view field);
// - the clauses in the results window's order, their cells' texts those of
//   `sheet`;
std::vector<SheetClause> SheetClauses(const ResultSheet& sheet, bool runStopped);
// - a clause's state: whether the run, if it stopped at an error
//   (`runStopped`), left its result cells empty;
ClauseState ClauseStateOf(const ResultSheet& sheet, const ClauseInfo& clause, bool runStopped);
// - the tables the run read, with their digests, the illustrative words and
//   the table set, from `files` where given.
SheetTables SheetTablesOf(const DataRoot& dataRoot, const RunRecord& run,
                          SheetFileStore* files = nullptr);
// - the same into `tables`, whose room is used again (a batch fills one a
//   route), the folder's description `folder` when given
//   (DescribeDataRoot(dataRoot), made once for many routes).
void FillSheetTables(SheetTables& tables, const DataRoot& dataRoot, const RunRecord& run,
                     SheetFileStore* files = nullptr, const std::string* folder = nullptr);

// How a sheet dates itself: "18.12.2026 16:53", local time, whatever the
// process locale.
std::string SheetDateTime(std::time_t when);

// What a sheet says of a clause that was not computed, and of one computed
// only in part ("Пункт 3.8 не рассчитан: расчёт прерван ошибкой."), and the
// headings of the lists of such clauses.
inline constexpr std::string_view kNotComputedText = "не рассчитан: расчёт прерван ошибкой";
inline constexpr std::string_view kPartlyComputedText =
    "рассчитан не полностью: расчёт прерван ошибкой";
inline constexpr std::string_view kNotComputedList = "Не рассчитаны (расчёт прерван ошибкой)";
inline constexpr std::string_view kPartlyComputedList =
    "Рассчитаны не полностью (расчёт прерван ошибкой)";

}  // namespace tch::report
