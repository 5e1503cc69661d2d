#pragma once

// The table check for people, in Russian: tch-norms-cli --check-tables prints
// it and the desktop program shows it.

#include <string>

#include "tables/table_check.h"

namespace tch {

// The report for people, in Russian: the folder, each table with the file it
// found and what it holds, the problems, and the simple sections the set
// reaches.
std::string TableCheckText(const TableSetCheck& check, const std::string& dataRootDescription);

// The closing line of the report, e.g. "таблицы позволяют рассчитать трассы
// до 40 простых участков".
std::string SectionsSummary(long long sections);

}  // namespace tch
