#pragma once

// The measurement protocol written out: as a section of an HTML document, as
// a whole HTML document or CSV sheet of its own (the desktop application's
// "Сохранить протокол…"), and the fields a norm sheet's row of a cell gains.

#include <array>
#include <string>

#include "norms/result_sheet.h"
#include "protocol/verdict.h"

namespace tch::protocol {

// The verdict fields of a cell: the measured value, the margin (no unit) and
// the verdict with its deciding figure; empty texts for a cell not measured.
std::array<std::string, 3> VerdictFields(const Protocol& protocol, Cell cell);

// The headers of those fields.
inline constexpr std::array<std::string_view, 3> kVerdictHeaders = {"Измерено", "Запас", "Вывод"};

// <h2>Протокол измерений</h2>, a table of the measured values (key, value,
// norm, margin with unit, verdict), the summary and the cells not measured;
// every text escaped for HTML.
std::string ProtocolHtmlSection(const Protocol& protocol);

// A self-contained HTML document of the protocol alone, titled `title`.
std::string ProtocolHtml(const Protocol& protocol, const std::string& title);

// A CSV sheet of the protocol: UTF-8 with a byte-order mark, ';' between
// fields, CR LF; one row a result cell in display order
//   Пункт;Параметр;Частота, Гц;Норма;Единица;Измерено;Запас;Вывод
// then, after an empty row, the summary.
std::string ProtocolCsv(const ResultSheet& sheet, const Protocol& protocol);

}  // namespace tch::protocol
