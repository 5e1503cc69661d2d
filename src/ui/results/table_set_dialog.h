#pragma once

#include <QDialog>
#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "tables/data_root.h"
#include "tables/table_set.h"

class QComboBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSettings;

namespace tch::ui {

class ResultsWindow;

// The table set the desktop program reads its tables from: where the data
// root search found it or the one chosen in "Набор таблиц…", the folders
// the user added, and the choice, kept in the settings for the next start.
class TableSetInUse : public QObject {
  Q_OBJECT

 public:
  // `settingsFile` empty: the user's own settings of tch-norms.
  TableSetInUse(DataRoot root, DataRootSearch search, const QString& settingsFile,
                QObject* parent = nullptr);
  ~TableSetInUse() override;

  const DataRoot& root() const { return root_; }
  TableSetInfo info() const { return ReadTableSet(root_.path); }

  // The sets offered: the search's, the folders added, and the one in use.
  std::vector<FoundTableSet> Sets() const;
  std::vector<std::filesystem::path> AddedFolders() const;
  void AddFolder(const std::filesystem::path& folder);

  // Reads the tables of the set in `folder` from now on, keeps the choice,
  // and tells everything that reads tables (switched).
  void Switch(const std::filesystem::path& folder);
  // Tells again that the set in use changed (a table of it was edited).
  void Changed() { emit switched(root_); }

  // The set kept by an earlier run: the data root to start with, unless
  // --data-root or TCH_NORMS_DATA named one, or the kept folder no longer
  // holds DATA.
  static DataRoot StartingRoot(const DataRoot& found, const QString& settingsFile);

 signals:
  void switched(const tch::DataRoot& root);

 private:
  DataRoot root_;
  DataRootSearch search_;
  std::unique_ptr<QSettings> settings_;
};

// "Набор таблиц": the sets found, each with its manifest and what the table
// check says of it; "Выбрать" switches to the selected set (the results are
// computed again with it), "Добавить папку…" adds a set, "Сравнить с
// используемым" compares the selected set with the one in use field by
// field, "Изменить" opens a table of the selected set as a grid; a set that
// may not be changed (the installed one) is first copied to a folder of the
// user's.
class TableSetDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TableSetDialog(TableSetInUse& sets, QWidget* parent = nullptr);

  QListWidget* list() const { return list_; }
  QPlainTextEdit* details() const { return details_; }
  // The set selected in the list.
  std::optional<FoundTableSet> Selected() const;
  void Select(const std::filesystem::path& folder);

  // Replaceable by tests: the folder the user picks, empty for none.
  using FolderChooser = std::function<QString(const QString& title)>;
  void setFolderChooser(FolderChooser chooser) { chooser_ = std::move(chooser); }

  void Refresh();
  void ShowSelected();
  void ChooseSelected();
  void AddFolder();
  void CompareSelected();
  // Opens table `catalogPath` of the selected set in the grid editor (after
  // the copy a read-only set needs); returns the editor's set folder, none
  // when nothing was opened. With `exec` false the editor is only shown.
  std::optional<std::filesystem::path> EditSelected(const std::string& catalogPath,
                                                    bool exec = true);

 private:
  QString ChooseFolder(const QString& title);

  TableSetInUse& sets_;
  std::vector<FoundTableSet> found_;
  FolderChooser chooser_;
  QListWidget* list_ = nullptr;
  QPlainTextEdit* details_ = nullptr;
  QComboBox* tableBox_ = nullptr;
};

// Whether the set in `folder` may be changed: not the installed one, and its
// DATA folder writable.
bool MayChangeTableSet(const FoundTableSet& set);

// The set in use of the results window `window`, when start-up gave it one.
std::optional<TableSetInfo> TableSetOf(const QWidget* window);

// Adds "Набор таблиц…" to the results window's "Нормы" menu.
void InstallTableSetCommand(ResultsWindow& window, TableSetInUse& sets);

}  // namespace tch::ui
