// Clause 2.7: protection against intelligible crosstalk between the two
// directions of transmission, by the simple sections' section equipment.

#include <cmath>
#include <cstdint>
#include <string>

#include "norms/calculators.h"
#include "norms/line_sections.h"
#include "norms/simple_sections.h"
#include "tables/number_text.h"

namespace tch {
namespace {

// constant - 10·lg(count), the logarithm of the whole count taken in double
// and the difference rounded to single precision.
float DecibelsLessCount(double constant, std::int64_t count) {
  return static_cast<float>(constant - 10.0 * std::log10(static_cast<double>(count)));
}

// Norm of the equipment-0 sections alone: 48 - 10·lg n0, but 44 from four on.
float Sip60Norm(std::int64_t n0) { return n0 < 4 ? DecibelsLessCount(48.0, n0) : 44.0f; }

float CrosstalkNorm(const EquipmentCounts& counts, std::int64_t stations) {
  const std::int64_t n0 = counts[kSip60];
  const std::int64_t n1 = counts[kSip300];
  const std::int64_t a = counts.analog();
  const std::int64_t d = counts.digital();
  const std::int64_t t = counts.total();
  if (t == 1) {
    if (a < d || n1 == 1) return 55.0f;
    // At most ten stations between the two terminal stations.
    return stations - 2 < 11 ? 50.0f : 48.0f;
  }
  float value = 0.0f;
  if (a == 0) value = DecibelsLessCount(60.0, d);
  if (d == 0) {
    if (n0 == 0) value = DecibelsLessCount(55.0, n1);
    if (n1 == 0) value = Sip60Norm(n0);
    if (n0 > 0 && n1 > 0) {
      const float a1 = DecibelsLessCount(55.0, n1);
      const float a0 = Sip60Norm(n0);
      // Power sum of the two norms.
      const double sum = std::pow(10.0, -0.1 * static_cast<double>(a1)) +
                         std::pow(10.0, -0.1 * static_cast<double>(a0));
      value = static_cast<float>(-10.0 * std::log10(sum));
    }
  }
  if (a > 0 && d > 0) {
    value = DecibelsLessCount(55.0, t);
    if (value < 44.0f) value = 44.0f;
  }
  return value;
}

}  // namespace

void CalculateCrosstalkProtection(const Station* head, CalculationContext& context) {
  const EquipmentCounts counts = CountBySectionEquipment(head);
  const std::int64_t stations = CountStations(head);
  // No counted simple section (equipment left unchosen on one side of each):
  // there is no norm to show.
  const std::string text =
      counts.total() == 0 ? std::string("-") : FormatDisplay(CrosstalkNorm(counts, stations));
  context.sheet.SetText(Cell::kCrosstalkProtection, text);
}

}  // namespace tch
