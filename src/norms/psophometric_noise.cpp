// Clause 2.5: the mean-minute psophometric noise power of the channel, pWOp.
// A sum of allowances: the per-kilometre noise of every analog line section,
// a fixed allowance for every digital stretch, the channel-forming equipment
// at the ТЧ points, and the group and line equipment at both ends of every
// line section.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "norms/calculators.h"
#include "norms/line_sections.h"
#include "norms/psophometric_allowances.h"
#include "norms/route_facts.h"
#include "norms/simple_sections.h"
#include "tables/number_text.h"
#include "tables/table_layouts.h"
#include "text/integer_text.h"

namespace tch {
namespace {

// Every analog line system has its per-kilometre noise in a table.
consteval bool EveryAnalogLineHasItsNoise() {
  for (std::int32_t line = kAnalogLines.first; line <= kAnalogLines.last; ++line)
    if (NoisePerKmPlace(line).path.empty()) return false;
  return NoisePerKmPlace(kDigitalLine).path.empty();
}
static_assert(EveryAnalogLineHasItsNoise());

// What an allowance is for, as RecordedNoiseSum records it.
struct Addition {
  NoiseAddition what;
  std::int32_t equipment = -1;
  std::uint8_t level = 0;
};

// The running sum: every addition is rounded to single precision. What an
// allowance is for (`describe`) is told only to RecordedNoiseSum.
class NoiseSum {
 public:
  template <class Describe>
  void Add(float allowance, const Station&, Describe) {
    sum_ = sum_ + allowance;
  }
  // The line section's length × its value per km, the product not rounded on
  // its own.
  void AddSection(const Station& section, float perKm) {
    sum_ = static_cast<float>(sum_ + static_cast<double>(section.lengthKm) * perKm);
  }
  // A digital stretch's allowance, at the line section that opens it.
  void AddStretch(float allowance, const Station&, NoiseAddition) { sum_ = sum_ + allowance; }
  float value() const { return sum_; }

 private:
  float sum_ = 0;
};

// The same sum, every addition recorded in the explanation with its place on
// the route. The walks below are templates over the two, so the sum without
// an explanation makes the same additions in the same order and calls nothing
// of the recording; the recorded sum walks the explanation's copy of the
// route, whose stations know their places.
class RecordedNoiseSum : public NoiseSum {
 public:
  explicit RecordedNoiseSum(ClauseExplanation& explanation)
      : explanation_(explanation), route_(*explanation.route) {}

  template <class Describe>
  void Add(float allowance, const Station& at, Describe describe) {
    NoiseSum::Add(allowance, at, describe);
    if (allowance != 0) Record(at, allowance, describe());
  }
  void AddSection(const Station& section, float perKm) {
    NoiseSum::AddSection(section, perKm);
    Record(section, perKm, {NoiseAddition::kLineSection, section.lineEquipment});
  }
  void AddStretch(float allowance, const Station& section, NoiseAddition what) {
    NoiseSum::AddStretch(allowance, section, what);
    Record(section, allowance, {what});
  }

 private:
  void Record(const Station& at, float figure, const Addition& addition) {
    explanation_.Add({static_cast<std::uint32_t>(route_.PlaceOf(at)), figure, addition.equipment,
                      addition.level, addition.what});
  }

