#pragma once

// The measurement protocol in the CLI's reports: a section of the text
// report and the "verdicts" of the JSON report.

#include <nlohmann/json.hpp>
#include <string>

#include "protocol/verdict.h"

namespace tch::report {

// "Протокол измерений": one line a measured value (its key, the value, the
// norm beside it, the margin and the verdict), the summary, the cells not
// measured and whether the channel meets its norms.
std::string ProtocolTextReport(const protocol::Protocol& protocol);

// {"StaticText1": {"key": "2.4;300", "value": "2,1", "norm": "2,81",
// "margin": "+0,71", "verdict": "норма выполнена", "deciding": null}, ...}
// in the order of the norm sheet, the margin null where there is none.
nlohmann::ordered_json VerdictsJson(const protocol::Protocol& protocol);

// {"checked": n, "met": n, "failed": n, "no_norm": n, "unreadable": n,
// "not_measured": ["2.4;400", ...], "channel_meets_norms": true|false}
nlohmann::ordered_json VerdictSummaryJson(const protocol::Protocol& protocol);

// Puts "verdicts" and "verdict_summary" into a JSON report object, after its
// "cells".
void AddVerdicts(nlohmann::ordered_json& report, const protocol::Protocol& protocol);

}  // namespace tch::report
