#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tables/data_root.h"
#include "tables/table_comparison.h"
#include "tables/table_set.h"

namespace tch::cli {

// The sets as --list-table-sets prints them: each folder with where it came
// from, whether it is the one in use, and its manifest.
std::string TableSetsText(const std::vector<FoundTableSet>& sets);
// The same as JSON: {"table_sets": [{"folder", "origin", "in_use",
// "holds_data", "described", "name", "status", "document", "order",
// "edition", "purpose", "transcribed_by", "transcribed_on", "manifest_file",
// "illustrative", "tables": [{"file", "source"}], "problems": [...]}]}.
std::string TableSetsJson(const std::vector<FoundTableSet>& sets);

// --list-table-sets: the sets found by `search`. Returns 0.
int RunListTableSets(const DataRootSearch& search, bool json, std::ostream& out);

// The comparison as JSON: {"first", "second", "same", "fields_compared",
// "differences": [{"place", "path", "line", "field", "first", "second"}]}.
std::string TableComparisonJson(const TableComparison& comparison,
                                const std::filesystem::path& first,
                                const std::filesystem::path& second);

// --compare-tables DIR1 DIR2: 0 when the two sets hold the same figures in
// every field a calculator reads, 1 when they differ.
int RunCompareTables(const std::filesystem::path& first, const std::filesystem::path& second,
                     bool json, std::ostream& out);

}  // namespace tch::cli
