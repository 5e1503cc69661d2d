/*
 * Lets the user edit a copy of the route's stations in a table and hands it back only when the
 * check passes. The model holds the working stations and the undo stack, the delegate makes the
 * cell editors, and the dialog keeps the original list to tell whether anything changed.
 * Inserting, deleting, applying and leaving all start with CommitEdit, so a value still being
 * typed is in the model before they act. Apply accepts the dialog or points at the refused cell,
 * and reject asks first when there are unapplied changes.
 */
#include "ui/route/route_table_dialog.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>

#include "route/route_file.h"
#include "route/route_file_writer.h"
#include "ui/route/route_document.h"
#include "ui/route/route_table_delegate.h"

namespace tch::ui {
namespace {

// Room left around the dialog for the window's frame and title bar, which
// are not known before it is shown.
constexpr int kFrameRoomX = 16;
constexpr int kFrameRoomY = 48;

// The widest of `texts` in the view's font, with the room a cell leaves
// around its text.
int WidestText(const QWidget* view, const QStringList& texts) {
  // An empty list gives just the 16 pixels of room, which leaves the column's width to its header.
  int widest = 0;
  for (const QString& text : texts)
    widest = std::max(widest, view->fontMetrics().horizontalAdvance(text));
  return widest + 16;
}

}  // namespace

// The stations are copied twice: into the model, which is edited, and into original_, which stays
// as it was for HasChanges.
RouteTableDialog::RouteTableDialog(const std::vector<StationEntry>& stations, QWidget* parent)
    : QDialog(parent), original_(stations) {
  setObjectName(QStringLiteral("RouteTable"));
  setWindowTitle(QStringLiteral("Изменить трассу"));
  auto* layout = new QVBoxLayout(this);

  model_ = new RouteTableModel(stations, this);
  delegate_ = new RouteTableDelegate(this);
  table_ = new QTableView(this);
  table_->setObjectName(QStringLiteral("RouteTableView"));
  table_->setModel(model_);
  table_->setItemDelegate(delegate_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                          QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  // Every row as high as the first: a long route is laid out without
  // measuring each row.
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Must follow setModel: the header has no sections to size until the view has a model.
  SetUpColumns();
  // Starts with a current cell, so the insert and delete buttons have a row to work on at once.
  if (model_->rowCount() > 0) table_->setCurrentIndex(model_->index(0, kNumber));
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
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter pressed in the
    // table could then set one off.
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
  // The model's own notes share the label with the messages of DeleteStation and Apply, so the
  // latest text replaces the one before.
  connect(model_, &RouteTableModel::noted, status_, &QLabel::setText);

  // Ctrl+Z and Ctrl+Shift+Z (Ctrl+Y): the changes of this opening, one by one.
  QAction* undo = model_->undoStack()->createUndoAction(this, QStringLiteral("Отменить"));
  undo->setShortcuts(QKeySequence::Undo);
  addAction(undo);
  QAction* redo = model_->undoStack()->createRedoAction(this, QStringLiteral("Повторить"));
  redo->setShortcuts(QKeySequence::Redo);
  addAction(redo);
  // A station back (undone deletion) or gone (deletion, undone insertion):
  // the row it stands in, or the row now in its place, becomes the current.
  connect(model_, &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex&, int first, int) {
            table_->setCurrentIndex(model_->index(first, kNumber));
          });
  connect(model_, &QAbstractItemModel::rowsRemoved, this,
          [this](const QModelIndex&, int first, int) {
            // With the last of 4 rows removed, first is 3 and rows is 3, so row 2 becomes current.
            // An emptied table has no row to select.
            if (const int rows = model_->rowCount(); rows > 0)
              table_->setCurrentIndex(model_->index(std::min(first, rows - 1), kNumber));
          });

  // Wide enough for every column beside the row numbers and a scroll bar.
  int width = table_->verticalHeader()->sizeHint().width() + 2 * table_->frameWidth() +
              table_->verticalScrollBar()->sizeHint().width();
  for (int c = 0; c < kColumnCount; ++c) width += table_->columnWidth(c);
  const QMargins margins = layout->contentsMargins();
  // 420 is the height wanted; FitToScreen lowers it on a small screen.
  FitToScreen(width + margins.left() + margins.right() + 8, 420);
}

void RouteTableDialog::SetUpColumns() {
  QHeaderView* header = table_->horizontalHeader();
  // The text columns as wide as their widest item, measured from the lists
  // rather than from the rows; the equipment columns at fixed widths.
  for (int c = 0; c < kColumnCount; ++c) {
    QStringList texts = RouteTableModel::ColumnItems(c);
    // The number and length columns are measured by their largest allowed value in place of list
    // items.
    if (c == kNumber) texts = {QString::number(RouteTableModel::kMaxNumber)};
    if (c == kLength) texts = {QString::number(RouteTableModel::kMaxLengthKm)};
    table_->setColumnWidth(c, std::max(header->sectionSizeHint(c), WidestText(table_, texts)));
  }
  table_->setColumnWidth(kReceive, 200);
  table_->setColumnWidth(kTransmit, 200);
  table_->setColumnWidth(kLine, 230);
}

// Takes the wanted size or the screen's free area less the frame room, whichever is smaller. On a
// free area of 1366 by 768 the limits are 1350 and 720, so a height of 420 stays as it is.
void RouteTableDialog::FitToScreen(int width, int height) {
  const QRect room = screen()->availableGeometry();
  resize(std::min(width, room.width() - kFrameRoomX),
         std::min(height, room.height() - kFrameRoomY));
}

std::vector<StationEntry> RouteTableDialog::stations() const { return model_->stations(); }

QString RouteTableDialog::status() const { return status_->text(); }

// Finishes the edit in the current cell, if an editor is open there, by sending the delegate's
// signals that the view listens to. The commit has to come before the close, because closing gives
// up the editor and the text in it.
void RouteTableDialog::CommitEdit() {
  const QModelIndex current = table_->currentIndex();
  if (QWidget* editor = current.isValid() ? table_->indexWidget(current) : nullptr) {
    emit delegate_->commitData(editor);
    emit delegate_->closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

// Puts the new station before the current row, but never ahead of an existing first station. With
// 5 rows and no current one it goes in at row 4, before the last station; with row 0 current it
// goes in at row 1; in an empty table it becomes row 0.
void RouteTableDialog::InsertStation() {
  CommitEdit();
  const int rows = model_->rowCount();
  int row = table_->currentIndex().row();
  if (row < 0) row = rows > 0 ? rows - 1 : 0;
  if (row == 0 && rows > 0) row = 1;
  StationEntry station;
  station.lengthKm = 100;
  // The number of the station before it, as the dialog keeps it.
  if (row > 0)
    station.numberText = model_->stations()[static_cast<std::size_t>(row - 1)].numberText;
  else
    station.numberText = "21153";
  model_->InsertStation(row, station);
  // Comes after the insertion because the rowsInserted handler makes the number cell current; this
  // moves on to the transit cell, as the number is already filled in.
  table_->setCurrentIndex(model_->index(row, kTransit));
  status_->clear();
}

// The row is read once, before the deletion, since the rowsRemoved handler then moves the current
// cell. The message counts rows from 1, so row 2 is reported as 3.
void RouteTableDialog::DeleteStation() {
  CommitEdit();
  const int row = table_->currentIndex().row();
  if (row < 0) return;
  model_->DeleteStation(row);
  status_->setText(QStringLiteral("Строка %1 удалена; Ctrl+Z возвращает её.").arg(row + 1));
}

// Returns true once the dialog is accepted. On a refusal it returns false, keeps the dialog open,
// selects the cell at fault and shows the reason.
bool RouteTableDialog::Apply() {
  CommitEdit();
  try {
    CheckRouteEntries(model_->stations(), "route", 1);
  } catch (const RouteFileError& refused) {
    const int row = static_cast<int>(refused.line()) - 1;
    QString text = QStringLiteral("Строка %1").arg(refused.line());
    int column = kNumber;
    if (refused.field()) {
      // The field's value is used directly as a column index, so the order of the fields and that
      // of the table's columns must stay the same.
      column = static_cast<int>(*refused.field());
      text += QStringLiteral(", поле %1 «%2»")
                  .arg(column + 1)
                  .arg(RouteTableModel::ColumnTitle(column));
    }
    // A refusal whose line matches no row, as may happen with an empty table, still shows its text
    // but moves nothing.
    if (row >= 0 && row < model_->rowCount()) {
      const QModelIndex cell = model_->index(row, column);
      table_->setCurrentIndex(cell);
      table_->scrollTo(cell);
      if (refused.field()) table_->setFocus(Qt::OtherFocusReason);
    }
    status_->setText(text + QStringLiteral(": ") + QString::fromUtf8(refused.reason()));
    return false;
  }
  status_->clear();
  accept();
  return true;
}

// Compares contents rather than asking the undo stack, so a change typed back by hand counts as no
// change.
bool RouteTableDialog::HasChanges() const { return !SameStations(model_->stations(), original_); }

// Qt also calls this for Escape and for the window's close button, so every way of leaving without
// applying passes through the question.
void RouteTableDialog::reject() {
  CommitEdit();
  if (!HasChanges()) {
    QDialog::reject();
    return;
  }
  QMessageBox box(QMessageBox::Question, windowTitle(),
                  QStringLiteral("Изменения трассы в таблице не применены. Применить их?"),
                  QMessageBox::Apply | QMessageBox::Discard | QMessageBox::Cancel, this);
  box.setObjectName(QStringLiteral("UnappliedTableQuestion"));
  box.setTextFormat(Qt::PlainText);
  box.button(QMessageBox::Apply)->setText(QStringLiteral("Применить"));
  box.button(QMessageBox::Discard)->setText(QStringLiteral("Не применять"));
  box.button(QMessageBox::Cancel)->setText(QStringLiteral("Отмена"));
  box.setDefaultButton(QMessageBox::Apply);
  // Escape in the question means going back to the table, not dropping the changes.
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Apply:
      // The result is not needed: a refused Apply leaves the table open with the reason in the
      // status line.
      Apply();
      break;
    case QMessageBox::Discard:
      QDialog::reject();
      break;
    default:
      break;
  }
}

}  // namespace tch::ui
