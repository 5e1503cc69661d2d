// The measurements file from its bytes to every document of the protocol.
//
// Input: the bytes of a measurements file. A refused file is refused with
// one short line "file:line: what" that cannot steer the terminal. A file
// that reads gives values of distinct, measurable cells, each the number
// its text reads as; written back by the measurements writer it reads as
// the same values and details. Its values are judged against the norm
// sheets of three fixed routes over the shipped tables (a cable route, a
// mixed analog and digital route whose clause 3.6 has a norm of two
// figures, and a route of more simple sections than the tables reach, whose
// cells stay empty): every verdict agrees with the sign of its margin (a met
// norm has a margin of zero or more, a failed one a margin below zero, shown
// with a minus; no margin without a norm), the counts add up, and every
// writer of the protocol gives a sound document: the CSV sheets are safe for
// a spreadsheet, the HTML ones well-formed XML, the JSON parses back with a
// verdict a measured value, the texts cannot steer a terminal.
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_checks.h"
#include "fuzz_documents.h"
#include "fuzz_locale.h"
#include "norms/result_cells.h"
#include "protocol/measurement_keys.h"
#include "protocol/measurements_file.h"
#include "protocol/protocol_export.h"
#include "protocol/verdict.h"
#include "report/json_indented_writer.h"
#include "report/norm_sheet.h"
#include "report/protocol_report.h"
#include "report/protocol_sheet.h"
#include "report/run_record.h"
#include "report/sheet_writers.h"
#include "report/text_report.h"
#include "route/channel_details.h"
#include "route/route.h"
#include "route/route_file.h"
#include "tables/data_root.h"
#include "tables/norm_table.h"
#include "text/lines.h"

