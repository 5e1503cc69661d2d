#pragma once

// A recorded session judged again against today's tables: the norms of the
// route version it was measured on, computed with the tables the data root
// holds now, and the session's stored values judged against them as
// --measured judges, each beside the norm, margin and verdict recorded
// then. Nothing is written to the register.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "cli/register_output.h"
#include "register/register_records.h"
#include "tables/data_root.h"

namespace tch::cli {

struct RecomputedValue {
  reg::SessionValue recorded;  // as the session stored it
  reg::SessionValue today;     // the same key and value, judged now
  // The norm, the margin or the verdict differ.
  bool changed() const;
  bool verdictChanged() const;
};

struct Recomputation {
  std::string designation;
  reg::SessionRecord session;  // its details, tables and verdict as stored
  reg::TableSetRecord todayTables;
  std::string todayVerdict;             // kSessionFailed ...
  std::vector<RecomputedValue> values;  // in the session's order
  std::size_t changedRows() const;
  std::size_t changedVerdicts() const;
};

// The recomputation, or the messages of a calculation that stopped at an
// error (nothing compared then).
struct RecomputeRun {
  std::optional<Recomputation> result;
  std::vector<std::string> errors;
};

// The channel's last session, or its last one of `date` ("2026-12-18");
// a RegisterError when there is none.
const reg::SessionRecord& ChosenSession(const reg::ChannelCard& card,
                                        const std::optional<std::string>& date);

// Recomputes `session` of `card` with the tables under `dataRoot`. A stored
// route or value that no longer reads is a RegisterError (a damaged
// register).
RecomputeRun Recompute(const reg::ChannelCard& card, const reg::SessionRecord& session,
                       const DataRoot& dataRoot);

std::string RecomputeOutput(const Recomputation& recomputation, ListingFormat format);

}  // namespace tch::cli
