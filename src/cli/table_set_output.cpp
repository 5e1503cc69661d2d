/*
 * Prints two reports, each as text or JSON: the table sets found by a search, and the differences
 * between two sets. The Run functions get the data, choose the form and write it out; the text
 * passes through TerminalSafeText, the JSON does not. Listing returns kCompleted even when no set
 * is found, while a comparison returns kStoppedAtError when the sets differ.
 */
#include "cli/table_set_output.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "cli/cli_main.h"
#include "text/integer_text.h"
#include "text/quote.h"

namespace tch::cli {
namespace {

using Json = nlohmann::ordered_json;

// Empty text counts as not given and becomes null.
Json Said(const std::string& text) { return text.empty() ? Json(nullptr) : Json(text); }

Json Optional(const std::optional<long long>& value) {
  return value ? Json(*value) : Json(nullptr);
}

// Unlike Said, this keeps a text that is present but empty as "", so it stays distinct from a
// missing one.
Json Optional(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

// The text of a set, each line indented under its heading.
std::string Indented(const std::string& text) {
  std::string out;
  std::size_t begin = 0;
  while (begin < text.size()) {
    // For "a\nb" the first pass finds the feed at 1 and adds "a" indented. The second finds none,
    // and the count from npos is then larger than what is left, so substr takes the rest.
    const std::size_t end = text.find('\n', begin);
    out += "  " + text.substr(begin, end - begin) + "\n";
    if (end == std::string::npos) break;
    // After a final line feed begin equals the size and the loop ends, so no blank line is added.
    begin = end + 1;
  }
  return out;
}

}  // namespace

std::string TableSetsText(const std::vector<FoundTableSet>& sets) {
  std::string out = "Наборы нормативных таблиц\n";
  std::size_t number = 0;
  for (const FoundTableSet& set : sets) {
    out += "\n" + IntegerText(++number) + ". " + set.folder.string() + " (" + set.origin + ")";
    if (set.inUse) out += " — используется";
    out += "\n";
    // A folder without data still has its number and heading, but its info is not printed.
    if (!set.holdsData) {
      out += "  папки DATA нет\n";
      continue;
    }
    out += Indented(TableSetText(set.info));
  }
  if (sets.empty()) out += "\nНи одного набора не найдено.\n";
  return out;
}

std::string TableSetsJson(const std::vector<FoundTableSet>& sets) {
  Json list = Json::array();
  for (const FoundTableSet& found : sets) {
    const TableSetInfo& set = found.info;
    // Stands in when a set has no manifest, so the lines below need no check of their own. m may
    // refer to it, so it must live as long as m.
    const TableSetManifest empty;
    const TableSetManifest& m = set.manifest ? *set.manifest : empty;
    Json entry;
    entry["folder"] = found.folder.string();
    entry["origin"] = found.origin;
    entry["in_use"] = found.inUse;
    entry["holds_data"] = found.holdsData;
    entry["described"] = set.described();
    entry["name"] = set.Name();
    entry["status"] = Said(set.Status());
    entry["document"] = Said(m.document);
    entry["order"] = Said(m.order);
    entry["edition"] = Said(m.edition);
    entry["purpose"] = Said(m.purpose);
    entry["transcribed_by"] = Said(m.transcribedBy);
    entry["transcribed_on"] = Said(m.transcribedOn);
    entry["manifest_file"] = Said(set.manifestFile);
    entry["illustrative"] = set.illustrative;
    Json tables = Json::array();
    for (const TableSource& table : m.tables)
      tables.push_back({{"file", table.file}, {"source", table.source}});
    entry["tables"] = std::move(tables);
    Json problems = Json::array();
    // Each problem is one line of text here, not an object with place and field as in the table
    // check report.
    for (const ManifestProblem& problem : m.problems) problems.push_back(problem.Line());
    entry["problems"] = std::move(problems);
    list.push_back(std::move(entry));
  }
  Json report;
  report["table_sets"] = std::move(list);
  return report.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

int RunListTableSets(const DataRootSearch& search, bool json, std::ostream& out) {
  const std::vector<FoundTableSet> sets = FindTableSets(search);
  out << (json ? TableSetsJson(sets) : TerminalSafeText(TableSetsText(sets)));
  return kCompleted;
}

std::string TableComparisonJson(const TableComparison& comparison,
                                const std::filesystem::path& first,
                                const std::filesystem::path& second) {
  Json report;
  report["first"] = first.string();
  report["second"] = second.string();
  report["same"] = comparison.same();
  report["fields_compared"] = comparison.fieldsCompared;
  Json differences = Json::array();
  for (const TableDifference& difference : comparison.differences) {
    Json entry;
    // The place is the part of Line() before its first ": ", so "A:3:2: text" gives "A:3:2". If
    // there is no such mark, find returns npos and the whole line is kept.
    entry["place"] = difference.Line().substr(0, difference.Line().find(": "));
    entry["path"] = difference.path;
    entry["line"] = Optional(difference.line);
    entry["field"] = Optional(difference.field);
    // null means that the difference holds no value for that set.
    entry["first"] = Optional(difference.first);
    entry["second"] = Optional(difference.second);
    entry["text"] = difference.Line();
    differences.push_back(std::move(entry));
  }
  report["differences"] = std::move(differences);
  return report.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

int RunCompareTables(const std::filesystem::path& first, const std::filesystem::path& second,
                     bool json, std::ostream& out) {
  const TableComparison comparison = CompareTableSets(first, second);
  out << (json ? TableComparisonJson(comparison, first, second)
               : TerminalSafeText(TableComparisonText(comparison, first, second)));
  return comparison.same() ? kCompleted : kStoppedAtError;
}

}  // namespace tch::cli
