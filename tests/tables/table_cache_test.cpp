// The norm tables of one calculation run: read once within the run, afresh in
// the next, with the same notifications, errors and result cells as loading
// every table anew at each use.
#include "tables/table_cache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "norms/calculator_run.h"
#include "support/files.h"
#include "support/fixtures.h"
#include "support/mixed_route.h"
#include "text/error.h"

namespace tch::test {
namespace {

namespace fs = std::filesystem;

// Turns a table error into text, so that a table without lines can be compared like any other
// value. Other exceptions are not caught and fail the test.
std::string FirstField(const NormTable& table) {
  try {
    return ReadTableField(table, 0, 1);
  } catch (const Error& e) {
    return std::string("error: ") + e.what();
  }
}

TEST(TableCache, ReadsAFileOnceARunAndAfreshInTheNextRun) {
  TempDataDir dir;
  dir.Write("DATA/x.txt", "1;");
  Bench bench(dir.root());
  TableCache& cache = bench.context.loaded;
  {
    // The run lasts as long as this object, so the enclosing block decides where one run ends and
    // the next begins.
    const TableCache::Run run(cache);
    EXPECT_EQ(FirstField(cache.Load("DATA\\x.txt")), "1");
    // The edit falls inside the run: a second read of the file would now give "2", so the "1"
    // expected below can only come from the first read.
    dir.Write("DATA/x.txt", "2;");
    EXPECT_EQ(FirstField(cache.Load("DATA\\x.txt")), "1") << "read once within the run";
    EXPECT_EQ(FirstField(cache.Load("data\\X.TXT")), "1") << "one file, two spellings";
    // Three loads under two spellings leave a single entry, under the name the file has on disk.
    EXPECT_EQ(cache.filesRead(), std::vector<std::string>{dir.root() / "DATA/x.txt"});
  }
  {
    const TableCache::Run run(cache);
    EXPECT_EQ(FirstField(cache.Load("DATA\\x.txt")), "2") << "the next run reads the edit";
  }
  // No run is alive from here on. The first edit shows that nothing is left over from the last
  // run, the second that a load outside a run is not kept for the next one either.
  dir.Write("DATA/x.txt", "3;");
  EXPECT_EQ(FirstField(cache.Load("DATA\\x.txt")), "3") << "outside a run each load is fresh";
  dir.Write("DATA/x.txt", "4;");
  EXPECT_EQ(FirstField(cache.Load("DATA\\x.txt")), "4");
  EXPECT_TRUE(bench.messages.empty());
}

// The files a run read are those it got lines from: a name that is there
// but cannot be read (a folder, a FIFO) is not among them.
TEST(TableCache, AFileThatCannotBeReadIsNotAmongTheFilesRead) {
  TempDataDir dir;
  dir.Write("DATA/x.txt", "1;");
  fs::create_directories(dir.root() / "DATA/folder.txt");
  // Opening a FIFO for reading blocks until a writer appears, so a load that tried it would hang
  // here instead of failing.
  ASSERT_EQ(::mkfifo((dir.root() / "DATA/fifo.txt").c_str(), 0600), 0);
  Bench bench(dir.root());
  TableCache& cache = bench.context.loaded;
  const TableCache::Run run(cache);
  EXPECT_EQ(FirstField(cache.Load("DATA\\folder.txt")), "error: List index out of bounds (0)");
  EXPECT_EQ(FirstField(cache.Load("DATA\\fifo.txt")), "error: List index out of bounds (0)");
  EXPECT_EQ(FirstField(cache.Load("DATA\\x.txt")), "1");
  EXPECT_EQ(cache.filesRead(), std::vector<std::string>{dir.root() / "DATA/x.txt"});
  // The bytes kept agree with the list of files: the folder and the FIFO leave no entry here
  // either.
  EXPECT_EQ(cache.bytesRead().size(), 1u);
}

// The files read are listed in the order of paths, name by name, whatever
// the bytes after a name: "A" before "A-B" before "A.txt" and "x" before
// "x.txt", though as plain texts "A-B/x.txt" and "A.txt" come before
// "A/x.txt" and "A/x.txt" before "A/x/y.txt".
TEST(TableCache, TheFilesReadAreInTheOrderOfPaths) {
  TempDataDir dir;
  for (const char* name : {"DATA/A.txt", "DATA/A-B/x.txt", "DATA/A/x.txt", "DATA/A/x/y.txt"})
    dir.Write(name, "1;");
  Bench bench(dir.root());
  TableCache& cache = bench.context.loaded;
  const TableCache::Run run(cache);
  // The tables are loaded in an order that is neither that of paths nor that of plain texts, so a
  // list kept in the order of loading would not pass.
  for (const char* table :
       {"DATA\\A.txt", "DATA\\A-B\\x.txt", "DATA\\A\\x\\y.txt", "DATA\\A\\x.txt"})
    EXPECT_EQ(FirstField(cache.Load(table)), "1") << table;
  const fs::path d = dir.root() / "DATA";
  const std::vector<std::string> inPathOrder = {d / "A/x/y.txt", d / "A/x.txt", d / "A-B/x.txt",
                                                d / "A.txt"};
  // Checks the list written by hand against the comparison of fs::path itself. The lambda's
  // parameters turn the strings into paths; comparing the strings directly would give the byte
  // order instead.
  EXPECT_TRUE(std::is_sorted(inPathOrder.begin(), inPathOrder.end(),
                             [](const fs::path& a, const fs::path& b) { return a < b; }));
  EXPECT_EQ(cache.filesRead(), inPathOrder);
}

// What a run read is let go when the run ends.
TEST(TableCache, ARunsTablesAreLetGoWhenItEnds) {
  TempDataDir dir;
  dir.Write("DATA/x.txt", "1;");
  Bench bench(dir.root());
  TableCache& cache = bench.context.loaded;
  // A weak pointer watches the bytes without owning them. A shared one held here would keep them
  // alive and the check after the block could not succeed.
  std::weak_ptr<const std::string> bytes;
  {
    const TableCache::Run run(cache);
    EXPECT_EQ(FirstField(cache.Load("DATA\\x.txt")), "1");
    ASSERT_EQ(cache.bytesRead().size(), 1u);
    bytes = cache.bytesRead().begin()->second;
  }
  EXPECT_TRUE(bytes.expired());
  EXPECT_TRUE(cache.filesRead().empty());
}

// Two benches look at the same folder: one loads straight from the tables each time, the other
// through its context inside a run. For every path both must give the same lines and the same
// messages.
TEST(TableCache, FindsWhatAFreshLoadFindsAndNotifiesAtEveryLoadOfAMissingTable) {
  TempDataDir dir;
  // On a case-sensitive file system these are three folders. "dAtA\\T.TXT" matches none of them
  // exactly, so the cache has to settle on the same one as a fresh load does.
  dir.Write("data/t.txt", "lower;");
  dir.Write("DATA/t.txt", "upper;");
  dir.Write("Data/t.txt", "mixed;");
  dir.Write("DATA/A_CH_H/empty.txt", "");
  dir.Write("DATA/A_CH_H/P1T2.TXT", "1,5;\r\n");
  // A folder under a table's name: the name is found, yet there is nothing to read.
  fs::create_directories(dir.root() / "DATA/P1T4.TXT");
  const char* const paths[] = {"Data\\t.txt",
                               "dAtA\\T.TXT",
                               "data\\t.txt",
                               "DATA\\A_CH_H\\empty.txt",
                               "data\\a_ch_h\\p1t2.txt",
                               "",
                               "DATA\\P1T4.TXT",
                               "DATA\\A_CH_H\\",
                               "DATA\\nowhere\\x.txt",
                               "DATA\\\\t.txt",
                               "data\\a_ch_h\\p1t6.txt"};

  Bench fresh(dir.root());
  Bench cached(dir.root());
  const TableCache::Run run(cached.context.loaded);
  // The second round repeats the paths when the cache has already met them, so a table missing in
  // the first round must be notified again in the second.
  for (int round = 0; round < 2; ++round) {
    for (const char* path : paths) {
      // Both logs start empty for each path, so a difference is reported at the path that caused
      // it.
      fresh.messages.clear();
      cached.messages.clear();
      const NormTable expected = fresh.tables.LoadNormTable(path);
      const NormTable& got = cached.context.LoadNormTable(path);
      EXPECT_EQ(got.lines, expected.lines) << path << " round " << round;
      EXPECT_EQ(cached.messages, fresh.messages) << path << " round " << round;
    }
  }
  // Two missing tables loaded in turn: each load notifies, in the order of
  // the loads.
  cached.messages.clear();
  // The first table comes again after another one: a cache that notified once per name would leave
  // two messages instead of three.
  for (const char* path : {"DATA\\a.txt", "DATA\\b.txt", "DATA\\a.txt"})
    cached.context.LoadNormTable(path);
  EXPECT_EQ(cached.messages, (std::vector<std::string>{"Файл \"DATA\\a.txt\" не найден!",
                                                       "Файл \"DATA\\b.txt\" не найден!",
                                                       "Файл \"DATA\\a.txt\" не найден!"}));
}

TEST(TableCache, TheMixedRouteRunReadsTheTablesOfTheMixedCase) {
  TempDataDir data;
  WriteMixedRouteTables(data);
  Bench bench(data.root());
  Route route;
  FillRoute(route, MixedRoute());
  // An enclosing run keeps what the calculation run has read for a look.
  const TableCache::Run outer(bench.context.loaded);
  RunNormCalculators(route.head(), bench.context);
  const fs::path d = data.root() / "DATA";
  EXPECT_EQ(
      bench.context.loaded.filesRead(),
      (std::vector<std::string>{d / "A_CH_H/P1T2.TXT", d / "A_CH_H/p1t6.txt", d / "A_CH_H/p1t7.txt",
                                d / "G_V_P/p1t12.txt", d / "G_V_P/p1t13.txt",
                                d / "Psof_M_Shum/P1T14.TXT", d / "Psof_M_Shum/P1T15a.TXT"}));
}

// Both calculations use the same context and route, and no run is held around them. Only the table
// changes in between, so a different cell means that the second calculation read the file again.
TEST(TableCache, ATableEditedBetweenTwoRunsOfOneContextTakesEffect) {
  TempDataDir data;
  WriteMixedRouteTables(data);
  Bench bench(data.root());
  Route route;
  FillRoute(route, MixedRoute());
  RunNormCalculators(route.head(), bench.context);
  const std::string before = bench.sheet.GetText(Cell::kPsophometricNoise);
  // Every cable kilometre now counts 11 pWOp.
  std::string cable;
  for (int line = 0; line < 32; ++line) cable += "11;\r\n";
  data.Write("DATA/Psof_M_Shum/P1T14.TXT", cable);
  RunNormCalculators(route.head(), bench.context);
  EXPECT_NE(bench.sheet.GetText(Cell::kPsophometricNoise), before);
  EXPECT_TRUE(bench.messages.empty());
}

// The thirteen calculators in the order of RunNormCalculators, each called on
// its own: outside a run every load is a fresh LoadNormTable.
constexpr Calculator kSequence[] = {CalculateFrequencyResponse,   CalculateGroupDelay,
                                    CalculatePsophometricNoise,   CalculateNoiseExceedance,
                                    CalculatePhaseJitter,         CalculateTelegraphDistortionShare,
                                    CalculateCrosstalkProtection, CalculateAccompanyingInterference,
                                    CalculateFrequencyShift,      CalculateAmplitudeCharacteristic,
                                    CalculateNonlinearDistortion, CalculateParasiticModulation,
                                    CalculateUnweightedNoise};

// What can be observed of one calculation: the cell texts and the messages, each in order, and the
// text of the exception that ended it, empty if it ran to the end.
struct Outcome {
  CellLog cells;
  std::vector<std::string> messages;
  std::string error;
};

// Calculates a route either as one run or calculator by calculator. Each call has its own bench,
// so no cells, messages or loaded tables pass from one call to the next.
Outcome RunLogged(const fs::path& root, const std::vector<S>& stations, bool cached) {
  Bench bench(root);
  Outcome outcome;
  // Logs the texts as they arrive rather than reading the sheet at the end, so the order of the
  // writes is compared too.
  bench.sheet.setObserver([&](std::string_view cell, const std::string& text) {
    outcome.cells.emplace_back(FindCell(cell).value(), text);
  });
  Route route;
  FillRoute(route, stations);
  try {
    if (cached) {
      RunNormCalculators(route.head(), bench.context);
    } else {
      for (Calculator calculator : kSequence) calculator(route.head(), bench.context);
    }
  } catch (const std::exception& e) {
    // An exception skips the calculators that remain, but the cells logged before it stay in the
    // outcome. Both ways must therefore stop at the same point to compare equal.
    outcome.error = e.what();
  }
  outcome.messages = bench.messages;
  return outcome;
}

TEST(TableCache, RandomRoutesGiveTheSameCellsMessagesAndErrorsAsFreshLoads) {
  TempDataDir data;
  // The rounds below delete and overwrite tables, so they work on a copy and leave the source
  // folder alone.
  fs::copy(fs::path(TCH_SOURCE_DIR) / "DATA", data.root() / "DATA", fs::copy_options::recursive);
  const std::vector<fs::path> tables = [&] {
    std::vector<fs::path> files;
    // Directory iteration has no set order, so the table spoilt in a given round may differ
    // between machines even with the fixed seed.
    for (const auto& entry : fs::recursive_directory_iterator(data.root() / "DATA"))
      if (entry.is_regular_file() && entry.path().extension() != ".md") files.push_back(entry);
    return files;
  }();
  std::mt19937 random(20261218);
  const auto pick = [&](int first, int last) {
    return std::uniform_int_distribution<int>(first, last)(random);
  };
  int errors = 0;
  for (int round = 0; round < 300; ++round) {
    // Now and then a table is missing or damaged for one route.
    const fs::path* spoilt = nullptr;
    std::string kept;
    // Every tenth round spoils one table: rounds 9, 29, 49 and so on delete it, rounds 19, 39, 59
    // and so on cut it down to one line whose second field is no number.
    if (round % 10 == 9) {
      spoilt = &tables[static_cast<std::size_t>(pick(0, static_cast<int>(tables.size()) - 1))];
      // The bytes have to be saved before the file is removed or overwritten, as they are what
      // restores it after the round.
      kept = ReadBytes(*spoilt);
      if (round % 20 == 9)
        fs::remove(*spoilt);
      else
        WriteBytes(*spoilt, "1;x;\r\n");
    }
    std::vector<S> stations(static_cast<std::size_t>(pick(2, 9)));
    for (S& s : stations) {
      s.transit = pick(-1, 9);
      s.receive = pick(-1, 3);
      s.transmit = pick(-1, 3);
      s.line = pick(-1, 58);
      s.length = pick(0, 2500);
    }
    // There are at least two elements, so the first and the last are distinct. Their random
    // transit values are overwritten with 0.
    stations.front().transit = 0;
    stations.back().transit = 0;
    // Both calculations come before the table is restored, so they meet the same damage.
    const Outcome cached = RunLogged(data.root(), stations, true);
    const Outcome fresh = RunLogged(data.root(), stations, false);
    EXPECT_EQ(cached.cells, fresh.cells) << "round " << round;
    EXPECT_EQ(cached.messages, fresh.messages) << "round " << round;
    EXPECT_EQ(cached.error, fresh.error) << "round " << round;
    errors += !cached.error.empty();
    // Writing the kept bytes also brings back a deleted file, so the next round starts from the
    // complete set of tables.
    if (spoilt != nullptr) WriteBytes(*spoilt, kept);
  }
  // The routes reach both complete runs and runs that end at an error.
  EXPECT_GT(errors, 0);
  EXPECT_LT(errors, 300);
}

}  // namespace
}  // namespace tch::test
