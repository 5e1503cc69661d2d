#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tables/norm_table.h"
#include "tables/table_store.h"

namespace tch {

// The norm tables read during one calculation run. Within a run each table
// file is read once, each catalogue path resolved once and each directory
// listed once; a table that could not be loaded is remembered as such, and
// every later load of it gives the "not found" notification again, as a fresh
// load would. When the run ends everything is dropped, so a table file edited
// between two runs takes effect on the next.
//
// Outside a run each load is a fresh LoadNormTable.
//
// Given a TableStore (a batch of runs), a run takes its tables from the store,
// which checks each against its file at the run's first load of it.
class TableCache {
 public:
  explicit TableCache(const NormTables& tables, TableStore* store = nullptr)
      : tables_(tables), store_(store) {}
  TableCache(const TableCache&) = delete;
  TableCache& operator=(const TableCache&) = delete;

  // The table at `catalogPath`, with the notification of LoadNormTable when
  // it cannot be loaded. Within a run the table stays valid until the run
  // ends; outside one, until the next load.
  const NormTable& Load(std::string_view catalogPath);

  // One calculation run: tables are kept from construction to destruction.
  class Run {
   public:
    explicit Run(TableCache& cache);
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

   private:
    TableCache& cache_;
  };

  // What the run has read so far: files by the path they resolved to, as
  // text, in the order of paths (name by name).
  std::vector<std::string> filesRead() const;
  // The bytes of each of those files as the run read them (for their
  // digests, so that no file is read a second time). In a batch, the bytes
  // of a file unchanged since an earlier run are the same object as then.
  // Keyed by the path's text: a batch takes them every route, and paths as
  // keys cost more than the digests.
  using FileBytes = std::map<std::string, std::shared_ptr<const std::string>>;
  FileBytes bytesRead() const;

  // The files an earlier run read (its bytesRead): from now on a file among
  // them is taken from those bytes instead of the disk, so that a run made
  // again sees the tables as that run did, whatever changed since.
  void Replay(FileBytes bytes) { replay_ = std::move(bytes); }

 private:
  struct Loaded {
    std::shared_ptr<const NormTable> table;
    bool found = false;
    std::filesystem::path path;  // where it was looked for, to say why it did not load
  };
  using SharedFile = std::shared_ptr<const TableFile>;  // null: unreadable

  const SharedFile& ReadFile(const std::filesystem::path& path);
  std::filesystem::path Resolve(std::string_view catalogPath);
  void Clear();

  const NormTables& tables_;
  TableStore* store_;
  int openRuns_ = 0;
  std::optional<NormTable> outsideRun_;
  std::map<std::string, Loaded, std::less<>> byCatalogPath_;
  std::map<std::string, SharedFile, std::less<>> byFile_;  // by the path's native text
  DirectoryLookups lookups_;
  TableStore::RunStamps stamps_;
  FileBytes replay_;
};

}  // namespace tch
