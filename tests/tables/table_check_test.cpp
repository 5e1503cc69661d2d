// The table check: the shipped set is clean and reaches 40 simple sections;
// each kind of damage is named by its exact PATH:LINE:FIELD.
#include "tables/table_check.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/table_damage.h"
#include "tables/table_check_report.h"

namespace tch {
namespace {

using test::ShippedTablesCopy;

// Runs the table check on the shipped set and on spoiled copies of it, and compares the places,
// the section count and the wording it reports. Places flattens the problems of all tables, in
// table order, into one list, so a test compares everything found at once and an extra problem
// fails it as surely as a missing one. The main test is a table of cases, each a damage function
// paired with what the check must then answer. The remaining tests call the line check, the
// shown-form test and the summary directly, without touching files.
std::vector<std::string> Places(const TableSetCheck& check) {
  std::vector<std::string> places;
  for (const CheckedTable& table : check.tables)
    for (const TableProblem& problem : table.problems) places.push_back(problem.Place());
  return places;
}

TEST(TableCheck, TheShippedSetIsCleanAndReachesFortySimpleSections) {
  std::vector<CheckedField> listed;
  const TableSetCheck check = CheckNormTables(TCH_SOURCE_DIR, &listed);
  EXPECT_TRUE(check.complete()) << TableCheckText(check, "");
  EXPECT_EQ(check.sections, 40);
  // An ASSERT, because the lines below index tables[0] and tables[4] and would read past the end
  // of a shorter list.
  ASSERT_EQ(check.tables.size(), 15u);
  long long fields = 0;
  for (const CheckedTable& table : check.tables) {
    SCOPED_TRACE(table.catalogPaths.front());
    EXPECT_FALSE(table.file.empty());
    fields += table.fieldsChecked;
  }
  // Uniform 2.4: 4 x 10 lines x 40; uniform 3.8: 4 x 16 x 40; per-section
  // 2.4: 2 x 9 x 4; 3.8: 2 x 15 x 4; noise per km 32 + 26; unweighted 7.
  EXPECT_EQ(fields, 1600 + 2560 + 72 + 120 + 32 + 26 + 7);
  // The sum is 4417. Matching it against the listed fields as well ties the per-table counters to
  // the list: a field counted but not listed, or listed but not counted, fails here.
  EXPECT_EQ(static_cast<long long>(listed.size()), fields);
  // The two spellings of P1T2 and of P1T3 reach one file each.
  EXPECT_EQ(check.tables[0].catalogPaths,
            (std::vector<std::string>{"DATA\\A_CH_H\\P1T2.TXT", "data\\a_ch_h\\p1t2.txt"}));
  // foundAs is the path as it stands on disk, with forward slashes, while catalogPaths keep the
  // spellings by which the table is asked for.
  EXPECT_EQ(check.tables[0].foundAs, "DATA/A_CH_H/P1T2.TXT");
  EXPECT_EQ(check.tables[4].catalogPaths, (std::vector<std::string>{"data\\a_ch_h\\p1t6.txt"}));
  // The catalogue asks for this table in lower case throughout. The folders are matched without
  // regard to case, and the answer shows their real spelling.
  EXPECT_EQ(check.tables[4].foundAs, "DATA/A_CH_H/p1t6.txt");
  const std::string text = TableCheckText(check, "DIR");
  EXPECT_NE(text.find("таблицы позволяют рассчитать трассы до 40 простых участков\n"),
            std::string::npos);
  EXPECT_NE(text.find("Итого: таблиц 15, ошибок 0\n"), std::string::npos);
}

TEST(TableCheck, NamesEachDamageByItsPlace) {
  // An empty list of places means that the damage must go unreported; the expected text is then
  // not looked at.
  const struct {
    const char* name;
    std::function<void(const ShippedTablesCopy&)> damage;
    std::vector<std::string> places;
    // Simple sections the damaged set still serves. A fault at field N of a uniform table leaves N
    // - 1: field 39 leaves 38, field 17 leaves 16, field 1 leaves 0. A missing uniform file leaves
    // 0, and faults in the per-section and noise tables leave the 40 as it was.
    long long sections;
    std::string what;  // the first problem's text starts so
  } cases[] = {
      {"one file missing",
       [](auto& t) { t.Remove("DATA\\A_CH_H\\P1T5.TXT"); },
       {"DATA\\A_CH_H\\P1T5.TXT"},
       0,
       "файл не найден"},
      {"a line short of fields",
       [](auto& t) { t.CutBeforeField("DATA\\G_V_P\\P1T8.TXT", 3, 39); },
       {"DATA\\G_V_P\\P1T8.TXT:3:39"},
       38,
       "нет поля (полей в строке: 38, а в остальных строках: 40)"},
      {"a number field abc",
       [](auto& t) { t.SetField("data\\a_ch_h\\p1t6.txt", 2, 3, "abc"); },
       {"data\\a_ch_h\\p1t6.txt:2:3"},
       40,
       "не число: «abc»"},
      {"a uniform field abc",
       [](auto& t) { t.SetField("DATA\\A_CH_H\\P1T4.TXT", 5, 17, "abc"); },
       {"DATA\\A_CH_H\\P1T4.TXT:5:17"},
       16,
       "«abc» показывается без преобразования"},
      {"a number without its semicolon",
       [](auto& t) { t.SetLine("DATA\\Psof_M_Shum\\P1T14.TXT", 7, "2,5"); },
       {"DATA\\Psof_M_Shum\\P1T14.TXT:7:1"},
       40,
       "поле «2,5» без завершающей «;»"},
      {"the last uniform field without its semicolon",
       [](auto& t) {
         // The cut has to come first: it removes field 40 together with its semicolon, so the text
         // then set there ends the line unterminated. Setting an existing field keeps its
         // semicolon, as the other cases rely on.
         t.CutBeforeField("DATA\\G_V_P\\P1T10.TXT", 15, 40);
         t.SetField("DATA\\G_V_P\\P1T10.TXT", 15, 40, "9,99");
       },
       {"DATA\\G_V_P\\P1T10.TXT:15:40"},
       39,
       "поле «9,99» без завершающей «;»"},
      {"1e39",
       [](auto& t) { t.SetField("DATA\\Psof_M_Shum\\P1T20.TXT", 3, 1, "1e39"); },
       {"DATA\\Psof_M_Shum\\P1T20.TXT:3:1"},
       40,
       "число «1e39» вне одинарной точности"},
      {"a negative per-kilometre noise",
       [](auto& t) { t.SetField("DATA\\Psof_M_Shum\\P1T15a.TXT", 12, 1, "-2,5"); },
       {"DATA\\Psof_M_Shum\\P1T15a.TXT:12:1"},
       40,
       "отрицательное число «-2,5»"},
      {"a negative of two characters",
       [](auto& t) { t.SetField("DATA\\Psof_M_Shum\\P1T15a.TXT", 12, 1, "-1"); },
       {"DATA\\Psof_M_Shum\\P1T15a.TXT:12:1"},
       40,
       "отрицательное число «-1»"},
      {"an exponent without digits",
       [](auto& t) { t.SetField("DATA\\Psof_M_Shum\\P1T20.TXT", 3, 1, "1e"); },
       {"DATA\\Psof_M_Shum\\P1T20.TXT:3:1"},
       40,
       "не число: «1e»"},
      {"a missing file read by two spellings is listed once",
       [](auto& t) { t.Remove("DATA\\A_CH_H\\P1T2.TXT"); },
       {"DATA\\A_CH_H\\P1T2.TXT"},
       0,
       "файл не найден"},
      {"a negative deviation",
       [](auto& t) { t.SetField("data\\G_V_P\\p1t13.txt", 0, 4, "-0,2"); },
       {"data\\G_V_P\\p1t13.txt:0:4"},
       40,
       "отрицательное число «-0,2»"},
      {"a negative mean is a figure",
       [](auto& t) { t.SetField("data\\G_V_P\\p1t13.txt", 0, 3, "-0,2"); },
       {},
       40,
       ""},
      {"a number with a point",
       [](auto& t) { t.SetField("data\\G_V_P\\p1t12.txt", 14, 1, "1.5"); },
       {"data\\G_V_P\\p1t12.txt:14:1"},
       40,
       "не число: «1.5» (десятичный разделитель — запятая)"},
      {"a uniform text with one decimal",
       [](auto& t) { t.SetField("DATA\\G_V_P\\P1T9.TXT", 0, 1, "2,4"); },
       {"DATA\\G_V_P\\P1T9.TXT:0:1"},
       0,
       "«2,4» показывается без преобразования"},
      {"an empty field",
       [](auto& t) { t.SetField("DATA\\A_CH_H\\P1T2.TXT", 9, 2, ""); },
       {"DATA\\A_CH_H\\P1T2.TXT:9:2"},
       1,
       "пустое поле"},
      {"missing lines",
       [](auto& t) { t.KeepLines("DATA\\Psof_M_Shum\\P1T20.TXT", 6); },
       {"DATA\\Psof_M_Shum\\P1T20.TXT:6:1", "DATA\\Psof_M_Shum\\P1T20.TXT:7:1"},
       40,
       "нет строки (строк в таблице: 6)"},
      {"lines never read may hold anything",
       [](auto& t) {
         t.SetLine("DATA\\Psof_M_Shum\\P1T15a.TXT", 5, "не читается");
         t.SetLine("DATA\\Psof_M_Shum\\P1T20.TXT", 0, "");
       },
       {},
       40,
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case, so that one damage cannot show up in the results of the next.
    const ShippedTablesCopy tables;
    c.damage(tables);
    const TableSetCheck check = CheckNormTables(tables.root());
    EXPECT_EQ(Places(check), c.places) << TableCheckText(check, "");
    EXPECT_EQ(check.sections, c.sections);
    // With nothing reported there is no first problem whose text could be compared.
    if (c.places.empty()) continue;
    // Finds the first table with problems, checks its first problem and stops. Later problems,
    // such as the second missing line of P1T20, are compared by place alone.
    for (const CheckedTable& table : check.tables) {
      if (table.problems.empty()) continue;
      EXPECT_TRUE(table.problems.front().what.starts_with(c.what)) << table.problems.front().what;
      const std::string report = TableCheckText(check, "");
      // The line breaks on both sides require the problem to fill a whole line of the report, not
      // to be part of a longer one.
      EXPECT_NE(report.find("\n" + table.problems.front().Line() + "\n"), std::string::npos);
      break;
    }
  }
}

// Where as many lines hold one field count as another, the larger is the
// usual one: the lines with fewer fields are the short ones.
TEST(TableCheck, ATieInTheFieldCountsMakesTheLargerOneUsual) {
  std::vector<std::string> lines;
  // Even lines get three fields and odd lines four, five of each. Ten lines are enough for this
  // table, so no missing line adds to the five problems expected.
  for (int line = 0; line < 10; ++line)
    lines.push_back(line % 2 == 0 ? "1,00;1,00;1,00;" : "1,00;1,00;1,00;1,00;");
  const std::vector<TableProblem> problems = CheckNormTableLines("DATA\\A_CH_H\\P1T4.TXT", lines);
  ASSERT_EQ(problems.size(), 5u);
  for (const TableProblem& problem : problems) {
    // The line number is optional, since a problem may concern a whole file; here it must be set
    // before it is read.
    EXPECT_EQ(*problem.line % 2, 0) << problem.Line();
    EXPECT_EQ(problem.what, "нет поля (полей в строке: 3, а в остальных строках: 4)");
  }
}

TEST(TableCheck, TwoSpellingsOnTwoFilesAreCheckedApart) {
  // On a case-sensitive file system an exact name wins: the mixed case's
  // decrease then reads a file of its own.
  const ShippedTablesCopy tables;
  // Differs from the shipped P1T2.TXT in case alone, so on a case-sensitive file system both files
  // stand side by side.
  const auto file = tables.root() / "DATA" / "A_CH_H" / "p1t2.txt";
  { std::ofstream(file, std::ios::binary) << "0;\r\n"; }
  const TableSetCheck check = CheckNormTables(tables.root());
  // One more than the usual 15, because the two spellings no longer share a file.
  ASSERT_EQ(check.tables.size(), 16u);
  EXPECT_EQ(check.tables[0].catalogPaths, std::vector<std::string>{"DATA\\A_CH_H\\P1T2.TXT"});
  EXPECT_EQ(Places(check), std::vector<std::string>{"data\\a_ch_h\\p1t2.txt:9:1"});
  EXPECT_EQ(check.sections, 0);
}

TEST(TableCheck, ALineOfAGreatManyBadFieldsIsListedUpToTheLimit) {
  const ShippedTablesCopy tables;
  std::string line;
  for (int i = 0; i < 200000; ++i) line += "x;";
  tables.SetLine("DATA\\G_V_P\\P1T9.TXT", 4, line);
  const TableSetCheck check = CheckNormTables(tables.root());
  // The position in the list is fixed by hand; the assertion after it stops the test if another
  // table stands there.
  const CheckedTable& table = check.tables[7];
  ASSERT_EQ(table.catalogPaths.front(), "DATA\\G_V_P\\P1T9.TXT");
  EXPECT_EQ(table.problems.size(), kListedProblems);
  EXPECT_EQ(table.problemsNotListed, 200000 - kListedProblems);
  // Counts the unlisted problems too. That it is exactly 200000 also shows that the one huge line
  // does not set the usual field count, or the table's other lines would be reported as short.
  EXPECT_EQ(check.ProblemCount(), 200000u);
  // The problems kept are the first ones in field order: of fields 1 to 200000 the list ends at
  // 1000, and 199000 are merely counted.
  EXPECT_EQ(table.problems.back().Place(), "DATA\\G_V_P\\P1T9.TXT:4:1000");
  EXPECT_EQ(check.sections, 0);
  EXPECT_NE(TableCheckText(check, "").find("\n… и ещё ошибок в этой таблице: 199000\n"),
            std::string::npos);
}

TEST(TableCheck, ShownFormIsTheFormTheClauseWritesItsValues) {
  // A no-break space in UTF-8. It is kept as a separate string because a hex escape takes in every
  // hex digit after it, so digits written straight after \xA0 would become part of the escape.
  const std::string nbsp = "\xC2\xA0";
  const struct {
    std::string text;
    // Both forms want a comma and exactly two decimals, and they part at the thousands: 1234,50 is
    // a norm value, while the display needs a no-break space between groups of three. Below a
    // thousand a text such as 12,30 fits both.
    bool normValue, display;
  } cases[] = {
      {"0,25", true, true},
      {"12,30", true, true},
      {"-0,35", true, true},
      {"1234,50", true, false},
      {"1" + nbsp + "234,50", false, true},
      {"12" + nbsp + "345" + nbsp + "678,00", false, true},
      {"1234" + nbsp + "567,00", false, false},
      {nbsp + "234,00", false, false},
      {"1 234,50", false, false},  // a plain blank is not the display's separator
      {"0,5", false, false},
      {"0,250", false, false},
      {"05,00", false, false},
      {",25", false, false},
      {"0.25", false, false},
      {"+0,25", false, false},
      {"abc", false, false},
      {"", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsInShownForm(c.text, ShownForm::kNormValue), c.normValue);
    EXPECT_EQ(IsInShownForm(c.text, ShownForm::kDisplay), c.display);
  }
}

TEST(TableCheck, SummaryAgreesWithTheNumber) {
  EXPECT_EQ(SectionsSummary(40), "таблицы позволяют рассчитать трассы до 40 простых участков");
  // 21 takes the singular wording, but 11 does not although it also ends in 1, so the last digit
  // alone cannot decide. Zero has a sentence of its own.
  EXPECT_EQ(SectionsSummary(21), "таблицы позволяют рассчитать трассы до 21 простого участка");
  EXPECT_EQ(SectionsSummary(11), "таблицы позволяют рассчитать трассы до 11 простых участков");
  EXPECT_EQ(SectionsSummary(0),
            "таблицы не позволяют рассчитать трассу даже из одного простого участка");
}

}  // namespace
}  // namespace tch
