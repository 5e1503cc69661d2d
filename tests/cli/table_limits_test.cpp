// A norm table that is not read says why: no such file, larger than the
// limit, not a regular file, or what the system said (no permission); a
// huge table is refused by its size, not read into memory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "cli_program.h"
#include "support/fixtures.h"

namespace tch {
namespace {

namespace fs = std::filesystem;

using test::ProgramRun;
using test::RunCliProcess;

const std::string kTwoStations =
    "21153;Оконечная;ТЧ;;СИП-60;К-60;250\n"
    "21154;Оконечная;ТЧ;СИП-60;;;0\n";

const std::string kTable = "DATA/A_CH_H/P1T2.TXT";

struct UnreadTable {
  const char* name;
  // Makes the table file at `path` (its folder exists); false: the case
  // cannot be made here.
  bool (*make)(const fs::path& path);
  const char* message;  // on standard error, after "tch-norms-cli: "
  const char* check;    // the problem --check-tables reports
};

const UnreadTable kUnread[] = {
    {"missing", [](const fs::path&) { return true; }, "Файл \"DATA\\A_CH_H\\P1T2.TXT\" не найден!",
     "файл не найден"},
    {"a folder", [](const fs::path& path) { return fs::create_directory(path); },
     "Файл \"DATA\\A_CH_H\\P1T2.TXT\" не найден!", "файл не найден"},
    {"larger than the limit (sparse, 3 GiB)",
     [](const fs::path& path) {
       const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0644);
       const bool made = fd >= 0 && ::ftruncate(fd, off_t{3} << 30) == 0;
       if (fd >= 0) ::close(fd);
       return made;
     },
     "Файл \"DATA\\A_CH_H\\P1T2.TXT\" не прочитан: больше 8 МиБ: это не нормативная таблица",
     "файл не прочитан: больше 8 МиБ: это не нормативная таблица"},
    {"a pipe", [](const fs::path& path) { return ::mkfifo(path.c_str(), 0644) == 0; },
     "Файл \"DATA\\A_CH_H\\P1T2.TXT\" не прочитан: это не обычный файл",
     "файл не прочитан: это не обычный файл"},
    {"no permission",
     [](const fs::path& path) {
       // The superuser reads any file: the case needs an ordinary user.
       if (::geteuid() == 0) return false;
       const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0000);
       if (fd >= 0) ::close(fd);
       return fd >= 0;
     },
     "Файл \"DATA\\A_CH_H\\P1T2.TXT\" не прочитан: нет прав доступа",
     "файл не прочитан: нет прав доступа"},
};

TEST(TableLimits, ATableNotReadSaysWhyInTheRunAndInTheCheck) {
  for (const UnreadTable& c : kUnread) {
    SCOPED_TRACE(c.name);
    test::TempDataDir data;
    data.Write("DATA/A_CH_H/README", "");
    data.Write("route.csv", kTwoStations);
    if (!c.make(data.root() / kTable)) {
      std::cerr << "WARNING: " << c.name << " cannot be made here (run as root?); skipped\n";
      continue;
    }
    const ProgramRun run =
        RunCliProcess(data.root(), {"--data-root", data.root().string(), "route.csv"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(std::string("tch-norms-cli: ") + c.message + "\n"), std::string::npos)
        << run.err;
    const ProgramRun check =
        RunCliProcess(data.root(), {"--check-tables", "--data-root", data.root().string()});
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.out.find(c.check), std::string::npos) << check.out;
  }
}

// A route of 400 000 stations: read within 150 MB of address space, and
// explained beyond it.
std::string LongRoute() {
  std::string route = "10000;1;0;-1;0;0;100\n";
  for (int i = 1; i < 399'999; ++i)
    route += std::to_string(10000 + i % 80'000) + ";0;2;-1;-1;1;37\n";
  return route + "29999;1;0;0;-1;-1;0\n";
}

// tch-norms-cli with `options` over long.csv in `dir`, its address space held
// to 150 MB.
ProgramRun RunLimited(const test::TempDataDir& dir, const std::string& options) {
  return test::RunCaptured("cd " + test::Quoted(dir.root().string()) + " && ulimit -v 150000 && " +
                               test::Quoted(TCH_CLI_PATH) + " " + options + " --data-root " +
                               test::Quoted(TCH_SOURCE_DIR) + " long.csv",
                           dir.root());
}

// A run that runs out of memory says so and stops as a run stopped at an
// error does, not as a bad call: --explain over the long route.
TEST(TableLimits, ARunOutOfMemorySaysSo) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer maps more address space than the limit allows";
#endif
  test::TempDataDir dir;
  dir.Write("long.csv", LongRoute());
  const ProgramRun run = RunLimited(dir, "--explain");
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.err, "tch-norms-cli: не хватило памяти: расчёт остановлен (std::bad_alloc)\n");
}

// CSV prints no explanation: --explain builds no trace for it, and the same
// long route is computed within the limit, its report that of a run without
// --explain.
TEST(TableLimits, CsvWithExplainBuildsNoTrace) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer maps more address space than the limit allows";
#endif
  test::TempDataDir dir;
  dir.Write("long.csv", LongRoute());
  const ProgramRun explained = RunLimited(dir, "--explain --format csv");
  EXPECT_EQ(explained.status, 0) << explained.err;
  const ProgramRun plain = RunLimited(dir, "--format csv");
  EXPECT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(explained.out, plain.out);
}

}  // namespace
}  // namespace tch
