// The norm tables shipped in DATA/: every catalogue path finds its file, every
// line and field a calculator reads is there and converts where it is
// converted, and the uniform tables agree with the per-section figures the
// way a route of one equipment computes them on the mixed path.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "protocol/table_examples.h"
#include "tables/norm_table.h"
#include "tables/number_text.h"
#include "tables/table_set.h"
#include "text/error.h"

namespace tch {
namespace {

namespace fs = std::filesystem;

const fs::path kRoot = TCH_SOURCE_DIR;
constexpr int kSections = 40;  // fields of every line of a uniform table

struct CatalogueEntry {
  const char* path;  // as the calculators spell it
  const char* file;  // the file it must reach, under the repository root
};

const CatalogueEntry kCatalogue[] = {
    {"DATA\\A_CH_H\\P1T2.TXT", "DATA/A_CH_H/P1T2.TXT"},
    {"DATA\\A_CH_H\\P1T3.TXT", "DATA/A_CH_H/P1T3.TXT"},
    {"DATA\\A_CH_H\\P1T4.TXT", "DATA/A_CH_H/P1T4.TXT"},
    {"DATA\\A_CH_H\\P1T5.TXT", "DATA/A_CH_H/P1T5.TXT"},
    {"data\\a_ch_h\\p1t6.txt", "DATA/A_CH_H/p1t6.txt"},
    {"data\\a_ch_h\\p1t7.txt", "DATA/A_CH_H/p1t7.txt"},
    {"data\\a_ch_h\\p1t2.txt", "DATA/A_CH_H/P1T2.TXT"},
    {"data\\a_ch_h\\p1t3.txt", "DATA/A_CH_H/P1T3.TXT"},
    {"DATA\\G_V_P\\P1T8.TXT", "DATA/G_V_P/P1T8.TXT"},
    {"DATA\\G_V_P\\P1T9.TXT", "DATA/G_V_P/P1T9.TXT"},
    {"DATA\\G_V_P\\P1T10.TXT", "DATA/G_V_P/P1T10.TXT"},
    {"DATA\\G_V_P\\P1T11.TXT", "DATA/G_V_P/P1T11.TXT"},
    {"data\\G_V_P\\p1t12.txt", "DATA/G_V_P/p1t12.txt"},
    {"data\\G_V_P\\p1t13.txt", "DATA/G_V_P/p1t13.txt"},
    {"DATA\\Psof_M_Shum\\P1T14.TXT", "DATA/Psof_M_Shum/P1T14.TXT"},
    {"DATA\\Psof_M_Shum\\P1T15a.TXT", "DATA/Psof_M_Shum/P1T15a.TXT"},
    {"DATA\\Psof_M_Shum\\P1T20.TXT", "DATA/Psof_M_Shum/P1T20.TXT"},
};

// Clause 2.4: uniform tables by equipment, and the per-section tables with
// the mean field of each equipment (the deviation is the next field).
const char* const kResponseUniform[] = {"DATA\\A_CH_H\\P1T2.TXT", "DATA\\A_CH_H\\P1T3.TXT",
                                        "DATA\\A_CH_H\\P1T4.TXT", "DATA\\A_CH_H\\P1T5.TXT"};
const char* const kResponseSection[] = {"data\\a_ch_h\\p1t6.txt", "data\\a_ch_h\\p1t6.txt",
                                        "data\\a_ch_h\\p1t7.txt", "data\\a_ch_h\\p1t7.txt"};
// Clause 3.8, the same for the group delay.
const char* const kDelayUniform[] = {"DATA\\G_V_P\\P1T8.TXT", "DATA\\G_V_P\\P1T9.TXT",
                                     "DATA\\G_V_P\\P1T10.TXT", "DATA\\G_V_P\\P1T11.TXT"};
const char* const kDelaySection[] = {"data\\G_V_P\\p1t12.txt", "data\\G_V_P\\p1t12.txt",
                                     "data\\G_V_P\\p1t13.txt", "data\\G_V_P\\p1t13.txt"};
const int kMeanField[] = {1, 3, 1, 3};

constexpr int kResponseLines = 9;  // 300 … 3400 Hz; line 9 is the decrease
constexpr int kDelayLines = 15;    // 300 … 3400 Hz without 1900; line 15 is the decrease

// The per-section decrease figures (mean, deviation) by equipment that
// DATA/README.md states for line 9 of P1T2..P1T5 (dB) and line 15 of
// P1T8..P1T11 (ms).
const char* const kResponseDecrease[4][2] = {
    {"0,10", "0,10"}, {"0,09", "0,09"}, {"0,07", "0,07"}, {"0,06", "0,06"}};
const char* const kDelayDecrease[4][2] = {
    {"0,10", "0,05"}, {"0,09", "0,04"}, {"0,07", "0,04"}, {"0,06", "0,03"}};

NormTable Load(std::string_view path) {
  std::vector<std::string> messages;
  const NormTables tables(kRoot, [&](const std::string& m) { messages.push_back(m); });
  NormTable table = tables.LoadNormTable(path);
  EXPECT_TRUE(messages.empty()) << path << ": " << (messages.empty() ? "" : messages.front());
  EXPECT_FALSE(table.lines.empty()) << path;
  return table;
}

// A field as a calculator converts it; a failure names the place.
float Number(const NormTable& table, std::string_view path, int line, int field) {
  try {
    return StrToFloat(ReadTableField(table, line, field));
  } catch (const Error& e) {
    ADD_FAILURE() << path << " line " << line << " field " << field << ": " << e.what();
    return std::numeric_limits<float>::quiet_NaN();
  }
}

std::string Text(const NormTable& table, std::string_view path, int line, int field) {
  try {
    return ReadTableField(table, line, field);
  } catch (const Error& e) {
    ADD_FAILURE() << path << " line " << line << " field " << field << ": " << e.what();
    return {};
  }
}

// M and V of `sections` simple sections of one equipment, accumulated in
// single precision as the mixed case of clauses 2.4 and 3.8 does.
struct Sums {
  float mean;
  float squares;
};

Sums Accumulate(int sections, const std::string& meanText, const std::string& deviationText) {
  float sumMean = 0;
  float sumSquares = 0;
  float m = StrToFloat(meanText);
  m = sections * m;
  sumMean = m + sumMean;
  float d = StrToFloat(deviationText);
  d = d * d;
  d = sections * d;
  sumSquares = d + sumSquares;
  return {sumMean, sumSquares};
}

// The mixed-case text of clause 2.4: 3·√V + M rounded to single precision,
// written by FormatNormValue.
std::string ResponseText(const Sums& s) {
  const float value =
      static_cast<float>(3.0L * static_cast<long double>(std::sqrt(double{s.squares})) + s.mean);
  return FormatNormValue(value);
}

// The mixed-case text of clause 3.8: 3·√V + M at extended precision, written
// in the display format.
std::string DelayText(const Sums& s) {
  return FormatDisplay(static_cast<long double>(std::sqrt(double{s.squares})) * 3.0L + s.mean);
}

TEST(ShippedTables, EveryCataloguePathReachesItsOneFile) {
  std::set<fs::path> reached;
  for (const auto& entry : kCatalogue) {
    const fs::path resolved = ResolveTablePath(kRoot, entry.path);
    ASSERT_FALSE(resolved.empty()) << entry.path;
    EXPECT_TRUE(fs::equivalent(resolved, kRoot / entry.file)) << entry.path << " -> " << resolved;
    reached.insert(fs::canonical(resolved));
    Load(entry.path);
  }
  EXPECT_EQ(reached.size(), 15u);
  // The two spellings of P1T2 and P1T3 give the same lines.
  EXPECT_EQ(Load("data\\a_ch_h\\p1t2.txt").lines, Load("DATA\\A_CH_H\\P1T2.TXT").lines);
  EXPECT_EQ(Load("data\\a_ch_h\\p1t3.txt").lines, Load("DATA\\A_CH_H\\P1T3.TXT").lines);

  // No other file in the table folders, so no second spelling can shadow a
  // table (an exact match of a lower-case name would win over the table).
  for (const char* folder : {"DATA/A_CH_H", "DATA/G_V_P", "DATA/Psof_M_Shum"}) {
    for (const auto& file : fs::directory_iterator(kRoot / folder))
      EXPECT_TRUE(reached.count(fs::canonical(file.path()))) << "stray file " << file.path();
  }
}

TEST(ShippedTables, AreCrLfLinesOfSemicolonTerminatedDecimalCommaFields) {
  for (const auto& entry : kCatalogue) {
    std::ifstream in(kRoot / entry.file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty()) << entry.file;
    std::size_t lineStart = 0;
    int line = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const char c = bytes[i];
      if (c == '\n') {
        ADD_FAILURE() << entry.file << " line " << line << ": LF without CR";
      } else if (c == '\r') {
        ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n')
            << entry.file << " line " << line << ": CR without LF";
        EXPECT_GT(i, lineStart) << entry.file << " line " << line << " is empty";
        EXPECT_EQ(bytes[i - 1], ';') << entry.file << " line " << line << " ends in a non-field";
        ++i;
        lineStart = i + 1;
        ++line;
      } else {
        EXPECT_TRUE((c >= '0' && c <= '9') || c == ',' || c == ';')
            << entry.file << " line " << line << ": byte " << int{static_cast<unsigned char>(c)};
      }
    }
    EXPECT_EQ(lineStart, bytes.size()) << entry.file << ": the last line has no CR LF";
  }
}

TEST(ShippedTables, PerSectionFiguresAreNumbersWorstAtTheBandEdges) {
  struct Clause {
    const char* const* paths;
    int lines;
    std::vector<int> edges, midBand;
  };
  const Clause clauses[] = {
      {kResponseSection, kResponseLines, {0, 8}, {3, 4, 5}},  // 300, 3400 vs 1200..2000 Hz
      {kDelaySection, kDelayLines, {0, 14}, {6, 7, 8}}};      // 300, 3400 vs 1400..2200 Hz
  for (const Clause& clause : clauses) {
    for (int e = 0; e < 4; ++e) {
      const NormTable table = Load(clause.paths[e]);
      for (int field : {kMeanField[e], kMeanField[e] + 1}) {
        for (int j = 0; j < clause.lines; ++j)
          EXPECT_GT(Number(table, clause.paths[e], j, field), 0.0f)
              << clause.paths[e] << " line " << j << " field " << field;
        for (int edge : clause.edges)
          for (int mid : clause.midBand)
            EXPECT_GT(Number(table, clause.paths[e], edge, field),
                      Number(table, clause.paths[e], mid, field))
                << clause.paths[e] << " field " << field << ": line " << edge << " vs " << mid;
      }
    }
  }
}

// For every equipment, frequency and number of sections 1..40 the uniform
// figure is the text the mixed case shows for the same sections.
TEST(ShippedTables, UniformFiguresAreTheMixedCompositionOfOneEquipment) {
  for (int e = 0; e < 4; ++e) {
    const NormTable response = Load(kResponseUniform[e]);
    const NormTable responseSection = Load(kResponseSection[e]);
    const NormTable delay = Load(kDelayUniform[e]);
    const NormTable delaySection = Load(kDelaySection[e]);
    ASSERT_EQ(response.lines.size(), std::size_t{kResponseLines + 1}) << kResponseUniform[e];
    ASSERT_EQ(delay.lines.size(), std::size_t{kDelayLines + 1}) << kDelayUniform[e];
    for (int k = 1; k <= kSections; ++k) {
      for (int j = 0; j < kResponseLines; ++j) {
        const Sums sums =
            Accumulate(k, Text(responseSection, kResponseSection[e], j, kMeanField[e]),
                       Text(responseSection, kResponseSection[e], j, kMeanField[e] + 1));
        EXPECT_EQ(Text(response, kResponseUniform[e], j, k), ResponseText(sums))
            << kResponseUniform[e] << " line " << j << " field " << k;
      }
      EXPECT_EQ(Text(response, kResponseUniform[e], kResponseLines, k),
                ResponseText(Accumulate(k, kResponseDecrease[e][0], kResponseDecrease[e][1])))
          << kResponseUniform[e] << " decrease, field " << k;
      for (int j = 0; j < kDelayLines; ++j) {
        const Sums sums = Accumulate(k, Text(delaySection, kDelaySection[e], j, kMeanField[e]),
                                     Text(delaySection, kDelaySection[e], j, kMeanField[e] + 1));
        EXPECT_EQ(Text(delay, kDelayUniform[e], j, k), DelayText(sums))
            << kDelayUniform[e] << " line " << j << " field " << k;
      }
      EXPECT_EQ(Text(delay, kDelayUniform[e], kDelayLines, k),
                DelayText(Accumulate(k, kDelayDecrease[e][0], kDelayDecrease[e][1])))
          << kDelayUniform[e] << " decrease, field " << k;
    }
  }
}

TEST(ShippedTables, UniformLinesHoldFortyGrowingNumbers) {
  for (const auto* group : {&kResponseUniform, &kDelayUniform}) {
    for (const char* path : *group) {
      const NormTable table = Load(path);
      for (int j = 0; j < static_cast<int>(table.lines.size()); ++j) {
        float previous = 0;
        for (int k = 1; k <= kSections; ++k) {
          const float value = Number(table, path, j, k);
          EXPECT_GT(value, previous) << path << " line " << j << " field " << k;
          previous = value;
        }
        EXPECT_THROW(ReadTableField(table, j, kSections + 1), Error) << path << " line " << j;
      }
    }
  }
}

// The mixed case takes its 2.4 decrease from P1T2 when a section has
// equipment 0 and from P1T3 otherwise: the better equipments never allow
// more, so that choice never understates the decrease.
TEST(ShippedTables, DecreaseNeverGrowsTowardsTheBetterEquipments) {
  for (const auto* group : {&kResponseUniform, &kDelayUniform}) {
    const int line = group == &kResponseUniform ? kResponseLines : kDelayLines;
    for (int e = 1; e < 4; ++e) {
      const NormTable worse = Load((*group)[e - 1]);
      const NormTable better = Load((*group)[e]);
      for (int k = 1; k <= kSections; ++k)
        EXPECT_LE(Number(better, (*group)[e], line, k), Number(worse, (*group)[e - 1], line, k))
            << (*group)[e] << " field " << k;
    }
  }
}

TEST(ShippedTables, NoisePerKilometreOfEveryLineSystem) {
  const char* const cable = "DATA\\Psof_M_Shum\\P1T14.TXT";
  const char* const radio = "DATA\\Psof_M_Shum\\P1T15a.TXT";
  const NormTable cableTable = Load(cable);
  const NormTable radioTable = Load(radio);
  EXPECT_EQ(cableTable.lines.size(), 32u);
  EXPECT_EQ(radioTable.lines.size(), 32u);
  for (int lineEquipment = 0; lineEquipment <= 57; ++lineEquipment) {
    const bool isRadio = lineEquipment >= 32;
    const int line = !isRadio             ? lineEquipment
                     : lineEquipment < 36 ? lineEquipment - 32
                                          : lineEquipment - 26;
    const float perKm = Number(isRadio ? radioTable : cableTable, isRadio ? radio : cable, line, 1);
    EXPECT_GE(perKm, 1.0f) << "line equipment " << lineEquipment;
    EXPECT_LE(perKm, 4.0f) << "line equipment " << lineEquipment;
  }
}

TEST(ShippedTables, UnweightedNoiseGrowsWithTheRadioRelayLengthBand) {
  const char* const path = "DATA\\Psof_M_Shum\\P1T20.TXT";
  const NormTable table = Load(path);
  EXPECT_EQ(table.lines.size(), 8u);
  float previous = 0;
  for (int band = 1; band <= 7; ++band) {
    const float value = Number(table, path, band, 1);
    EXPECT_GT(value, previous) << "band " << band;
    previous = value;
  }
}

// The shipped set describes itself as illustrative, in a manifest that reads
// without a problem, and carries the marker as well.
TEST(ShippedTables, DescribeThemselvesAsTheIllustrativeSet) {
  const TableSetInfo set = ReadTableSet(kRoot);
  ASSERT_TRUE(set.described());
  EXPECT_TRUE(set.illustrative);
  EXPECT_EQ(set.manifest->status, kStatusIllustrative);
  EXPECT_EQ(set.Name(), "Иллюстративный набор");
  for (const ManifestProblem& problem : set.manifest->problems) ADD_FAILURE() << problem.Line();
}

// The shipped set's worked examples, written by the generator from its own
// figures, all agree with the calculation and together read every one of
// the fifteen tables.
TEST(ShippedTables, WorkedExamplesAgreeAndReadEveryTable) {
  const protocol::ExamplesCheck check = protocol::CheckTableExamples(kRoot);
  ASSERT_EQ(check.examples.size(), 5u);
  std::set<std::string> read;
  for (const protocol::ExampleResult& example : check.examples) {
    EXPECT_TRUE(example.passed()) << protocol::ExamplesCheckText(check);
    EXPECT_GT(example.cellsCompared, 40u) << example.name;
    read.insert(example.tablesRead.begin(), example.tablesRead.end());
  }
  EXPECT_EQ(read.size(), 15u);
  for (const auto& entry : kCatalogue) EXPECT_TRUE(read.contains(entry.file)) << entry.file;
}

}  // namespace
}  // namespace tch
