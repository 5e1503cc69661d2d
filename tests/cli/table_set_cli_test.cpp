// tch-norms-cli --list-table-sets and --compare-tables: the sets found with
// their manifests, and two sets typed in apart compared field by field.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli_program.h"
#include "support/table_damage.h"

namespace tch {
namespace {

namespace fs = std::filesystem;
using test::ProgramRun;
using test::RunCliProcess;

// Drives the set-listing and set-comparing modes as separate processes, and the table check where
// a worked example catches what field checks cannot. Tests edit temporary copies of the shipped
// tables, run the program over them, and read both the text report and its JSON form. LinesWith
// serves the text side: it cuts a report at its line breaks and keeps the lines holding the mark,
// in their order, so a test can count the reported differences exactly instead of just finding the
// expected ones.
std::vector<std::string> LinesWith(const std::string& text, std::string_view mark) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    const std::size_t end = text.find('\n', begin);
    const std::string line = text.substr(begin, end - begin);
    if (line.find(mark) != std::string::npos) lines.push_back(line);
    // Needed to end the loop: npos + 1 wraps to 0, and the scan would start over from the first
    // line. The substr above takes such an end as the rest of the text.
    if (end == std::string::npos) break;
    begin = end + 1;
  }
  return lines;
}

TEST(CompareTablesCli, ListsExactlyTheThreeSlipsAndNoneForTheSameFigureInAnotherForm) {
  // Each copy gets one edit that changes the form and not the value, so the comparison has to see
  // past it on either side; the other three edits change a value in second.
  const test::ShippedTablesCopy first, second;
  second.SetField("DATA\\A_CH_H\\P1T3.TXT", 4, 22, "0,81");
  second.SetField("data\\G_V_P\\p1t13.txt", 2, 3, "0,55");
  second.SetField("DATA\\Psof_M_Shum\\P1T15a.TXT", 20, 1, "3,5");
  second.SetField("DATA\\Psof_M_Shum\\P1T14.TXT", 12, 1, "2,80");   // shipped 2,8
  first.SetField("DATA\\Psof_M_Shum\\P1T20.TXT", 3, 1, " 8950,0");  // shipped 8950,00
  const ProgramRun run = RunCliProcess(
      TCH_SOURCE_DIR, {"--compare-tables", first.root().string(), second.root().string()});
  EXPECT_EQ(run.status, 1) << run.err;
  const std::vector<std::string> differences = LinesWith(run.out, " ≠ ");
  ASSERT_EQ(differences.size(), 3u) << run.out;
  // The first set's figure stands left of ≠ and the second's right, so the edited value must end
  // the line.
  EXPECT_TRUE(differences[0].starts_with("DATA\\A_CH_H\\P1T3.TXT:4:22: «")) << differences[0];
  EXPECT_TRUE(differences[0].ends_with("» ≠ «0,81»")) << differences[0];
  EXPECT_TRUE(differences[1].starts_with("data\\G_V_P\\p1t13.txt:2:3: «")) << differences[1];
  EXPECT_TRUE(differences[2].starts_with("DATA\\Psof_M_Shum\\P1T15a.TXT:20:1: «"))
      << differences[2];
  EXPECT_NE(run.out.find("; различий: 3\n"), std::string::npos) << run.out;

  const ProgramRun json = RunCliProcess(
      TCH_SOURCE_DIR,
      {"--compare-tables", first.root().string(), second.root().string(), "--format", "json"});
  EXPECT_EQ(json.status, 1);
  const auto report = nlohmann::json::parse(json.out);
  EXPECT_EQ(report["same"], false);
  ASSERT_EQ(report["differences"].size(), 3u);
  EXPECT_EQ(report["differences"][0]["place"], "DATA\\A_CH_H\\P1T3.TXT:4:22");
  EXPECT_EQ(report["differences"][0]["second"], "0,81");

  // first still holds the rewritten « 8950,0», so its files are not identical to the shipped ones:
  // status 0 shows that a difference in form alone counts as none.
  const ProgramRun same =
      RunCliProcess(TCH_SOURCE_DIR, {"--compare-tables", first.root().string(), TCH_SOURCE_DIR});
  EXPECT_EQ(same.status, 0) << same.out;
  EXPECT_NE(same.out.find("; различий: 0\n"), std::string::npos) << same.out;
}

