#pragma once

#include <ostream>
#include <string>

#include "tables/data_root.h"
#include "tables/table_check.h"

namespace tch::cli {

// The check as JSON: {"data_root": "...", "complete": true|false,
// "simple_sections": N, "tables": [...], "problems": [{"place": "PATH:LINE:FIELD",
// "path": ..., "line": N|null, "field": N|null, "problem": "..."}]}, indented
// by two blanks and ending with a line end.
std::string TableCheckJson(const TableSetCheck& check, const DataRoot& dataRoot);

// --check-tables: checks the tables under the data root and prints the report
// (text, or JSON with `json`). Returns 0 when the set is complete and
// readable, 1 when it has problems.
int RunTableCheck(const DataRoot& dataRoot, bool json, std::ostream& out, std::ostream& err);

}  // namespace tch::cli
