#pragma once

#include <string>

#include "norms/explanation.h"

namespace tch::cli {

// The explanation of a clause for the text report (--explain): "Как получено:"
// and the explanation's lines under the clause, wrapped to 80 columns, then a
// blank line. Nothing when the trace holds none for the clause.
void AppendExplanation(std::string& out, const ExplanationTrace& trace, Clause clause);

// A JSON report with the "explanations" object (keyed by clause number) added
// after its members.
std::string WithExplanations(const std::string& jsonReport, const ExplanationTrace& trace);

}  // namespace tch::cli
