#pragma once

#include <QDialog>
#include <functional>

#include "tables/data_root.h"
#include "tables/table_check.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tch::ui {

class ResultsWindow;

// "Проверка таблиц": the report of the norm table check, as tch-norms-cli
// --check-tables prints it, in read-only monospace text broken at the
// window's edge, with the problem lines highlighted; the summary above it.
// "Проверить снова" checks the tables afresh (they may have been edited
// meanwhile).
class TableCheckWindow : public QDialog {
  Q_OBJECT

 public:
  explicit TableCheckWindow(DataRoot dataRoot, QWidget* parent = nullptr);

  // Checks the tables and shows the report.
  void Recheck();

  const TableSetCheck& check() const { return check_; }
  const DataRoot& dataRoot() const { return dataRoot_; }
  QPlainTextEdit* reportView() const { return report_; }
  QLabel* summary() const { return summary_; }

 private:
  void HighlightProblems();

  DataRoot dataRoot_;
  TableSetCheck check_;
  bool examplesPassed_ = true;
  QLabel* summary_ = nullptr;
  QPlainTextEdit* report_ = nullptr;
  QPushButton* recheckButton_ = nullptr;
  QPushButton* closeButton_ = nullptr;
};

// Adds "Проверить таблицы" to the results window's "Нормы" menu: it checks
// the tables under `dataRoot` and shows the report in one window, brought
// forward and checked afresh on each use.
void InstallTableCheckCommand(ResultsWindow& window, const DataRoot& dataRoot);
// The same, the folder asked at each use (the table set may be switched).
void InstallTableCheckCommand(ResultsWindow& window, std::function<DataRoot()> dataRoot);

}  // namespace tch::ui
