#pragma once

// The measurement protocol written out: as a section of an HTML document, as
// a whole HTML document or CSV sheet of its own (the desktop application's
// "Сохранить протокол…"), and the fields a norm sheet's row of a cell gains.

#include <array>
#include <string>

#include "norms/result_sheet.h"
#include "protocol/verdict.h"
#include "tables/table_set.h"

namespace tch::protocol {

// The verdict fields of a cell: the measured value, the margin (no unit) and
// the verdict with its deciding figure; empty texts for a cell not measured.
std::array<std::string, 3> VerdictFields(const Protocol& protocol, Cell cell);

// The headers of those fields.
inline constexpr std::array<std::string_view, 3> kVerdictHeaders = {"Измерено", "Запас", "Вывод"};

// A cell in words, for a row of the protocol: the clause's number and label
// (without a unit it ends in), the parameter, the frequency and the unit:
// "3.8 ГВП, снижение, 300 Гц, мс", "2.5 Среднеминутное значение
// псофометрической мощности шума, пВтОп".
std::string CellLabel(Cell cell);

// The cells of one clause not measured, in words: the clause's number and
// label, and its cells ("превышение: 300, 400 Гц; снижение: 300–3400 Гц"),
// empty for a clause of one value.
struct NotMeasuredLine {
  std::string clause;
  std::string cells;
};
std::vector<NotMeasuredLine> NotMeasuredLines(const Protocol& protocol);

// The margin of a line with its unit ("+0,71 дБ"); empty without a margin.
std::string MarginWithUnit(const ProtocolLine& line);
// The verdict's words with the figure that decides: "норма выполнена
// (решает 51,00)".
std::string VerdictColumn(const ProtocolLine& line);
// The overall verdict: whether the measured values meet their norms.
std::string OverallVerdict(const Protocol& protocol);

// <h2>Протокол измерений</h2>, a table of the measured values (the cell's
// label, value, norm, margin with unit, verdict), the summary, the cells not
// measured by clause and the overall verdict; every text escaped for HTML.
std::string ProtocolHtmlSection(const Protocol& protocol);

// A CSV sheet of the protocol: UTF-8 with a byte-order mark, ';' between
// fields, CR LF; one row a result cell in display order
//   Пункт;Параметр;Частота, Гц;Норма;Единица;Измерено;Запас;Вывод
// then, after an empty row, the summary; with `set`, the table set the norms
// come from after it.
std::string ProtocolCsv(const ResultSheet& sheet, const Protocol& protocol,
                        const TableSetInfo* set = nullptr);

}  // namespace tch::protocol
