// tch-norms-cli register ... end to end, on both databases: the commands,
// their formats and exit statuses, and the registers it must refuse
// without writing anything.
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "cli/cli_program.h"
#include "register/route_record.h"
#include "register_fixture.h"
#include "support/pg_cluster.h"

namespace tch::test {
namespace {

// A designation made of an apostrophe, semicolons and SQL words. It has to come back from list as
// plain text, with the channels table still there to be read.
constexpr const char* kInjection = "'; DROP TABLE channels; --";
// The dash, comma, blanks and Cyrillic letters have to pass unchanged through the shell and the
// database, since the tests find this channel again by exactly the same text.
constexpr const char* kMixed = "Москва – Тверь, кан. 12";

std::filesystem::path Example(const std::string& name) {
  return std::filesystem::path(TCH_SOURCE_DIR) / "examples" / name;
}

// Runs the real program through the shell and hands back its exit status and both output streams.
// The arguments are taken by value because two words are put in front of them: {"list"} becomes
// register NAME list.
ProgramRun Register(const RegisterPlace& place, std::vector<std::string> args,
                    const std::string& prefix = "") {
  args.insert(args.begin(), {"register", place.name()});
  TempDataDir io;
  // The prefix goes in unquoted, so the shell reads it as syntax. The arguments are quoted one by
  // one, so blanks, apostrophes and semicolons reach the program as part of the text.
  std::string command = "cd " + Quoted(TCH_SOURCE_DIR) + " && " + prefix + Quoted(TCH_CLI_PATH);
  for (const std::string& arg : args) command += " " + Quoted(arg);
  // With standard input empty, a command that tried to read it would get end of file at once
  // instead of holding up the test run.
  return RunCaptured(command + " </dev/null", io.root());
}

// A register with the two example channels, the mixed one measured once.
void FillRegister(const RegisterPlace& place) {
  // A RegisterPlace is just a name until init has made the register there, so this has to come
  // before any add.
  ASSERT_EQ(Register(place, {"init"}).status, 0);
  ASSERT_EQ(Register(place, {"add", Example("two_stations_cable.csv"), "--designation", kInjection})
                .status,
            0);
  ASSERT_EQ(
      Register(place, {"add", Example("mixed_analog_digital.csv"), "--designation", kMixed}).status,
      0);
  const ProgramRun measured =
      Register(place, {"measure", kMixed, Example("mixed_analog_digital_measured.txt"), "--date",
                       "18.12.2026", "--by", "Иванов", "--instrument", "ИПЧ-1"});
  // Some values of the example fail their norms.
  ASSERT_EQ(measured.status, 3) << measured.err;
  // Status 3 tells of a failed norm, not of a failed command: the session is stored all the same.
  // The refusals tested below give status 2.
  EXPECT_NE(measured.out.find("Сеанс записан"), std::string::npos);
}

using RegisterCliTest = RegisterTest;

// Works through the reading commands on one filled register. The two channels cover both cases:
// kMixed has one session with failures, kInjection has never been measured and must show up as
// null or as not measured.
TEST_P(RegisterCliTest, EveryCommandInEveryFormat) {
  const RegisterPlace place(GetParam());
  FillRegister(place);

  const ProgramRun list = Register(place, {"list", "--format", "json"});
  ASSERT_EQ(list.status, 0) << list.err;
  const nlohmann::json channels = nlohmann::json::parse(list.out);
  ASSERT_TRUE(channels.is_array());
  ASSERT_EQ(channels.size(), 2u);
  EXPECT_EQ(channels[0]["designation"], kInjection);
  EXPECT_TRUE(channels[0]["last_measured"].is_null());
  EXPECT_EQ(channels[1]["designation"], kMixed);
  // The date was given as 18.12.2026; JSON gives it year first, while the CSV history further down
  // keeps the day first.
  EXPECT_EQ(channels[1]["last_measured"], "2026-12-18");
  EXPECT_EQ(channels[1]["verdict"], "норма не выполнена");

  const ProgramRun failing = Register(place, {"list", "--failing"});
  EXPECT_EQ(failing.status, 0);
  EXPECT_NE(failing.out.find(kMixed), std::string::npos);
  // A channel without measurements does not count as failing, so the filter must leave it out.
  EXPECT_EQ(failing.out.find(kInjection), std::string::npos);

  const ProgramRun history = Register(place, {"history", kMixed, "--format", "json"});
  ASSERT_EQ(history.status, 0) << history.err;
  const nlohmann::json sessions = nlohmann::json::parse(history.out);
  ASSERT_EQ(sessions.size(), 1u);
  EXPECT_EQ(sessions[0]["date"], "2026-12-18");
  EXPECT_EQ(sessions[0]["measured_by"], "Иванов");
  const nlohmann::json& verdicts = sessions[0]["verdicts"];
  ASSERT_FALSE(verdicts.empty());
  // The key joins the clause and the frequency with a semicolon. Norms are compared as text with
  // their decimal comma, not as numbers.
  EXPECT_EQ(verdicts[0]["key"], "2.4;300");
  EXPECT_EQ(verdicts[0]["norm"], "2,81");
  EXPECT_EQ(verdicts[0]["verdict"], "норма выполнена");
  EXPECT_FALSE(sessions[0]["table_set"]["tables"].empty());
  // The shipped tables are the illustrative set.
  EXPECT_EQ(sessions[0]["table_set"]["status"], "иллюстративный");
  EXPECT_FALSE(sessions[0]["table_set"]["name"].get<std::string>().empty());

  const ProgramRun oneKey = Register(place, {"history", kMixed, "2.9", "--format", "csv"});
  EXPECT_EQ(oneKey.status, 0);
  // The CSV begins with the UTF-8 byte order mark.
  EXPECT_TRUE(oneKey.out.starts_with("\xEF\xBB\xBF"));
  // The norm of 2.9 is a lower limit, so the margin is the value less the norm: 22,5 - 23,00 =
  // -0,50, and a negative margin fails.
  EXPECT_NE(oneKey.out.find("18.12.2026;2.9;22,5;23,00;-0,50;норма не выполнена\r\n"),
            std::string::npos);
  // Asking for one key must leave out the rows of the others. The value 22,5 cannot match by
  // accident, because it is written with a comma.
  EXPECT_EQ(oneKey.out.find("2.5;"), std::string::npos);

  const ProgramRun show = Register(place, {"show", kMixed, "--format", "json"});
  ASSERT_EQ(show.status, 0) << show.err;
  const nlohmann::json card = nlohmann::json::parse(show.out);
  EXPECT_EQ(card[0]["designation"], kMixed);
  EXPECT_EQ(card[0]["history"].size(), 1u);
  EXPECT_EQ(card[0]["routes"][0]["simple_sections"], 3);

  const ProgramRun report = Register(place, {"report", "--format", "html"});
  ASSERT_EQ(report.status, 0) << report.err;
  EXPECT_NE(report.out.find("<td>Цыфровые</td>"), std::string::npos);
  // The period begins before the session of 18.12.2026, so that session counts. Of the two
  // channels in service one failed and the other was not measured.
  const ProgramRun reportJson =
      Register(place, {"report", "--from", "2026-12-01", "--format", "json"});
  const nlohmann::json counts = nlohmann::json::parse(reportJson.out);
  EXPECT_EQ(counts["total"]["in_service"], 2);
  EXPECT_EQ(counts["total"]["failed"], 1);
  EXPECT_EQ(counts["total"]["not_measured"], 1);
  EXPECT_EQ(counts["failing"][0]["designation"], kMixed);

  // The route comes back as the route writer writes it, and reads again.
  TempDataDir out;
  const std::filesystem::path exported = out.root() / "маршрут.csv";
  ASSERT_EQ(Register(place, {"export-route", kInjection, "--output", exported.string()}).status, 0);
  // The comparison is with the text MakeRouteRecord builds from the same stations, not with the
  // bytes of the example, whose own layout may differ from the writer's.
  EXPECT_EQ(ReadBytes(exported),
            reg::MakeRouteRecord(ExampleStations("two_stations_cable.csv")).text);
  EXPECT_EQ(RunCliProcess(TCH_SOURCE_DIR, {exported.string()}).status, 0);
}

// Feeds the register bad input in several ways, then checks through list that it still holds just
// the two channels of FillRegister.
TEST_P(RegisterCliTest, ARefusedFileStoresNothing) {
  const RegisterPlace place(GetParam());
  FillRegister(place);
  TempDataDir files;
  files.Write("bad.csv", "21153;Оконечная;ТЧ;;СИП-60;К-61;250\n21154;Оконечная;ТЧ;СИП-60;;;0\n");
  files.Write("bad.txt", "2.5;много\n");
  // The channel line gives this file a designation of its own, so the refusal of the add has to
  // come from bad.csv.
  files.Write("good.csv", "#@ канал: Радио, кан. 3\n" + ReadBytes(Example("radio_relay.csv")));
  const ProgramRun add = Register(
      place, {"add", (files.root() / "good.csv").string(), (files.root() / "bad.csv").string()});
  // good.csv comes first on the command line and still must not be stored: add takes all its files
  // or none.
  EXPECT_EQ(add.status, 2);
  EXPECT_NE(add.err.find("К-61"), std::string::npos) << add.err;
  const ProgramRun measure =
      Register(place, {"measure", kInjection, (files.root() / "bad.txt").string()});
  EXPECT_EQ(measure.status, 2);
  // The message has to name the file and the line, here the first.
  EXPECT_NE(measure.err.find("bad.txt:1"), std::string::npos);
  const ProgramRun unknown =
      Register(place, {"measure", "нет такого", Example("mixed_analog_digital_measured.txt")});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("нет канала «нет такого»"), std::string::npos);
  const nlohmann::json channels =
      nlohmann::json::parse(Register(place, {"list", "--format", "json"}).out);
  ASSERT_EQ(channels.size(), 2u);
  // kInjection was the target of the refused measurement, so a date here would mean that a session
  // was stored after all.
  EXPECT_TRUE(channels[0]["last_measured"].is_null());
  // 31.02.2026 has the form of a date but is not in the calendar, and must be refused rather than
  // moved into March.
  const ProgramRun badDate = Register(place, {"list", "--not-measured-since", "31.02.2026"});
  EXPECT_EQ(badDate.status, 2);
}

// No --designation, --date or --by is given here: the channel and the session take these from the
// "#@" lines at the head of the files.
TEST_P(RegisterCliTest, TakesTheChannelFromTheDetailsOfItsRouteFile) {
  const RegisterPlace place(GetParam());
  ASSERT_EQ(Register(place, {"init"}).status, 0);
  TempDataDir files;
  const std::string route = ReadBytes(Example("two_stations_cable.csv"));
  // The last detail, "антенна", is one the program does not know. It is there to show that such a
  // line is kept and not dropped or refused.
  files.Write("a.csv",
              "#@ канал: Тверь – Клин, кан. 5\n#@ пункт А: Тверь\n#@ пункт Б: Клин\n"
              "#@ организация: ЛАЦ-2\n#@ антенна: А-1\n" +
                  route);
  files.Write("b.csv",
              "#@ канал: Клин – Тверь, кан. 6\n#@ дата измерений: 03.04.2026\n"
              "#@ измерил: Сидоров\n" +
                  route);
  files.Write("m.txt", "#@ прибор: ИПЧ-2\n2.5;100\n");
  const ProgramRun add = Register(
      place, {"add", (files.root() / "a.csv").string(), (files.root() / "b.csv").string()});
  ASSERT_EQ(add.status, 0) << add.err;
  const nlohmann::json channels =
      nlohmann::json::parse(Register(place, {"list", "--format", "json"}).out);
  ASSERT_EQ(channels.size(), 2u);
  // The list goes by designation and not by the order of adding: a.csv was added first, yet its
  // channel stands second.
  EXPECT_EQ(channels[0]["designation"], "Клин – Тверь, кан. 6");
  EXPECT_EQ(channels[1]["designation"], "Тверь – Клин, кан. 5");
  EXPECT_EQ(channels[1]["end_a"], "Тверь");
  EXPECT_EQ(channels[1]["end_b"], "Клин");
  EXPECT_EQ(channels[1]["organisation"], "ЛАЦ-2");
  // The route keeps its details, the unknown one too.
  const ProgramRun exported = Register(place, {"export-route", "Тверь – Клин, кан. 5"});
  EXPECT_NE(exported.out.find("#@ канал: Тверь – Клин, кан. 5\n"), std::string::npos);
  EXPECT_NE(exported.out.find("#@ антенна: А-1\n"), std::string::npos);
  // The session's fields: the route's date and measurer, the instrument of
  // the measurements file; an option wins over both.
  ASSERT_EQ(Register(place, {"measure", "Клин – Тверь, кан. 6", (files.root() / "m.txt").string(),
                             "--purpose", "периодические"})
                .status,
            0);
  const nlohmann::json sessions = nlohmann::json::parse(
      Register(place, {"history", "Клин – Тверь, кан. 6", "--format", "json"}).out);
  ASSERT_EQ(sessions.size(), 1u);
  // 03.04.2026 is read day first, so it is the 3rd of April. A day above 12 would not show a
  // mix-up of day and month.
  EXPECT_EQ(sessions[0]["date"], "2026-04-03");
  EXPECT_EQ(sessions[0]["measured_by"], "Сидоров");
  EXPECT_EQ(sessions[0]["instrument"], "ИПЧ-2");
  EXPECT_EQ(sessions[0]["purpose"], "периодические");
  // The same designation again is refused, nothing added.
  const ProgramRun again = Register(place, {"add", (files.root() / "a.csv").string()});
  EXPECT_EQ(again.status, 2);
  EXPECT_NE(again.err.find("канал «Тверь – Клин, кан. 5» уже есть"), std::string::npos);
}

// A copy of the shipped tables whose excess norm of 2.4 at 300 Hz for one
// simple section is 9,35 dB instead of 1,35.
void WriteEditedTables(const TempDataDir& data) {
  // The whole folder is copied because --data-root points the program at a complete set of tables.
  // The edit then touches the copy alone.
  std::filesystem::copy(std::filesystem::path(TCH_SOURCE_DIR) / "DATA", data.root() / "DATA",
                        std::filesystem::copy_options::recursive);
  const std::filesystem::path table = data.root() / "DATA" / "A_CH_H" / "P1T2.TXT";
  std::string bytes = ReadBytes(table);
  // The edit below replaces one byte blindly, so the table must begin with the expected norm. If
  // the shipped table changes, the test stops here instead of judging by some other figure.
  ASSERT_TRUE(bytes.starts_with("1,35;"));
  bytes[0] = '9';
  data.Write("DATA/A_CH_H/P1T2.TXT", bytes);
}

// What the register holds of the channel, every session's values with
// their norms and verdicts included.
std::string Stored(const RegisterPlace& place, const std::string& designation) {
  return Register(place, {"show", designation, "--format", "json"}).out;
}

// Two sessions of one channel are judged again, first by the tables they were recorded with and
// then by the edited ones. Verdict and norm change in the first session, just the norm in the
// second.
TEST_P(RegisterCliTest, RecomputeJudgesAgainstTodaysTablesAndWritesNothing) {
  const RegisterPlace place(GetParam());
  const std::string channel = "Клин – Тверь, кан. 6";
  ASSERT_EQ(Register(place, {"init"}).status, 0);
  ASSERT_EQ(
      Register(place, {"add", Example("two_stations_cable.csv"), "--designation", channel}).status,
      0);
  TempDataDir files;
  // Against 1,35 the value 5,0 has the margin 1,35 - 5,0 = -3,65 and fails; against the edited
  // 9,35 it passes.
  files.Write("m.txt", "2.4;300;5,0\n2.5;1000\n2.7;52\n");
  files.Write("later.txt", "2.4;300;1,0\n2.5;1000\n");
  const std::string measurements = (files.root() / "m.txt").string();
  // 2.4 at 300 Hz fails its norm of 1,35 dB.
  ASSERT_EQ(Register(place, {"measure", channel, measurements, "--date", "18.12.2026"}).status, 3);
  ASSERT_EQ(Register(place, {"measure", channel, (files.root() / "later.txt").string(), "--date",
                             "20.12.2026"})
                .status,
            0);
  TempDataDir edited;
  WriteEditedTables(edited);
  const std::string before = Stored(place, channel);
  ASSERT_NE(before.find("\"norm\": \"1,35\""), std::string::npos);
  // An SQLite register is a file whose bytes can be compared as well. For PostgreSQL the check
  // rests on the output of show alone.
  const std::string fileBefore =
      place.backend() == TestBackend::kSqlite ? ReadBytes(place.name()) : "";

  // The same tables: nothing changed, the verdict as it was (status 3).
  const ProgramRun same = Register(place, {"recompute", channel, "--date", "2026-12-18"});
  // The status follows today's verdict and not whether anything changed, so an unchanged failure
  // still gives 3.
  EXPECT_EQ(same.status, 3) << same.err;
  EXPECT_NE(same.out.find("изменилось строк: 0, вердиктов: 0."), std::string::npos) << same.out;

  // The edited tables: exactly the row of 2.4 at 300 Hz changed; every
  // value meets its norm today (status 0).
  const ProgramRun json =
      Register(place, {"recompute", channel, "--date", "18.12.2026", "--data-root",
                       edited.root().string(), "--format", "json"});
  ASSERT_EQ(json.status, 0) << json.err;
  const nlohmann::json result = nlohmann::json::parse(json.out);
  EXPECT_EQ(result["designation"], channel);
  EXPECT_EQ(result["date"], "2026-12-18");
  EXPECT_EQ(result["recorded_verdict"], "норма не выполнена");
  EXPECT_EQ(result["verdict"], "норма выполнена");
  EXPECT_EQ(result["changed_rows"], 1);
  EXPECT_EQ(result["changed_verdicts"], 1);
  const nlohmann::json& values = result["values"];
  ASSERT_EQ(values.size(), 3u);
  for (const nlohmann::json& value : values)
    EXPECT_EQ(value["changed"], value["key"] == "2.4;300") << value.dump();
  EXPECT_EQ(values[0]["recorded"]["norm"], "1,35");
  EXPECT_EQ(values[0]["recorded"]["verdict"], "норма не выполнена");
  EXPECT_EQ(values[0]["today"]["norm"], "9,35");
  // The norm is an upper limit, so the margin is the norm less the value: 9,35 - 5,0 = +4,35.
  EXPECT_EQ(values[0]["today"]["margin"], "+4,35");
  EXPECT_EQ(values[0]["today"]["verdict"], "норма выполнена");
  EXPECT_EQ(values[1]["today"], values[1]["recorded"]);

  const ProgramRun text = Register(
      place, {"recompute", channel, "--date", "18.12.2026", "--data-root", edited.root().string()});
  EXPECT_EQ(text.status, 0);
  EXPECT_NE(text.out.find("*  2.4;300"), std::string::npos) << text.out;
  EXPECT_EQ(text.out.find("*  2.5"), std::string::npos);
  EXPECT_NE(text.out.find("изменилось строк: 1, вердиктов: 1."), std::string::npos);
  // Without a date, the last session: the norm of 2.4 at 300 Hz changed,
  // its verdict did not.
  const ProgramRun last = Register(
      place, {"recompute", channel, "--data-root", edited.root().string(), "--format", "csv"});
  EXPECT_EQ(last.status, 0) << last.err;
  // The key stands in quotes because it contains the separator of the CSV. The margins of the
  // value 1,0 are 1,35 - 1,0 = +0,35 as recorded and 9,35 - 1,0 = +8,35 today; the last column
  // marks the row as changed.
  EXPECT_NE(last.out.find(";20.12.2026;\"2.4;300\";1,0;1,35;+0,35;норма выполнена;9,35;+8,35;"
                          "норма выполнена;да\r\n"),
            std::string::npos)
      << last.out;
  // 2.5 is there, unchanged: the row above is the one marked.
  EXPECT_NE(last.out.find(";20.12.2026;2.5;1000;"), std::string::npos);
  // The first and the last match are the same place, so just one row is marked.
  EXPECT_EQ(last.out.find(";да\r\n"), last.out.rfind(";да\r\n"));
  EXPECT_EQ(last.out.find("18.12.2026"), std::string::npos);

  // The register holds what it held: the stored norm and verdict stay.
  EXPECT_EQ(Stored(place, channel), before);
  if (place.backend() == TestBackend::kSqlite) {
    // Stricter than comparing what show prints: recompute must not touch the file at all, not even
    // in parts that no command displays.
    EXPECT_EQ(ReadBytes(place.name()), fileBefore);
  }
}

TEST_P(RegisterCliTest, RecomputeRefusesWhatItCannotFind) {
  const RegisterPlace place(GetParam());
  FillRegister(place);
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"recompute", "нет такого"}, "нет канала «нет такого»"},
      {{"recompute", kInjection}, "не записано измерений"},
      {{"recompute", kMixed, "--date", "01.01.2020"}, "нет сеанса от 01.01.2020"},
      {{"recompute", kMixed, "--date", "31.02.2026"}, "не дата"},
      {{"recompute", kMixed, "--format", "html"}, "--format"},
      {{"recompute", kMixed, "--data-root", "/нет/такой/папки"}, "нет такой папки"},
      {{"recompute"}, "не то число аргументов"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = Register(place, c.args);
    EXPECT_EQ(run.status, 2) << c.message;
    // A refusal goes to standard error alone, so a script reading the output never takes an error
    // text for a result.
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

// Runs each test above once per database; BackendTestName puts the database into the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, RegisterCliTest,
                         ::testing::Values(TestBackend::kSqlite, TestBackend::kPostgresql),
                         BackendTestName);

}  // namespace
}  // namespace tch::test
