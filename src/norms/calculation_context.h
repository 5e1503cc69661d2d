#pragma once

#include <string_view>

#include "norms/result_sheet.h"
#include "tables/norm_table.h"
#include "tables/table_cache.h"

namespace tch {

// What a calculator reaches besides the Route: the result cells it writes
// and the norm tables it reads.
struct CalculationContext {
  ResultSheet& sheet;
  const NormTables& tables;
  // Tables kept over many runs (a batch of routes), checked against their
  // files at every run; none: each run reads its tables afresh.
  TableStore* store = nullptr;
  // The tables read in the current run (RunNormCalculators opens the run).
  TableCache loaded{tables, store};

  // How a calculator loads a norm table: once a run for each file.
  const NormTable& LoadNormTable(std::string_view catalogPath) { return loaded.Load(catalogPath); }
};

}  // namespace tch
