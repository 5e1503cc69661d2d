#pragma once

// The JSON report indented, written as nlohmann's dump(2, ' ', false,
// error_handler_t::replace) writes its tree, without a tree for the route's
// stations: the tree of a route of 10⁶ stations took over a gigabyte and its
// text a quarter of one more. The other members of the report are few and
// stay a tree (the CLI adds the verdicts to it); the member "route" is
// written from the sheet's route table, the explanations from their trace,
// and the text goes to the stream in pieces as it is written.

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "norms/explanation.h"
#include "report/norm_sheet.h"

namespace tch::report {

// Writes `report` indented by two blanks and a line end, a byte that is not
// UTF-8 as U+FFFD. A top-level member "route" that is null (see
// JsonReportObject's RouteMember::kFromSheet) is written as the tree would
// hold sheet.route; a top-level member "explanations" that is null, from
// `explanations` when given (see explanation_json.h).
void WriteJsonReport(std::ostream& out, const nlohmann::ordered_json& report,
                     const NormSheet& sheet, const ExplanationTrace* explanations = nullptr);

// WriteJsonReport into a string.
std::string JsonReportText(const nlohmann::ordered_json& report, const NormSheet& sheet,
                           const ExplanationTrace* explanations = nullptr);

// Appends `value` as dump(2, ' ', false, replace) writes it, as the value of
// a member at nesting `depth` (its inner lines indented by depth + 1 levels).
void AppendIndentedJson(std::string& out, const nlohmann::ordered_json& value, int depth = 0);

}  // namespace tch::report
