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

// Sets the modification time of `path` to a second from `base`, in
// September 2020 (the file clock counts from its own epoch, not 1970: a
// time in the past, so that the store may keep the file).
void SetModified(const fs::path& path, int base) {
  fs::last_write_time(path, std::chrono::file_clock::from_sys(std::chrono::sys_seconds(
                                std::chrono::seconds(1'600'000'000 + base))));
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

// Changes beside the one layout above: where a name was found by its exact
// spelling and where ignoring case, at the data root and below it.
TEST(TableStore, AChangeThatMakesAnotherSpellingTheAnswerIsSeenAtTheNextRun) {
  const struct {
    const char* name;
    void (*setUp)(const TempDataDir&);
    const char* catalogPath;
    void (*change)(const TempDataDir&);
    const char* after;
  } changes[] = {
      {"a new exact-case file at the root where the name matched ignoring case",
       [](const TempDataDir& d) { d.Write("Data/x.txt", "1;"); }, "data\\x.txt",
       [](const TempDataDir& d) { d.Write("data/x.txt", "2;"); }, "2"},
      {"a new upper-case spelling, first in byte order, beside a mixed one",
       [](const TempDataDir& d) { d.Write("DATA/T/X.txt", "1;"); }, "DATA\\T\\x.txt",
       [](const TempDataDir& d) { d.Write("DATA/T/X.TXT", "2;"); }, "2"},
      {"the directory found exactly removed, another spelling of it left",
       [](const TempDataDir& d) {
         d.Write("DATA/t/x.txt", "1;");
         d.Write("DATA/T/x.txt", "2;");
       },
       "DATA\\t\\x.txt", [](const TempDataDir& d) { fs::remove_all(d.root() / "DATA/t"); }, "2"},
      {"the file found exactly replaced by a link to nowhere, another spelling left",
       [](const TempDataDir& d) {
         d.Write("DATA/x.txt", "1;");
         d.Write("DATA/X.TXT", "2;");
       },
       "DATA\\x.txt",
       [](const TempDataDir& d) {
         fs::remove(d.root() / "DATA/x.txt");
         fs::create_symlink("nowhere", d.root() / "DATA/x.txt");
       },
       "2"},
      // The link's target appears in another directory: the directory of the
      // link does not change, so the choice made beside it cannot be kept.
      {"a link of the exact name comes to lead somewhere",
       [](const TempDataDir& d) {
         d.Write("DATA/X.TXT", "1;");
         fs::create_directories(d.root() / "other");
         fs::create_symlink("../other/target.txt", d.root() / "DATA/x.txt");
       },
       "DATA\\x.txt", [](const TempDataDir& d) { d.Write("other/target.txt", "3;"); }, "3"},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.name);
    TempDataDir dir;
    change.setUp(dir);
    TableStore store(0ns);
    EXPECT_EQ(LoadInRun(dir.root(), store, change.catalogPath), "1");
    EXPECT_EQ(LoadInRun(dir.root(), store, change.catalogPath), "1");
    std::this_thread::sleep_for(10ms);
    change.change(dir);
    EXPECT_EQ(LoadInRun(dir.root(), store, change.catalogPath), change.after);
    EXPECT_EQ(LoadInRun(dir.root(), store, change.catalogPath), change.after);
  }
}

// Before each run only what could change an answer is looked at: the status
// of each table file, and of each directory in which a name was found
// ignoring case; never a directory whose names were all found exactly.
TEST(TableStore, ChecksEachFileAndOnlyTheDirectoriesWhereANameWasFoundIgnoringCase) {
  TempDataDir dir;
  dir.Write("DATA/A/X.TXT", "1;");
  dir.Write("DATA/A/y.txt", "2;");
  dir.Write("DATA/B/Z.TXT", "3;");
  const struct {
    std::vector<std::string> catalogPaths;
    std::size_t stampsARun;
  } cases[] = {
      {{"DATA\\B\\Z.TXT"}, 1},                    // the file only
      {{"DATA\\A\\y.txt", "DATA\\B\\Z.TXT"}, 2},  // two files
      {{"DATA\\a\\y.txt"}, 2},                    // and DATA, where "a" matched A
      // Three files; the root ("data"), DATA ("a") and DATA/A ("x.txt").
      {{"data\\a\\x.txt", "DATA\\A\\y.txt", "DATA\\B\\Z.TXT"}, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.catalogPaths.front());
    TableStore store(0ns);
    const NormTables tables(dir.root());
    const auto run = [&] {
      TableCache cache(tables, &store);
      const TableCache::Run inRun(cache);
      for (const std::string& path : c.catalogPaths) EXPECT_EQ(cache.Load(path).lines.size(), 1u);
    };
    run();
    for (int again = 0; again < 3; ++again) {
      const std::size_t before = store.stampsTaken();
      run();
      EXPECT_EQ(store.stampsTaken() - before, c.stampsARun);
    }
    EXPECT_EQ(store.fileReads(), c.catalogPaths.size());
    EXPECT_EQ(store.resolutions(), c.catalogPaths.size());
  }
}

// The runs of a batch share one table object per catalogue path while its
// file stays as it was (no run copies the lines); an edit gives a new one.
TEST(TableStore, RunsShareTheTableOfAnUnchangedFile) {
  using namespace std::chrono_literals;
  TempDataDir dir;
  dir.Write("DATA/X.TXT", "1;");
  TableStore store(0ns);
  const NormTables tables(dir.root());
  const auto loadInRun = [&](const std::string& catalogPath) {
    TableCache cache(tables, &store);
    const TableCache::Run run(cache);
    const NormTable& table = cache.Load(catalogPath);
    EXPECT_EQ(table.catalogPath, catalogPath);
    return std::make_pair(&table, ReadTableField(table, 0, 1));
  };
  const auto first = loadInRun("DATA\\X.TXT");
  EXPECT_EQ(loadInRun("DATA\\X.TXT"), first);
  const auto otherSpelling = loadInRun("data\\x.txt");
  EXPECT_NE(otherSpelling.first, first.first) << "each spelling names the table in errors";
  EXPECT_EQ(otherSpelling.second, "1");
  std::this_thread::sleep_for(10ms);
  dir.Write("DATA/X.TXT", "2;");
  EXPECT_EQ(loadInRun("DATA\\X.TXT").second, "2");
  EXPECT_EQ(store.fileReads(), 2u);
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

// A table replaced by renaming another file over it is another file, even
// when its size and both its times are those of the one replaced (a rename
// within one tick of the clock of a file system whose times are coarse).
TEST(TableStore, ATableReplacedByAnotherFileWithTheSameStampIsReadAfresh) {
  int sameTimes = 0;
  for (int attempt = 0; attempt < 200 && sameTimes < 5; ++attempt) {
    TempDataDir dir;
    dir.Write("DATA/X.TXT", "1;");
    dir.Write("DATA/new", "3;");
    // Both times set within one tick, nothing looked at in between.
    std::this_thread::sleep_for(5ms);
    SetModified(dir.root() / "DATA/X.TXT", 0);
    SetModified(dir.root() / "DATA/new", 0);
    TableStore store(0ns);
    ASSERT_EQ(LoadInRun(dir.root(), store, "DATA\\X.TXT"), "1");
    const std::optional<FileStamp> kept = StampOf(dir.root() / "DATA/X.TXT");
    fs::rename(dir.root() / "DATA/new", dir.root() / "DATA/X.TXT");
    std::optional<FileStamp> now = StampOf(dir.root() / "DATA/X.TXT");
    ASSERT_TRUE(kept && now);
    now->inode = kept->inode;
    if (!(*now == *kept)) continue;  // the change time tells the rename anyway
    ++sameTimes;
    EXPECT_EQ(LoadInRun(dir.root(), store, "DATA\\X.TXT"), "3") << "attempt " << attempt;
  }
  if (sameTimes == 0) GTEST_SKIP() << "every rename left another change time";
}

// A file whose stamp changed while the run read it is not kept: what was
// read may be of neither version, so the next run reads it again.
TEST(TableStore, AFileThatChangedWhileItWasReadIsReadAgainAtTheNextRun) {
  using namespace std::chrono_literals;
  TempDataDir dir;
  const fs::path file = dir.root() / "DATA/X.TXT";
  dir.Write("DATA/X.TXT", "1;");
  TableStore store(0ns);
  // The run took the file's stamp (resolving it) before the edit, and reads
  // it after.
  TableStore::RunStamps stamps;
  stamps.emplace(file.native(), StampOf(file));
  std::this_thread::sleep_for(10ms);
  dir.Write("DATA/X.TXT", "22;");
  ASSERT_TRUE(store.Read(file, stamps));
  EXPECT_EQ(store.fileReads(), 1u);
  TableStore::RunStamps next;
  const std::shared_ptr<const TableFile> again = store.Read(file, next);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->lines, std::vector<std::string>{"22;"});
  EXPECT_EQ(store.fileReads(), 2u) << "read again, not served from the store";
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
