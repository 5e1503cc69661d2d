#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "norms/calculation_context.h"
#include "norms/simple_sections.h"
#include "tables/norm_table.h"
#include "tables/table_layouts.h"

namespace tch {

// The method clauses 2.4 and 3.8 share. A route is in the uniform case when
// it has one simple section, or when every ТЧ point after the first receives
// on the first station's transmit equipment and, except the last, transmits
// on it too; its norms are then read, as texts, from the table of that
// equipment at the field of the number of simple sections. Otherwise it is in
// the mixed case: per line, the sum over the simple sections of their mean
// plus three times the root of the summed squared deviations.

struct RouteClassification {
  bool uniform = true;
  // The equipment that selects the uniform table: the first station's
  // transmit equipment, or for one simple section the lower of it and the
  // last station's receive equipment.
  std::int32_t equipment = -1;
  std::int64_t sections = 0;  // n, the number of simple sections
};

// Judged on the equipment entered at the ТЧ points, not on the section
// equipment.
RouteClassification ClassifyRoute(const Station* head);

// The uniform table of an equipment index 0..3, or the empty path for any
// other index (which then fails to load).
std::string_view UniformTablePath(const std::array<std::string_view, 4>& paths,
                                  std::int32_t equipment);

// Field `FieldForSections(sections)` of line `line`, the figure of a route of
// `sections` simple sections. A route with more simple sections than the
// line has fields raises the range error with the route's words under it:
// "Трасса содержит 106 простых участков; таблицы позволяют рассчитать до 40."
std::string ReadSectionsField(CalculationContext& context, const NormTable& table, long long line,
                              std::int64_t sections);

// Loads the table once and returns the field of a route of `sections`
// simple sections (ReadSectionsField) of lines 0 .. lineCount-1, as the texts
// stand in the table.
std::vector<std::string> ReadUniformTexts(CalculationContext& context, std::string_view path,
                                          long long lineCount, std::int64_t sections);

// Value of line `line` in the mixed case: 3·√V + M, with M = Σ c[k]·m_k and
// V = Σ c[k]·d_k² summed in single precision over the equipments present, in
// the order 0..3, each loading its per-section table (`sections`, by section
// equipment). The root is taken in
// double precision; the product with 3 and the sum with M are extended.
// `cells` are the cells the value fills, for the explanation.
long double ComposeMixedValue(CalculationContext& context,
                              const std::array<SectionFigures, 4>& sections,
                              const EquipmentCounts& counts, long long line,
                              std::span<const Cell> cells = {});

// Records that cells show table texts as they stand: the cells of line k of
// the last reads are cellsByLine[k].
void ExplainTableTexts(ClauseExplanation& explanation,
                       const std::vector<std::vector<Cell>>& cellsByLine);

// Records the route facts of clauses 2.4 and 3.8 into the explanation: the
// simple sections, the counts by section equipment, and whether the route is
// uniform or mixed and why.
void RecordClassification(CalculationContext& context, const Station* head,
                          const RouteClassification& route);

}  // namespace tch
