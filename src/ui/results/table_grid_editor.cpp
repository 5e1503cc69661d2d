/*
 * Edits one norm table as a grid of text cells standing over grid_, which holds the fields the
 * lines really have. An edit goes from the cell into grid_ in onItemChanged(), then Recheck()
 * checks the whole grid and paints the cells; saving takes its bytes from grid_, not from the
 * widget. Painting a cell raises itemChanged just as typing does, so filling_ is set while the
 * code itself changes cells, and edits are taken only while it is false.
 */
#include "ui/results/table_grid_editor.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <map>
#include <utility>

#include "io/output_file.h"
#include "tables/norm_table.h"
#include "ui/app/app_services.h"

namespace tch::ui {
namespace {

// Wins over kNoField: Recheck() looks for a problem first, so a missing field with a problem is
// red, not grey.
const QColor kProblem(0xff, 0xd0, 0xd0);
const QColor kNoField(0xee, 0xee, 0xee);

}  // namespace

// No value means the file is written. Only io::WriteError becomes a message; another exception
// passes on to the caller.
std::optional<QString> SaveTableFile(const std::filesystem::path& file, std::string_view bytes) {
  try {
    io::WriteFile(file, bytes);
  } catch (const io::WriteError& failure) {
    return QString::fromUtf8(failure.what());
  }
  return std::nullopt;
}

TableGridEditor::TableGridEditor(std::filesystem::path file, std::string catalogPath,
                                 QWidget* parent)
    : QDialog(parent), file_(std::move(file)), catalogPath_(std::move(catalogPath)) {
  setObjectName(QStringLiteral("TableGridEditor"));
  // Qt shows its modified mark at [*] once setWindowModified(true) is called, so the title need
  // not be set again.
  setWindowTitle(
      QStringLiteral("Изменить таблицу %1[*]").arg(QString::fromStdString(catalogPath_)));
  summary_ = new QLabel(this);
  summary_->setObjectName(QStringLiteral("TableGridSummary"));
  table_ = new QTableWidget(this);
  table_->setObjectName(QStringLiteral("TableGrid"));
  saveButton_ = new QPushButton(QStringLiteral("Сохранить"), this);
  saveButton_->setObjectName(QStringLiteral("SaveTableButton"));
  closeButton_ = new QPushButton(QStringLiteral("Закрыть"), this);
  closeButton_->setObjectName(QStringLiteral("CloseButton"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(summary_, 1);
  buttons->addWidget(saveButton_);
  buttons->addWidget(closeButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QString::fromStdString(file_.string()), this));
  layout->addWidget(table_, 1);
  layout->addLayout(buttons);
  resize(900, 560);

  // An unreadable file ends the construction with an exception, so whoever makes an editor has to
  // be ready for one.
  const std::optional<std::string> bytes = ReadRegularFile(file_);
  if (!bytes) throw std::runtime_error("Таблица " + file_.string() + " не читается");
  grid_ = ReadTableGrid(*bytes);
  Fill();
  connect(table_, &QTableWidget::itemChanged, this,
          [this](QTableWidgetItem* item) { RunGuarded([&] { onItemChanged(item); }); });
  connect(saveButton_, &QPushButton::clicked, this, Guarded([this] { onSaveClicked(); }));
  connect(closeButton_, &QPushButton::clicked, this, &QDialog::close);
}

// Gives every place an item, also where a line has no field, so that Recheck() can colour it. With
// lines of 3 and 5 fields there are 6 columns, and the first line ends in 3 empty cells.
void TableGridEditor::Fill() {
  filling_ = true;
  // One column more than the longest line, to add a field to any line.
  const int columns = static_cast<int>(grid_.Columns()) + 1;
  table_->setRowCount(static_cast<int>(grid_.rows.size()));
  table_->setColumnCount(columns);
  QStringList lines, fields;
  for (std::size_t row = 0; row < grid_.rows.size(); ++row) lines << QString::number(row);
  for (int column = 1; column <= columns; ++column) fields << QString::number(column);
  table_->setVerticalHeaderLabels(lines);
  table_->setHorizontalHeaderLabels(fields);
  for (int row = 0; row < table_->rowCount(); ++row) {
    const auto& present = grid_.rows[static_cast<std::size_t>(row)];
    for (int column = 0; column < columns; ++column) {
      const bool has = column < static_cast<int>(present.size());
      auto* item = new QTableWidgetItem(
          has ? QString::fromStdString(present[static_cast<std::size_t>(column)]) : QString());
      table_->setItem(row, column, item);
    }
  }
  filling_ = false;
  Recheck();
}

void TableGridEditor::onItemChanged(QTableWidgetItem* item) {
  // Without this test Recheck() would start itself again through the cells it paints.
  if (filling_) return;
  auto& fields = grid_.rows[static_cast<std::size_t>(item->row())];
  const auto column = static_cast<std::size_t>(item->column());
  const std::string text = item->text().toStdString();
  // Typing past the end of a line lengthens it, with empty fields between: in a line of 3 fields,
  // text in the sixth column makes 6, the fourth and fifth empty. Clearing a field the line has
  // leaves it there empty; the line does not get shorter.
  if (column >= fields.size()) {
    if (text.empty()) return;  // nothing typed into a field the line does not have
    fields.resize(column + 1);
  }
  fields[column] = text;
  modified_ = true;
  setWindowModified(true);
  // A field typed into the spare column needs a new spare one.
  if (column + 1 >= static_cast<std::size_t>(table_->columnCount())) {
    filling_ = true;
    const int added = table_->columnCount();
    table_->setColumnCount(added + 1);
    table_->setHorizontalHeaderItem(added, new QTableWidgetItem(QString::number(added + 1)));
    for (int row = 0; row < table_->rowCount(); ++row)
      table_->setItem(row, added, new QTableWidgetItem());
    filling_ = false;
  }
  Recheck();
}

// Checks all lines and goes over every cell, so that the marks of problems since corrected are
// cleared too.
void TableGridEditor::Recheck() {
  std::map<std::pair<int, int>, QString> problems;
  const std::vector<TableProblem> found = CheckTableLines(catalogPath_, grid_.Lines());
  for (const TableProblem& problem : found) {
    const int row = problem.line ? static_cast<int>(*problem.line) : 0;
    int column = problem.field ? static_cast<int>(*problem.field) - 1 : 0;
    column = std::min(column, table_->columnCount() - 1);
    // Problems that fall on the same cell share its tool tip, one to a line.
    QString& what = problems[{row, column}];
    what +=
        (what.isEmpty() ? QString() : QStringLiteral("\n")) + QString::fromStdString(problem.what);
  }
  filling_ = true;
  for (int row = 0; row < table_->rowCount(); ++row) {
    const int present = static_cast<int>(grid_.rows[static_cast<std::size_t>(row)].size());
    for (int column = 0; column < table_->columnCount(); ++column) {
      QTableWidgetItem* item = table_->item(row, column);
      if (item == nullptr) continue;
      const auto problem = problems.find({row, column});
      if (problem != problems.end()) {
        item->setBackground(kProblem);
        item->setToolTip(problem->second);
      } else {
        item->setBackground(column < present ? QBrush() : QBrush(kNoField));
        item->setToolTip(QString());
      }
    }
  }
  filling_ = false;
  // Counts problems, not cells, so it can be higher than the number of red cells.
  problems_ = static_cast<int>(found.size());
  summary_->setText(problems_ == 0 ? QStringLiteral("Ошибок нет.")
                                   : QStringLiteral("<b style=\"color:#a00000\">Ошибок: %1</b> "
                                                    "(ячейки выделены, что не так — в подсказке).")
                                         .arg(problems_));
}

// The whole grid is turned into bytes before the file is touched, so a failure there leaves the
// file as it was. Problems marked in the cells do not prevent saving. The modified state is
// cleared only after a successful write, so closing after a failed one still asks.
std::optional<QString> TableGridEditor::Save() {
  std::string why;
  const std::optional<std::string> bytes = TableGridBytes(grid_, why);
  if (!bytes) return QString::fromStdString(why);
  if (std::optional<QString> failure = SaveTableFile(file_, *bytes)) return failure;
  modified_ = false;
  setWindowModified(false);
  return std::nullopt;
}

void TableGridEditor::onSaveClicked() {
  if (const std::optional<QString> failure = Save()) ShowMessage(*failure);
}

// The close button comes here too, through close(). Cancel, or a save that fails, ignores the
// event and keeps the window open with its edits; Discard goes straight on to accept().
void TableGridEditor::closeEvent(QCloseEvent* event) {
  if (modified_) {
    const QMessageBox::StandardButton answer = QMessageBox::question(
        this, windowTitle(), QStringLiteral("Таблица изменена. Сохранить изменения?"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel) {
      event->ignore();
      return;
    }
    if (answer == QMessageBox::Save) {
      if (const std::optional<QString> failure = Save()) {
        ShowMessage(*failure);
        event->ignore();
        return;
      }
    }
  }
  event->accept();
}

}  // namespace tch::ui
