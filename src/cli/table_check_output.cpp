/*
 * Checks a set of tables, computes its worked examples and reports both as JSON or as text.
 * RunTableCheck runs the two checks before it prints anything, then either adds the examples to
 * the object made by TableCheckJson or joins the two texts. The exit code rests on the check
 * results alone, so both forms return the same one.
 */
#include "cli/table_check_output.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "cli/cli_main.h"
#include "protocol/table_examples.h"
#include "tables/table_check_report.h"
#include "text/quote.h"

namespace tch::cli {
namespace {

using Json = nlohmann::ordered_json;

// A missing number becomes null, so the key is still written and 0 stays distinct from no value.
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
    // foundAs is used only when the table has a file; otherwise the entry says null.
    entry["file"] = table.file.empty() ? Json(nullptr) : Json(table.foundAs);
    entry["lines"] = table.lines;
    entry["fields_checked"] = table.fieldsChecked;
    entry["simple_sections"] = Optional(table.sections);
    // Counts the problems left out of the list too: 20 listed and 5 not listed give 25. The shared
    // "problems" list can therefore be shorter than the sum of these totals.
    entry["problems"] = table.problems.size() + table.problemsNotListed;
    entry["problems_not_listed"] = table.problemsNotListed;
    tables.push_back(std::move(entry));
    for (const TableProblem& problem : table.problems) {
      // The library reads a braced list of pairs that each begin with a string as an object, not
      // as an array.
      problems.push_back({{"place", problem.Place()},
                          {"path", problem.path},
                          {"line", Optional(problem.line)},
                          {"field", Optional(problem.field)},
                          {"problem", problem.what}});
    }
  }
  report["tables"] = std::move(tables);
  report["problems"] = std::move(problems);
  // A path may hold bytes that are not UTF-8. The replace handler puts a replacement character
  // there, where the default one would throw.
  return report.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

Json ExamplesJson(const protocol::ExamplesCheck& examples) {
  Json list = Json::array();
  for (const protocol::ExampleResult& example : examples.examples) {
    Json differences = Json::array();
    for (const protocol::ExampleDifference& difference : example.differences) {
      Json reads = Json::array();
      for (const TableRead& read : difference.reads)
        reads.push_back(
            {{"path", read.path}, {"line", read.line}, {"field", read.field}, {"text", read.text}});
      differences.push_back({{"line", difference.line},
                             {"key", difference.key},
                             {"expected", difference.expected},
                             {"computed", difference.computed},
                             {"reads", std::move(reads)}});
    }
    Json entry;
    entry["name"] = example.name;
    entry["passed"] = example.passed();
    entry["cells_compared"] = example.cellsCompared;
    entry["problems"] = example.problems;
    entry["error"] = example.error ? Json(*example.error) : Json(nullptr);
    entry["differences"] = std::move(differences);
    entry["tables_read"] = example.tablesRead;
    list.push_back(std::move(entry));
  }
  return list;
}

int RunTableCheck(const DataRoot& dataRoot, bool json, std::ostream& out) {
  const TableSetCheck check = CheckNormTables(dataRoot.path);
  const protocol::ExamplesCheck examples = protocol::CheckTableExamples(dataRoot.path);
  if (json) {
    // TableCheckJson returns text, so it is parsed again to take one more key. The ordered type
    // keeps the keys in their places and puts "examples" last.
    Json report = Json::parse(TableCheckJson(check, dataRoot));
    report["examples"] = ExamplesJson(examples);
    out << report.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
  } else {
    std::string text = TableCheckText(check, DescribeDataRoot(dataRoot));
    // Without examples the text says nothing of them, while the JSON still has an empty "examples"
    // list.
    if (!examples.examples.empty()) text += "\n" + protocol::ExamplesCheckText(examples);
    out << TerminalSafeText(text);
  }
  // A report that could not be written is reported by RunCli.
  return check.complete() && examples.passed() ? kCompleted : kStoppedAtError;
}

}  // namespace tch::cli
