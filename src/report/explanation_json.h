#pragma once

// The explanations of a run as the JSON report holds them, written straight
// from the trace: a route of a million stations has millions of
// contributions, whose tree would take gigabytes. The text is that of
// nlohmann's dump(2, ' ', false, error_handler_t::replace) of the tree below,
// handed to the caller in pieces as it is written.
//
// {"2.4": {"cells": [control names], "route": [facts], "tables": [{"path",
// "line", "field", "text", "value"}], "formulas": [{"cells", "text",
// "value"}], "choices": [...], and for a sum "contributions": [{"place",
// "what", "value"}], "by_place": [{"place", "value", "share"}], "unit"}, ...}
// keyed by clause number, in the order of the catalogue.

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "norms/explanation.h"

namespace tch::report {

// Appends the explanations object as the value of a member at nesting
// `depth`; `pass` (if any) is called whenever a piece is complete, and may
// take the text written so far out of `out`.
void AppendExplanationsJson(std::string& out, const ExplanationTrace& trace, int depth,
                            const std::function<void()>& pass = {});

// The same as trees: of one clause, and of the whole trace.
nlohmann::ordered_json ExplanationJson(const ClauseExplanation& explanation);
nlohmann::ordered_json ExplanationsJson(const ExplanationTrace& trace);

}  // namespace tch::report
