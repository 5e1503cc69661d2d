/*
 * Chooses the folder the tables are read from and words that choice for messages.
 * ProcessDataRootSearch collects the candidates from the option, the environment and the running
 * process. FindDataRoot then tries them in a fixed order and returns the first that applies,
 * together with its source. The text functions turn that source into words.
 */
#include "tables/data_root.h"

#include <cstdlib>
#include <system_error>

#include "tables/norm_table.h"
#include "tch_build_config.h"
#include "text/messages.h"

namespace tch {
namespace {

namespace fs = std::filesystem;

// An absolute, lexically tidy form of `path` (relative to `base`).
fs::path Absolute(const fs::path& path, const fs::path& base) {
  const fs::path joined = (path.is_absolute() ? path : base / path).lexically_normal();
  // "DIR/" and "DIR/." name DIR.
  if (joined.filename().empty() && joined.has_relative_path()) return joined.parent_path();
  // The root "/" also has an empty file name but no relative part, so it arrives here whole.
  return joined;
}

// Whether `root` holds the DATA folder, matched as the tables are.
bool HoldsData(const fs::path& root) {
  // With the error_code overload, a DATA folder that cannot be examined counts as absent instead
  // of throwing.
  const fs::path data = ResolveTablePath(root, "DATA");
  std::error_code ec;
  return !data.empty() && fs::is_directory(data, ec);
}

}  // namespace

DataRoot FindDataRoot(const DataRootSearch& search) {
  const fs::path& cwd = search.workingDirectory;
  // A folder named by option or environment is taken without looking for DATA, so a mistaken one
  // is kept and not replaced by a later candidate. An empty option means the working directory: ""
  // under "/work" becomes "/work/", then "/work". An empty environment value counts as unset.
  if (search.option) return {Absolute(*search.option, cwd), DataRootSource::Option};
  if (search.environment && !search.environment->empty())
    return {Absolute(*search.environment, cwd), DataRootSource::Environment};
  if (HoldsData(cwd)) return {Absolute(cwd, cwd), DataRootSource::WorkingDirectory};
  if (search.executableDir) {
    const fs::path installed =
        Absolute(*search.executableDir / search.installedFromExecutable, cwd);
    if (HoldsData(installed)) return {installed, DataRootSource::Installation};
  }
  // The working directory is still returned, so that messages have a path to name.
  return {Absolute(cwd, cwd), DataRootSource::NotFound};
}

DataRootSearch ProcessDataRootSearch(std::optional<fs::path> option) {
  DataRootSearch search;
  search.option = std::move(option);
  if (const char* value = std::getenv(std::string(kDataRootVariable).c_str()))
    search.environment = value;
  std::error_code ec;
  search.workingDirectory = fs::current_path(ec);
  // "." keeps relative paths usable when the working directory cannot be read, though the results
  // then stay relative.
  if (ec) search.workingDirectory = ".";
  const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
  // If the link cannot be read, executableDir stays unset and FindDataRoot skips the installed
  // tables.
  if (!ec && executable.has_parent_path()) search.executableDir = executable.parent_path();
  search.installedFromExecutable = std::string(kInstalledDataFromBin);
  return search;
}

std::string DataRootOrigin(DataRootSource source) {
  switch (source) {
    case DataRootSource::Option:
      return "--data-root";
    case DataRootSource::Environment:
      return std::string(kDataRootVariable);
    case DataRootSource::WorkingDirectory:
      return "рабочая папка";
    case DataRootSource::Installation:
      return "установленные таблицы";
    case DataRootSource::NotFound:
      return "папка DATA не найдена";
    case DataRootSource::Chosen:
      return "выбран в программе";
  }
  return {};
}

std::string TablesSearchedText(const DataRoot& root) {
  using Origin = messages::TableFolderOrigin;
  // This starting value is also the answer for NotFound, whose case changes nothing.
  Origin origin = Origin::kNotFound;
  switch (root.source) {
    case DataRootSource::Option:
      origin = Origin::kOption;
      break;
    case DataRootSource::Environment:
      origin = Origin::kEnvironment;
      break;
    case DataRootSource::WorkingDirectory:
      origin = Origin::kWorkingFolder;
      break;
    case DataRootSource::Installation:
      origin = Origin::kInstalled;
      break;
    case DataRootSource::Chosen:
      origin = Origin::kChosen;
      break;
    case DataRootSource::NotFound:
      break;
  }
  return messages::TablesSearchedIn(root.path.string(), origin);
}

std::string DescribeDataRoot(const DataRoot& root) {
  return root.path.string() + " (" + DataRootOrigin(root.source) + ")";
}

}  // namespace tch
