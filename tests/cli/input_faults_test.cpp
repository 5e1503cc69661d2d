// tch-norms-cli on input it cannot use: standard input closed or a
// directory, read errors, input beyond the size limit, huge fields, damaged
// bytes, and norm tables that fail at a field. Each case runs the built
// program through the shell and checks the exit status and what standard
// error says; none may abort.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_program.h"
#include "route/route_file.h"
#include "support/fixtures.h"

namespace tch {
namespace {

namespace fs = std::filesystem;

using test::ProgramRun;
using test::Quoted;
using test::ReadBytes;
using test::WriteBytes;

const std::string kFirst = "21153;Оконечная;ТЧ;;СИП-60;К-60;100\n";
const std::string kLast = "21155;Оконечная;ТЧ;СИП-60;;;0\n";

// Runs the program in `cwd` with `args` (shell words, not quoted here) and
// `redirect` for standard input, such as "<&-" or "</dev/zero".
ProgramRun RunShell(const fs::path& cwd, const std::string& args, const std::string& redirect) {
  test::TempDataDir io;
  return test::RunCaptured(
      "cd " + Quoted(cwd.string()) + " && " + Quoted(TCH_CLI_PATH) + " " + args + " " + redirect,
      io.root());
}

// A copy of the shipped norm tables with one file replaced.
void CopyTables(const fs::path& root) {
  fs::copy(fs::path(TCH_SOURCE_DIR) / "DATA", root / "DATA", fs::copy_options::recursive);
}

struct Fault {
  const char* name;
  std::string args;      // after the program name; "ROUTE" is the written route file
  std::string redirect;  // standard input
  std::string route;     // written to route.csv in the working directory
  int status;
  std::vector<std::string> errContains;  // each found in standard error
  std::size_t maxErrBytes = 1000;        // standard error stays readable
};

std::string ManyTchTransits(int transits) {
  std::string route = kFirst;
  for (int i = 0; i < transits; ++i)
    route += std::to_string(30000 + i) + ";Транзитная;ТЧ;СИП-60;СИП-60;К-60;10\n";
  return route + kLast;
}

TEST(CliInputFaults, EachGetsAClearMessageAndItsExitStatus) {
  test::TempDataDir dir;
  fs::create_directories(dir.root() / "a_directory");
  // A sparse file one byte over the limit: refused before it is read.
  {
    WriteBytes(dir.root() / "huge.csv", "");
    fs::resize_file(dir.root() / "huge.csv", kMaxRouteFileBytes + 1);
  }
  const std::string tenMegabytes(10 << 20, 'Z');
  const std::vector<Fault> faults = {
      {"StdinClosed", "-", "<&-", "", 2, {"<stdin>: не удаётся прочесть: поток закрыт"}},
      {"StdinIsADirectory", "-", "<a_directory", "", 2, {"<stdin>: это папка, а не файл трассы"}},
      {"FileIsADirectory", "a_directory", "", "", 2, {"a_directory: это папка, а не файл трассы"}},
      {"ReadErrorReportedAsItself",
       "/proc/self/mem",
       "",
       "",
       2,
       {"/proc/self/mem: не удаётся прочесть: ошибка ввода-вывода"}},
      {"EndlessFile", "/dev/zero", "", "", 2, {"/dev/zero: больше 256 МиБ: это не файл трассы"}},
      {"EndlessStdin", "-", "</dev/zero", "", 2, {"<stdin>: больше 256 МиБ"}},
      {"FileOverTheLimit", "huge.csv", "", "", 2, {"huge.csv: больше 256 МиБ"}},
      {"TenMegabyteListField",
       "ROUTE",
       "",
       "21153;Оконечная;ТЧ;;СИП-60;" + tenMegabytes + ";100\n" + kLast,
       2,
       {"route.csv:1: поле 6 (линия): \"ZZZZ", "Z…\" нет в списке линейного оборудования"}},
      {"TenMegabyteNumberField",
       "ROUTE",
       "",
       tenMegabytes + ";Оконечная;ТЧ;;СИП-60;К-60;100\n" + kLast,
       2,
       {"route.csv:1: поле 1 (номер): \"ZZZ", "…\" не номер станции"}},
      {"TenMegabyteIndex",
       "ROUTE",
       "",
       "21153;Оконечная;ТЧ;;СИП-60;" + std::string(10 << 20, '7') + ";100\n" + kLast,
       2,
       {"поле 6 (линия): индекс 7777", "7…"}},
      {"StrayByteOnLineTwo",
       "ROUTE",
       "",
       kFirst + "21155;Оконечная;ТЧ;СИП-60;;;0\xFF\n",
       2,
       {"route.csv:2: байт 44 (0xFF) не UTF-8"}},
      {"C1ControlAndBidiOverrideEscaped",
       "ROUTE",
       "",
       "21153;Оконечная;ТЧ;;СИП-60;К-60\u0085\u202E\u2066x;100\n" + kLast,
       2,
       {"\"К-60\\u0085\\u202E\\u2066x\" нет в списке линейного оборудования"}},
      {"FortyOneSimpleSections",
       "ROUTE --data-root=" + (fs::path(TCH_SOURCE_DIR)).string(),
       "",
       ManyTchTransits(40),
       1,
       {"tch-norms-cli: Range check error\ntch-norms-cli: таблица DATA\\A_CH_H\\P1T2.TXT, строка "
        "0, поле 41 (полей в строке: 40). Трасса содержит 41 простой участок; таблицы позволяют "
        "рассчитать до 40.\n"}},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.name);
    WriteBytes(dir.root() / "route.csv", fault.route);
    std::string args = fault.args;
    if (args.starts_with("ROUTE")) args.replace(0, 5, "route.csv");
    const ProgramRun run = RunShell(dir.root(), args, fault.redirect);
    EXPECT_EQ(run.status, fault.status) << run.err.substr(0, 2000);
    for (const std::string& part : fault.errContains)
      EXPECT_NE(run.err.find(part), std::string::npos) << run.err.substr(0, 2000);
    EXPECT_LE(run.err.size(), fault.maxErrBytes);
    if (fault.status == 2) {
      EXPECT_EQ(run.out, "");
    }
  }
}

// A damaged field of two megabytes in a norm table: the error keeps its text
// whole (the field quoted in full), and says on the next line where it is; in
// text and in JSON.
TEST(CliInputFaults, DamagedTableFieldNamesTableLineAndField) {
  test::TempDataDir dir;
  CopyTables(dir.root());
  std::string table = ReadBytes(dir.root() / "DATA/Psof_M_Shum/P1T14.TXT");
  std::size_t lineStart = 0;
  for (int line = 0; line < 13; ++line) lineStart = table.find('\n', lineStart) + 1;
  const std::string damaged(2 << 20, 'x');
  table.replace(lineStart, table.find(';', lineStart) - lineStart, damaged);
  WriteBytes(dir.root() / "DATA/Psof_M_Shum/P1T14.TXT", table);
  WriteBytes(dir.root() / "route.csv", kFirst + kLast);
  const std::string error = "'" + damaged + "' is not a valid floating point value";
  const std::string where = "таблица DATA\\Psof_M_Shum\\P1T14.TXT, строка 13, поле 1";
  for (const std::string format : {"text", "json"}) {
    SCOPED_TRACE(format);
    const ProgramRun run = RunShell(dir.root(), "--format " + format + " route.csv", "</dev/null");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tch-norms-cli: " + error + "\ntch-norms-cli: " + where + "\n");
    if (format == "json") {
      EXPECT_NE(run.out.find("\"error_detail\": \"таблица DATA\\\\Psof_M_Shum\\\\P1T14.TXT, "
                             "строка 13, поле 1\",\n"),
                std::string::npos);
    } else {
      // The field is one word wider than a line: it follows on a line of its own.
      EXPECT_NE(run.out.find("Расчёт прерван ошибкой:\n     " + error + "\n"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace tch
