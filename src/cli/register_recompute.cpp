/*
 * Judges a recorded session again with the norms of today's tables and prints then and now side by
 * side as JSON, CSV or text. ChosenSession picks the session from a channel's card. Recompute
 * reads its stored values and route back from the card, runs the calculators and pairs each stored
 * value with its new judgement. The pairing goes by position, so measurements, stored values and
 * results must stay in one order. RecomputeOutput then prints the result; a calculation that
 * stopped at an error leaves only messages and nothing to print.
 */
#include "cli/register_recompute.h"

#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>

#include "cli/text_table.h"
#include "norms/result_sheet.h"
#include "protocol/measurement_keys.h"
#include "protocol/measurements_file.h"
#include "protocol/verdict.h"
#include "register/register_error.h"
#include "register/register_texts.h"
#include "register/session_record.h"
#include "report/norm_sheet.h"
#include "report/run_record.h"
#include "route/route.h"
#include "route/route_file.h"
#include "text/csv.h"
#include "text/integer_text.h"

namespace tch::cli {
namespace {

using reg::ShownDate;
using reg::VerdictWordsOf;

using Json = nlohmann::ordered_json;
constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kChangedMark = "*";

// Being [[noreturn]], it may end a function that returns a value, as in RouteOf, or stand in a
// catch block whose result is needed afterwards.
[[noreturn]] void Damaged(const std::string& what) {
  throw reg::RegisterError(reg::RegisterFailure::kDamaged, what);
}

// The reference points into `card`, which must outlive it.
const reg::RouteVersion& RouteOf(const reg::ChannelCard& card, const reg::SessionRecord& session) {
  for (const reg::RouteVersion& route : card.routes)
    if (route.version == session.routeVersion) return route;
  Damaged("в реестре нет трассы канала «" + card.row.designation + "», версия " +
          IntegerText(session.routeVersion) + ", на которой измерен сеанс");
}

// The stored values read again as a measurements file, so that each is
// read and judged exactly as --measured reads and judges it.
std::vector<protocol::Measurement> StoredMeasurements(const reg::SessionRecord& session) {
  // One "key;value" line for each stored value, in the session's order, which Recompute later
  // relies on.
  std::string text;
  for (const reg::SessionValue& value : session.values)
    text += value.key + ";" + value.value + "\n";
  const std::string name = "сеанс от " + ShownDate(session.details.measuredOn);
  std::vector<protocol::Measurement> measurements;
  try {
    measurements = protocol::ParseMeasurementsFile(text, name);
  } catch (const protocol::MeasurementsFileError& refusal) {
    // The parser's refusal becomes kDamaged, because the text came from the register and not from
    // a file the user could correct.
    Damaged("значения сеанса в реестре не читаются: " + std::string(refusal.what()));
  }
  // One measurement a stored value, in their order (a key read as a comment
  // or a blank line would drop one).
  if (measurements.size() != session.values.size())
    Damaged("значения сеанса в реестре не читаются: " + name);
  return measurements;
}

reg::TableSetRecord TableSetOf(const report::SheetTables& tables) {
  reg::TableSetRecord set;
  set.name = tables.set.Name();
  set.status = tables.set.Status();
  set.folder = tables.folder;
  for (const report::TableDigest& table : tables.files)
    set.tables.push_back({table.path, table.sha256});
  return set;
}

// An empty margin becomes null, so a reader can tell "no margin" from a margin text.
Json JudgedJson(const reg::SessionValue& value) {
  return {{"norm", value.norm},
          {"margin", value.margin.empty() ? Json(nullptr) : Json(value.margin)},
          {"verdict", VerdictWordsOf(value.verdict)}};
}

// The table digests held in `set.tables` are left out of the JSON.
Json TableSetJson(const reg::TableSetRecord& set) {
  return {{"name", set.name}, {"status", set.status}, {"folder", set.folder}};
}

// A set named "A" with status "B" reads "A (B)"; without a status the brackets go too.
std::string TableSetText(const reg::TableSetRecord& set) {
  std::string text = set.name.empty() ? std::string("без описания") : set.name;
  if (!set.status.empty()) text += " (" + set.status + ")";
  return text;
}

// ordered_json keeps the keys in the order they are assigned here, so moving a line moves its key
// in the output.
std::string RecomputeJson(const Recomputation& r) {
  Json json;
  json["designation"] = r.designation;
  json["date"] = r.session.details.measuredOn;
  json["route_version"] = r.session.routeVersion;
  json["recorded_table_set"] = TableSetJson(r.session.tableSet);
  json["table_set"] = TableSetJson(r.todayTables);
  json["recorded_verdict"] = VerdictWordsOf(r.session.verdict);
  json["verdict"] = VerdictWordsOf(r.todayVerdict);
  json["changed_rows"] = r.changedRows();
  json["changed_verdicts"] = r.changedVerdicts();
  Json values = Json::array();
  for (const RecomputedValue& value : r.values)
    values.push_back({{"key", value.recorded.key},
                      {"value", value.recorded.value},
                      {"recorded", JudgedJson(value.recorded)},
                      {"today", JudgedJson(value.today)},
                      {"changed", value.changed()}});
  json["values"] = values;
  return json.dump(2) + "\n";
}

std::string RecomputeCsv(const Recomputation& r) {
  // The byte-order mark has to be the very first bytes, ahead of the heading row.
  std::string out(kBom);
  AppendCsvRow(
      out, {"Канал", "Дата", "Параметр", "Измерено", "Норма тогда", "Запас тогда", "Вердикт тогда",
            "Норма сегодня", "Запас сегодня", "Вердикт сегодня", "Изменилось"});
  for (const RecomputedValue& value : r.values)
    AppendCsvRow(out, {r.designation, ShownDate(r.session.details.measuredOn), value.recorded.key,
                       value.recorded.value, value.recorded.norm, value.recorded.margin,
                       VerdictWordsOf(value.recorded.verdict), value.today.norm, value.today.margin,
                       VerdictWordsOf(value.today.verdict), value.changed() ? "да" : ""});
  return out;
}

std::string RecomputeText(const Recomputation& r) {
  std::string out = "Канал: " + r.designation + "\n";
  out += "Сеанс: " + ShownDate(r.session.details.measuredOn) + " (трасса, версия " +
         IntegerText(r.session.routeVersion) + "), " +
         std::string(VerdictWordsOf(r.session.verdict)) +
         "; таблицы тогда: " + TableSetText(r.session.tableSet) + "\n";
  out += "Сегодня: " + std::string(VerdictWordsOf(r.todayVerdict)) +
         "; таблицы: " + TableSetText(r.todayTables) + ", " + r.todayTables.folder + "\n\n";
  // The first column has no heading: it holds the mark of a changed row and is blank otherwise.
  TextTable table({"", "Параметр", "Измерено", "Норма тогда", "Запас тогда", "Вердикт тогда",
                   "Норма сегодня", "Запас сегодня", "Вердикт сегодня"});
  for (const RecomputedValue& value : r.values)
    table.Add({value.changed() ? std::string(kChangedMark) : "", value.recorded.key,
               value.recorded.value, value.recorded.norm, value.recorded.margin,
               std::string(VerdictWordsOf(value.recorded.verdict)), value.today.norm,
               value.today.margin, std::string(VerdictWordsOf(value.today.verdict))});
  out += table.Text();
  // The legend is printed only when at least one row carries the mark.
  if (r.changedRows() > 0)
    out += std::string(kChangedMark) + " — норма, запас или вердикт сегодня другие.\n";
  out += "Значений: " + IntegerText(static_cast<std::int64_t>(r.values.size())) +
         "; изменилось строк: " + IntegerText(static_cast<std::int64_t>(r.changedRows())) +
         ", вердиктов: " + IntegerText(static_cast<std::int64_t>(r.changedVerdicts())) +
         ". В реестре ничего не изменено.\n";
  return out;
}

}  // namespace

// The stored texts are compared as they are, so the same number written differently counts as a
// change. A changed verdict also makes the row changed, hence changedVerdicts() never exceeds
// changedRows().
bool RecomputedValue::changed() const {
  return recorded.norm != today.norm || recorded.margin != today.margin || verdictChanged();
}

bool RecomputedValue::verdictChanged() const { return recorded.verdict != today.verdict; }

std::size_t Recomputation::changedRows() const {
  std::size_t count = 0;
  for (const RecomputedValue& value : values) count += value.changed() ? 1 : 0;
  return count;
}

std::size_t Recomputation::changedVerdicts() const {
  std::size_t count = 0;
  for (const RecomputedValue& value : values) count += value.verdictChanged() ? 1 : 0;
  return count;
}

// Walks from the newest session back and returns the first that fits. With sessions of the 16th,
// 18th and 18th, both no date and the 18th give the later one of the 18th. The reference points
// into `card`.
const reg::SessionRecord& ChosenSession(const reg::ChannelCard& card,
                                        const std::optional<std::string>& date) {
  // The sessions come in date order, those of one day in the order recorded.
  for (auto at = card.sessions.rbegin(); at != card.sessions.rend(); ++at)
    if (!date || at->details.measuredOn == *date) return *at;
  // Reached only when nothing fitted; without a date that means the card has no sessions at all.
  // Both cases are kRefused, not kDamaged: the register is sound, the request cannot be met.
  const std::string channel = "у канала «" + card.row.designation + "»";
  if (!date)
    throw reg::RegisterError(reg::RegisterFailure::kRefused, channel + " не записано измерений");
  throw reg::RegisterError(reg::RegisterFailure::kRefused,
                           channel + " нет сеанса от " + ShownDate(*date));
}

RecomputeRun Recompute(const reg::ChannelCard& card, const reg::SessionRecord& session,
                       const DataRoot& dataRoot) {
  // Read before the calculation, so that unreadable values end the call before any norm is
  // computed.
  const std::vector<protocol::Measurement> measurements = StoredMeasurements(session);
  Route route;
  try {
    ReadRouteFile(RouteOf(card, session).route.text, card.row.designation, route);
  } catch (const RouteFileError& refusal) {
    Damaged("трасса канала в реестре не читается: " + std::string(refusal.what()));
  }
  // RunAndRecord fills the sheet and BuildProtocol reads the norms from it, so the two calls
  // cannot change places.
  ResultSheet sheet;
  const report::RunRecord record = report::RunAndRecord(route.head(), dataRoot.path, sheet);
  RecomputeRun run;
  // On a calculation error `result` stays empty, and `errors` lists the run's messages first, then
  // the error, then its detail if there is one.
  if (record.error) {
    run.errors = record.messages;
    run.errors.push_back(*record.error);
    if (record.errorDetail) run.errors.push_back(*record.errorDetail);
    return run;
  }
  // Built in the form of a session to be recorded, so that today's norms, margins and verdicts are
  // the same kind of record as the stored ones. Only its values and verdict are used here; the
  // empty arguments stand for details this comparison does not need.
  const reg::NewSession today = reg::SessionFromProtocol(
      card.row.designation, {}, protocol::BuildProtocol(sheet, measurements), {}, "");
  // The pointers lead into `today.values`, so `today` must stay alive and unchanged while the map
  // is in use. Of two values with one key the later wins.
  std::map<std::string, const reg::SessionValue*> judged;
  for (const reg::SessionValue& value : today.values) judged[value.key] = &value;

  Recomputation& result = run.result.emplace();
  result.designation = card.row.designation;
  // A copy, so the result does not depend on the card's lifetime.
  result.session = session;
  result.todayTables = TableSetOf(report::SheetTablesOf(dataRoot, record));
  result.todayVerdict = today.verdict;
  for (const reg::SessionValue& stored : session.values) {
    // `result.values.size()` is the index of the stored value in hand: 0 before the first push, 1
    // before the second. StoredMeasurements has made sure that both lists are equally long. The
    // search uses the key text of the parsed cell, so the stored spelling need not match it letter
    // for letter.
    const auto at = judged.find(protocol::KeyText(measurements[result.values.size()].cell));
    // Thrown rather than skipped, since a missing row would shift the index for all later values.
    if (at == judged.end()) Damaged("значение «" + stored.key + "» сеанса не оценено");
    result.values.push_back({stored, *at->second});
  }
  return run;
}

std::string RecomputeOutput(const Recomputation& recomputation, ListingFormat format) {
  if (format == ListingFormat::kJson) return RecomputeJson(recomputation);
  if (format == ListingFormat::kCsv) return RecomputeCsv(recomputation);
  // Every format other than JSON and CSV, kHtml included, comes out as text.
  return RecomputeText(recomputation);
}

}  // namespace tch::cli
