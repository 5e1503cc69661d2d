// The search for the folder that holds DATA: the option, the environment
// variable, the working directory, the installation beside the program.
#include "tables/data_root.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/fixtures.h"

namespace tch {
namespace {

namespace fs = std::filesystem;

// A working directory, a variable's folder, an option's folder and an
// installation prefix (bin/ and share/tch-norms/DATA/), each with or
// without its DATA folder.
class DataRootSearchTest : public ::testing::Test {
 protected:
  DataRootSearch Search() const {
    DataRootSearch search;
    search.workingDirectory = cwd.root();
    search.executableDir = prefix.root() / "bin";
    search.installedFromExecutable = "../share/tch-norms";
    return search;
  }
  fs::path Installed() const { return prefix.root() / "share" / "tch-norms"; }

  void SetUp() override {
    prefix.Write("bin/tch-norms-cli", "");
    prefix.Write("share/tch-norms/DATA/A_CH_H/P1T2.TXT", "");
  }

  test::TempDataDir cwd, prefix, elsewhere;
};

TEST_F(DataRootSearchTest, EachPlaceWinsOverTheOnesAfterIt) {
  cwd.Write("DATA/A_CH_H/P1T2.TXT", "");
  DataRootSearch search = Search();
  search.option = elsewhere.root() / "option";
  search.environment = (elsewhere.root() / "variable").string();
  struct Case {
    const char* what;
    fs::path path;
    DataRootSource source;
  };
  const Case cases[] = {
      {"option", elsewhere.root() / "option", DataRootSource::Option},
      {"variable", elsewhere.root() / "variable", DataRootSource::Environment},
      {"working directory", cwd.root(), DataRootSource::WorkingDirectory},
  };
  for (const Case& expected : cases) {
    SCOPED_TRACE(expected.what);
    const DataRoot found = FindDataRoot(search);
    EXPECT_EQ(found.path, expected.path);
    EXPECT_EQ(found.source, expected.source);
    // Take this place away for the next case.
    if (search.option) {
      search.option.reset();
    } else {
      search.environment.reset();
    }
  }
}

TEST_F(DataRootSearchTest, TheInstallationServesWhenTheWorkingDirectoryHasNoData) {
  const DataRoot found = FindDataRoot(Search());
  EXPECT_EQ(found.path, Installed());
  EXPECT_EQ(found.source, DataRootSource::Installation);
  EXPECT_EQ(DescribeDataRoot(found), Installed().string() + " (установленные таблицы)");

  // A working directory with a "data" folder in any letter case comes first,
  // as the tables themselves are matched; a file named DATA does not count.
  test::TempDataDir fileNamedData;
  fileNamedData.Write("DATA", "not a folder");
  DataRootSearch search = Search();
  search.workingDirectory = fileNamedData.root();
  EXPECT_EQ(FindDataRoot(search).source, DataRootSource::Installation);
  cwd.Write("data/x", "");
  EXPECT_EQ(FindDataRoot(Search()).source, DataRootSource::WorkingDirectory);
}

TEST_F(DataRootSearchTest, RelativeFoldersAreTakenFromTheWorkingDirectory) {
  DataRootSearch search = Search();
  search.option = "../tables/.";
  EXPECT_EQ(FindDataRoot(search).path, cwd.root().parent_path() / "tables");
  search.option.reset();
  search.environment = "sub";
  EXPECT_EQ(FindDataRoot(search).path, cwd.root() / "sub");
}

TEST_F(DataRootSearchTest, NothingFoundLeavesTheWorkingDirectory) {
  // An empty variable is no setting; no DATA here and no installation.
  DataRootSearch search = Search();
  search.environment = "";
  search.executableDir = elsewhere.root();
  const DataRoot found = FindDataRoot(search);
  EXPECT_EQ(found.path, cwd.root());
  EXPECT_EQ(found.source, DataRootSource::NotFound);
  // A program whose folder is unknown looks no further either.
  search.executableDir.reset();
  EXPECT_EQ(FindDataRoot(search).source, DataRootSource::NotFound);
}

TEST(ProcessDataRootSearch, UsesThisProgramsFolderAndTheConfiguredLayout) {
  const DataRootSearch search = ProcessDataRootSearch(fs::path("given"));
  EXPECT_EQ(search.option, fs::path("given"));
  EXPECT_EQ(search.workingDirectory, fs::current_path());
  ASSERT_TRUE(search.executableDir);
  EXPECT_TRUE(fs::exists(*search.executableDir / "core_tests"));
  EXPECT_EQ(search.installedFromExecutable.filename(), "tch-norms");
}

}  // namespace
}  // namespace tch
