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

// --check-tables: checks the tables under the data root and computes the
// set's worked examples (DATA/EXAMPLES), and prints the report (text, or
// JSON with `json`: TableCheckJson and "examples": [{"name", "passed",
// "cells_compared", "problems", "error", "differences", "tables_read"}]).
// Returns 0 when the set is complete and readable and its examples agree, 1
// when not (a report that could not be written is
// reported by RunCli).
int RunTableCheck(const DataRoot& dataRoot, bool json, std::ostream& out);

}  // namespace tch::cli
