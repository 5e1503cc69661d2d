// tch-norms-cli --measured end to end: the shipped example route with its
// measurements file over the shipped tables, the JSON verdicts read back by
// python3's json module, the exit statuses, and a refused measurements file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli_program.h"
#include "support/fixtures.h"

namespace tch {
namespace {

namespace fs = std::filesystem;
using test::ProgramRun;
using test::Quoted;
using test::RunCliProcess;
using test::WriteBytes;

// Stands above kRoute and kMeasured because both are built from it, and objects at namespace scope
// in one file are initialised in order of declaration. The tests also pass it as --data-root, so
// that the shipped tables are found from whatever temporary folder the program runs in.
const fs::path kSource = TCH_SOURCE_DIR;
const std::string kRoute = (kSource / "examples" / "mixed_analog_digital.csv").string();
const std::string kMeasured = (kSource / "examples" / "mixed_analog_digital_measured.txt").string();

// Checks the verdicts of the example as python3 reads the JSON; prints "ok".
constexpr const char* kCheckVerdicts = R"(
import json, sys
with open(sys.argv[1], encoding='utf-8') as f:
    d = json.load(f)
assert list(d)[:7] == ['cells', 'verdicts', 'verdict_summary', 'messages', 'error',
                       'error_detail', 'data_root'], list(d)
v = d['verdicts']
assert len(v) == 19, len(v)
def check(cell, key, value, norm, margin, verdict, deciding=None):
    e = v[cell]
    got = (e['key'], e['value'], e['norm'], e['margin'], e['verdict'], e['deciding'])
    want = (key, value, norm, margin, verdict, deciding)
    assert got == want, (cell, got, want)
check('StaticText1', '2.4;300', '2,1', '2,81', '+0,71', 'норма выполнена')
check('StaticText9', '2.4;3400', '2,9', '2,68', '-0,22', 'норма не выполнена')
check('StaticText56', '3.8;3400;превышение', '3,62', '3,62', '0,00', 'норма выполнена')
check('StaticText60', '2.5', '2300', '2\u00a0605,00', '+305,00', 'норма выполнена')
check('StaticText61', '2.6', '0', 'ни разу', '0', 'норма выполнена')
check('StaticText63', '2.9', '22,5', '23,00', '-0,50', 'норма не выполнена')
check('StaticText65', '3.3', '1', 'ни разу', '-1', 'норма не выполнена')
check('StaticText67', '3.5;суммарный', '1,2', '1,5%', '+0,30', 'норма выполнена')
check('StaticText70', '3.6', '48', '51; 51,00', '-3,00', 'норма не выполнена', '51')
check('StaticText87', '3.6;второе', '52', '45; 51,00', '+1,00', 'норма выполнена', '51,00')
check('StaticText71', '3.7', '-1,2', '1,41', '+0,21', 'норма выполнена')
s = d['verdict_summary']
assert (s['checked'], s['met'], s['failed'], s['no_norm'], s['unreadable']) == (19, 15, 4, 0, 0), s
assert len(s['not_measured']) == 55 - 19 and s['not_measured'][0] == '2.4;400', s['not_measured']
assert s['channel_meets_norms'] is False
assert d['error'] is None
print('ok')
)";

// An independent parser judges the JSON. The margin is the distance left to the norm, negative
// when the value is past it: 2,9 against 2,68 gives -0,22, and 48 against a required 51 gives
// -3,00. The failures are 2.4;3400, 2.9, 3.3 and the first value of 3.6, four of 19.
TEST(CliMeasured, ExampleFailsSomeNormsExitsThreeWithTheVerdictsInJson) {
  test::TempDataDir dir;
  const ProgramRun run = RunCliProcess(dir.root(), {"--data-root", kSource.string(), "--format",
                                                    "json", "--measured", kMeasured, kRoute});
  // A failed norm is a result, not an error: it shows in the status while standard error stays
  // empty.
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_EQ(run.err, "");
  WriteBytes(dir.root() / "out.json", run.out);
  WriteBytes(dir.root() / "check.py", kCheckVerdicts);
  // Standard error joins py.out, so a failed assert leaves its traceback, with the got and want
  // tuples, for the failure message below.
  const std::string command = "python3 " + Quoted((dir.root() / "check.py").string()) + " " +
                              Quoted((dir.root() / "out.json").string()) + " >" +
                              Quoted((dir.root() / "py.out").string()) + " 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << test::ReadBytes(dir.root() / "py.out");
  // Printed by the script's last line, so it also shows that the script ran to its end; anything
  // else in py.out, a warning included, fails the test.
  EXPECT_EQ(test::ReadBytes(dir.root() / "py.out"), "ok\n");
}

TEST(CliMeasured, TextReportHasTheProtocolAfterTheNorms) {
  test::TempDataDir dir;
  const ProgramRun run =
      RunCliProcess(dir.root(), {"--data-root", kSource.string(), "--measured", kMeasured, kRoute});
  EXPECT_EQ(run.status, 3) << run.err;
  // The underline is part of the search, so the bare words elsewhere in the report are not taken
  // for the heading.
  const std::size_t protocol = run.out.find("Протокол измерений\n------------------\n");
  // Has to stop the test here: substr below throws std::out_of_range for npos.
  ASSERT_NE(protocol, std::string::npos) << run.out;
  // A missing clause 3.14 fails here too, since npos is the largest std::size_t and so cannot be
  // below protocol.
  EXPECT_LT(run.out.find("3.14  Дрожание фазы"), protocol);
  // From here on only the protocol is searched, so equal text among the norms above cannot satisfy
  // a check.
  const std::string tail = run.out.substr(protocol);
  EXPECT_NE(tail.find("  2.4;3400             2,9       2,68       -0,22 дБ       норма не "
                      "выполнена\n"),
            std::string::npos)
      << tail;
  // 3.6 has two norms here, 51 and 51,00; the margin is taken to the one named as deciding: 48 -
  // 51 = -3,00. The runs of spaces are the column widths and are compared too.
  EXPECT_NE(tail.find("  3.6                  48        51; 51,00  -3,00 дБ       норма не "
                      "выполнена (решает 51)\n"),
            std::string::npos)
      << tail;
  // The counts must add up: 15 + 4 + 0 = 19 checked, and 55 - 19 = 36 not measured, as in the JSON
  // test.
  EXPECT_NE(tail.find("Проверено 19: норма выполнена 15, не выполнена 4, нет нормы 0; не "
                      "измерено 36.\n"),
            std::string::npos)
      << tail;
  EXPECT_NE(tail.find("Канал нормам не соответствует"), std::string::npos);
  EXPECT_NE(tail.find("Расчёт выполнен полностью.\n"), std::string::npos);
}

// The CSV read back by python3's csv module, the HTML by its XML parser.
constexpr const char* kCheckSheets = R"(
import csv, sys, xml.etree.ElementTree as ET
with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:
    rows = list(csv.reader(f, delimiter=';'))
assert rows[0] == ['Пункт', 'Строка', 'Частота, Гц', 'Значение', 'Единица',
                   'Измерено', 'Запас', 'Вывод'], rows[0]
by = {(r[0][:4], r[1], r[2]): r for r in rows[1:59]}
r = by[('2.4 ', 'Превышение', '3400')]
assert r[3:] == ['2,68', 'дБ', '2,9', '-0,22', 'норма не выполнена'], r
r = by[('2.4 ', 'Превышение', '400')]
assert r[5:] == ['', '', ''], r
r = by[('2.4 ', 'Превышение', '1020')]
assert r[3:] == ['0', 'дБ', '', '', ''], r
assert rows[-1][0] == 'Протокол измерений' and rows[-1][1].startswith('Проверено 19:'), rows[-1]
with open(sys.argv[2], encoding='utf-8') as f:
    html = f.read()
root = ET.fromstring(html.split('\n', 1)[1])
ns = {'h': 'http://www.w3.org/1999/xhtml'}
table = root.find('.//h:table[@class="protocol"]', ns)
cells = [[''.join(td.itertext()) for td in tr] for tr in table.findall('h:tr', ns)]
assert cells[0] == ['Пункт', 'Измерено', 'Норма', 'Запас', 'Вывод'], cells[0]
assert ['3.6 Защищенность от продуктов паразитной модуляции, первое значение, дБ', '48',
        '51; 51,00', '-3,00 дБ', 'норма не выполнена (решает 51)'] in cells, cells
print('ok')
)";

