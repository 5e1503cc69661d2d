#pragma once

#include <QDialog>
#include <QString>
#include <filesystem>
#include <optional>
#include <string>

#include "tables/table_grid.h"

class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace tch::ui {

// "Изменить таблицу": one norm table as a grid, rows its lines (from 0),
// columns its fields (from 1), each cell checked as the table check checks
// it, a problem in red with what is wrong in its tool tip. "Сохранить" writes
// the table whole, in its own code page and line ends; closing with changes
// not saved asks first.
class TableGridEditor : public QDialog {
  Q_OBJECT

 public:
  // The table file `file`, which the catalogue names `catalogPath`.
  TableGridEditor(std::filesystem::path file, std::string catalogPath, QWidget* parent = nullptr);

  QTableWidget* grid() const { return table_; }
  const TableGrid& tableGrid() const { return grid_; }
  // How many problems the cells have now.
  int problemCount() const { return problems_; }
  bool isModified() const { return modified_; }

  // Writes the table; the message for the user when it cannot be.
  std::optional<QString> Save();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Fill();
  void onItemChanged(QTableWidgetItem* item);
  void Recheck();
  void onSaveClicked();

  std::filesystem::path file_;
  std::string catalogPath_;
  TableGrid grid_;
  QTableWidget* table_ = nullptr;
  QLabel* summary_ = nullptr;
  QPushButton* saveButton_ = nullptr;
  QPushButton* closeButton_ = nullptr;
  int problems_ = 0;
  bool modified_ = false;
  bool filling_ = false;
};

// Writes a table's bytes whole or not at all; the message when it cannot.
std::optional<QString> SaveTableFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace tch::ui
