#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tch {

// Where the folder holding DATA\ (the norm tables) came from.
enum class DataRootSource {
  Option,            // --data-root DIR
  Environment,       // the environment variable TCH_NORMS_DATA
  WorkingDirectory,  // DATA\ of the working directory
  Installation,      // share/tch-norms of the installation, beside bin/
  NotFound,          // nowhere: the working directory, where every table is missing
  Chosen,            // the set chosen in the desktop program's table set dialog
};

// The environment variable that names the data root.
inline constexpr std::string_view kDataRootVariable = "TCH_NORMS_DATA";

// What the search is given: every input is passed in, so that the order can
// be tested without touching the process.
struct DataRootSearch {
  std::optional<std::filesystem::path> option;         // --data-root, when given
  std::optional<std::string> environment;              // TCH_NORMS_DATA, when set
  std::filesystem::path workingDirectory;              // absolute
  std::optional<std::filesystem::path> executableDir;  // the running program's folder
  // The installed data root relative to the program's folder, such as
  // "../share/tch-norms".
  std::filesystem::path installedFromExecutable;
};

struct DataRoot {
  std::filesystem::path path;  // the folder that holds DATA\ (absolute)
  DataRootSource source = DataRootSource::NotFound;
};

// The data root, in this order: --data-root; TCH_NORMS_DATA when set and not
// empty; the working directory when it holds a DATA folder (any letter
// case); the installation's share/tch-norms when it holds one; else the
// working directory, where the tables are then reported missing. --data-root
// and TCH_NORMS_DATA are taken as given, whether or not DATA is there: the
// user asked for that folder.
DataRoot FindDataRoot(const DataRootSearch& search);

// The search of this process: its environment, working directory and
// executable (/proc/self/exe), and the installed layout this build was
// configured with.
DataRootSearch ProcessDataRootSearch(std::optional<std::filesystem::path> option);

// How a report names the data root: the folder, and in brackets where it came
// from, e.g.  /usr/share/tch-norms (установленные таблицы).
std::string DescribeDataRoot(const DataRoot& root);

// The line shown under the notification that a norm table was not found:
// the folder it was looked up in and where that folder came from.
std::string TablesSearchedText(const DataRoot& root);

// Where a data root came from, as DescribeDataRoot says it: "--data-root",
// "TCH_NORMS_DATA", "рабочая папка", "установленные таблицы", "папка DATA
// не найдена" or "выбран в программе".
std::string DataRootOrigin(DataRootSource source);

}  // namespace tch