namespace {

using tch::fuzz::Fail;
using tch::fuzz::Quoted;
namespace protocol = tch::protocol;
namespace report = tch::report;

constexpr std::string_view kFileName = "измерения.txt";

// One fixed route computed once over the shipped tables.
struct JudgedRoute {
  std::string name;
  tch::ResultSheet cells;
  report::RunRecord record;
  tch::ChannelDetails details;
  report::NormSheet sheet;
  tch::DataRoot dataRoot;
};

std::string RouteOfSimpleSections(int sections) {
  std::string text = "21153;Оконечная;ТЧ;;СИП-60;К-60;100\n";
  for (int i = 1; i < sections; ++i)
    text += std::to_string(30000 + i) + ";Транзитная;ТЧ;СИП-60;СИП-60;К-60;10\n";
  return text + "21154;Оконечная;ТЧ;СИП-60;;;0\n";
}

std::string ExampleRoute(std::string_view name) {
  const std::filesystem::path path = std::filesystem::path(TCH_SOURCE_DIR) / "examples" / name;
  const std::optional<std::string> bytes = tch::ReadRegularFile(path);
  if (!bytes) Fail("cannot read " + path.string());
  return *bytes;
}

std::vector<JudgedRoute> ComputeRoutes() {
  const std::vector<std::pair<std::string, std::string>> routes = {
      {"two_stations_cable.csv", ExampleRoute("two_stations_cable.csv")},
      {"mixed_analog_digital.csv", ExampleRoute("mixed_analog_digital.csv")},
      {"sixty_simple_sections.csv", RouteOfSimpleSections(60)},
  };
  tch::DataRoot dataRoot{TCH_SOURCE_DIR, tch::DataRootSource::Option};
  std::vector<JudgedRoute> judged;
  judged.reserve(routes.size());
  for (const auto& [name, bytes] : routes) {
    JudgedRoute& r = judged.emplace_back();
    r.name = name;
    r.dataRoot = dataRoot;
    tch::Route route;
    tch::ReadRouteFile(bytes, name, route, &r.details);
    r.record = report::RunAndRecord(route.head(), dataRoot.path, r.cells);
    r.sheet = report::BuildNormSheet({r.cells, r.record, RouteEntries(route.head()), name, dataRoot,
                                      "02.01.2027 12:00", "0.0", r.details});
  }
  if (judged[0].record.error || judged[1].record.error || !judged[2].record.error)
    Fail("the fixed routes do not compute as expected");
  return judged;
}

const std::vector<JudgedRoute>& Routes() {
  static const std::vector<JudgedRoute> routes = ComputeRoutes();
  return routes;
}

void CheckRefusal(const std::string& message) {
  if (!message.starts_with(std::string(kFileName) + ":"))
    Fail("a refusal that does not name the file: " + Quoted(message));
  if (message.find('\n') != std::string::npos) Fail("a refusal of more than one line");
  tch::fuzz::CheckTerminalText(message, "a refusal", false);
  if (message.size() > 1000) Fail("a refusal of " + std::to_string(message.size()) + " bytes");
}

void CheckMeasurements(const std::vector<protocol::Measurement>& measurements, std::size_t lines) {
  std::vector<bool> seen(tch::kCellCount);
  for (const protocol::Measurement& m : measurements) {
    const auto index = static_cast<std::size_t>(m.cell);
    if (index >= tch::kCellCount || tch::IsFixedCell(m.cell)) Fail("a value of no result cell");
    if (seen[index]) Fail("a cell measured twice: " + protocol::KeyText(m.cell));
    seen[index] = true;
    if (m.line == 0 || m.line > lines) Fail("a value from line " + std::to_string(m.line));
    if (!std::isfinite(m.value) || std::fabs(m.value) > std::numeric_limits<float>::max())
      Fail("a value beyond single precision: " + Quoted(m.text));
    std::string why;
    const std::optional<double> again = protocol::ParseMeasuredValue(m.text, m.cell, why);
    if (!again || *again != m.value) Fail("a value not the number its text reads as: " + m.text);
  }
}

// Written by the measurements writer and read back: the same values of the
// same cells, with the same texts, and the same details.
void CheckRoundTrip(const std::vector<protocol::Measurement>& measurements,
                    const tch::ChannelDetails& details) {
  const std::string written = protocol::WriteMeasurementsFile(measurements, details);
  tch::ChannelDetails detailsAgain;
  std::vector<protocol::Measurement> again;
  try {
    again = protocol::ParseMeasurementsFile(written, "записанные.txt", &detailsAgain);
  } catch (const protocol::MeasurementsFileError& refusal) {
    Fail(std::string("the written file is refused: ") + refusal.what());
  }
  if (again.size() != measurements.size()) Fail("the written file holds another count of values");
  std::map<tch::Cell, const protocol::Measurement*> byCell;
  for (const protocol::Measurement& m : again) byCell[m.cell] = &m;
  for (const protocol::Measurement& m : measurements) {
    const auto found = byCell.find(m.cell);
    if (found == byCell.end()) Fail("the written file lost " + protocol::KeyText(m.cell));
    if (found->second->value != m.value || found->second->text != m.text)
      Fail("the written file changed " + protocol::KeyText(m.cell) + ": " + Quoted(m.text) +
           " -> " + Quoted(found->second->text));
  }
  if (!(detailsAgain == details)) Fail("the written file changed the details");
}

// The verdict of each line agrees with its margin, and the counts add up.
void CheckVerdicts(const protocol::Protocol& judged, std::size_t measured) {
  std::size_t met = 0, failed = 0, noNorm = 0, unreadable = 0;
  for (const protocol::ProtocolLine& line : judged.lines) {
    const protocol::Verdict& v = line.verdict;
    const tch::Cell cell = line.measurement.cell;
    const std::string where = protocol::KeyText(cell) + ";" + line.measurement.text + " against " +
                              Quoted(line.norm) + ": ";
    if (v.margin && std::isnan(*v.margin)) Fail(where + "a margin that is no number");
    std::string normTrimmed = line.norm;
    while (normTrimmed.starts_with(' ')) normTrimmed.erase(0, 1);
    while (normTrimmed.ends_with(' ')) normTrimmed.pop_back();
    const bool noNormText = normTrimmed.empty() || normTrimmed == "-";
    switch (v.kind) {
      case protocol::VerdictKind::kMet:
        ++met;
        if (!v.margin || *v.margin < 0) Fail(where + "met with a negative margin or none");
        if (protocol::MarginText(cell, *v.margin, v.decimals).starts_with('-'))
          Fail(where + "met with a margin shown with a minus");
        break;
      case protocol::VerdictKind::kFailed:
        ++failed;
        if (!v.margin || !(*v.margin < 0)) Fail(where + "failed with a margin of zero or more");
        if (!protocol::MarginText(cell, *v.margin, v.decimals).starts_with('-'))
          Fail(where + "failed with a margin shown without a minus");
        break;
      case protocol::VerdictKind::kNoNorm:
        ++noNorm;
        if (v.margin) Fail(where + "a margin without a norm");
        if (!noNormText) Fail(where + "no norm for a norm text");
        break;
      case protocol::VerdictKind::kUnreadable:
        ++unreadable;
        if (v.margin) Fail(where + "a margin of a norm not read");
        break;
    }
    if (noNormText && v.kind != protocol::VerdictKind::kNoNorm)
      Fail(where + "judged without a norm");
    if (!protocol::VerdictText(cell, v).starts_with(protocol::VerdictWords(v.kind)))
      Fail(where + "a verdict text of other words");
  }
  if (met != judged.met || failed != judged.failed || noNorm != judged.noNorm ||
      unreadable != judged.unreadable)
    Fail("the protocol's counts are not its lines'");
  if (judged.lines.size() != measured) Fail("a measured value without its line");
  std::size_t measurable = 0;
  for (tch::Cell cell : tch::ResultCells()) measurable += tch::IsFixedCell(cell) ? 0 : 1;
  if (judged.lines.size() + judged.notMeasured.size() != measurable)
    Fail("the cells measured and not measured are not every result cell");
  if (judged.channelMeetsNorms() != (judged.failed == 0)) Fail("the overall verdict");
}

// A margin as a document shows it agrees with the verdict's words beside
// it: a met norm's margin never has a minus, a failed one's always has.
void CheckShownMargin(std::string_view verdict, std::string_view margin, const std::string& what) {
  const bool minus = margin.starts_with('-');
  if (verdict.starts_with(protocol::VerdictWords(protocol::VerdictKind::kFailed))) {
    if (!minus) Fail(what + ": a failed norm shown with the margin " + Quoted(std::string(margin)));
  } else if (verdict.starts_with(protocol::VerdictWords(protocol::VerdictKind::kMet))) {
    if (minus) Fail(what + ": a met norm shown with the margin " + Quoted(std::string(margin)));
  } else if (!margin.empty()) {
    Fail(what + ": a margin without a norm: " + Quoted(std::string(margin)));
  }
}

void CheckJson(const std::string& text, const protocol::Protocol& judged) {
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) Fail("the JSON report does not parse");
  if (!json.contains("verdicts") || json["verdicts"].size() != judged.lines.size())
    Fail("the JSON report holds another count of verdicts");
  if (json["verdict_summary"]["failed"] != judged.failed) Fail("the JSON summary's failures");
  for (const auto& [name, verdict] : json["verdicts"].items()) {
    const std::string margin =
        verdict["margin"].is_string() ? verdict["margin"].get<std::string>() : std::string();
    CheckShownMargin(verdict["verdict"].get<std::string>(), margin, "the JSON verdict of " + name);
  }
}