TEST(CliMeasured, CsvAndHtmlSheetsCarryTheVerdicts) {
  test::TempDataDir dir;
  for (const char* format : {"csv", "html"}) {
    // The relative --output name lands in dir.root(), where the script looks for both sheets.
    const ProgramRun run = RunCliProcess(
        dir.root(), {"--data-root", kSource.string(), "--format", format, "--output",
                     std::string("sheet.") + format, "--measured", kMeasured, kRoute});
    EXPECT_EQ(run.status, 3) << format << run.err;
  }
  WriteBytes(dir.root() / "check.py", kCheckSheets);
  const std::string command = "cd " + Quoted(dir.root().string()) +
                              " && python3 check.py sheet.csv sheet.html >py.out 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << test::ReadBytes(dir.root() / "py.out");
  EXPECT_EQ(test::ReadBytes(dir.root() / "py.out"), "ok\n");
}

TEST(CliMeasured, ExitsZeroWhenEveryMeasuredValueMeetsItsNorm) {
  test::TempDataDir dir;
  // 2,81 is itself the norm of 2.4 at 300 Hz, so the margin is 0 and a value equal to its norm
  // counts as met. For 3.3, whose norm is the words "ни разу", the value may be those words.
  WriteBytes(dir.root() / "good.txt", "2.7;52\n2.4;300;2,81\n3.3;ни разу\n");
  const ProgramRun run = RunCliProcess(
      dir.root(), {"--data-root", kSource.string(), "--measured", "good.txt", kRoute});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Измеренные значения нормам соответствуют."), std::string::npos);
}

