#pragma once

// Which table, line and field each calculator reads, written once. The
// calculators of clauses 2.4, 3.8, 2.5 and 3.2 take their table, line and
// field choices from these descriptions, and the table check
// (table_check.h) walks CatalogueLayouts(), built from the same
// descriptions, to check every field a route can reach.
//
// Indices of channel equipment (0..3) and of line systems (0..57) are those
// of the station lists (route/station_lists.h).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tch {

// Lines first..last of a norm table (numbered from 0).
struct LineSpan {
  long long first = 0;
  long long last = -1;
  constexpr long long count() const { return last - first + 1; }
  constexpr bool Contains(long long line) const { return line >= first && line <= last; }
};

// A field of a norm table: its path as the calculator spells it, its line
// (from 0) and its field (from 1). An empty path names no table: loading it
// fails.
struct TablePlace {
  std::string_view path;
  long long line = 0;
  long long field = 1;
};

// The form in which a clause shows the texts it takes unchanged from a table:
// the form it gives its computed values, so that a route shows the same kind
// of text whichever case computes it.
enum class ShownForm {
  kNormValue,  // as FormatNormValue writes: 1234,50 (clause 2.4)
  kDisplay,    // as the display format "#,##0.00" writes: 1 234,50 (clause 3.8)
};

// The field of a norm for a channel of `sections` simple sections: field k
// for k simple sections.
constexpr long long FieldForSections(std::int64_t sections) { return sections; }

// The mean and the deviation of one simple section of one section equipment
// in the per-section tables of the mixed case.
struct SectionFigures {
  std::string_view path;
  long long meanField = 1;
  long long deviationField = 2;
};

// Clauses 2.4 and 3.8 (norms/uniform_mixed.h). The uniform tables hold one
// line per frequency (`excess`) and the decrease line after them, field k
// for k simple sections, as texts shown unchanged; the per-section tables
// hold the same frequency lines, the mean and the deviation of each section
// equipment as numbers.
struct UniformMixedTables {
  std::string_view clause;                  // "п. 2.4", for the table check
  std::array<std::string_view, 4> uniform;  // by channel equipment 0..3
  LineSpan excess;
  long long decreaseLine = 0;
  ShownForm shown = ShownForm::kDisplay;
  std::array<SectionFigures, 4> section;  // by section equipment 0..3
  // Clause 2.4 only: the mixed case's decrease, line `decreaseLine`, field n,
  // of the first table when some simple section is on equipment 0, else of
  // the second. Empty for clause 3.8, whose mixed decrease repeats the excess.
  std::string_view mixedDecreaseWithSip60 = {};
  std::string_view mixedDecreaseOtherwise = {};
};

inline constexpr UniformMixedTables kFrequencyResponseTables = {
    "п. 2.4",
    {"DATA\\A_CH_H\\P1T2.TXT", "DATA\\A_CH_H\\P1T3.TXT", "DATA\\A_CH_H\\P1T4.TXT",
     "DATA\\A_CH_H\\P1T5.TXT"},
    {0, 8},  // 300, 400, 600, 1200, 1600, 2000, 2600, 3000, 3400 Hz
    9,
    ShownForm::kNormValue,
    {{{"data\\a_ch_h\\p1t6.txt", 1, 2},
      {"data\\a_ch_h\\p1t6.txt", 3, 4},
      {"data\\a_ch_h\\p1t7.txt", 1, 2},
      {"data\\a_ch_h\\p1t7.txt", 3, 4}}},
    "data\\a_ch_h\\p1t2.txt",
    "data\\a_ch_h\\p1t3.txt",
};

inline constexpr UniformMixedTables kGroupDelayTables = {
    "п. 3.8",
    {"DATA\\G_V_P\\P1T8.TXT", "DATA\\G_V_P\\P1T9.TXT", "DATA\\G_V_P\\P1T10.TXT",
     "DATA\\G_V_P\\P1T11.TXT"},
    {0, 14},  // 300 .. 3400 Hz, 1900 Hz left out
    15,
    ShownForm::kDisplay,
    {{{"data\\G_V_P\\p1t12.txt", 1, 2},
      {"data\\G_V_P\\p1t12.txt", 3, 4},
      {"data\\G_V_P\\p1t13.txt", 1, 2},
      {"data\\G_V_P\\p1t13.txt", 3, 4}}},
};