// The protocol's CSV sheet: one row a result cell, its last three fields
// the measured value, the margin and the verdict (empty where not
// measured), as many verdicts as measured values.
void CheckProtocolCsv(const std::vector<std::vector<std::string>>& rows,
                      const protocol::Protocol& judged, const std::string& what) {
  std::size_t verdicts = 0;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const std::vector<std::string>& row = rows[i];
    if (row.size() != rows.front().size()) continue;  // the summary after the cells
    const std::string& verdict = row.back();
    if (verdict.empty()) continue;
    ++verdicts;
    CheckShownMargin(verdict, row[row.size() - 2], what + ", row " + std::to_string(i + 1));
  }
  if (verdicts != judged.lines.size()) Fail(what + ": another count of verdicts");
}

void CheckWriters(const JudgedRoute& route, const protocol::Protocol& judged,
                  const tch::ChannelDetails& measuredDetails) {
  // The sheet as the CLI makes it: the measurement's details over the route
  // file's.
  report::NormSheet sheet = route.sheet;
  sheet.heading.channel = tch::MergedDetails(route.details, measuredDetails);
  const std::string name = route.name + ": ";

  CheckProtocolCsv(
      tch::fuzz::CheckCsvSheet(protocol::ProtocolCsv(route.cells, judged, &sheet.tables.set),
                               name + "the protocol CSV"),
      judged, name + "the protocol CSV");
  CheckProtocolCsv(tch::fuzz::CheckCsvSheet(report::CsvReportWithVerdicts(sheet, judged),
                                            name + "the CSV sheet with verdicts"),
                   judged, name + "the CSV sheet with verdicts");
  tch::fuzz::CheckWellFormedXml(protocol::ProtocolHtmlSection(judged),
                                name + "the protocol's HTML section", true);
  tch::fuzz::CheckWellFormedXml(report::HtmlReportWithVerdicts(sheet, judged),
                                name + "the HTML sheet with verdicts");
  tch::fuzz::CheckWellFormedXml(report::ProtocolReportHtml(sheet, judged),
                                name + "the protocol document");

  tch::report::RunOutcome outcome{route.cells,        route.record.messages,
                                  route.record.error, route.record.errorDetail,
                                  route.dataRoot,     &judged};
  tch::fuzz::CheckTerminalText(tch::report::ProtocolTextReport(judged), name + "the protocol text",
                               true);
  tch::fuzz::CheckTerminalText(tch::report::TextReport(outcome) + report::TextSections(sheet),
                               name + "the text report", true);

  nlohmann::ordered_json tree = report::JsonReportObject(sheet, report::RouteMember::kFromSheet);
  tch::report::AddVerdicts(tree, judged);
  CheckJson(report::JsonReportText(tree, sheet), judged);
}

}  // namespace

// In a comma-decimal locale, as users run the program.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tch::fuzz::UseCommaDecimalLocale();
  Routes();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  tch::ChannelDetails details;
  std::vector<protocol::Measurement> measurements;
  try {
    measurements = protocol::ParseMeasurementsFile(bytes, std::string(kFileName), &details);
  } catch (const protocol::MeasurementsFileError& refusal) {
    CheckRefusal(refusal.what());
    return 0;
  }
  CheckMeasurements(measurements, tch::LineViews(bytes).size());
  CheckRoundTrip(measurements, details);
  for (const JudgedRoute& route : Routes()) {
    const protocol::Protocol judged = protocol::BuildProtocol(route.cells, measurements);
    CheckVerdicts(judged, measurements.size());
    CheckWriters(route, judged, details);
  }
  return 0;
}
