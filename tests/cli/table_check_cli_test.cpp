// tch-norms-cli --check-tables: the report on the shipped tables and on a
// damaged copy, its JSON form, and the calls it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli_program.h"
#include "support/files.h"
#include "support/fixtures.h"
#include "support/table_damage.h"

namespace tch {
namespace {

using test::ProgramRun;
using test::RunCliProcess;

// Runs tch-norms-cli as a separate process and judges each run by its exit status and by what it
// wrote to standard output and standard error. Status 0 means the tables passed, 1 that the check
// found problems, 2 that the call itself was refused. Undamaged tables come from TCH_SOURCE_DIR,
// the working folder of the runs; damage is done in a ShippedTablesCopy, which the program reaches
// through --data-root. Report wording is matched literally, line breaks included, so a change to
// the text means a change here.
TEST(CheckTablesCli, ShippedTablesPassWithFortySimpleSections) {
  const ProgramRun run = RunCliProcess(TCH_SOURCE_DIR, {"--check-tables"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(run.out.starts_with("Проверка нормативных таблиц\nПапка таблиц: ")) << run.out;
  EXPECT_NE(run.out.find("\nИтого: таблиц 15, ошибок 0\n"
                         "таблицы позволяют рассчитать трассы до 40 простых участков\n"),
            std::string::npos)
      << run.out;
  // Each table named by the channel equipment whose norms it holds.
  for (const char* reader : {"DATA\\A_CH_H\\P1T2.TXT — п. 2.4, равномерный случай, оборудование "
                             "СИП-60\n",
                             "DATA\\G_V_P\\P1T11.TXT — п. 3.8, равномерный случай, оборудование "
                             "САЦК-1, САЦК-2\n"})
    EXPECT_NE(run.out.find(reader), std::string::npos) << reader << "\n" << run.out;
  // The 36 fields are 9 lines of 4: a mean and a deviation for each of two equipments. The report
  // keeps the calculators' lower-case path and gives beside it the spelling the file has on disk.
  EXPECT_NE(run.out.find("data\\a_ch_h\\p1t6.txt — п. 2.4, смешанный случай\n"
                         "  файл DATA/A_CH_H/p1t6.txt, строк: 9; проверено полей: 36\n"),
            std::string::npos)
      << run.out;
}

TEST(CheckTablesCli, ADamagedCopyNamesEveryDamagedFieldAndExitsOne) {
  const test::ShippedTablesCopy tables;
  // Field k of a uniform line is the norm for k sections, so a line broken at field 22 still
  // serves 1 to 21: the figure both reports give below as the longest route.
  tables.SetField("DATA\\A_CH_H\\P1T3.TXT", 4, 22, "abc");
  // This one converts to a number and is refused for its sign, unlike «abc», which does not
  // convert at all.
  tables.SetField("DATA\\Psof_M_Shum\\P1T14.TXT", 13, 1, "-1,5");
  tables.Remove("data\\G_V_P\\p1t13.txt");
  const ProgramRun run =
      RunCliProcess(TCH_SOURCE_DIR, {"--check-tables", "--data-root", tables.root().string()});
  EXPECT_EQ(run.status, 1);
  for (const char* line :
       {"\nDATA\\A_CH_H\\P1T3.TXT:4:22: «abc» показывается без преобразования",
        "\ndata\\G_V_P\\p1t13.txt: файл не найден\n",
        "\nDATA\\Psof_M_Shum\\P1T14.TXT:13:1: отрицательное число «-1,5» там, где норма не может "
        "быть отрицательной (шум на километр линейной аппаратуры К-60)\n",
        "\nИтого: таблиц 15, ошибок 3\n"
        "таблицы позволяют рассчитать трассы до 21 простого участка\n"})
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;

  const ProgramRun json = RunCliProcess(
      TCH_SOURCE_DIR, {"--check-tables", "--format=json", "--data-root", tables.root().string()});
  EXPECT_EQ(json.status, 1);
  const auto report = nlohmann::json::parse(json.out);
  EXPECT_EQ(report["complete"], false);
  EXPECT_EQ(report["simple_sections"], 21);
  EXPECT_EQ(report["tables"].size(), 15u);
  std::vector<std::string> places;
  for (const auto& problem : report["problems"]) places.push_back(problem["place"]);
  // Problems come in table order, not in the order the damage was done: P1T14 was damaged before
  // p1t13 was removed, yet it stands last. Comparing the whole vector also rules out a fourth
  // problem.
  EXPECT_EQ(places,
            (std::vector<std::string>{"DATA\\A_CH_H\\P1T3.TXT:4:22", "data\\G_V_P\\p1t13.txt",
                                      "DATA\\Psof_M_Shum\\P1T14.TXT:13:1"}));
  EXPECT_EQ(report["problems"][0]["line"], 4);
  EXPECT_EQ(report["problems"][0]["field"], 22);
  // A missing file has no line to point at, so the value is null, which a reader cannot take for a
  // line number.
  EXPECT_TRUE(report["problems"][1]["line"].is_null());
}

TEST(CheckTablesCli, ShippedTablesInJsonHaveNoProblems) {
  const ProgramRun run = RunCliProcess(TCH_SOURCE_DIR, {"--check-tables", "--format", "json"});
  EXPECT_EQ(run.status, 0) << run.err;
  const auto report = nlohmann::json::parse(run.out);
  EXPECT_EQ(report["complete"], true);
  EXPECT_EQ(report["simple_sections"], 40);
  EXPECT_TRUE(report["problems"].empty());
  // P1T2 is reached under two spellings but is one file, so it makes one entry with both paths;
  // P1T3 has two as well, which is how 17 catalogue paths come to 15 tables.
  EXPECT_EQ(report["tables"][0]["paths"],
            (std::vector<std::string>{"DATA\\A_CH_H\\P1T2.TXT", "data\\a_ch_h\\p1t2.txt"}));
  EXPECT_EQ(report["tables"][0]["file"], "DATA/A_CH_H/P1T2.TXT");
  EXPECT_EQ(report["tables"][0]["simple_sections"], 40);
  EXPECT_TRUE(report["tables"][14]["simple_sections"].is_null());
}

// Each table mode writes its report to --output as a route's report goes
// there: the file holds what standard output would, and standard output
// stays empty.
TEST(CheckTablesCli, TableModesWriteTheirReportToOutput) {
  const test::TempDataDir dir;
  const std::string data = TCH_SOURCE_DIR;
  const std::vector<std::vector<std::string>> modes = {
      {"--check-tables", "--data-root", data},
      {"--list-table-sets", "--format=json", "--data-root", data},
      {"--compare-tables", data, data},
  };
  for (const std::vector<std::string>& mode : modes) {
    SCOPED_TRACE(mode.front());
    const ProgramRun direct = RunCliProcess(TCH_SOURCE_DIR, mode);
    const std::filesystem::path file = dir.root() / "report.txt";
    std::vector<std::string> args = mode;
    args.push_back("--output=" + file.string());
    const ProgramRun run = RunCliProcess(TCH_SOURCE_DIR, args);
    EXPECT_EQ(run.status, direct.status) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    ASSERT_TRUE(std::filesystem::exists(file));
    const std::string written = test::ReadBytes(file);
    // Two empty reports would compare equal below, so emptiness is ruled out first.
    EXPECT_FALSE(written.empty());
    EXPECT_EQ(written, direct.out);
    // The next mode writes to the same name; a file left here would satisfy the exists check even
    // if that mode wrote nothing.
    std::filesystem::remove(file);
  }
}

TEST(CheckTablesCli, BadCallsExitTwo) {
  // xml fails as an unknown format, while csv and html are known to --format and refused by this
  // mode, hence the different messages.
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"--check-tables", "route.txt"}, "--check-tables не принимает файла трассы"},
      {{"--check-tables", "--data-root", "/no/such/dir"}, "нет такой папки"},
      {{"--check-tables", "--format", "xml"}, "--format принимает text, json, csv или html"},
      {{"--check-tables", "--format", "csv"}, "--check-tables пишет только --format text или json"},
      {{"--check-tables", "--format", "html"},
       "--check-tables пишет только --format text или json"},
      {{"--check-tables", "--measured", "m.txt"}, "--measured не применяется с --check-tables"},
      {{"--list-table-sets", "--explain"}, "--explain не применяется с --list-table-sets"},
      {{"--compare-tables", "DATA", "DATA", "--measured=m.txt"},
       "--measured не применяется с --compare-tables"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    const ProgramRun run = RunCliProcess(TCH_SOURCE_DIR, c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
  const ProgramRun help = RunCliProcess(TCH_SOURCE_DIR, {"--help"});
  EXPECT_NE(help.out.find("--check-tables"), std::string::npos);
}

}  // namespace
}  // namespace tch
