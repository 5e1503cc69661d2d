// The channel's details of a route file through tch-norms-cli: in the
// heading of the text report, as "channel" in the JSON report and in every
// JSON line of a batch, among the notes of the CSV, in the heading of the
// HTML sheet; a measurements file's details winning for the fields it gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli_program.h"
#include "report/python_check.h"
#include "support/fixtures.h"

namespace tch {
namespace {

namespace fs = std::filesystem;
using test::ProgramRun;
using test::RunCliProcess;
using test::WriteBytes;

// Passed as --data-root to each run, because the temporary directory the program works in gets the
// route and measurements files but no tables.
const fs::path kSource = TCH_SOURCE_DIR;

// Eleven keys the report knows, then "антенна", which it does not know and must carry through
// under "other". The quotes and the ampersand in the organisation are there for the CSV and HTML
// escaping tests.
constexpr std::string_view kDetails =
    "#@ канал: Москва – Тверь, кан. 12\n"
    "#@ пункт А: Москва\n"
    "#@ пункт Б: Тверь\n"
    "#@ организация: ЛАЦ \"Связь\" & Ко\n"
    "#@ цель измерений: периодические\n"
    "#@ дата измерений: 18.12.2026\n"
    "#@ измерил: Иванов И. И.\n"
    "#@ проверил: Петров П. П.\n"
    "#@ прибор: ИПП-2\n"
    "#@ заводской номер прибора: 0412\n"
    "#@ дата поверки: 01.06.2026\n"
    "#@ антенна: А-1\n";

// Kept apart from the details so that a test can write the same route with no "#@" lines at all.
constexpr std::string_view kStations =
    "# number;kind;transit;receive;transmit;line;length\n"
    "1;Оконечная;ТЧ;;СИП-60;К-60;100\n"
    "2;Оконечная;ТЧ;СИП-60;;;0\n";

// One working directory per test. `dir` has to stay the first member: the initialisers of `route`
// and `measured` call dir.root(), and members are initialised in order of declaration.
struct Files {
  test::TempDataDir dir;
  std::string route = (dir.root() / "route.csv").string();
  std::string measured = (dir.root() / "measured.txt").string();
  Files() {
    WriteBytes(route, std::string(kDetails) + std::string(kStations));
    // One key that the route file also gives, "измерил", and one that it lacks, "кабина". Together
    // they show a replaced field and an added one.
    WriteBytes(measured, "#@ измерил: Сидоров С. С.\n#@ кабина: 3\n2.5;100\n");
  }
  // Puts --data-root in front of the caller's arguments, so a test lists just the options it is
  // about. `args` is taken by value because it is changed here.
  ProgramRun Run(std::vector<std::string> args) const {
    args.insert(args.begin(), {"--data-root", kSource.string()});
    return RunCliProcess(dir.root(), args);
  }
};

TEST(CliChannelDetails, TextReportHasEveryGivenFieldInItsHeading) {
  const Files files;
  const ProgramRun run = files.Run({files.route});
  ASSERT_EQ(run.status, 0) << run.err;
  // Known keys appear under the report's own labels, so "дата поверки" comes out as "Дата поверки
  // прибора". The unknown "антенна" keeps its spelling from the file.
  for (const char* line :
       {"Канал: Москва – Тверь, кан. 12\n", "Пункт А: Москва\n", "Пункт Б: Тверь\n",
        "Организация: ЛАЦ \"Связь\" & Ко\n", "Цель измерений: периодические\n",
        "Дата измерений: 18.12.2026\n", "Измерил: Иванов И. И.\n", "Проверил: Петров П. П.\n",
        "Прибор: ИПП-2\n", "Заводской номер прибора: 0412\n", "Дата поверки прибора: 01.06.2026\n",
        "антенна: А-1\n"})
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
  // In the heading, before the file's name.
  EXPECT_LT(run.out.find("Канал: "), run.out.find("Файл трассы: "));
}

// Arguments: the report's path, "lines" for one JSON object per line, and the expected
// measured_by. The last also decides whether "кабина" is expected, since a name other than the
// route file's means that the measurements file was read. Python dicts keep the order of the JSON
// text, so the list() comparisons check the order of the members too.
constexpr const char* kCheckChannel = R"(
import json, sys
with open(sys.argv[1], encoding='utf-8') as f:
    text = f.read()
lines = [json.loads(line) for line in text.splitlines()] if sys.argv[2] == 'lines' else [json.loads(text)]
for d in lines:
    c = d['channel']
    assert list(d).index('channel') == list(d).index('heading') + 1, list(d)
    assert list(c) == ['designation', 'end_a', 'end_b', 'organisation', 'purpose',
                       'measurement_date', 'measured_by', 'checked_by', 'instrument',
                       'instrument_serial', 'calibration_date', 'other'], list(c)
    assert c['designation'] == 'Москва – Тверь, кан. 12', c
    assert c['organisation'] == 'ЛАЦ "Связь" & Ко', c
    assert c['calibration_date'] == '01.06.2026', c
    assert c['measured_by'] == sys.argv[3], c
    others = [{'key': 'антенна', 'value': 'А-1'}]
    if sys.argv[3] != 'Иванов И. И.':
        others.append({'key': 'кабина', 'value': '3'})
    assert c['other'] == others, c['other']
print('ok')
)";

// Returns the script's two output streams joined. Success is exactly "ok\n"; after a failed
// assertion the traceback becomes part of the compared string and shows up in the test's message.
std::string CheckJson(const Files& files, const std::string& json, const char* form,
                      const char* measuredBy) {
  WriteBytes(files.dir.root() / "report.json", json);
  const test::ProgramRun check = test::RunPython(
      kCheckChannel, {(files.dir.root() / "report.json").string(), form, measuredBy});
  return check.out + check.err;
}

TEST(CliChannelDetails, JsonReportHasTheChannelWithEnglishKeys) {
  const Files files;
  const ProgramRun run = files.Run({"--format", "json", files.route});
  ASSERT_EQ(run.status, 0) << run.err;
  // A form other than "lines" makes the script parse the whole output as a single document.
  EXPECT_EQ(CheckJson(files, run.out, "one", "Иванов И. И."), "ok\n");
  // Every line of a batch has it as well.
  const ProgramRun batch = files.Run({"--format", "json", files.route, files.route});
  ASSERT_EQ(batch.status, 0) << batch.err;
  EXPECT_EQ(CheckJson(files, batch.out, "lines", "Иванов И. И."), "ok\n");
}

TEST(CliChannelDetails, TheMeasurementsFileWinsForItsFields) {
  const Files files;
  const ProgramRun run = files.Run({"--format", "json", "--measured", files.measured, files.route});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(CheckJson(files, run.out, "one", "Сидоров С. С."), "ok\n");
  const ProgramRun text = files.Run({"--measured", files.measured, files.route});
  EXPECT_NE(text.out.find("Измерил: Сидоров С. С.\n"), std::string::npos) << text.out;
  // The route file's name must be gone from the whole report, not merely listed beside the new
  // one.
  EXPECT_EQ(text.out.find("Иванов"), std::string::npos) << text.out;
}

TEST(CliChannelDetails, CsvHasTheGivenFieldsAmongItsNotesAndHtmlEscapesThem) {
  const Files files;
  const ProgramRun csv = files.Run({"--format", "csv", files.route});
  ASSERT_EQ(csv.status, 0) << csv.err;
  EXPECT_NE(csv.out.find("\r\nКанал;Москва – Тверь, кан. 12\r\n"), std::string::npos) << csv.out;
  // The quotes inside the value are doubled and the field is quoted as a whole, while "&" stays as
  // it is. The channel's name above has a comma but needs no quotes, because the separator is ";".
  EXPECT_NE(csv.out.find("\r\nОрганизация;\"ЛАЦ \"\"Связь\"\" & Ко\"\r\n"), std::string::npos)
      << csv.out;
  const ProgramRun html = files.Run({"--format", "html", files.route});
  ASSERT_EQ(html.status, 0) << html.err;
  EXPECT_NE(html.out.find("<th>Организация</th><td>ЛАЦ &quot;Связь&quot; &amp; Ко</td>"),
            std::string::npos)
      << html.out;
  EXPECT_NE(html.out.find("<td>Составил</td>"), std::string::npos);
  EXPECT_NE(html.out.find("<td>Петров П. П.</td>"), std::string::npos);
}

TEST(CliChannelDetails, AnHtmlSheetWithoutDetailsHasLinesToFillIn) {
  const Files files;
  // Replaces the route file written by the constructor with one that has stations and no details.
  WriteBytes(files.route, std::string(kStations));
  const ProgramRun html = files.Run({"--format", "html", files.route});
  ASSERT_EQ(html.status, 0) << html.err;
  // Matches the start of the blank only, so its length may change without breaking the test.
  EXPECT_NE(html.out.find("<th>Канал</th><td>____"), std::string::npos) << html.out;
  EXPECT_NE(html.out.find("<td>(фамилия, инициалы) ____"), std::string::npos) << html.out;
  const ProgramRun text = files.Run({files.route});
  // The text report leaves out a field that was not given, where the HTML sheet prints a blank for
  // it.
  EXPECT_EQ(text.out.find("Канал:"), std::string::npos);
}

}  // namespace
}  // namespace tch
