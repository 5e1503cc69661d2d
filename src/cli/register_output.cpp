/*
 * Turns channel register records into the finished text of a listing: a channel list, one
 * channel's card, its measurement history and the summary report. Each of the four output
 * functions at the end picks a branch by ListingFormat and returns one whole string, built by the
 * small helpers above them. They only read their arguments and keep no state between calls. JSON
 * carries measurement dates as stored and null for an absent date, margin or period bound, while
 * text, CSV and HTML pass those dates through ShownDate. Verdicts go through VerdictWordsOf in
 * every format that shows them.
 */
#include "cli/register_output.h"

#include <algorithm>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "cli/text_table.h"
#include "protocol/verdict.h"
#include "register/register_texts.h"
#include "text/csv.h"
#include "text/integer_text.h"
#include "text/markup.h"

namespace tch::cli {
namespace {

using reg::ShownDate;
using reg::VerdictWordsOf;

using Json = nlohmann::ordered_json;
// The UTF-8 byte order mark. It starts each CSV output, once and ahead of the header row, so that
// spreadsheet programs read the Cyrillic as UTF-8 and not as a legacy code page.
constexpr std::string_view kBom = "\xEF\xBB\xBF";
// Stands in for an empty line system name in the text, CSV and HTML reports; the JSON report keeps
// the empty string.
constexpr std::string_view kNoLineSystem = "(система не указана)";

// The fields are views, so the strings behind them must live until the call returns. Temporaries
// such as Number(...) written inside the braces do, because they last to the end of the full
// expression.
void CsvRow(std::string& out, std::initializer_list<std::string_view> fields) {
  AppendCsvRow(out, fields);
}

std::string Number(std::int64_t value) { return IntegerText(value); }

// Both branches are wrapped in Json because the conditional operator needs one common type. An
// empty date means there is none and becomes null.
Json DateOrNull(const std::string& date) { return date.empty() ? Json(nullptr) : Json(date); }

// Empty only when both ends are empty, which callers use to leave the line out. With one end known
// the dash stays, so "X" and "" give "X – ".
std::string ShownEnds(const reg::ChannelRow& row) {
  if (row.endA.empty() && row.endB.empty()) return "";
  return row.endA + " – " + row.endB;
}

// Keys come out in the order assigned here, since ordered_json keeps insertion order. The channel
// list uses this object as it is, and the card adds notes, routes and history to it. An empty
// verdict becomes null before VerdictWordsOf is asked for any words.
Json ChannelRowJson(const reg::ChannelRow& row) {
  Json json;
  json["designation"] = row.designation;
  json["end_a"] = row.endA;
  json["end_b"] = row.endB;
  json["organisation"] = row.organisation;
  json["route_version"] = row.routeVersion;
  json["stations"] = row.stations;
  json["simple_sections"] = row.simpleSections;
  json["length_km"] = row.lengthKm;
  json["last_measured"] = DateOrNull(row.lastMeasuredOn);
  json["verdict"] = row.verdict.empty() ? Json(nullptr) : Json(VerdictWordsOf(row.verdict));
  return json;
}

// Value, norm and margin stay strings, so a reader of the JSON gets the digits exactly as
// recorded, with no floating-point rounding. An empty margin becomes null.
Json ValueJson(const reg::SessionValue& value) {
  Json json;
  json["key"] = value.key;
  json["value"] = value.value;
  json["norm"] = value.norm;
  json["margin"] = value.margin.empty() ? Json(nullptr) : Json(value.margin);
  json["verdict"] = VerdictWordsOf(value.verdict);
  return json;
}

// Gives the session in full: who measured, with what, on which route version and against which
// norm tables. "verdict" is the verdict on the whole session, and "verdicts" lists the values one
// by one.
Json SessionJson(const reg::SessionRecord& session) {
  Json json;
  json["date"] = session.details.measuredOn;
  json["purpose"] = session.details.purpose;
  json["measured_by"] = session.details.measuredBy;
  json["instrument"] = session.details.instrument;
  json["serial_number"] = session.details.serialNumber;
  json["calibrated_on"] = DateOrNull(session.details.calibratedOn);
  json["route_version"] = session.routeVersion;
  // Created as an explicit array so that a session without tables gives [] and not null; the other
  // lists in the JSON output are started the same way.
  Json tables = Json::array();
  // The library reads a braced list as an object when each element is a pair that starts with a
  // string, so every table becomes {"path": ..., "sha256": ...}.
  for (const reg::TableRecord& table : session.tableSet.tables)
    tables.push_back({{"path", table.path}, {"sha256", table.sha256}});
  json["table_set"] = {{"name", session.tableSet.name},
                       {"status", session.tableSet.status},
                       {"folder", session.tableSet.folder},
                       {"tables", tables}};
  json["program_version"] = session.programVersion;
  json["recorded_at"] = session.recordedAt;
  json["verdict"] = VerdictWordsOf(session.verdict);
  Json verdicts = Json::array();
  for (const reg::SessionValue& value : session.values) verdicts.push_back(ValueJson(value));
  json["verdicts"] = verdicts;
  return json;
}

// Indents by two spaces and ends with a newline. dump throws a type_error if a string is not valid
// UTF-8, so stored text has to be UTF-8 to reach the JSON output.
std::string JsonText(const Json& json) { return json.dump(2) + "\n"; }

// Adds one row per measured value and repeats the session's date in each. A session without values
// adds no row.
void HistoryTextRows(TextTable& table, const reg::SessionRecord& session) {
  for (const reg::SessionValue& value : session.values)
    table.Add({ShownDate(session.details.measuredOn), value.key, value.value, value.norm,
               value.margin, std::string(VerdictWordsOf(value.verdict))});
}

// With no sessions a sentence replaces the table, which would otherwise be a bare header.
std::string HistoryText(const std::vector<reg::SessionRecord>& sessions) {
  if (sessions.empty()) return "Измерений не записано.\n";
  TextTable table({"Дата", "Параметр", "Измерено", "Норма", "Запас", "Вердикт"});
  for (const reg::SessionRecord& session : sessions) HistoryTextRows(table, session);
  return table.Text();
}

// One line per session, in the order given. Only filled fields are joined on, so a session with a
// purpose and an instrument but no measurer reads "date: verdict, purpose, instrument (трасса,
// версия 2)" with no doubled comma.
std::string SessionsText(const std::vector<reg::SessionRecord>& sessions) {
  std::string out;
  for (const reg::SessionRecord& session : sessions) {
    out +=
        ShownDate(session.details.measuredOn) + ": " + std::string(VerdictWordsOf(session.verdict));
    for (const std::string* field :
         {&session.details.purpose, &session.details.measuredBy, &session.details.instrument})
      if (!field->empty()) out += ", " + *field;
    out += " (трасса, версия " + Number(session.routeVersion) + ")\n";
  }
  return out;
}

// The cells must keep the order and number of kCountHeaders, because the two are matched by
// position alone.
std::vector<std::string> CountCells(const reg::ChannelCounts& counts) {
  return {Number(counts.inService), Number(counts.measured), Number(counts.met),
          Number(counts.failed),    Number(counts.noNorm),   Number(counts.notMeasured())};
}

// Column titles for CountCells. The CSV report takes both by index from 0 to 5, so a new column
// has to be added here, in CountCells and in both CSV rows of ReportOutput.
const std::vector<std::string> kCountHeaders = {"В эксплуатации", "Измерено",  "Норма выполнена",
                                                "Не выполнена",   "Нет нормы", "Не измерено"};

std::string LineSystemName(const std::string& name) {
  return name.empty() ? std::string(kNoLineSystem) : name;
}

// Either bound may be absent. Both give "с X по Y", the first alone "с X", the second alone "по
// Y", and neither "за всё время". The space before "по" is added only when a start has already
// been written.
std::string PeriodText(const reg::ReportPeriod& period) {
  if (!period.from && !period.to) return "за всё время";
  std::string text;
  if (period.from) text += "с " + ShownDate(*period.from);
  if (period.to) text += std::string(text.empty() ? "" : " ") + "по " + ShownDate(*period.to);
  return text;
}

// The keys are merged into an object that already holds "line_system", so none of them may have
// that name.
Json CountsJson(const reg::ChannelCounts& counts) {
  return {{"in_service", counts.inService},
          {"measured", counts.measured},
          {"met", counts.met},
          {"failed", counts.failed},
          {"no_norm", counts.noNorm},
          {"not_measured", counts.notMeasured()}};
}

// Writes the counts table first, then the failing channels with their failing values indented
// beneath, or one sentence if there are none.
std::string ReportText(const reg::RegisterReport& report) {
  std::string out = "Отчёт по реестру каналов, " + PeriodText(report.period) + "\n\n";
  std::vector<std::string> header = {"Система передачи"};
  header.insert(header.end(), kCountHeaders.begin(), kCountHeaders.end());
  TextTable table(header);
  for (const reg::LineSystemCounts& row : report.lineSystems) {
    std::vector<std::string> cells = {LineSystemName(row.lineSystem)};
    const std::vector<std::string> counts = CountCells(row.counts);
    cells.insert(cells.end(), counts.begin(), counts.end());
    table.Add(cells);
  }
  // The total comes from report.total and is not summed from the rows. A single channel on two
  // line systems adds 1 to each of two rows, yet counts as 1 here.
  std::vector<std::string> total = {"Всего каналов"};
  const std::vector<std::string> counts = CountCells(report.total);
  total.insert(total.end(), counts.begin(), counts.end());
  table.Add(total);
  out += table.Text();
  out +=
      "\nКанал на нескольких системах передачи учтён в строке каждой; в строке «Всего "
      "каналов» — один раз.\n";
  if (report.failing.empty()) {
    out += "\nКаналов, не выполнивших нормы, нет.\n";
    return out;
  }
  out += "\nКаналы, не выполнившие нормы:\n";
  for (const reg::FailingChannel& channel : report.failing) {
    out += "  " + channel.designation + " (" + ShownDate(channel.measuredOn) + ")\n";
    // The margin part is dropped together with its comma when no margin is recorded, so the line
    // then ends after the norm.
    for (const reg::SessionValue& value : channel.failing)
      out += "    " + value.key + ": измерено " + value.value + ", норма " + value.norm +
             (value.margin.empty() ? "" : ", запас " + value.margin) + "\n";
  }
  return out;
}

// Builds a complete page with its styles inline, so it needs no other file. The markup is also
// well-formed XML: it has the namespace, a closed meta tag and no named entities of its own. Text
// from the register goes through EscapeMarkup before it is added.
std::string ReportHtml(const reg::RegisterReport& report) {
  std::string out =
      "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"ru\">\n<head>\n"
      "<meta charset=\"utf-8\" />\n<title>Отчёт по реестру каналов</title>\n<style>\n"
      "body { font-family: \"Liberation Sans\", Arial, sans-serif; font-size: 10.5pt; }\n"
      "table { border-collapse: collapse; margin: 4pt 0 8pt 0; }\n"
      "th, td { border: 1px solid #555; padding: 1pt 5pt; vertical-align: top; }\n"
      "th { background: #eee; text-align: left; }\ntd.number { text-align: right; }\n"
      "tr.total td { font-weight: bold; }\n</style>\n</head>\n<body>\n";
  out += "<h1>Отчёт по реестру каналов</h1>\n<p>" + EscapeMarkup(PeriodText(report.period)) +
         "</p>\n<table>\n<tr><th>Система передачи</th>";
  for (const std::string& header : kCountHeaders) out += "<th>" + EscapeMarkup(header) + "</th>";
  out += "</tr>\n";
  // rowClass is put into the tag unescaped and must bring its own leading space, as in "
  // class=\"total\"". The count cells are integer text and need no escaping, unlike the name.
  const auto row = [&](const std::string& name, const reg::ChannelCounts& counts,
                       std::string_view rowClass) {
    out += "<tr" + std::string(rowClass) + "><td>" + EscapeMarkup(name) + "</td>";
    for (const std::string& cell : CountCells(counts))
      out += "<td class=\"number\">" + cell + "</td>";
    out += "</tr>\n";
  };
  for (const reg::LineSystemCounts& line : report.lineSystems)
    row(LineSystemName(line.lineSystem), line.counts, "");
  row("Всего каналов", report.total, " class=\"total\"");
  out += "</table>\n";
  if (report.failing.empty()) {
    out += "<p>Каналов, не выполнивших нормы, нет.</p>\n";
  } else {
    out +=
        "<h2>Каналы, не выполнившие нормы</h2>\n<table>\n<tr><th>Канал</th><th>Дата</th>"
        "<th>Параметр</th><th>Измерено</th><th>Норма</th><th>Запас</th></tr>\n";
    // One table row per failing value, with channel and date repeated, where the text report
    // groups the values under the channel. A missing margin leaves an empty cell.
    for (const reg::FailingChannel& channel : report.failing)
      for (const reg::SessionValue& value : channel.failing)
        out += "<tr><td>" + EscapeMarkup(channel.designation) + "</td><td>" +
               EscapeMarkup(ShownDate(channel.measuredOn)) + "</td><td>" + EscapeMarkup(value.key) +
               "</td><td class=\"number\">" + EscapeMarkup(value.value) +
               "</td><td class=\"number\">" + EscapeMarkup(value.norm) +
               "</td><td class=\"number\">" + EscapeMarkup(value.margin) + "</td></tr>\n";
    out += "</table>\n";
  }
  out += "</body>\n</html>\n";
  return out;
}

}  // namespace

// HTML is not produced here: any format other than JSON and CSV gives the text table. For an empty
// list JSON is [], CSV is the header alone and text is a sentence without the closing count.
std::string ChannelListOutput(const std::vector<reg::ChannelRow>& rows, ListingFormat format) {
  if (format == ListingFormat::kJson) {
    Json json = Json::array();
    for (const reg::ChannelRow& row : rows) json.push_back(ChannelRowJson(row));
    return JsonText(json);
  }
  if (format == ListingFormat::kCsv) {
    std::string out(kBom);
    // CSV keeps the two ends in separate columns and adds the organisation, which the text table
    // leaves out to stay narrower.
    CsvRow(out, {"Канал", "Пункт А", "Пункт Б", "Организация", "Станций", "Простых участков",
                 "Длина, км", "Последнее измерение", "Вердикт"});
    for (const reg::ChannelRow& row : rows)
      CsvRow(out, {row.designation, row.endA, row.endB, row.organisation, Number(row.stations),
                   Number(row.simpleSections), Number(row.lengthKm), ShownDate(row.lastMeasuredOn),
                   VerdictWordsOf(row.verdict)});
    return out;
  }
  if (rows.empty()) return "Каналов нет.\n";
  TextTable table({"Канал", "Пункты", "Станций", "Участков", "Длина, км", "Измерен", "Вердикт"});
  for (const reg::ChannelRow& row : rows)
    table.Add({row.designation, ShownEnds(row), Number(row.stations), Number(row.simpleSections),
               Number(row.lengthKm), ShownDate(row.lastMeasuredOn),
               std::string(VerdictWordsOf(row.verdict))});
  return table.Text() + "Каналов: " + Number(static_cast<std::int64_t>(rows.size())) + "\n";
}

// JSON holds every route version and session. CSV holds only the values of the last session, and
// text shows the last route in full, a line per session and the last session's values.
std::string ChannelCardOutput(const reg::ChannelCard& card, ListingFormat format) {
  if (format == ListingFormat::kJson) {
    Json json = ChannelRowJson(card.row);
    json["notes"] = card.notes;
    json["entered_at"] = card.enteredAt;
    Json routes = Json::array();
    for (const reg::RouteVersion& route : card.routes)
      routes.push_back({{"version", route.version},
                        {"entered_at", route.enteredAt},
                        {"entered_by", route.enteredBy},
                        {"stations", route.route.stations},
                        {"simple_sections", route.route.simpleSections},
                        {"length_km", route.route.lengthKm},
                        {"line_systems", route.route.lineSystems},
                        {"route_file", route.route.text}});
    json["routes"] = routes;
    Json history = Json::array();
    for (const reg::SessionRecord& session : card.sessions) history.push_back(SessionJson(session));
    json["history"] = history;
    // The single card is wrapped in an array, so its JSON has the same outer shape as the channel
    // list.
    return JsonText(Json::array({json}));
  }
  if (format == ListingFormat::kCsv) {
    std::string out(kBom);
    CsvRow(out, {"Канал", "Дата", "Параметр", "Измерено", "Норма", "Запас", "Вердикт"});
    if (!card.sessions.empty()) {
      // The last element is taken as the latest session, so card.sessions must be ordered from
      // oldest to newest. The emptiness check before it is required, since back() on an empty
      // vector is undefined.
      const reg::SessionRecord& last = card.sessions.back();
      for (const reg::SessionValue& value : last.values)
        CsvRow(out, {card.row.designation, ShownDate(last.details.measuredOn), value.key,
                     value.value, value.norm, value.margin, VerdictWordsOf(value.verdict)});
    }
    return out;
  }
  const reg::ChannelRow& row = card.row;
  std::string out = "Канал: " + row.designation + "\n";
  if (!ShownEnds(row).empty()) out += "Пункты: " + ShownEnds(row) + "\n";
  if (!row.organisation.empty()) out += "Организация: " + row.organisation + "\n";
  if (!card.notes.empty()) out += "Примечание: " + card.notes + "\n";
  out += "Внесён: " + card.enteredAt + "\n\n";
  if (!card.routes.empty()) {
    // Routes follow the same rule: the last element is the current version and those before it are
    // counted as earlier ones, so three stored versions print "Прежних версий трассы: 2".
    const reg::RouteVersion& route = card.routes.back();
    out += "Трасса, версия " + Number(route.version) + " (" + route.enteredAt +
           (route.enteredBy.empty() ? "" : ", " + route.enteredBy) + "): станций " +
           Number(route.route.stations) + ", простых участков " +
           Number(route.route.simpleSections) + ", длина " + Number(route.route.lengthKm) + " км\n";
    out += route.route.text;
    // The route text is printed as stored, so a newline is added only if it lacks one; otherwise
    // the next line would run on from its last line.
    if (!route.route.text.ends_with('\n')) out += "\n";
    if (card.routes.size() > 1)
      out += "Прежних версий трассы: " + Number(static_cast<std::int64_t>(card.routes.size() - 1)) +
             "\n";
  }
  out += "\nИзмерения:\n";
  out += card.sessions.empty() ? std::string("  не записано\n") : SessionsText(card.sessions);
  if (!card.sessions.empty()) {
    const reg::SessionRecord& last = card.sessions.back();
    out += "\nПоследние вердикты (" + ShownDate(last.details.measuredOn) + "):\n";
    TextTable table({"Параметр", "Измерено", "Норма", "Запас", "Вердикт"});
    for (const reg::SessionValue& value : last.values)
      table.Add({value.key, value.value, value.norm, value.margin,
                 std::string(VerdictWordsOf(value.verdict))});
    out += table.Text();
  }
  return out;
}

// The designation appears in every CSV row and once above the text table, but not in the JSON,
// which is a plain array of sessions. The CSV columns match those of the card's CSV, here filled
// from all sessions.
std::string HistoryOutput(const std::string& designation,
                          const std::vector<reg::SessionRecord>& sessions, ListingFormat format) {
  if (format == ListingFormat::kJson) {
    Json json = Json::array();
    for (const reg::SessionRecord& session : sessions) json.push_back(SessionJson(session));
    return JsonText(json);
  }
  if (format == ListingFormat::kCsv) {
    std::string out(kBom);
    CsvRow(out, {"Канал", "Дата", "Параметр", "Измерено", "Норма", "Запас", "Вердикт"});
    for (const reg::SessionRecord& session : sessions)
      for (const reg::SessionValue& value : session.values)
        CsvRow(out, {designation, ShownDate(session.details.measuredOn), value.key, value.value,
                     value.norm, value.margin, VerdictWordsOf(value.verdict)});
    return out;
  }
  return "Канал: " + designation + "\n" + HistoryText(sessions);
}

// The one output with an HTML form; text is the fallback for the remaining formats.
std::string ReportOutput(const reg::RegisterReport& report, ListingFormat format) {
  if (format == ListingFormat::kJson) {
    Json json;
    // An absent bound is written as null, meaning the period is open on that side, and the
    // optional is read only when it is set.
    json["from"] = report.period.from ? Json(*report.period.from) : Json(nullptr);
    json["to"] = report.period.to ? Json(*report.period.to) : Json(nullptr);
    Json lines = Json::array();
    for (const reg::LineSystemCounts& row : report.lineSystems) {
      Json line = {{"line_system", row.lineSystem}};
      // Merges the counts into the same object, so each line system is one flat record with its
      // name first and the six counts after it.
      line.update(CountsJson(row.counts));
      lines.push_back(line);
    }
    json["line_systems"] = lines;
    json["total"] = CountsJson(report.total);
    Json failing = Json::array();
    for (const reg::FailingChannel& channel : report.failing) {
      Json values = Json::array();
      for (const reg::SessionValue& value : channel.failing) values.push_back(ValueJson(value));
      failing.push_back({{"designation", channel.designation},
                         {"date", channel.measuredOn},
                         {"failing", values}});
    }
    json["failing"] = failing;
    return JsonText(json);
  }
  if (format == ListingFormat::kCsv) {
    std::string out(kBom);
    CsvRow(out, {"Система передачи", kCountHeaders[0], kCountHeaders[1], kCountHeaders[2],
                 kCountHeaders[3], kCountHeaders[4], kCountHeaders[5]});
    // Writes one data row under the header above, in the same column order. It serves the line
    // systems and then the total, which is the last CSV row and is told apart only by its name.
    const auto row = [&](const std::string& name, const reg::ChannelCounts& counts) {
      const std::vector<std::string> cells = CountCells(counts);
      CsvRow(out, {name, cells[0], cells[1], cells[2], cells[3], cells[4], cells[5]});
    };
    for (const reg::LineSystemCounts& line : report.lineSystems)
      row(LineSystemName(line.lineSystem), line.counts);
    row("Всего каналов", report.total);
    return out;
  }
  if (format == ListingFormat::kHtml) return ReportHtml(report);
  return ReportText(report);
}

}  // namespace tch::cli
