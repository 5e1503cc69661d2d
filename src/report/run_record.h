#pragma once

#include <filesystem>

#include "norms/result_sheet.h"
#include "report/norm_sheet.h"
#include "route/station.h"

namespace tch::report {

// Runs the thirteen calculators over the route at `head` with the norm
// tables under `dataRoot`, writing `sheet`, and records what the run left for
// the sheet: the "not found" messages, the error that stopped it with its
// detail, and the table files read (the per-run cache's list, taken before
// the run ends). Nothing is thrown out of it.
RunRecord RunAndRecord(const Station* head, const std::filesystem::path& dataRoot,
                       ResultSheet& sheet);

}  // namespace tch::report
