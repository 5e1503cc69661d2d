#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "norms/explanation.h"

namespace tch::report {

// The explanation of a clause for the text report (--explain): "Как получено:"
// and the explanation's lines under the clause, wrapped to 80 columns, then a
// blank line. Nothing when the trace holds none for the clause.
void AppendExplanation(std::string& out, const ExplanationTrace& trace, Clause clause);

// Adds the "explanations" object (keyed by clause number) to a JSON report
// object, after its members.
void AddExplanations(nlohmann::ordered_json& report, const ExplanationTrace& trace);

}  // namespace tch::report
