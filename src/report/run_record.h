#pragma once

#include <filesystem>

#include "norms/explanation.h"
#include "norms/result_sheet.h"
#include "report/norm_sheet.h"
#include "route/station.h"
#include "tables/table_store.h"

namespace tch::report {

// Runs the thirteen calculators over the route at `head` with the norm
// tables under `dataRoot`, writing `sheet`, and records what the run left for
// the sheet: the "not found" messages, the error that stopped it with its
// detail, and the table files read with their bytes (the per-run cache's,
// taken before the run ends). `store` keeps the tables over many runs (a batch), if given;
// `trace` records the explanations of the run, if given.
// Nothing is thrown out of it.
RunRecord RunAndRecord(const Station* head, const std::filesystem::path& dataRoot,
                       ResultSheet& sheet, TableStore* store = nullptr,
                       ExplanationTrace* trace = nullptr);

}  // namespace tch::report
