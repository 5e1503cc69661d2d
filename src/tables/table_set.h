#pragma once

// A norm table set: a folder holding DATA\ (the fifteen tables) and its
// manifest DATA\SET.txt, which says which normative document the tables
// transcribe, in which edition, for what purpose, who typed them in and how
// far the transcription has been checked. UTF-8 lines of  key: value  with
// Russian keys (DATA/README.md lists them):
//
//   название: Нормы 1988, ввод в эксплуатацию
//   документ: Нормы на электрические параметры каналов ТЧ ...
//   приказ: приказ Минсвязи СССР № 43 от 15.02.1988
//   редакция: 1988
//   назначение: ввод в эксплуатацию
//   статус: перенесён
//   перенёс: Иванов И. И.
//   дата переноса: 12.03.2026
//   таблица A_CH_H/P1T2.TXT: табл. 2, с. 14
//
// Blank lines and lines starting with '#' are skipped. A set whose DATA
// holds the marker ILLUSTRATIVE is illustrative whatever its manifest says.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tables/data_root.h"

namespace tch {

// The manifest and the marker of the shipped illustrative tables, under the
// data root (found with any letter case, as the tables are). The marker's
// first line is the word "illustrative"; the lines after it are the words
// every sheet prints.
inline constexpr std::string_view kTableSetManifest = "DATA\\SET.txt";
inline constexpr std::string_view kIllustrativeMarker = "DATA\\ILLUSTRATIVE";
inline constexpr std::string_view kIllustrativeKeyword = "illustrative";

// The largest manifest read: a few dozen lines are expected.
inline constexpr std::size_t kMaxManifestBytes = std::size_t{1} << 20;

// The statuses of a transcription, from the least to the most checked.
inline constexpr std::string_view kStatusIllustrative = "иллюстративный";
inline constexpr std::string_view kStatusTranscribed = "перенесён";
inline constexpr std::string_view kStatusDoubleEntry = "проверен двойным вводом";
inline constexpr std::string_view kStatusExamples = "проверен по примерам";

// What every output says of a set without a manifest.
inline constexpr std::string_view kUndescribedSet = "без описания";

// The document's table and page that one table file transcribes.
struct TableSource {
  std::string file;    // as the manifest names it: A_CH_H/P1T2.TXT
  std::string source;  // табл. 2, с. 14
};

// A line of the manifest that does not read, or what it lacks; line 0 for
// the whole file.
struct ManifestProblem {
  std::size_t line = 0;
  std::string what;

  // DATA/SET.txt:3: what is wrong
  std::string Line() const;
};

struct TableSetManifest {
  std::string name;
  std::string document;  // the title
  std::string order;     // the issuing order and its date
  std::string edition;
  std::string purpose;  // ввод в эксплуатацию / техническое обслуживание / предельные, or typed
  std::string status;   // one of the four statuses
  std::string transcribedBy;
  std::string transcribedOn;
  std::vector<TableSource> tables;  // in the manifest's order
  std::vector<ManifestProblem> problems;
};

// Reads the manifest's bytes. Never throws: what does not read is listed in
// `problems`, the rest is taken.
TableSetManifest ParseTableSetManifest(std::string_view bytes);

// The identity of a table set, as every sheet, protocol and session names it.
struct TableSetInfo {
  std::filesystem::path folder;  // the folder that holds DATA\ (the data root)
  // None: no DATA\SET.txt (the set is "без описания").
  std::optional<TableSetManifest> manifest;
  std::string manifestFile;   // as found under the folder, '/' between names
  bool illustrative = false;  // DATA\ILLUSTRATIVE is there

  bool described() const { return manifest.has_value(); }
  // The manifest's name, or "без описания".
  std::string Name() const;
  // "иллюстративный" with the marker whatever the manifest says, else the
  // manifest's status; empty for an undescribed set without the marker.
  std::string Status() const;
  // What the manifest says, or empty.
  std::string Document() const;  // title and issuing order: "…, приказ … от …"
  std::string Edition() const;
  std::string Purpose() const;
  // One line for a status bar or a list: "Нормы 1988 (перенесён)".
  std::string Summary() const;
};

// The set under `folder`: its manifest, when there is one, and the marker.
// A manifest that cannot be read, or is too large, is described by a
// problem of line 0.
TableSetInfo ReadTableSet(const std::filesystem::path& folder);

// The manifest file at `file` (already found), read as ReadTableSet reads it.
TableSetManifest ReadTableSetManifest(const std::filesystem::path& file);

// What every sheet and protocol writes of the set, label and value, in this
// order: "Набор таблиц" (the name, or "без описания"), then "Документ",
// "Редакция", "Назначение" and "Статус" where there is something to say.
struct TableSetFact {
  std::string_view label;
  std::string value;
};
std::vector<TableSetFact> TableSetFacts(const TableSetInfo& set);

// The manifest as text, one  key: value  line each, for the table set
// dialog and --list-table-sets: the set's identity, its tables' sources and
// the manifest's problems.
std::string TableSetText(const TableSetInfo& set);

// A set offered for choosing: where it came from and what it is.
struct FoundTableSet {
  std::filesystem::path folder;
  // --data-root, TCH_NORMS_DATA, рабочая папка, установленные таблицы,
  // добавлена пользователем
  std::string origin;
  DataRootSource source = DataRootSource::NotFound;  // NotFound for an added folder
  bool added = false;                                // a folder the user added
  bool holdsData = false;                            // a DATA folder is there
  bool inUse = false;                                // the one the data root search picks
  TableSetInfo info;
};

// The sets in the data root's search order (--data-root, TCH_NORMS_DATA, the
// working directory and the installation, each that is given or holds DATA),
// then the folders the user added; each folder once. The one the search
// picks is marked in use.
std::vector<FoundTableSet> FindTableSets(const DataRootSearch& search,
                                         const std::vector<std::filesystem::path>& added = {});

// Whether `folder` holds the DATA folder, matched as the tables are.
bool HoldsNormTables(const std::filesystem::path& folder);

}  // namespace tch
