#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "norms/explanation.h"
#include "norms/result_sheet.h"
#include "tables/data_root.h"

namespace tch::protocol {
struct Protocol;
}

namespace tch::report {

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

// The report for people, in Russian, laid out as the three tabs of the
// results window, with each clause's explanation after it when the outcome
// holds them; the measurement protocol when there is one; the folder of the
// norm tables, the messages and the error at the end. Fits 80 columns
// unless a cell text alone is wider.
std::string TextReport(const RunOutcome& outcome);
// The same report written to `out` in pieces as it is made.
void WriteTextReport(std::ostream& out, const RunOutcome& outcome);

}  // namespace tch::report
