#include "norms/uniform_mixed.h"

#include <cmath>

#include "tables/number_text.h"

namespace tch {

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
        result.uniform = false;
      } else if (!last && s->transmitEquipment != result.equipment) {
        result.uniform = false;
      }
    }
    if (last && result.sections == 1 && s->receiveEquipment < result.equipment)
      result.equipment = s->receiveEquipment;
  }
  if (result.sections == 1) result.uniform = true;
  return result;
}

std::string_view UniformTablePath(const std::array<std::string_view, 4>& paths,
                                  std::int32_t equipment) {
  if (equipment < 0 || equipment > 3) return {};
  return paths[static_cast<std::size_t>(equipment)];
}

std::vector<std::string> ReadUniformTexts(CalculationContext& context, std::string_view path,
                                          long long lineCount, long long field) {
  const NormTable& table = context.LoadNormTable(path);
  std::vector<std::string> texts;
  texts.reserve(static_cast<std::size_t>(lineCount));
  for (long long line = 0; line < lineCount; ++line)
    texts.push_back(ReadTableField(table, line, field));
  return texts;
}

namespace {

// A sum that single precision cannot hold ends the calculation with the
// overflow error of ToSingle, before it reaches the result.
void CheckFitsSingle(float sum) { static_cast<void>(ToSingle(sum)); }

}  // namespace

long double ComposeMixedValue(CalculationContext& context,
                              const std::array<SectionFigures, 4>& sections,
                              const EquipmentCounts& counts, long long line) {
  float sumOfMeans = 0;       // M
  float sumOfDeviations = 0;  // V
  for (std::size_t k = 0; k < 4; ++k) {
    const std::int64_t count = counts[k];
    if (count <= 0) continue;
    const NormTable& table = context.LoadNormTable(sections[k].path);
    const long long meanField = sections[k].meanField;
    const double c = static_cast<double>(count);

    float m = ReadTableNumber(table, line, meanField);
    m = static_cast<float>(c * m);
    sumOfMeans = m + sumOfMeans;

    float d = ReadTableNumber(table, line, sections[k].deviationField);
    d = d * d;
    d = static_cast<float>(c * d);
    sumOfDeviations = d + sumOfDeviations;
  }
  CheckFitsSingle(sumOfMeans);
  CheckFitsSingle(sumOfDeviations);
  const double root = std::sqrt(static_cast<double>(sumOfDeviations));
  return CheckedExtended(3.0L * static_cast<long double>(root) +
                         static_cast<long double>(sumOfMeans));
}

}  // namespace tch
