#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <vector>

#include "route/station.h"

class QUndoStack;

namespace tch::ui {

// The section length as the route table takes it from typed text, by the
// route entry dialog's rule: a whole number from 0 to 1000 km, a number
// outside set to the nearer bound, a text that is no whole number read as 0.
// `note` says what was typed and what was kept when the two differ, and is
// empty otherwise.
struct TypedLength {
  int km = 0;
  QString note;
};
TypedLength ReadTypedLength(const QString& typed);

// The stations of "Изменить трассу" as a table: one row a station, the seven
// columns of a route file. The edit role of a cell is a number: the station
// number, the kind (0 transit, 1 terminal), the index of a list item (-1 for
// nothing chosen) or the length in km; the display role is the text shown.
// Every change (a cell, a station inserted or deleted) goes on the undo
// stack, so that it can be undone until the table is closed.
class RouteTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The columns, in file order.
  enum Column { kNumber, kKind, kTransit, kReceive, kTransmit, kLine, kLength, kColumnCount };
  static constexpr int kMaxNumber = 99999;
  static constexpr int kMaxLengthKm = 1000;

  explicit RouteTableModel(const std::vector<StationEntry>& stations, QObject* parent = nullptr);

  // The column's title, as the header shows it.
  static QString ColumnTitle(int column);
  // The items a list column offers after "nothing chosen" (the kind column:
  // its two items, without "nothing chosen"); empty for a number column.
  static const QStringList& ColumnItems(int column);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Sets a cell (edit role). A length is read from its text by
  // ReadTypedLength, and a length kept other than typed is noted (noted());
  // any other value out of its column's range is refused.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

  // Inserts `station` before `row` (at the end when row is rowCount()).
  void InsertStation(int row, const StationEntry& station);
  // Deletes the station of `row`.
  void DeleteStation(int row);

  const std::vector<StationEntry>& stations() const { return stations_; }
  QUndoStack* undoStack() const { return undoStack_; }

 signals:
  // A value was kept other than typed; `text` says what and why.
  void noted(const QString& text);

 private:
  int Field(int row, int column) const;
  void PutField(int row, int column, int value);
  void PutStation(int row, const StationEntry& station);
  void TakeStation(int row);

  std::vector<StationEntry> stations_;
  QUndoStack* undoStack_ = nullptr;
};

}  // namespace tch::ui
