#pragma once

// The norm sheet with the measurement protocol: the CSV and HTML sheets of
// sheet_writers.h with the verdicts of the measured values beside the
// figures.

#include <ostream>
#include <string>

#include "norms/explanation.h"
#include "protocol/verdict.h"
#include "report/norm_sheet.h"

namespace tch::report {

// The CSV sheet with three more columns on every row of a result cell,
// "Измерено;Запас;Вывод" (empty where not measured), and the protocol's
// summary after the cells.
std::string CsvReportWithVerdicts(const NormSheet& sheet, const protocol::Protocol& protocol);

// The HTML sheet with a "Протокол измерений" section after the clauses.
std::string HtmlReportWithVerdicts(const NormSheet& sheet, const protocol::Protocol& protocol,
                                   const ExplanationTrace* explanations = nullptr);
// The same written to `out` in pieces as they are made.
void WriteHtmlReportWithVerdicts(std::ostream& out, const NormSheet& sheet,
                                 const protocol::Protocol& protocol,
                                 const ExplanationTrace* explanations = nullptr);

}  // namespace tch::report
