// Clause 2.5: the mean-minute psophometric noise power of the channel, pWOp.
// A sum of allowances: the per-kilometre noise of every analog line section,
// a fixed allowance for every digital stretch, the channel-forming equipment
// at the ТЧ points, and the group and line equipment at both ends of every
// line section.

#include <array>
#include <cstdint>
#include <string_view>

#include "norms/calculators.h"
#include "norms/line_sections.h"
#include "norms/psophometric_allowances.h"
#include "norms/simple_sections.h"
#include "tables/number_text.h"
#include "tables/table_layouts.h"

namespace tch {
namespace {

// Every analog line system has its per-kilometre noise in a table.
consteval bool EveryAnalogLineHasItsNoise() {
  for (std::int32_t line = kAnalogLines.first; line <= kAnalogLines.last; ++line)
    if (NoisePerKmPlace(line).path.empty()) return false;
  return NoisePerKmPlace(kDigitalLine).path.empty();
}
static_assert(EveryAnalogLineHasItsNoise());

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
float NoisePerKm(CalculationContext& context, std::int32_t lineEquipment) {
  const TablePlace place = NoisePerKmPlace(lineEquipment);
  const NormTable& table = context.LoadNormTable(place.path);
  return ReadTableNumber(table, place.line, place.field);
}

// Step 1: the line sections. A digital stretch (58 or nothing chosen) runs on
// to the next ТЧ point; the sections it passes over add nothing here. Walked
// by hand because a stretch is stepped over whole.
void AddLineSections(const Station* head, CalculationContext& context, NoiseSum& sum) {
  bool openingAdded = false;
  const Station* cursor = head;
  while (cursor != nullptr && cursor->next != nullptr) {
    const std::int32_t line = cursor->lineEquipment;
    if (kAnalogLines.Contains(line)) {
      sum.AddSection(cursor->lengthKm, NoisePerKm(context, line));
      cursor = cursor->next;
      continue;
    }
    if (!openingAdded) {
      sum.Add(static_cast<float>(kDigitalOpeningAllowance));
      openingAdded = true;
    }
    sum.Add(static_cast<float>(kDigitalStretchAllowance));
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

// The table of group equipment allowances at one end of a line section.
//
// The levels of the group hierarchy are passed in order, from the primary
// group up; a station passes the levels from that of its transit type up (a
// ТЧ point, or a transit left unchosen, passes all four). At each level the
// line system of the section may have an allowance; after a row marked
// kStops nothing more is added for this end, the radio-relay addition
// included. A station whose
// transit is at this level adds the level's transit allowance. After the
// last level, a radio-relay section adds 250 at an end whose own line
// equipment is the section's.

constexpr IndexRange kNoLines = {0, -1};

struct LineAllowance {
  IndexRange lines;
  IndexRange moreLines;  // a second run of line systems, or kNoLines
  float allowance;
  bool stops;

  constexpr bool AppliesTo(std::int32_t line) const {
    return lines.Contains(line) || moreLines.Contains(line);
  }
};

struct GroupLevel {
  std::int32_t transitType;            // the transit at this level
  std::array<LineAllowance, 4> lines;  // disjoint; unused rows hold no line systems
  float transitAllowance;
};

constexpr bool kStops = true;
constexpr LineAllowance kNoRow = {kNoLines, kNoLines, 0, false};

// clang-format off
constexpr GroupLevel kGroupLevels[] = {
    {kPrimaryGroupTransit, {{                  // ПГ
         {{20, 28}, kNoLines, 150, kStops},    // К-24-2 .. БО-12-3
         {{13, 14}, {19, 19}, 75, false},      // К-60, V-60S; П-480
         {{15, 18}, kNoLines, 50, false},      // V-60E .. К-60П-4
         {{0, 12},  {33, 57}, 30, false}}},    // К-5400 .. К-120; radio-relay but 32
     15},
    {kSecondaryGroupTransit, {{                // ВГ
         {{8, 12},  {15, 18}, 50, kStops},     // ВК-960 .. К-120; V-60E .. К-60П-4
         {{13, 14}, {19, 19}, 75, kStops},     // К-60, V-60S; П-480
         {{0, 7},   {33, 57}, 30, false},      // К-5400 .. К-1020М; radio-relay but 32
         kNoRow}},
     15},
    {kTertiaryGroupTransit, {{                 // ТГ
         {{2, 7},   kNoLines, 33, kStops},     // К-1920П .. К-1020М
         {{1, 1},   kNoLines, 75, kStops},     // К-3600
         {{0, 0},   kNoLines, 33, false},      // К-5400
         kNoRow}},
     15},
    {kQuaternaryGroupTransit, {{               // ЧГ
         {{0, 0},   kNoLines, 75, kStops},     // К-5400
         kNoRow, kNoRow, kNoRow}},
     20},
};
// clang-format on
constexpr float kRadioRelayEndAllowance = 250;

// The rows of a level are disjoint: a line system has one allowance per level.
consteval bool RowsDisjoint() {
  for (const GroupLevel& level : kGroupLevels)
    for (std::int32_t line = -1; line <= kDigitalLine; ++line) {
      int rows = 0;
      for (const LineAllowance& row : level.lines) rows += row.AppliesTo(line) ? 1 : 0;
      if (rows > 1) return false;
    }
  return true;
}
static_assert(RowsDisjoint());

void AddEndAllowance(const Station& end, std::int32_t sectionLine, NoiseSum& sum) {
  for (const GroupLevel& level : kGroupLevels) {
    if (end.transitType > level.transitType) continue;  // a level below the station's transit
    for (const LineAllowance& row : level.lines) {
      if (!row.AppliesTo(sectionLine)) continue;
      sum.Add(row.allowance);
      if (row.stops) return;
      break;
    }
    if (end.transitType == level.transitType) sum.Add(level.transitAllowance);
  }
  if (IsRadioRelay(sectionLine) && end.lineEquipment == sectionLine)
    sum.Add(kRadioRelayEndAllowance);
}

// Step 2: for every station, its channel-forming equipment (at a ТЧ point or
// an unchosen transit), then both ends of the line section that leaves it.
void AddStationAllowances(const Station* head, NoiseSum& sum) {
  ForEachStation(head, [&](const Station& s) {
    if (s.transitType == kTchTransit || s.transitType == -1) {
      sum.Add(EquipmentAllowance(s.receiveEquipment));
      sum.Add(EquipmentAllowance(s.transmitEquipment));
    }
    AddEndAllowance(s, s.lineEquipment, sum);
    if (s.next != nullptr) AddEndAllowance(*s.next, s.lineEquipment, sum);
  });
}

}  // namespace

void CalculatePsophometricNoise(const Station* head, CalculationContext& context) {
  NoiseSum sum;
  AddLineSections(head, context, sum);
  AddStationAllowances(head, sum);
  const std::string text = FormatDisplay(ToSingle(sum.value()));
  context.sheet.SetText(Cell::kPsophometricNoise, text);
}

}  // namespace tch
