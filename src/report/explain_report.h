#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "norms/explanation.h"

namespace tch::report {

// The explanation of a clause for the text report (--explain): "Как получено:"
// and the explanation's lines under the clause, wrapped to 80 columns, then a
// blank line. Nothing when the trace holds none for the clause. `pass` (if
// any) is called after each line, and may take the text written so far out
// of `out`.
void AppendExplanation(std::string& out, const ExplanationTrace& trace, Clause clause,
                       const std::function<void()>& pass = {});

// Adds the member "explanations" (keyed by clause number) to a JSON report
// object, after its members: null, for report::WriteJsonReport to write from
// the trace.
void AddExplanations(nlohmann::ordered_json& report);

}  // namespace tch::report