TEST(CompareTablesCli, RefusesCallsItCannotAnswer) {
  const std::vector<std::vector<std::string>> calls = {
      {"--compare-tables", TCH_SOURCE_DIR},
      {"--compare-tables", TCH_SOURCE_DIR, "/no/such/folder"},
      {"--compare-tables", TCH_SOURCE_DIR, TCH_SOURCE_DIR, "route.csv"},
      {"--compare-tables", TCH_SOURCE_DIR, TCH_SOURCE_DIR, "--check-tables"},
      {"--compare-tables", TCH_SOURCE_DIR, TCH_SOURCE_DIR, "--format", "csv"},
      {"--list-table-sets", "route.csv"},
  };
  for (const std::vector<std::string>& call : calls) {
    const ProgramRun run = RunCliProcess(TCH_SOURCE_DIR, call);
    // Status 1 would mean that differences were found, so a refused call needs a status of its
    // own.
    EXPECT_EQ(run.status, 2) << call.back() << "\n" << run.out;
    EXPECT_EQ(run.out, "");
  }
}

TEST(CheckTablesCli, AWorkedExampleNamesTheMistypedFieldAndFailsTheCheck) {
  const test::ShippedTablesCopy tables;
  // Field 1 is a mean, which enters M + 3·√V directly; the slip lifts the 600 figure of clause 2.4
  // from 0,56 to 0,86. As 0,41 is a valid number, the field checks still count 0 errors, and the
  // worked example is what fails the run.
  tables.SetField("data\\a_ch_h\\p1t7.txt", 2, 1, "0,41");  // a well-formed slip
  const ProgramRun run =
      RunCliProcess(TCH_SOURCE_DIR, {"--check-tables", "--data-root", tables.root().string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("\nИтого: таблиц 15, ошибок 0\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("  mixed_radio_relay.expected.txt:4: 2.4;600: в документе «0,56», "
                         "рассчитано «0,86»\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("data\\a_ch_h\\p1t7.txt:2:1 «0,41»"), std::string::npos) << run.out;

  const ProgramRun json = RunCliProcess(
      TCH_SOURCE_DIR, {"--check-tables", "--format=json", "--data-root", tables.root().string()});
  EXPECT_EQ(json.status, 1);
  const auto examples = nlohmann::json::parse(json.out)["examples"];
  ASSERT_EQ(examples.size(), 5u);
  EXPECT_EQ(examples[0]["name"], "mixed_radio_relay");
  EXPECT_EQ(examples[0]["passed"], false);
  EXPECT_EQ(examples[0]["differences"][0]["key"], "2.4;600");
  EXPECT_EQ(examples[1]["passed"], true);
}

TEST(ListTableSetsCli, ShowsEachSetWithItsManifest) {
  const test::TempDataDir cwd;
  const ProgramRun run =
      RunCliProcess(cwd.root(), {"--list-table-sets", "--data-root", TCH_SOURCE_DIR});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("1. " + std::string(TCH_SOURCE_DIR) +
                         " (--data-root) — используется\n"
                         "  название: Иллюстративный набор\n"
                         "  статус: иллюстративный\n"),
            std::string::npos)
      << run.out;

  const test::ShippedTablesCopy copy;
  // Without SET.txt the set is still listed and used, but described turns false and the name falls
  // back to a stock phrase.
  fs::remove(copy.root() / "DATA" / "SET.txt");
  const ProgramRun json = RunCliProcess(
      cwd.root(), {"--list-table-sets", "--format=json", "--data-root", copy.root().string()});
  EXPECT_EQ(json.status, 0);
  const auto sets = nlohmann::json::parse(json.out)["table_sets"];
  // At least one, not exactly one: the check leaves room for further sets after the one given by
  // --data-root, which must come first.
  ASSERT_GE(sets.size(), 1u);
  EXPECT_EQ(sets[0]["folder"], copy.root().string());
  EXPECT_EQ(sets[0]["in_use"], true);
  EXPECT_EQ(sets[0]["described"], false);
  EXPECT_EQ(sets[0]["name"], "без описания");
  // The marker still says what the set is.
  EXPECT_EQ(sets[0]["status"], "иллюстративный");
}

}  // namespace
}  // namespace tch
