// Clause 2.5: the mean-minute psophometric noise power of the channel, pWOp.
// A sum of allowances: the per-kilometre noise of every analog line section,
// a fixed allowance for every digital stretch, the channel-forming equipment
// at the ТЧ points, and the group and line equipment at both ends of every
// line section.

#include <cstdint>
#include <string_view>

#include "norms/calculators.h"
#include "norms/simple_sections.h"
#include "tables/number_text.h"

namespace tch {
namespace {

constexpr std::string_view kCell = "StaticText60";
constexpr std::string_view kCableTable = "DATA\\Psof_M_Shum\\P1T14.TXT";
constexpr std::string_view kRadioRelayTable = "DATA\\Psof_M_Shum\\P1T15a.TXT";

// The first digital stretch of the route opens with 320; each adds 160.
constexpr float kFirstDigitalOpening = 320;
constexpr float kDigitalStretch = 160;

bool InRange(std::int32_t value, std::int32_t first, std::int32_t last) {
  return value >= first && value <= last;
}

// The running sum: every addition is rounded to single precision.
class NoiseSum {
 public:
  void Add(float allowance) { sum_ = sum_ + allowance; }
  // lengthKm × value, the product not rounded on its own.
  void AddSection(std::int32_t lengthKm, float perKm) {
    sum_ = static_cast<float>(sum_ + static_cast<double>(lengthKm) * perKm);
  }
  float value() const { return sum_; }

 private:
  float sum_ = 0;
};

// Per-kilometre noise of an analog line system 0..57, from its norm table.
float NoisePerKm(const NormTables& tables, std::int32_t lineEquipment) {
  std::string_view path = kCableTable;
  long long line = lineEquipment;
  if (IsRadioRelay(lineEquipment)) {
    path = kRadioRelayTable;
    // 32..35 read lines 0..3, 36..57 lines 10..31; lines 4..9 are unused.
    line = lineEquipment <= 35 ? lineEquipment - kFirstRadioRelay : lineEquipment - 26;
  }
  const NormTable table = tables.LoadNormTable(path);
  return ReadTableNumber(table, line, 1);
}

// Step 1: the line sections. A digital stretch (58 or nothing chosen) runs on
// to the next ТЧ point; the sections it passes over add nothing here.
void AddLineSections(const Station* head, const NormTables& tables, NoiseSum& sum) {
  bool openingAdded = false;
  const Station* cursor = head;
  while (cursor != nullptr && cursor->next != nullptr) {
    const std::int32_t line = cursor->lineEquipment;
    if (InRange(line, 0, kLastRadioRelay)) {
      sum.AddSection(cursor->lengthKm, NoisePerKm(tables, line));
      cursor = cursor->next;
      continue;
    }
    if (!openingAdded) {
      sum.Add(kFirstDigitalOpening);
      openingAdded = true;
    }
    sum.Add(kDigitalStretch);
    cursor = cursor->next;
    while (cursor->next != nullptr && !IsTchPoint(*cursor)) cursor = cursor->next;
  }
}

float EquipmentAllowance(std::int32_t equipment) {
  switch (equipment) {
    case kSip60:
      return 150;
    case kSip300:
      return 100;
    default:
      return 0;
  }
}

// The allowance of one end `end` of a line section with line equipment L, by
// the transit type at that end. A rule that stops ends the evaluation, the
// radio-relay addition included.
void AddEndAllowance(const Station& end, std::int32_t L, NoiseSum& sum) {
  const std::int32_t T = end.transitType;
  const bool analogWithThirty = InRange(L, 0, 12) || InRange(L, 33, kLastRadioRelay);
  if (T < 2) {
    if (InRange(L, 20, 28)) {
      sum.Add(150);
      return;
    }
    if (L == 13 || L == 14 || L == 19) sum.Add(75);
    if (InRange(L, 15, 18)) sum.Add(50);
    if (analogWithThirty) sum.Add(30);
    if (T == 1) sum.Add(15);
  }
  if (T < 3) {
    if (InRange(L, 8, 12) || InRange(L, 15, 18)) {
      sum.Add(50);
      return;
    }
    if (L == 13 || L == 14 || L == 19) {
      sum.Add(75);
      return;
    }
    if (InRange(L, 0, 7) || InRange(L, 33, kLastRadioRelay)) sum.Add(30);
    if (T == 2) sum.Add(15);
  }
  if (T < 4) {
    if (InRange(L, 2, 7)) {
      sum.Add(33);
      return;
    }
    if (L == 1) {
      sum.Add(75);
      return;
    }
    if (L == 0) sum.Add(33);
    if (T == 3) sum.Add(15);
  }
  if (T < 5) {
    if (L == 0) {
      sum.Add(75);
      return;
    }
    if (T == 4) sum.Add(20);
  }
  if (IsRadioRelay(L) && end.lineEquipment == L) sum.Add(250);
}

// Step 2: for every station, its channel-forming equipment (at a ТЧ point or
// an unchosen transit), then both ends of the line section that leaves it.
void AddStationAllowances(const Station* head, NoiseSum& sum) {
  for (const Station* s = head; s != nullptr; s = s->next) {
    if (s->transitType == 0 || s->transitType == -1) {
      sum.Add(EquipmentAllowance(s->receiveEquipment));
      sum.Add(EquipmentAllowance(s->transmitEquipment));
    }
    AddEndAllowance(*s, s->lineEquipment, sum);
    if (s->next != nullptr) AddEndAllowance(*s->next, s->lineEquipment, sum);
  }
}

}  // namespace

void CalculatePsophometricNoise(const Station* head, CalculationContext& context) {
  NoiseSum sum;
  AddLineSections(head, context.tables, sum);
  AddStationAllowances(head, sum);
  const std::string text = FormatDisplay(ToSingle(sum.value()));
  context.sheet.SetText(kCell, text);
}

}  // namespace tch
