#pragma once

#include <QDialog>
#include <vector>

#include "route/station.h"
#include "ui/route/route_table_model.h"

class QLabel;
class QPushButton;
class QTableView;

namespace tch::ui {

class RouteTableDelegate;

// "Изменить трассу": the route as a table, one row a station and the seven
// columns of a route file (number, kind, transit, receive, transmit, line,
// length), each list column a drop-down list of the dialog's own items while
// a cell is edited. Stations can be changed, inserted and deleted, and every
// change undone with Ctrl+Z until the table is closed; "Применить" takes the
// route only when the route entry dialog could have produced it (the route
// file reader's rules), and otherwise names the row and the column in the
// message line under the table and puts the focus there. Closing without
// applying asks first when the table holds changes.
class RouteTableDialog : public QDialog {
  Q_OBJECT

 public:
  explicit RouteTableDialog(const std::vector<StationEntry>& stations, QWidget* parent = nullptr);

  // The stations as the table holds them.
  std::vector<StationEntry> stations() const;
  QTableView* table() const { return table_; }
  RouteTableModel* model() const { return model_; }
  // The message line under the table (a refusal, or a value kept other than
  // typed); empty when there is none.
  QString status() const;

  // The columns, in file order.
  using Column = RouteTableModel::Column;
  using enum RouteTableModel::Column;

  // "Вставить станцию": a transit station with nothing chosen before the
  // current row (after the first station when that is current).
  void InsertStation();
  // "Удалить станцию": the current row.
  void DeleteStation();
  // "Применить": accepts the dialog when the route passes the check.
  bool Apply();
  // Escape, "Отмена" or the window's close button: asks whether to apply
  // the changes when there are any.
  void reject() override;

 private:
  void SetUpColumns();
  void FitToScreen(int width, int height);
  // Ends the edit of the current cell, if one is open, keeping what it holds.
  void CommitEdit();
  bool HasChanges() const;

  std::vector<StationEntry> original_;
  RouteTableModel* model_ = nullptr;
  RouteTableDelegate* delegate_ = nullptr;
  QTableView* table_ = nullptr;
  QLabel* status_ = nullptr;
  QPushButton* insertButton_ = nullptr;
  QPushButton* deleteButton_ = nullptr;
  QPushButton* applyButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
};

}  // namespace tch::ui
