#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "norms/result_sheet.h"

namespace tch::cli {

// What one run of the calculators left: the result cells, the texts of the
// "not found" messages in order, and the message of the error that ended the
// run early, if one did, with its detail (where it happened) if it has one.
struct RunOutcome {
  const ResultSheet& sheet;
  std::vector<std::string> messages;
  std::optional<std::string> error;
  std::optional<std::string> errorDetail = {};
};

// A JSON string literal of `text`, quotes included: quotes, backslashes and
// control characters escaped, valid UTF-8 passed through, every byte that is
// not part of valid UTF-8 replaced by U+FFFD.
std::string JsonString(std::string_view text);

// The JSON object {"cells": {...}, "messages": [...], "error": null | "...",
// "error_detail": null | "..."} with every result cell in catalogue order;
// ends with a line end.
std::string JsonReport(const RunOutcome& outcome);

// The report for people, in Russian, laid out as the three tabs of the
// results window; the messages and the error at the end. Fits 80 columns
// unless a cell text alone is wider.
std::string TextReport(const RunOutcome& outcome);

// Columns a UTF-8 text takes on a terminal (one per character).
std::size_t DisplayWidth(std::string_view text);

}  // namespace tch::cli