  ClauseExplanation& explanation_;
  const ExplainedRoute& route_;
};

// Per-kilometre noise of an analog line system 0..57, from its norm table.
float NoisePerKm(CalculationContext& context, std::int32_t lineEquipment) {
  const TablePlace place = NoisePerKmPlace(lineEquipment);
  const NormTable& table = context.LoadNormTable(place.path);
  return context.ReadNumber(table, place.line, place.field);
}

// Step 1: the line sections. A digital stretch (58 or nothing chosen) runs on
// to the next ТЧ point; the sections it passes over add nothing here. Walked
// by hand because a stretch is stepped over whole.
template <class Sum>
void AddLineSections(const Station* head, CalculationContext& context, Sum& sum) {
  bool openingAdded = false;
  const Station* cursor = head;
  while (cursor != nullptr && cursor->next != nullptr) {
    const std::int32_t line = cursor->lineEquipment;
    if (kAnalogLines.Contains(line)) {
      sum.AddSection(*cursor, NoisePerKm(context, line));
      cursor = cursor->next;
      continue;
    }
    if (!openingAdded) {
      sum.AddStretch(static_cast<float>(kDigitalOpeningAllowance), *cursor,
                     NoiseAddition::kFirstDigital);
      openingAdded = true;
    }
    sum.AddStretch(static_cast<float>(kDigitalStretchAllowance), *cursor,
                   NoiseAddition::kDigitalStretch);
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

template <class Sum>
void AddEndAllowance(const Station& end, std::int32_t sectionLine, Sum& sum) {
  for (const GroupLevel& level : kGroupLevels) {
    if (end.transitType > level.transitType) continue;  // a level below the station's transit
    for (const LineAllowance& row : level.lines) {
      if (!row.AppliesTo(sectionLine)) continue;
      sum.Add(row.allowance, end, [&] {
        return Addition{NoiseAddition::kGroupEquipment, sectionLine,
                        static_cast<std::uint8_t>(level.transitType)};
      });
      if (row.stops) return;
      break;
    }
    if (end.transitType == level.transitType)
      sum.Add(level.transitAllowance, end, [&] {
        return Addition{NoiseAddition::kTransit, -1, static_cast<std::uint8_t>(level.transitType)};
      });
  }
  if (IsRadioRelay(sectionLine) && end.lineEquipment == sectionLine)
    sum.Add(kRadioRelayEndAllowance, end, [&] {
      return Addition{NoiseAddition::kRadioRelayEquipment, sectionLine};
    });
}

// Step 2: for every station, its channel-forming equipment (at a ТЧ point or
// an unchosen transit), then both ends of the line section that leaves it.
template <class Sum>
void AddStationAllowances(const Station* head, Sum& sum) {
  ForEachStation(head, [&](const Station& s) {
    if (s.transitType == kTchTransit || s.transitType == -1) {
      sum.Add(EquipmentAllowance(s.receiveEquipment), s, [&] {
        return Addition{NoiseAddition::kReceive, s.receiveEquipment};
      });
      sum.Add(EquipmentAllowance(s.transmitEquipment), s, [&] {
        return Addition{NoiseAddition::kTransmit, s.transmitEquipment};
      });
    }
    AddEndAllowance(s, s.lineEquipment, sum);
    if (s.next != nullptr) AddEndAllowance(*s.next, s.lineEquipment, sum);
  });
}

template <class Sum>
float SumOfAllowances(const Station* head, CalculationContext& context, Sum& sum) {
  AddLineSections(head, context, sum);
  AddStationAllowances(head, sum);
  return sum.value();
}

}  // namespace

std::string NoiseAdditionText(const NoiseContribution& c, const Station& at) {
  switch (c.what) {
    case NoiseAddition::kLineSection:
      return LineEquipmentName(c.equipment) + ", " + IntegerText(at.lengthKm) + " км × " +
             Figure(c.figure) + " пВтОп/км";
    case NoiseAddition::kFirstDigital:
      return "первый цифровой участок трассы";
    case NoiseAddition::kDigitalStretch:
      return "цифровой участок до ТЧ-пункта";
    case NoiseAddition::kGroupEquipment:
      return "групповое оборудование " + TransitTypeName(c.level) + " для " +
             LineEquipmentName(c.equipment);
    case NoiseAddition::kTransit:
      return "транзит " + TransitTypeName(c.level);
    case NoiseAddition::kRadioRelayEquipment:
      return "радиорелейное оборудование " + LineEquipmentName(c.equipment);
    case NoiseAddition::kReceive:
      return "приём " + ChannelEquipmentName(c.equipment);
    case NoiseAddition::kTransmit:
      return "передача " + ChannelEquipmentName(c.equipment);
  }
  return {};
}

std::string NoiseAdditionTerm(const NoiseContribution& c, const Station& at) {
  if (c.what == NoiseAddition::kLineSection)
    return IntegerText(at.lengthKm) + "·" + Figure(c.figure);
  return Term(c.figure);
}

void CalculatePsophometricNoise(const Station* head, CalculationContext& context) {
  Record(context, head, {Clause::k2_5});
  Record(context, [&](ClauseExplanation& e) { AddLineSectionFacts(e); });
  float noise = 0;
  if (ClauseExplanation* explanation = Explanation(context)) {
    RecordedNoiseSum sum(*explanation);
    noise = SumOfAllowances(explanation->route->head(), context, sum);
  } else {
    NoiseSum sum;
    noise = SumOfAllowances(head, context, sum);
  }
  const std::string text = FormatDisplay(ToSingle(noise));
  Record(context, [&](ClauseExplanation& e) {
    e.Formula({Cell::kPsophometricNoise},
              "Σ длина·пВтОп/км + надбавки = " + e.ContributionTerms() + " = " + text,
              static_cast<double>(noise));
  });
  context.sheet.SetText(Cell::kPsophometricNoise, text);
}

}  // namespace tch
