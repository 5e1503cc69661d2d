/*
 * Runs the norm table check once and turns its result into one report and an exit code.
 * RunTableCheck picks the JSON or the text form, writes it to the given stream, and looks at the
 * stream before it looks at the result. TableCheckJson only reads the finished check and the data
 * root.
 */
#include "table_check_output.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "cli_main.h"
#include "tables/table_check_report.h"

namespace tch::cli {
namespace {

using Json = nlohmann::ordered_json;

// An absent number becomes null, so the key stays in the object and a real 0 remains
// distinguishable.
Json Optional(const std::optional<long long>& value) {
  return value ? Json(*value) : Json(nullptr);
}

}  // namespace

std::string TableCheckJson(const TableSetCheck& check, const DataRoot& dataRoot) {
  Json report;
  report["data_root"] = dataRoot.path.string();
  report["complete"] = check.complete();
  report["simple_sections"] = check.sections;
  // Filled apart and put in at the end: a member of an ordered object moves
  // when another is added.
  Json tables = Json::array();
  Json problems = Json::array();
  for (const CheckedTable& table : check.tables) {
    Json entry;
    entry["paths"] = table.catalogPaths;
    entry["read_by"] = table.readBy;
    // The test is on the file, but the text written is the name it was found under.
    entry["file"] = table.file.empty() ? Json(nullptr) : Json(table.foundAs);
    entry["lines"] = table.lines;
    entry["fields_checked"] = table.fieldsChecked;
    entry["simple_sections"] = Optional(table.sections);
    // Counts the unlisted problems too: 20 listed and 5 unlisted give 25 here, while the shared
    // "problems" array gets only the 20.
    entry["problems"] = table.problems.size() + table.problemsNotListed;
    entry["problems_not_listed"] = table.problemsNotListed;
    tables.push_back(std::move(entry));
    for (const TableProblem& problem : table.problems) {
      problems.push_back({{"place", problem.Place()},
                          {"path", problem.path},
                          {"line", Optional(problem.line)},
                          {"field", Optional(problem.field)},
                          {"problem", problem.what}});
    }
  }
  report["tables"] = std::move(tables);
  report["problems"] = std::move(problems);
  // With the replace handler, bytes that are not valid UTF-8, say from a path, become U+FFFD; the
  // default handler would throw and no report would appear.
  return report.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

int RunTableCheck(const DataRoot& dataRoot, bool json, std::ostream& out, std::ostream& err) {
  const TableSetCheck check = CheckNormTables(dataRoot.path);
  out << (json ? TableCheckJson(check, dataRoot)
               : TableCheckText(check, DescribeDataRoot(dataRoot)));
  // A buffered write may fail only when flushed, so the stream is tested after this.
  out.flush();
  // A failed write decides the code even when the table set is complete.
  if (!out) {
    err << "tch-norms-cli: the report could not be written\n";
    return kStoppedAtError;
  }
  return check.complete() ? kCompleted : kStoppedAtError;
}

}  // namespace tch::cli
