/*
 * Edits a route as a table with one row for each station and a live combo box or spin box in each
 * cell. The controls are the only store of the edited values: InsertRow fills them from an entry,
 * and stations() reads them back. Apply has the entries checked and accepts the dialog only if
 * they pass; a refusal is shown in the status label and its place is selected. The list given to
 * the constructor is never changed, so the edited route has to be read through stations().
 */
#include "ui/route_table_dialog.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "route/route_file.h"
#include "route/route_file_writer.h"
#include "text/error.h"
#include "text/integer_text.h"
#include "ui/route_dialog.h"

namespace tch::ui {
namespace {

// Apply indexes these texts with the number of the refused field, so their order must stay that of
// the columns.
const QString kHeaders[RouteTableDialog::kColumnCount] = {
    QStringLiteral("Номер"),        QStringLiteral("Тип станции"),
    QStringLiteral("Тип транзита"), QStringLiteral("Прием"),
    QStringLiteral("Передача"),     QStringLiteral("Линейное оборудование"),
    QStringLiteral("Длина, км")};

const QStringList& StationKindItems() {
  static const QStringList items = {QStringLiteral("Транзитная"), QStringLiteral("Оконечная")};
  return items;
}

// A list column: its first item, empty, is "nothing chosen" (-1).
QComboBox* MakeList(const QStringList& items, int index, bool withNothing) {
  // Created without a parent, because setCellWidget hands the list over to the table.
  auto* list = new QComboBox;
  list->setEditable(false);
  if (withNothing) list->addItem(QString());
  list->addItems(items);
  list->setMaxVisibleItems(15);
  // The empty item moves the others down by one: -1 selects item 0, and equipment 4 selects item
  // 5. stations() takes the one off again.
  list->setCurrentIndex(withNothing ? index + 1 : index);
  return list;
}

QSpinBox* MakeSpin(int maximum, int value) {
  auto* spin = new QSpinBox;
  // The range is set before the value because the spin box clamps to it: a length of 1200 would
  // show as 1000.
  spin->setRange(0, maximum);
  spin->setValue(value);
  spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  return spin;
}

std::int32_t NumberOf(const StationEntry& e) {
  try {
    return ParseStationNumber(e.numberText);
  } catch (const Error&) {
    // A number that cannot be parsed opens as 0, the lowest value the number cell can show.
    return 0;
  }
}

}  // namespace

RouteTableDialog::RouteTableDialog(const std::vector<StationEntry>& stations, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("RouteTable"));
  setWindowTitle(QStringLiteral("Изменить трассу"));
  auto* layout = new QVBoxLayout(this);

  table_ = new QTableWidget(0, kColumnCount, this);
  table_->setObjectName(QStringLiteral("RouteTableView"));
  QStringList headers;
  for (const QString& header : kHeaders) headers << header;
  table_->setHorizontalHeaderLabels(headers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  for (std::size_t i = 0; i < stations.size(); ++i) InsertRow(static_cast<int>(i), stations[i]);
  table_->resizeColumnsToContents();
  // The fixed widths replace the fitted ones for the equipment columns, so they must come after
  // the fitting.
  table_->setColumnWidth(kReceive, 200);
  table_->setColumnWidth(kTransmit, 200);
  table_->setColumnWidth(kLine, 230);
  // Inserting and deleting work on the current row, so one is chosen from the start.
  if (table_->rowCount() > 0) table_->setCurrentCell(0, kNumber);
  layout->addWidget(table_, 1);

  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("RouteTableStatus"));
  status_->setWordWrap(true);
  status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QPalette palette = status_->palette();
  palette.setColor(QPalette::WindowText, Qt::darkRed);
  status_->setPalette(palette);
  layout->addWidget(status_);

  auto* buttons = new QHBoxLayout;
  const auto button = [&](const char* name, const QString& text) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    // Otherwise Enter pressed in a cell could press one of the dialog's buttons.
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  insertButton_ = button("InsertStationButton", QStringLiteral("Вставить станцию"));
  deleteButton_ = button("DeleteStationButton", QStringLiteral("Удалить станцию"));
  buttons->addStretch(1);
  applyButton_ = button("ApplyButton", QStringLiteral("Применить"));
  cancelButton_ = button("CancelButton", QStringLiteral("Отмена"));
  layout->addLayout(buttons);

  connect(insertButton_, &QPushButton::clicked, this, [this] { InsertStation(); });
  connect(deleteButton_, &QPushButton::clicked, this, [this] { DeleteStation(); });
  connect(applyButton_, &QPushButton::clicked, this, [this] { Apply(); });
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

  // Wide enough for every column beside the row numbers and a scroll bar.
  int width = table_->verticalHeader()->sizeHint().width() + 2 * table_->frameWidth() +
              table_->verticalScrollBar()->sizeHint().width();
  // Uses the final column widths, so this must follow every change made to them above.
  for (int c = 0; c < kColumnCount; ++c) width += table_->columnWidth(c);
  const QMargins margins = layout->contentsMargins();
  resize(width + margins.left() + margins.right() + 8, 420);
}