// Takes the set of the test above with only the 2.4 line changed, so the new status can come from
// nothing else.
TEST(CliMeasured, OneFailingValueIsEnoughToExitThree) {
  test::TempDataDir dir;
  // 2,9 against the 2,68 of 2.4 at 3400 Hz; the other values meet theirs.
  WriteBytes(dir.root() / "one.txt", "2.7;52\n2.4;3400;2,9\n3.3;ни разу\n");
  const ProgramRun run =
      RunCliProcess(dir.root(), {"--data-root", kSource.string(), "--measured", "one.txt", kRoute});
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_NE(run.out.find("Канал нормам не соответствует"), std::string::npos) << run.out;
}

TEST(CliMeasured, RefusedMeasurementsFileIsABadCallAndNothingIsChecked) {
  test::TempDataDir dir;
  // The first line is good and the second is not: the file is refused as a whole, without a
  // verdict on the good line.
  WriteBytes(dir.root() / "bad.txt", "2.7;52\n2.4;1020;0\n");
  const ProgramRun run =
      RunCliProcess(dir.root(), {"--data-root", kSource.string(), "--measured", "bad.txt", kRoute});
  EXPECT_EQ(run.status, 2);
  // Not even the norms are printed, though the route itself is good.
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "tch-norms-cli: bad.txt:2: неизвестный ключ: значение пункта 2.4 на 1020 Гц опорное, "
            "всегда 0: его не измеряют\n");
  const ProgramRun missing = RunCliProcess(
      dir.root(), {"--data-root", kSource.string(), "--measured", "none.txt", kRoute});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err,
            "tch-norms-cli: none.txt: не удаётся открыть: нет такого файла или папки\n");
  // No route is given either, yet the message is about --measured: that is what has to be reported
  // first.
  const ProgramRun noValue = RunCliProcess(dir.root(), {"--measured"});
  EXPECT_EQ(noValue.status, 2);
  EXPECT_TRUE(noValue.err.starts_with("tch-norms-cli: у параметра --measured нет значения\n"))
      << noValue.err;
}

// The same measurements give 3 with the shipped tables. Here --data-root is left out, and the
// status has to tell of the stopped calculation instead.
TEST(CliMeasured, StoppedCalculationExitsOneNotThree) {
  test::TempDataDir empty;  // no tables: the run stops at the first one
  const ProgramRun run = RunCliProcess(empty.root(), {"--measured", kMeasured, kRoute});
  EXPECT_EQ(run.status, 1) << run.err;
  // The protocol heading is still expected after a stopped run.
  EXPECT_NE(run.out.find("Протокол измерений"), std::string::npos);
}

}  // namespace
}  // namespace tch
