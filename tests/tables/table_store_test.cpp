// The norm tables kept over the runs of a batch: each file read once while it
// stays as it was, and every change to it, or to the directories its path was
// resolved through, seen at the next run, with the same notifications and
// result cells as reading every table afresh.
#include "tables/table_store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "norms/calculators.h"
#include "support/fixtures.h"
#include "support/mixed_route.h"
#include "tables/table_cache.h"
#include "text/error.h"

namespace tch::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// One run's load of `catalogPath` through `store`: the first field of line 0,
// or "missing" when the table was not found.
std::string LoadInRun(const fs::path& root, TableStore& store, const std::string& catalogPath) {
  std::vector<std::string> messages;
  const NormTables tables(root, [&](const std::string& message) { messages.push_back(message); });
  TableCache cache(tables, &store);
  const TableCache::Run run(cache);
  const NormTable& table = cache.Load(catalogPath);
  if (!messages.empty()) return "missing";
  try {
    return ReadTableField(table, 0, 1);
  } catch (const Error& e) {
    return std::string("error: ") + e.what();
  }
}

// Sets the modification time of `path` to a second from `base`.
void SetModified(const fs::path& path, int base) {
  fs::last_write_time(path, fs::file_time_type(std::chrono::seconds(1'600'000'000 + base)));
}

TEST(TableStore, ReadsAFileOnceOverManyRunsWhileItStaysAsItWas) {
  TempDataDir dir;
  dir.Write("DATA/A_CH_H/P1T2.TXT", "1,5;");
  TableStore store(0ns);
  for (int run = 0; run < 5; ++run) {
    EXPECT_EQ(LoadInRun(dir.root(), store, "data\\a_ch_h\\p1t2.txt"), "1,5");
  }
  EXPECT_EQ(store.fileReads(), 1u);
  EXPECT_EQ(store.resolutions(), 1u);
}

TEST(TableStore, EveryChangeToTheFileOrItsDirectoriesIsSeenAtTheNextRun) {
  const struct {
    const char* name;
    void (*change)(const TempDataDir&);
    const char* after;
  } changes[] = {
      {"rewritten, another size", [](const TempDataDir& d) { d.Write("DATA/T/X.TXT", "22;"); },
       "22"},
      {"rewritten in place, same size, modification time set back",
       [](const TempDataDir& d) {
         d.Write("DATA/T/X.TXT", "2;");
         SetModified(d.root() / "DATA/T/X.TXT", 0);
       },
       "2"},
      {"replaced by a new file of the same size and modification time",
       [](const TempDataDir& d) {
         d.Write("DATA/T/new", "3;");
         SetModified(d.root() / "DATA/T/new", 0);
         fs::rename(d.root() / "DATA/T/new", d.root() / "DATA/T/X.TXT");
       },
       "3"},
      {"an exact spelling added beside the case-insensitive match",
       [](const TempDataDir& d) { d.Write("DATA/T/x.txt", "4;"); }, "4"},
      {"its directory renamed away",
       [](const TempDataDir& d) { fs::rename(d.root() / "DATA/T", d.root() / "DATA/U"); },
       "missing"},
      {"an exact spelling of a directory added",
       [](const TempDataDir& d) { d.Write("DATA/t/x.txt", "5;"); }, "5"},
      {"removed", [](const TempDataDir& d) { fs::remove(d.root() / "DATA/T/X.TXT"); }, "missing"},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.name);
    TempDataDir dir;
    dir.Write("DATA/T/X.TXT", "1;");
    SetModified(dir.root() / "DATA/T/X.TXT", 0);
    // Settled at once, so that what is kept is served unless it is seen to
    // differ: only the stamps tell the change.
    TableStore store(0ns);
    EXPECT_EQ(LoadInRun(dir.root(), store, "DATA\\t\\x.txt"), "1");
    EXPECT_EQ(LoadInRun(dir.root(), store, "DATA\\t\\x.txt"), "1");
    // Past a tick of the file system's clock, so that the change leaves
    // another change time (the case the settling time exists for is the
    // next test's).
    std::this_thread::sleep_for(10ms);
    change.change(dir);
    EXPECT_EQ(LoadInRun(dir.root(), store, "DATA\\t\\x.txt"), change.after);
    EXPECT_EQ(LoadInRun(dir.root(), store, "DATA\\t\\x.txt"), change.after);
  }
}

TEST(TableStore, AMissingTableIsLookedForAtEveryRunAndFoundOnceItIsThere) {
  TempDataDir dir;
  dir.Write("DATA/other.txt", "0;");
  TableStore store(0ns);
  EXPECT_EQ(LoadInRun(dir.root(), store, "DATA\\P1T8.TXT"), "missing");
  EXPECT_EQ(LoadInRun(dir.root(), store, "DATA\\P1T8.TXT"), "missing") << "notified again";
  dir.Write("DATA/p1t8.txt", "8;");
  EXPECT_EQ(LoadInRun(dir.root(), store, "DATA\\P1T8.TXT"), "8");
}

// With the settling time a batch uses, a file rewritten with the same size
// within one tick of the file system's clock (same stamp) is still read
// afresh: a file changed in the last two seconds is never served from the
// store.
TEST(TableStore, AFileRewrittenMomentsAgoIsNeverServedFromTheStore) {
  TempDataDir dir;
  TableStore store;
  for (int round = 0; round < 50; ++round) {
    const std::string digit = std::to_string(round % 10);
    dir.Write("DATA/X.TXT", digit + ";");
    EXPECT_EQ(LoadInRun(dir.root(), store, "DATA\\X.TXT"), digit) << "round " << round;
  }
  EXPECT_EQ(store.fileReads(), 50u);
}

TEST(TableStore, TheMixedRouteGivesTheSameCellsAtEveryRunOfABatch) {
  TempDataDir data;
  WriteMixedRouteTables(data);
  Route route;
  FillRoute(route, MixedRoute());
  TableStore store(0ns);
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    ResultSheet sheet;
    std::vector<std::string> messages;
    const NormTables tables(data.root(), [&](const std::string& m) { messages.push_back(m); });
    CalculationContext context{sheet, tables, &store};
    CellRecorder recorder(sheet);
    RunNormCalculators(route.head(), context);
    EXPECT_EQ(recorder.log, MixedRouteCells());
    EXPECT_TRUE(messages.empty());
  }
  EXPECT_GT(store.fileReads(), 0u);
  const std::size_t reads = store.fileReads();
  ResultSheet sheet;
  const NormTables tables(data.root());
  CalculationContext context{sheet, tables, &store};
  RunNormCalculators(route.head(), context);
  EXPECT_EQ(store.fileReads(), reads) << "no file read again";
}

}  // namespace
}  // namespace tch::test
