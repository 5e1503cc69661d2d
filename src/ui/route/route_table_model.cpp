/*
 * Holds the stations of a route and serves each cell as an integer, turned into text only for
 * display. Edits, insertions and deletions are checked first and then pushed as commands on the
 * undo stack, whose push runs the redo function at once, so PutField, PutStation and TakeStation
 * make the first change as well as its repeats. Commands remember plain row numbers, which stay
 * right only while every change to stations_ after construction goes through the stack.
 */
#include "ui/route/route_table_model.h"

#include <QUndoCommand>
#include <QUndoStack>
#include <algorithm>
#include <functional>
#include <utility>

#include "text/error.h"
#include "text/integer_text.h"
#include "text/messages.h"
#include "ui/route/spin_edit.h"
#include "ui/route/station_items.h"

namespace tch::ui {
namespace {

// A text that ParseStationNumber refuses with an Error counts as 0. A parsed number is held within
// 0 to kMaxNumber, so a parsed 120000 becomes 99999.
std::int32_t NumberOf(const StationEntry& e) {
  try {
    return std::clamp<std::int32_t>(ParseStationNumber(e.numberText), 0,
                                    RouteTableModel::kMaxNumber);
  } catch (const Error&) {
    return 0;
  }
}

// One change of the table, done and undone by the two functions given.
class TableEdit : public QUndoCommand {
 public:
  TableEdit(const QString& text, std::function<void()> redo, std::function<void()> undo)
      : QUndoCommand(text), redo_(std::move(redo)), undo_(std::move(undo)) {}
  void redo() override { redo_(); }
  void undo() override { undo_(); }

 private:
  std::function<void()> redo_;
  std::function<void()> undo_;
};

}  // namespace

// Typed 12 gives 12 and no note; 1500 gives 1000 and -5 gives 0, both with a note. A text that is
// no whole number, an empty one included, gives 0 with a note of its own.
TypedLength ReadTypedLength(const QString& typed) {
  const QString text = typed.trimmed();
  const std::string shown = text.toStdString();
  int value = 0;
  if (!SpinEdit::WholeNumber(text, value))
    return {0, QString::fromStdString(messages::LengthNotWhole(shown))};
  const int km = std::clamp(value, 0, RouteTableModel::kMaxLengthKm);
  if (km == value) return {km, QString()};
  return {km, QString::fromStdString(messages::LengthKeptAtBound(shown, km))};
}

// The numbers are rewritten before any command exists, so undoing everything leads back to the
// rewritten texts, not to the caller's: a number given as 007 stays 7.
RouteTableModel::RouteTableModel(const std::vector<StationEntry>& stations, QObject* parent)
    : QAbstractTableModel(parent), stations_(stations), undoStack_(new QUndoStack(this)) {
  // The number as the table keeps and shows it: digits, no leading zeros.
  for (StationEntry& e : stations_) e.numberText = IntegerText(NumberOf(e));
}

QString RouteTableModel::ColumnTitle(int column) {
  static const QString titles[kColumnCount] = {
      QStringLiteral("Номер"),        QStringLiteral("Тип станции"),
      QStringLiteral("Тип транзита"), QStringLiteral("Прием"),
      QStringLiteral("Передача"),     QStringLiteral("Линейное оборудование"),
      QStringLiteral("Длина, км")};
  return column >= 0 && column < kColumnCount ? titles[column] : QString();
}

const QStringList& RouteTableModel::ColumnItems(int column) {
  static const QStringList none;
  switch (column) {
    case kKind:
      return StationKindItems();
    case kTransit:
      return TransitTypeItems();
    case kReceive:
    case kTransmit:
      return ChannelEquipmentItems();
    case kLine:
      return LineEquipmentItems();
    default:
      return none;
  }
}

// A cell has no children in a flat table, so a valid parent has no rows.
int RouteTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(stations_.size());
}

int RouteTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

// The row is not checked here; data() and setData() check the index before they call. A column
// without a case of its own reads the length.
int RouteTableModel::Field(int row, int column) const {
  const StationEntry& e = stations_[static_cast<std::size_t>(row)];
  switch (column) {
    case kNumber:
      return NumberOf(e);
    case kKind:
      return static_cast<int>(StationKindOf(e.isTerminal));
    case kTransit:
      return e.transitType;
    case kReceive:
      return e.receiveEquipment;
    case kTransmit:
      return e.transmitEquipment;
    case kLine:
      return e.lineEquipment;
    default:
      return e.lengthKm;
  }
}