// Rows from `row` on move down by one; a `row` equal to the row count appends.
void RouteTableDialog::InsertRow(int row, const StationEntry& e) {
  table_->insertRow(row);
  table_->setCellWidget(row, kNumber, MakeSpin(99999, NumberOf(e)));
  // A station is always one of the two types, so this list has no empty item.
  table_->setCellWidget(row, kKind, MakeList(StationKindItems(), e.isTerminal ? 1 : 0, false));
  table_->setCellWidget(row, kTransit, MakeList(TransitTypeItems(), e.transitType, true));
  table_->setCellWidget(row, kReceive, MakeList(ChannelEquipmentItems(), e.receiveEquipment, true));
  table_->setCellWidget(row, kTransmit,
                        MakeList(ChannelEquipmentItems(), e.transmitEquipment, true));
  table_->setCellWidget(row, kLine, MakeList(LineEquipmentItems(), e.lineEquipment, true));
  table_->setCellWidget(row, kLength, MakeSpin(1000, e.lengthKm));
  // A click into a cell's control makes its row the current one.
  for (int c = 0; c < kColumnCount; ++c) {
    QWidget* control = table_->cellWidget(row, c);
    control->setObjectName(QStringLiteral("RouteTableCell%1").arg(c));
    control->installEventFilter(this);
  }
}

std::vector<StationEntry> RouteTableDialog::stations() const {
  std::vector<StationEntry> out;
  const auto list = [&](int row, int column) {
    // The casts here and below are not checked: they rely on InsertRow having put a list or a spin
    // box in exactly these columns.
    return qobject_cast<QComboBox*>(table_->cellWidget(row, column))->currentIndex() - 1;
  };
  const auto spin = [&](int row, int column) {
    return qobject_cast<QSpinBox*>(table_->cellWidget(row, column))->value();
  };
  for (int row = 0; row < table_->rowCount(); ++row) {
    StationEntry e;
    e.numberText = IntegerText(spin(row, kNumber));
    // The type list has no empty item, so adding one cancels the subtraction in the helper:
    // "Оконечная" is item 1, giving 1 - 1 + 1 == 1.
    e.isTerminal = list(row, kKind) + 1 == 1;
    e.transitType = list(row, kTransit);
    e.receiveEquipment = list(row, kReceive);
    e.transmitEquipment = list(row, kTransmit);
    e.lineEquipment = list(row, kLine);
    e.lengthKm = spin(row, kLength);
    out.push_back(std::move(e));
  }
  return out;
}

bool RouteTableDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    // The control is searched for each time because its row number changes when rows above it are
    // inserted or deleted.
    for (int row = 0; row < table_->rowCount(); ++row)
      for (int column = 0; column < kColumnCount; ++column)
        if (table_->cellWidget(row, column) == watched) table_->setCurrentCell(row, column);
  }
  // The event is passed on, so the control still takes the focus as usual.
  return QDialog::eventFilter(watched, event);
}

QString RouteTableDialog::status() const { return status_->text(); }

void RouteTableDialog::InsertStation() {
  const int rows = table_->rowCount();
  int row = table_->currentRow();
  // With no current row the last one is taken, so in a table of three rows the new station lands
  // at row 2, before the last.
  if (row < 0) row = rows > 0 ? rows - 1 : 0;
  // Nothing is inserted ahead of the first station: with row 0 current, the new one becomes row 1,
  // which in a table of one row is the end.
  if (row == 0 && rows > 0) row = 1;
  StationEntry station;
  station.lengthKm = 100;
  // The number of the station before it, as the dialog keeps it.
  if (row > 0)
    station.numberText = stations()[static_cast<std::size_t>(row - 1)].numberText;
  else
    station.numberText = "21153";
  InsertRow(row, station);
  table_->setCurrentCell(row, kTransit);
  status_->clear();
}

void RouteTableDialog::DeleteStation() {
  const int row = table_->currentRow();
  if (row < 0) return;
  table_->removeRow(row);
  // The row now in its place, or the last one when it was the last.
  if (const int rows = table_->rowCount(); rows > 0) {
    // Of three rows, deleting row 1 leaves row 1 current, now the former row 2; deleting row 2
    // makes row 1 current.
    const int current = row < rows ? row : rows - 1;
    table_->setCurrentCell(current, 0);
  }
  status_->clear();
}

bool RouteTableDialog::Apply() {
  try {
    // Throws RouteFileError at a refusal, which skips accept() below and keeps the dialog open
    // with the user's values in place.
    CheckRouteEntries(stations(), "route", 1);
  } catch (const RouteFileError& refused) {
    const int row = static_cast<int>(refused.line()) - 1;
    QString text = QStringLiteral("Строка %1").arg(refused.line());
    if (refused.field()) {
      // The field's value serves directly as the column index, so the fields and the table columns
      // must keep the same order.
      const int column = static_cast<int>(*refused.field());
      text += QStringLiteral(", поле %1 «%2»").arg(column + 1).arg(kHeaders[column]);
      // The message is shown even when the line lies outside the table; only the selection is then
      // left out.
      if (row >= 0 && row < table_->rowCount()) {
        table_->setCurrentCell(row, column);
        table_->cellWidget(row, column)->setFocus(Qt::OtherFocusReason);
      }
    } else if (row >= 0 && row < table_->rowCount()) {
      // A refusal that names no field concerns the station as a whole, so its row is selected at
      // the number.
      table_->setCurrentCell(row, kNumber);
    }
    status_->setText(text + QStringLiteral(": ") + QString::fromUtf8(refused.reason()));
    return false;
  }
  status_->clear();
  accept();
  return true;
}

}  // namespace tch::ui
