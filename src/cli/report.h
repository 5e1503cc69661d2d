#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "norms/explanation.h"
#include "norms/result_sheet.h"
#include "tables/data_root.h"

namespace tch::protocol {
struct Protocol;
}

namespace tch::cli {

// What one run of the calculators left: the result cells, the texts of the
// "not found" messages in order, and the message of the error that ended the
// run early, if one did, with its detail (where it happened) if it has one;
// and the folder the norm tables were read from, when the caller names it.
struct RunOutcome {
  const ResultSheet& sheet;
  std::vector<std::string> messages;
  std::optional<std::string> error;
  std::optional<std::string> errorDetail = {};
  std::optional<DataRoot> dataRoot = std::nullopt;
  // The measured values judged against the norms (--measured), if given.
  const protocol::Protocol* protocol = nullptr;
  // The explanations of the run (--explain), or null for none.
  const ExplanationTrace* explanations = nullptr;
};

// A JSON string literal of `text`, quotes included: quotes, backslashes and
// control characters escaped, valid UTF-8 passed through, and U+FFFD for
// every byte that starts no valid sequence and for every sequence cut short.
std::string JsonString(std::string_view text);

// The JSON object {"cells": {...}, "messages": [...], "error": null | "...",
// "error_detail": null | "...", "data_root": "..."} with every result cell in
// catalogue order, keyed by its control name; "data_root" only when the
// outcome names it, and "explanations" (keyed by clause number) only when it
// holds them. Indented by two blanks and ending with a line end.
std::string JsonReport(const RunOutcome& outcome);
// The same object, not yet written out.
nlohmann::ordered_json JsonReportObject(const RunOutcome& outcome);

// The report for people, in Russian, laid out as the three tabs of the
// results window, with each clause's explanation after it when the outcome
// holds them; the measurement protocol when there is one; the folder of the
// norm tables, the messages and the error at the end. Fits 80 columns
// unless a cell text alone is wider.
std::string TextReport(const RunOutcome& outcome);
// The same report written to `out` in pieces as it is made.
void WriteTextReport(std::ostream& out, const RunOutcome& outcome);

// Columns a UTF-8 text takes on a terminal (one per character).
std::size_t DisplayWidth(std::string_view text);

}  // namespace tch::cli
