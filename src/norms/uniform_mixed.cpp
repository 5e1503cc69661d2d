/*
 * Decides whether a route is uniform or mixed, then supplies its figures: table texts taken as
 * they stand, or a value composed from means and deviations. The explanation functions find their
 * figures by counting back from the latest recorded reads. They must therefore run right after the
 * reads they describe, with no other read between.
 */
#include "norms/uniform_mixed.h"

#include <algorithm>
#include <cmath>

#include "norms/route_facts.h"
#include "tables/number_text.h"
#include "text/error.h"
#include "text/integer_text.h"
#include "text/messages.h"

namespace tch {

// One pass compares each later ТЧ point with the first station's transmit equipment. A null head
// returns the defaults: uniform, equipment -1, no sections.
RouteClassification ClassifyRoute(const Station* head) {
  RouteClassification result;
  if (head == nullptr) return result;
  result.equipment = head->transmitEquipment;
  // Walked by hand: the ТЧ points after the first are judged by whether each
  // is the last station, which the shared walks do not tell.
  for (const Station* s = head->next; s != nullptr; s = s->next) {
    const bool last = s->next == nullptr;
    if (IsTchPoint(*s)) {
      ++result.sections;
      if (s->receiveEquipment != result.equipment) {
        // The last station's transmit equipment is not compared, because no section leaves it.
        result.uniform = false;
      } else if (!last && s->transmitEquipment != result.equipment) {
        result.uniform = false;
      }
    }
    // Must follow the increment above, so that a last station closing the sole section is counted.
    // Transmit 2 and receive 1 select table 1; a receive of -1 selects -1, for which
    // UniformTablePath gives an empty path.
    if (last && result.sections == 1 && s->receiveEquipment < result.equipment)
      result.equipment = s->receiveEquipment;
  }
  // With one section the lower equipment has been chosen, so a mismatch found in the loop no
  // longer makes the route mixed. This has to wait for the final section count.
  if (result.sections == 1) result.uniform = true;
  return result;
}

std::string_view UniformTablePath(const std::array<std::string_view, 4>& paths,
                                  std::int32_t equipment) {
  if (equipment < 0 || equipment > 3) return {};
  return paths[static_cast<std::size_t>(equipment)];
}

// Only a failed read of a line that exists but is too short gets the extra detail; other errors
// pass through unchanged.
std::string ReadSectionsField(CalculationContext& context, const NormTable& table, long long line,
                              std::int64_t sections) {
  const long long field = FieldForSections(sections);
  try {
    return context.ReadField(table, line, field);
  } catch (Error& error) {
    // The line is there, holds fields and ends before the field: the tables
    // stop short of the route (a field is ended by its semicolon).
    if (line < 0 || static_cast<std::size_t>(line) >= table.lines.size()) throw;
    const std::string& text = table.lines[static_cast<std::size_t>(line)];
    const long long fields = std::count(text.begin(), text.end(), ';');
    // If the line has enough semicolons, the read failed for another reason, and a line with none
    // gives no usable limit to report.
    if (fields >= field || fields == 0) throw;
    error.setDetail(error.detail() + ". " + messages::SectionsBeyondTables(sections, fields));
    // Rethrows the same object, caught by reference, so the detail just added travels with it.
    throw;
  }
}

// lineCount must not be negative, since the cast for reserve would turn it into a huge size. Any
// failed read abandons the whole list.
std::vector<std::string> ReadUniformTexts(CalculationContext& context, std::string_view path,
                                          long long lineCount, std::int64_t sections) {
  const NormTable& table = context.LoadNormTable(path);
  std::vector<std::string> texts;
  texts.reserve(static_cast<std::size_t>(lineCount));
  for (long long line = 0; line < lineCount; ++line)
    texts.push_back(ReadSectionsField(context, table, line, sections));
  return texts;
}

namespace {

// A sum that single precision cannot hold ends the calculation with the
// overflow error of ToSingle, before it reaches the result.
void CheckFitsSingle(float sum) { static_cast<void>(ToSingle(sum)); }

// "Σ c·m + 3·√(Σ c·d²) = 2·0,50 + 1·0,80 + 3·√(2·0,0100 + 1·0,0400) = 2,53",
// from the counts and the last reads of the explanation (m and d of each
// equipment present, in the order read).
std::string MixedFormula(const ClauseExplanation& e, const EquipmentCounts& counts,
                         long double value) {
  // Each equipment present made two reads, a mean and then a deviation. With counts 2, 0, 1, 0 and
  // ten reads recorded, the figures start at read 6. Too few reads give an empty formula.
  std::size_t present = 0;
  for (std::size_t k = 0; k < 4; ++k) present += counts[k] > 0 ? 1 : 0;
  if (e.readCount() < 2 * present) return {};
  std::size_t read = e.readCount() - 2 * present;
  std::string means;
  std::string squares;
  for (std::size_t k = 0; k < 4; ++k) {
    if (counts[k] <= 0) continue;
    const float m = e.read(read).value.value_or(0);
    const float d = e.read(read + 1).value.value_or(0);
    const std::string c = IntegerText(counts[k]) + "·";
    means += (means.empty() ? "" : " + ") + c + Figure(m);
    // Squared in single precision, as ComposeMixedValue does, so the printed square matches the
    // one used.
    squares += (squares.empty() ? "" : " + ") + c + Decimals(static_cast<double>(d * d), 4);
    read += 2;
  }
  return "Σ c·m + 3·√(Σ c·d²) = " + means + " + 3·√(" + squares + ") = " + Shown(value);
}

}  // namespace

// Four sections of one equipment with mean 0.5 and deviation 0.3 give M = 2, V = 4·0.09 = 0.36 and
// a value of 3·0.6 + 2 = 3.8. If all counts are zero, no table is loaded and the value is 0.
long double ComposeMixedValue(CalculationContext& context,
                              const std::array<SectionFigures, 4>& sections,
                              const EquipmentCounts& counts, long long line,
                              std::span<const Cell> cells) {
  float sumOfMeans = 0;       // M
  float sumOfDeviations = 0;  // V
  for (std::size_t k = 0; k < 4; ++k) {
    const std::int64_t count = counts[k];
    // Skipping absent equipment also keeps its reads out of the explanation; MixedFormula skips by
    // the same test and relies on that.
    if (count <= 0) continue;
    const NormTable& table = context.LoadNormTable(sections[k].path);
    const long long meanField = sections[k].meanField;
    const double c = static_cast<double>(count);

    // The mean must be read before the deviation, the order MixedFormula expects. Each product is
    // formed in double and narrowed to single before it is added, so regrouping these steps can
    // change the last digits.
    float m = context.ReadNumber(table, line, meanField);
    m = static_cast<float>(c * m);
    sumOfMeans = m + sumOfMeans;

    float d = context.ReadNumber(table, line, sections[k].deviationField);
    d = d * d;
    d = static_cast<float>(c * d);
    sumOfDeviations = d + sumOfDeviations;
  }
  // Both sums are checked before the root, so an overflow is reported here rather than carried
  // into the value.
  CheckFitsSingle(sumOfMeans);
  CheckFitsSingle(sumOfDeviations);
  const double root = std::sqrt(static_cast<double>(sumOfDeviations));
  const long double value =
      CheckedExtended(3.0L * static_cast<long double>(root) + static_cast<long double>(sumOfMeans));
  // Recorded after the loop because the formula text is built from the reads just made.
  Record(context, [&](ClauseExplanation& e) {
    e.Formula({cells.begin(), cells.end()}, MixedFormula(e, counts, value),
              static_cast<double>(value));
  });
  return value;
}

namespace {

// Why a route of several simple sections is mixed: the first ТЧ point that
// receives or transmits on other equipment than the first station transmits on.
std::string MixedReason(const Station* head) {
  // Repeats the comparisons of ClassifyRoute in the same order, so it finds the station that made
  // the route mixed. Returns an empty text if none differs.
  const std::int32_t first = head->transmitEquipment;
  for (const Station* s = head->next; s != nullptr; s = s->next) {
    if (!IsTchPoint(*s)) continue;
    if (s->receiveEquipment != first)
      return StationPlace(head, *s) + " принимает на " + ChannelEquipmentName(s->receiveEquipment);
    if (s->next != nullptr && s->transmitEquipment != first)
      return StationPlace(head, *s) + " передаёт на " + ChannelEquipmentName(s->transmitEquipment);
  }
  return {};
}

}  // namespace

// Expects one read per entry of cellsByLine, in line order: with 12 reads and 5 entries, entry 0
// takes read 7. With fewer reads than entries nothing is recorded.
void ExplainTableTexts(ClauseExplanation& explanation,
                       const std::vector<std::vector<Cell>>& cellsByLine) {
  if (explanation.readCount() < cellsByLine.size()) return;
  const std::size_t first = explanation.readCount() - cellsByLine.size();
  for (std::size_t k = 0; k < cellsByLine.size(); ++k) {
    const TableRead read = explanation.read(first + k);
    explanation.Formula(cellsByLine[k], "текст таблицы " + read.path + ", строка " +
                                            IntegerText(read.line) + ", поле " +
                                            IntegerText(read.field) + ": " + read.text);
  }
}

// `route` must be the classification of this same `head`: the mixed branch dereferences head,
// which is sound because ClassifyRoute calls a null route uniform.
void RecordClassification(CalculationContext& context, const Station* head,
                          const RouteClassification& route) {
  Record(context, [&](ClauseExplanation& e) {
    AddSimpleSectionFacts(e);
    // These counts go by section equipment, the lower of the two ends, whereas the choice below
    // rests on the equipment entered at each ТЧ point. A mixed route can therefore show all its
    // sections under one equipment.
    AddCountsFact(e, "простых участков по аппаратуре участка", CountBySectionEquipment(head));
    const std::string equipment = ChannelEquipmentName(route.equipment);
    if (!route.uniform) {
      e.Choice("трасса смешанная: первая станция передаёт на " +
               ChannelEquipmentName(head->transmitEquipment) + ", а " + MixedReason(head) +
               "; по каждой частоте Σ c·m + 3·√(Σ c·d²), c — число простых участков "
               "аппаратуры, m и d — среднее и отклонение из таблицы");
    } else if (route.sections == 1) {
      e.Choice("трасса однородная: один простой участок; таблица аппаратуры " + equipment +
               " (меньшей из передачи первой и приёма последней станции), поле 1");
    } else {
      e.Choice("трасса однородная: все ТЧ-пункты принимают и передают на " + equipment +
               "; тексты из таблицы этой аппаратуры, поле " + IntegerText(route.sections) +
               " (число простых участков)");
    }
  });
}

}  // namespace tch
