// Where tch-norms-cli writes its report: every case of the write policy as a
// row of one table, run through the shell against the built program, each
// row printing what it leaves behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli_program.h"
#include "support/fixtures.h"
#include "support/small_tmpfs.h"

namespace tch {
namespace {

namespace fs = std::filesystem;

// Reaches the program in two ways: CsvReport passes it as --data-root, and the scripts of the
// table get it through TCH_NORMS_DATA, so their cli calls need not name the tables.
const fs::path kSource = TCH_SOURCE_DIR;

// The rows of Cases() are filled by position, so the order of the fields must stay as it is.
struct OutputCase {
  const char* name;
  // A shell script run in a folder holding route.csv and m.txt, with cli the
  // program; it prints what must be checked.
  std::string script;
  int status;
  // A part of standard error ("" for nothing on it at all).
  std::string says;
  // Standard output, "@CSV@" standing for the CSV report of route.csv.
  std::string out;
};

// The expected CSV is the program's own standard output, so the table tests where the bytes go,
// not what they say. A failure is only noted here, since googletest's ASSERT macros need a
// function that returns void; the caller stops on an empty result.
std::string CsvReport(const fs::path& dir) {
  const test::ProgramRun run =
      test::RunCliProcess(dir, {"--format", "csv", "--data-root", kSource.string(), "route.csv"});
  EXPECT_EQ(run.status, 0) << run.err;
  return run.out;
}

// The search goes on behind the inserted text, so a marker inside it is not replaced again and the
// loop ends: "a\n@CSV@@CSV@" gets two reports. The text in from must not be empty, or find would
// match at every position.
void Replace(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

std::vector<OutputCase> Cases() {
  std::string longName;
  // Each ж takes two bytes in UTF-8: 125 * 2 + 4 for .csv = 254, one short of the 255 bytes Linux
  // file systems commonly allow, so a temporary name made by adding to it would not fit.
  for (int i = 0; i < 125; ++i) longName += "ж";
  longName += ".csv";
  // Commands are parted by ';' where a check must run even after a refused write. The brace groups
  // share one open file, so truncating it would lose the header. A link count of 2 and the new
  // text under b.csv show that the file was written in place, not replaced by a rename. The
  // leftover's name carries the process number of a shell that has already ended, so its writer is
  // gone; grep -c then counts 0. Writes to /dev/full fail on Linux with no space left.
  return {
      {"the report onto its own route file is refused before it is computed",
       "cp route.csv self.csv; cli --format csv --output self.csv self.csv; cmp self.csv route.csv "
       "&& echo kept",
       2, "Файл self.csv не записан: это тот же файл, что и входной self.csv", "kept\n"},
      {"the report onto its measurements file is refused",
       "cp m.txt m0; cli --output m.txt --measured m.txt route.csv; cmp m.txt m0 && echo kept", 2,
       "это тот же файл, что и входной m.txt", "kept\n"},
      {"the report onto a link to its route file is refused",
       "ln -s route.csv link.csv; cli --output link.csv route.csv", 2,
       "это тот же файл, что и входной route.csv", ""},
      {"/dev/stdout into a file keeps the lines around it",
       "{ echo header; cli --format csv --output /dev/stdout route.csv; echo footer; } > log; cat "
       "log",
       0, "", "header\n@CSV@footer\n"},
      {"/dev/stdout appended (>>) adds to the file",
       "echo first > log; cli --format csv --output /dev/stdout route.csv >> log; cat log", 0, "",
       "first\n@CSV@"},
      {"/dev/fd/1 and /proc/self/fd/1 as /dev/stdout",
       "{ echo a; cli --format csv --output /dev/fd/1 route.csv; cli --format csv --output "
       "/proc/self/fd/1 route.csv; } > log; cat log",
       0, "", "a\n@CSV@@CSV@"},
      {"a write-protected file is refused",
       "echo old > ro.csv; chmod 444 ro.csv; cli --output ro.csv route.csv; cat ro.csv", 2,
       "Файл ro.csv не записан: файл защищён от записи", "old\n"},
      {"a private file stays private",
       "echo old > p.csv; chmod 600 p.csv; cli --format csv --output p.csv route.csv; stat -c %a "
       "p.csv; cat p.csv",
       0, "", "600\n@CSV@"},
      {"a symbolic link is written through",
       "echo old > real.csv; ln -s real.csv l.csv; cli --format csv --output l.csv route.csv; test "
       "-L l.csv && cat real.csv",
       0, "", "@CSV@"},
      {"a dangling link is refused",
       "ln -s gone.csv d.csv; cli --output d.csv route.csv; test -e gone.csv || echo none", 2,
       "указывает на несуществующий файл", "none\n"},
      {"a hard link keeps both names on one file",
       "echo old > a.csv; ln a.csv b.csv; cli --format csv --output a.csv route.csv; cat b.csv; "
       "stat -c %h a.csv",
       0, "", "@CSV@2\n"},
      {"a name near the longest a folder takes",
       "cli --format csv --output " + longName + " route.csv; cat " + longName, 0, "", "@CSV@"},
      {"a leftover of a killed writer is removed by the next write",
       "gone=$(sh -c 'echo $$'); touch .tch-norms-$gone-k1lled00.part; cli --output x.csv "
       "route.csv; ls -A | grep -c part",
       0, "", "0\n"},
      {"--output /dev/full says why", "cli --output /dev/full route.csv", 2,
       "Файл /dev/full не записан: на устройстве не осталось места", ""},
      {"standard output into /dev/full says why", "cli route.csv > /dev/full", 2,
       "Стандартный вывод не записан: на устройстве не осталось места", ""},
      {"--help into /dev/full", "cli --help > /dev/full", 2,
       "Стандартный вывод не записан: на устройстве не осталось места", ""},
      {"--version into /dev/full", "cli --version > /dev/full", 2, "Стандартный вывод не записан",
       ""},
      {"--check-tables into /dev/full", "cli --check-tables > /dev/full", 2,
       "Стандартный вывод не записан", ""},
      {"several routes into /dev/full", "cli route.csv route.csv > /dev/full", 2,
       "Стандартный вывод не записан", ""},
      {"a folder is refused", "mkdir sub; cli --output sub route.csv", 2,
       "Файл sub не записан: это папка", ""},
  };
}

TEST(OutputFile, EveryTargetOfTheReportAsTheWritePolicySays) {
  test::TempDataDir dir;
  fs::copy_file(kSource / "examples" / "two_stations_cable.csv", dir.root() / "route.csv");
  test::WriteBytes(dir.root() / "m.txt", "2.6;0\n");
  const std::string csv = CsvReport(dir.root());
  // An empty reference would turn @CSV@ into nothing and let rows pass without a report.
  ASSERT_FALSE(csv.empty());
  for (const OutputCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    // A new folder for each row: the scripts reuse names such as log, and the scan for .part files
    // must see only what this row left.
    test::TempDataDir work;
    fs::copy_file(dir.root() / "route.csv", work.root() / "route.csv");
    fs::copy_file(dir.root() / "m.txt", work.root() / "m.txt");
    // cli runs the program and keeps its status for the script's own.
    const std::string command = "cd " + test::Quoted(work.root().string()) +
                                " && export TCH_NORMS_DATA=" + test::Quoted(kSource.string()) +
                                " && cli() { " + test::Quoted(TCH_CLI_PATH) +
                                " \"$@\"; s=$?; } && { " + c.script + "; }; exit $s";
    // Kept apart from work, so that the captured streams appear neither in a script's ls nor in
    // the scan below.
    test::TempDataDir io;
    // Quoted twice over: the paths inside command for bash, the whole for the outer shell. The
    // function cli stores $? in s, and exit $s hands it on after the script's later commands such
    // as cmp or cat; with two calls the last one counts.
    const test::ProgramRun run = test::RunCaptured(
        "bash -c " + test::Quoted(command) + " 2>" + test::Quoted((io.root() / "err").string()),
        io.root());
    const std::string err = test::ReadBytes(io.root() / "err");
    std::string out = c.out;
    Replace(out, "@CSV@", csv);
    EXPECT_EQ(run.out, out);
    if (c.says.empty()) {
      EXPECT_EQ(err, "");
    } else {
      EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
    EXPECT_EQ(run.status, c.status);
    // No temporary file is left anywhere in the folder.
    for (const fs::directory_entry& entry : fs::directory_iterator(work.root()))
      EXPECT_FALSE(entry.path().filename().string().ends_with(".part")) << entry.path();
  }
}

// The disk fills for real: the old file as it was, nothing left beside it,
// and the reason said.
TEST(OutputFile, AFullDiskLeavesTheOldReportWhole) {
  test::SmallTmpfs disk;
  if (!disk.mounted()) GTEST_SKIP() << "WARNING: " << disk.why();
  // Must come before FillDisk, while there is still room for the old report.
  test::WriteBytes(disk.root() / "sheet.html", "<p>old</p>\n");
  test::FillDisk(disk.root(), 8 * 1024);
  const std::string before = test::ReadBytes(disk.root() / "sheet.html");
  const test::ProgramRun run = test::RunCliProcess(
      disk.root(), {"--format", "html", "--output", "sheet.html", "--data-root", kSource.string(),
                    (kSource / "examples" / "mixed_analog_digital.csv").string()});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err,
            "tch-norms-cli: Файл sheet.html не записан: на устройстве не осталось места\n");
  // Fails for a writer that empties its target before it knows that the new text fits.
  EXPECT_EQ(test::ReadBytes(disk.root() / "sheet.html"), before);
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(disk.root()))
    names.push_back(entry.path().filename().string());
  // directory_iterator promises no order, so the names are sorted before the comparison; a
  // leftover temporary file would show as one more.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"filler", "sheet.html"}));
}

}  // namespace
}  // namespace tch
