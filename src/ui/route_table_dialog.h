#pragma once

#include <QDialog>
#include <vector>

#include "route/station.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace tch::ui {

// "Изменить трассу": the route as a table, one row a station and the seven
// columns of a route file (number, kind, transit, receive, transmit, line,
// length), each list column a drop-down list of the dialog's own items.
// Stations can be changed, inserted and deleted; "Применить" takes the route
// only when the route entry dialog could have produced it (the route file
// reader's rules), and otherwise names the row and the column in the status
// line under the table and puts the focus there.
class RouteTableDialog : public QDialog {
  Q_OBJECT

 public:
  explicit RouteTableDialog(const std::vector<StationEntry>& stations, QWidget* parent = nullptr);

  // The stations as the table holds them.
  std::vector<StationEntry> stations() const;
  QTableWidget* table() const { return table_; }
  // The refusal shown under the table; empty when there is none.
  QString status() const;

  // The columns, in file order.
  enum Column { kNumber, kKind, kTransit, kReceive, kTransmit, kLine, kLength, kColumnCount };

  // "Вставить станцию": a transit station with nothing chosen before the
  // current row (after the first station when that is current).
  void InsertStation();
  // "Удалить станцию": the current row.
  void DeleteStation();
  // "Применить": accepts the dialog when the route passes the check.
  bool Apply();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void InsertRow(int row, const StationEntry& station);

  QTableWidget* table_ = nullptr;
  QLabel* status_ = nullptr;
  QPushButton* insertButton_ = nullptr;
  QPushButton* deleteButton_ = nullptr;
  QPushButton* applyButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
};

}  // namespace tch::ui
