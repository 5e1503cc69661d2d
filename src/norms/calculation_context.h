#pragma once

#include "norms/result_sheet.h"
#include "tables/norm_table.h"

namespace tch {

// What a calculator reaches besides the Route: the result cells it writes
// and the norm tables it reads.
struct CalculationContext {
  ResultSheet& sheet;
  const NormTables& tables;
};

}  // namespace tch