// Clause 2.5: the per-kilometre noise of an analog line system, field 1 of
// one line per system. Line systems firstKey..lastKey stand on the lines
// from firstLine on.
struct KeyedLines {
  std::int32_t firstKey = 0;
  std::int32_t lastKey = -1;
  long long firstLine = 0;
  constexpr bool Contains(std::int32_t key) const { return key >= firstKey && key <= lastKey; }
  constexpr LineSpan lines() const { return {firstLine, firstLine + (lastKey - firstKey)}; }
};

struct NoisePerKmTable {
  std::string_view path;
  std::array<KeyedLines, 2> runs;  // an unused run holds no keys
};

inline constexpr long long kNoisePerKmField = 1;
inline constexpr std::array<NoisePerKmTable, 2> kNoisePerKmTables = {{
    // Cable and wire-line systems 0..31, line = index.
    {"DATA\\Psof_M_Shum\\P1T14.TXT", {{{0, 31, 0}, {}}}},
    // Radio-relay: "Р-600" and "Р-600М" (32..35) on lines 0..3, the other
    // systems (36..57) on lines 10..31; lines 4..9 are never read.
    {"DATA\\Psof_M_Shum\\P1T15a.TXT", {{{32, 35, 0}, {36, 57, 10}}}},
}};

// Where the per-kilometre noise of line system `lineEquipment` stands; an
// empty path for a system no table holds (the digital one, none chosen).
constexpr TablePlace NoisePerKmPlace(std::int32_t lineEquipment) {
  for (const NoisePerKmTable& table : kNoisePerKmTables)
    for (const KeyedLines& run : table.runs)
      if (run.Contains(lineEquipment))
        return {table.path, run.firstLine + (lineEquipment - run.firstKey), kNoisePerKmField};
  return {};
}

// Clause 3.2: the unweighted noise power of a purely radio-relay route by the
// total length of its radio-relay sections, field 1 of one line per length
// band: up to the first band end on `firstLine`, up to the next on the line
// after, and above the last on the line after that.
struct UnweightedNoiseTable {
  std::string_view path;
  std::array<std::int64_t, 6> bandEnds;  // km, each band's upper bound included
  long long firstLine = 1;
  long long field = 1;

  constexpr long long LineForLength(std::int64_t lengthKm) const {
    long long line = firstLine;
    for (const std::int64_t end : bandEnds) {
      if (lengthKm <= end) return line;
      ++line;
    }
    return line;
  }
  constexpr LineSpan lines() const {
    return {firstLine, firstLine + static_cast<long long>(bandEnds.size())};
  }
};

inline constexpr UnweightedNoiseTable kUnweightedNoiseTable = {
    "DATA\\Psof_M_Shum\\P1T20.TXT", {320, 640, 1600, 2500, 5000, 10000}, 1, 1};

// ---------------------------------------------------------------------------
// The same knowledge per catalogue path, for the table check.

// How a calculator uses a field.
enum class FieldUse {
  kText,    // shown unchanged in a result cell
  kNumber,  // converted by StrToFloat
};

// Fields of lines `lines` that a calculator reads: firstField..lastField, or
// with `bySections` field k for a route of k simple sections, as many as the
// lines hold.
struct FieldRun {
  LineSpan lines;
  long long firstField = 1;
  long long lastField = 1;
  bool bySections = false;
  FieldUse use = FieldUse::kNumber;
  ShownForm shown = ShownForm::kDisplay;  // for kText
  bool nonNegative = false;               // a norm that cannot be negative
  std::string holds;                      // what the fields hold, in Russian
};

// One catalogue path and every field read through it.
struct TableLayout {
  std::string_view catalogPath;
  std::string readBy;  // which clause and case reads it, in Russian
  std::vector<FieldRun> runs;
};

// The seventeen spellings of the fifteen norm tables, in catalogue order.
std::vector<TableLayout> CatalogueLayouts();

}  // namespace tch
