#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/norm_sheet.h"
#include "tables/table_set.h"
#include "tables/table_store.h"

namespace tch::report {

// The marker of the shipped illustrative tables, kIllustrativeMarker, is
// described with the table set (tables/table_set.h).

// What a sheet prints when the marker holds no words of its own.
inline constexpr std::string_view kIllustrativeDefaultWords =
    "Внимание. Нормативные таблицы — иллюстративные: это не значения нормативного документа.";

// The first 12 lower-case hex digits of the SHA-256 of `bytes`.
std::string ShortSha256(std::string_view bytes);

// The bytes of table files as a run read them (RunRecord::tableBytes).
using TableBytes = std::map<std::string, std::shared_ptr<const std::string>>;

// The digest of each file, named relative to `dataRoot`, in the order given:
// of its bytes in `bytes` when they are there (no file read again), else of
// the file as it is now; a file that can no longer be read gets an empty
// digest.
std::vector<TableDigest> DigestTables(const std::filesystem::path& dataRoot,
                                      const std::vector<std::string>& files,
                                      const TableBytes& bytes = {});

// The words of the marker under `dataRoot`, when it is there.
std::optional<std::string> IllustrativeWords(const std::filesystem::path& dataRoot);

// The digests of the table files and the marker's words kept over the
// routes of one process (a batch), so that a file unchanged since the last
// route is not hashed again. A digest of bytes a run read is served again
// for the very same bytes (the object TableStore hands every run while the
// file stays as it was); no file is looked at for it. A digest of a file
// read here, or the words, are served again only while the file's stamp
// (device, inode, size, modification and change times) is the one they were
// taken with, and only when the file had been left alone for `settle` before
// it was read; otherwise the file is read afresh, so a changed file never
// shows an old digest. The marker is found through `tables`, which checks
// its directories the same way.
class SheetFileStore {
 public:
  explicit SheetFileStore(TableStore& tables,
                          std::chrono::nanoseconds settle = std::chrono::seconds(2))
      : tables_(tables), settle_(settle) {}
  SheetFileStore(const SheetFileStore&) = delete;
  SheetFileStore& operator=(const SheetFileStore&) = delete;

  // As the free functions of the same names.
  std::vector<TableDigest> DigestTables(const std::filesystem::path& dataRoot,
                                        const std::vector<std::string>& files,
                                        const TableBytes& bytes = {});
  // The same into `digests`, whose room is used again (a batch fills one
  // list a route).
  void DigestTables(const std::filesystem::path& dataRoot, const std::vector<std::string>& files,
                    const TableBytes& bytes, std::vector<TableDigest>& digests);
  std::optional<std::string> IllustrativeWords(const std::filesystem::path& dataRoot);
  // The set under `dataRoot` as ReadTableSet reads it, its manifest kept
  // the same way.
  TableSetInfo TableSet(const std::filesystem::path& dataRoot);
  // The same with the marker's presence as given (IllustrativeWords found
  // words or not), so that it is not looked up twice for one sheet.
  TableSetInfo TableSet(const std::filesystem::path& dataRoot, bool illustrative);

  // How many times a file has been read for its digest or its words (for
  // tests).
  std::size_t fileReads() const { return fileReads_; }

 private:
  template <typename Value>
  struct Kept {
    FileStamp stamp;
    Value value;
  };
  struct KeptBytesDigest {
    std::shared_ptr<const std::string> bytes;
    std::string digest;
  };
  template <typename Value, typename ReadFn>
  Value Served(std::map<std::string, Kept<Value>, std::less<>>& kept,
               const std::filesystem::path& file, const std::optional<FileStamp>& before,
               ReadFn read);

  TableStore& tables_;
  std::chrono::nanoseconds settle_;
  std::map<std::string, Kept<std::string>, std::less<>> digests_;
  std::map<std::string, KeptBytesDigest, std::less<>> bytesDigests_;
  std::map<std::string, Kept<std::optional<std::string>>, std::less<>> words_;
  std::map<std::string, Kept<TableSetManifest>, std::less<>> manifests_;
  // The name each file is listed by, by the data root's and the file's
  // texts (a NUL between them).
  std::map<std::string, std::string, std::less<>> listedNames_;
  // The manifest's name relative to the data root, likewise.
  std::map<std::string, std::string, std::less<>> manifestNames_;
  std::size_t fileReads_ = 0;
};

}  // namespace tch::report
