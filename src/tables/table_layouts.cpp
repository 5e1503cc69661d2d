/*
 * Builds the list of table layouts that the table check walks, from the same constant descriptions
 * the calculators use. CatalogueLayouts takes clauses 2.4, 3.8, 2.5 and 3.2 in turn; each finds or
 * creates the layout of a path, adds its reader text and appends its runs of fields. A path read
 * by several cases gets one layout with all their runs.
 */
#include "tables/table_layouts.h"

#include <algorithm>

#include "route/station_lists.h"

namespace tch {
namespace {

// Paths are compared exactly, so "DATA\\A_CH_H\\P1T2.TXT" and "data\\a_ch_h\\p1t2.txt" get a
// layout each. The reference holds only until the next call, since a new layout can move the
// vector's elements.
TableLayout& LayoutOf(std::vector<TableLayout>& layouts, std::string_view path) {
  const auto known = std::find_if(layouts.begin(), layouts.end(),
                                  [&](const TableLayout& l) { return l.catalogPath == path; });
  if (known != layouts.end()) return *known;
  return layouts.emplace_back(TableLayout{path, {}, {}});
}

void AddReader(TableLayout& layout, const std::string& readBy) {
  if (!layout.readBy.empty()) layout.readBy += "; ";
  layout.readBy += readBy;
}

// Lines of norms by the number of simple sections, texts shown unchanged.
FieldRun NormsBySections(LineSpan lines, const UniformMixedTables& tables, std::string holds) {
  FieldRun run;
  run.lines = lines;
  run.bySections = true;
  run.use = FieldUse::kText;
  run.shown = tables.shown;
  run.nonNegative = true;
  run.holds = std::move(holds);
  return run;
}

// A run of one field: firstField and lastField are the same, and use keeps its default, kNumber.
FieldRun Numbers(LineSpan lines, long long field, bool nonNegative, std::string holds) {
  FieldRun run;
  run.lines = lines;
  run.firstField = field;
  run.lastField = field;
  run.nonNegative = nonNegative;
  run.holds = std::move(holds);
  return run;
}

void AddUniformMixed(std::vector<TableLayout>& layouts, const UniformMixedTables& tables) {
  const std::string clause(tables.clause);
  const LineSpan decrease = {tables.decreaseLine, tables.decreaseLine};
  for (std::size_t e = 0; e < tables.uniform.size(); ++e) {
    TableLayout& layout = LayoutOf(layouts, tables.uniform[e]);
    AddReader(layout, clause + ", равномерный случай, оборудование " + kChannelEquipmentItems[e]);
    layout.runs.push_back(NormsBySections(tables.excess, tables, "норма превышения"));
    layout.runs.push_back(NormsBySections(decrease, tables, "норма снижения"));
  }
  for (std::size_t k = 0; k < tables.section.size(); ++k) {
    const SectionFigures& figures = tables.section[k];
    TableLayout& layout = LayoutOf(layouts, figures.path);
    const std::string equipment = std::string("оборудование ") + kChannelEquipmentItems[k];
    // Equipment 0 and 1 share one file and 2 and 3 the next, so the reader is named only at the
    // first of each pair.
    if (k % 2 == 0) AddReader(layout, clause + ", смешанный случай");
    layout.runs.push_back(
        Numbers(tables.excess, figures.meanField, false, "среднее одного участка, " + equipment));
    layout.runs.push_back(Numbers(tables.excess, figures.deviationField, true,
                                  "отклонение одного участка, " + equipment));
  }
  for (const std::string_view path :
       {tables.mixedDecreaseWithSip60, tables.mixedDecreaseOtherwise}) {
    // Clause 3.8 leaves both paths empty, and an empty path must not become a layout.
    if (path.empty()) continue;
    TableLayout& layout = LayoutOf(layouts, path);
    AddReader(layout, clause + ", смешанный случай, снижение");
    layout.runs.push_back(NormsBySections(decrease, tables, "норма снижения"));
  }
}

}  // namespace

std::vector<TableLayout> CatalogueLayouts() {
  std::vector<TableLayout> layouts;
  AddUniformMixed(layouts, kFrequencyResponseTables);
  AddUniformMixed(layouts, kGroupDelayTables);
  for (const NoisePerKmTable& table : kNoisePerKmTables) {
    TableLayout& layout = LayoutOf(layouts, table.path);
    AddReader(layout, "п. 2.5, шум аналоговых линейных участков");
    // One line a line system, each named by the system it holds.
    for (const KeyedLines& run : table.runs)
      for (std::int32_t key = run.firstKey; key <= run.lastKey; ++key) {
        const long long line = run.firstLine + (key - run.firstKey);
        layout.runs.push_back(Numbers(
            {line, line}, kNoisePerKmField, true,
            std::string("шум на километр линейной аппаратуры ") + kLineEquipmentItems[key]));
      }
  }
  TableLayout& unweighted = LayoutOf(layouts, kUnweightedNoiseTable.path);
  AddReader(unweighted, "п. 3.2, чисто радиорелейная трасса");
  // Six band ends give seven lines, 1 to 7, the last for lengths above 10000 km.
  unweighted.runs.push_back(Numbers(kUnweightedNoiseTable.lines(), kUnweightedNoiseTable.field,
                                    true, "невзвешенная мощность шума по полосе длин"));
  return layouts;
}

}  // namespace tch