QVariant RouteTableModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
  const int value = Field(index.row(), index.column());
  switch (role) {
    case Qt::EditRole:
      return value;
    case Qt::DisplayRole: {
      if (index.column() == kNumber || index.column() == kLength) return QString::number(value);
      const QStringList& items = ColumnItems(index.column());
      // An index of -1, nothing chosen, shows as an empty cell, and so does one past the end of
      // the list.
      return value >= 0 && value < items.size() ? items[value] : QString();
    }
    case Qt::TextAlignmentRole:
      if (index.column() == kNumber || index.column() == kLength)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
      return {};
    default:
      return {};
  }
}

QVariant RouteTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) return ColumnTitle(section);
  return section + 1;
}

Qt::ItemFlags RouteTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

bool RouteTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid)) return false;
  const int row = index.row();
  const int column = index.column();
  int now = 0;
  if (column == kLength) {
    // A length is not refused: whatever was typed ends as a number from 0 to kMaxLengthKm, and the
    // note tells the user when that differs.
    const TypedLength length = ReadTypedLength(value.toString());
    now = length.km;
    if (!length.note.isEmpty()) emit noted(length.note);
  } else {
    bool isNumber = false;
    now = value.toInt(&isNumber);
    // The list columns accept -1 for nothing chosen, while the number and the kind start at 0. The
    // highest list value is the last item's index, so the kind, with two items, takes 0 or 1.
    const int lowest = column == kNumber || column == kKind ? 0 : -1;
    const int highest =
        column == kNumber ? kMaxNumber : static_cast<int>(ColumnItems(column).size()) - 1;
    if (!isNumber || now < lowest || now > highest) return false;
  }
  const int before = Field(row, column);
  // An unchanged value pushes no command, so Ctrl+Z never meets a step that does nothing.
  if (now != before) {
    // The functions keep the row and column instead of the QModelIndex, which is not meant to
    // outlive later insertions and deletions. The stack undoes in reverse order, so the row again
    // means the same station when its turn comes.
    undoStack_->push(new TableEdit(
        QStringLiteral("Строка %1: %2").arg(row + 1).arg(ColumnTitle(column)),
        [this, row, column, now] { PutField(row, column, now); },
        [this, row, column, before] { PutField(row, column, before); }));
  } else {
    // Shown again as kept, the typed text the editor held replaced.
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
  }
  return true;
}

void RouteTableModel::PutField(int row, int column, int value) {
  StationEntry& e = stations_[static_cast<std::size_t>(row)];
  switch (column) {
    case kNumber:
      e.numberText = IntegerText(value);
      break;
    case kKind:
      e.isTerminal = value == static_cast<int>(StationKind::kTerminal);
      break;
    case kTransit:
      e.transitType = value;
      break;
    case kReceive:
      e.receiveEquipment = value;
      break;
    case kTransmit:
      e.transmitEquipment = value;
      break;
    case kLine:
      e.lineEquipment = value;
      break;
    default:
      e.lengthKm = value;
      break;
  }
  const QModelIndex changed = this->index(row, column);
  emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::EditRole});
}

void RouteTableModel::InsertStation(int row, const StationEntry& station) {
  // A row outside the table is moved to the nearer end: -3 inserts at the top, and anything past
  // rowCount() appends.
  row = std::clamp(row, 0, rowCount());
  StationEntry kept = station;
  kept.numberText = IntegerText(NumberOf(station));
  undoStack_->push(new TableEdit(
      QStringLiteral("Вставка строки %1").arg(row + 1),
      [this, row, kept] { PutStation(row, kept); }, [this, row] { TakeStation(row); }));
}

void RouteTableModel::DeleteStation(int row) {
  if (row < 0 || row >= rowCount()) return;
  // This must be a copy taken before the push, because the push erases the row at once and undo
  // needs the whole station to put it back.
  const StationEntry deleted = stations_[static_cast<std::size_t>(row)];
  undoStack_->push(new TableEdit(
      QStringLiteral("Удаление строки %1").arg(row + 1), [this, row] { TakeStation(row); },
      [this, row, deleted] { PutStation(row, deleted); }));
}

void RouteTableModel::PutStation(int row, const StationEntry& station) {
  // Qt requires the vector to change between the begin and end calls, which let views and
  // persistent indexes follow the shift. A row equal to the size is valid and appends.
  beginInsertRows(QModelIndex(), row, row);
  stations_.insert(stations_.begin() + row, station);
  endInsertRows();
}

void RouteTableModel::TakeStation(int row) {
  beginRemoveRows(QModelIndex(), row, row);
  stations_.erase(stations_.begin() + row);
  endRemoveRows();
}

}  // namespace tch::ui
