/*
 * Fills a table with one row for each norm that is not fixed, judges the measured values against
 * the sheet, and loads, saves, exports and prints the outcome. The measured column is the only
 * store of the values: Measurements() reads it back whenever the summary, a file or the protocol
 * is built. The measured item of a row carries its Cell number in Qt::UserRole, which ties the row
 * to the sheet. Code that writes to the table raises filling_, so that onItemChanged takes only
 * the user's edits for edits. The sheet is held by reference and must outlive the window.
 */
#include "ui/results/protocol_window.h"

#include <QAction>
#include <QBrush>
#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>

#include "protocol/measurement_keys.h"
#include "protocol/protocol_export.h"
#include "protocol/verdict.h"
#include "report/sheet_writers.h"
#include "ui/app/app_services.h"
#include "ui/app/file_dialogs.h"
#include "ui/app/file_writing.h"
#include "ui/app/qt_text.h"
#include "ui/results/results_window.h"
#include "ui/results/table_set_dialog.h"
#include "ui/sheet/print_protocol.h"
#include "ui/sheet/sheet_commands.h"

namespace tch::ui {
namespace {

// Clears the editable flag alone, so the item can still be selected. It has no owner until setItem
// hands it to the table.
QTableWidgetItem* ReadOnlyItem(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  return item;
}

// Light backgrounds, so that the text reads on screen and on a black and
// white print alike: the words of the verdict say it all, the colour helps.
const QColor kMetColour(0xD8, 0xF0, 0xD8);
const QColor kFailedColour(0xF8, 0xD0, 0xD0);
// Serves two cases in JudgeRow: text that does not read as a number, and a verdict that is neither
// met nor failed.
const QColor kNeutralColour(0xEE, 0xEE, 0xEE);

// A measurements file: text, by the extension of a name typed without one.
std::vector<FileFilter> MeasurementsFilters() {
  return {{QStringLiteral("Измерения (*.txt *.csv)"), QStringLiteral("txt")},
          {QStringLiteral("Все файлы (*)"), QString()}};
}

// Also the title of the warnings and of the question about unsaved values.
const QString kTitle = QStringLiteral("Протокол измерений");

}  // namespace

// Qt::Window makes this a window of its own although it has a parent; the parent still owns it and
// deletes it.
ProtocolWindow::ProtocolWindow(const ResultSheet& sheet, QWidget* parent)
    : QWidget(parent, Qt::Window), sheet_(sheet) {
  setObjectName(QStringLiteral("ProtocolWindow"));
  // Qt shows "[*]" as an asterisk while isWindowModified() is true and as nothing otherwise, so
  // setWindowModified alone keeps the title right.
  setWindowTitle(kTitle + QStringLiteral("[*]"));
  table_ = new QTableWidget(this);
  table_->setObjectName(QStringLiteral("ProtocolTable"));
  summary_ = new QLabel(this);
  summary_->setObjectName(QStringLiteral("ProtocolSummary"));
  summary_->setWordWrap(true);
  loadButton_ = new QPushButton(QStringLiteral("Загрузить измерения…"), this);
  loadButton_->setObjectName(QStringLiteral("LoadMeasurementsButton"));
  saveButton_ = new QPushButton(QStringLiteral("Сохранить измерения…"), this);
  saveButton_->setObjectName(QStringLiteral("SaveMeasurementsButton"));

  saveProtocolButton_ = new QPushButton(QStringLiteral("Сохранить протокол…"), this);
  saveProtocolButton_->setObjectName(QStringLiteral("SaveProtocolButton"));
  printButton_ = new QPushButton(QStringLiteral("Печать…"), this);
  printButton_->setObjectName(QStringLiteral("PrintProtocolButton"));
  // Shown once the channel register is there to record into.
  recordButton_ = new QPushButton(QStringLiteral("Записать в реестр…"), this);
  recordButton_->setObjectName(QStringLiteral("RecordInRegisterButton"));
  recordButton_->hide();

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(loadButton_);
  buttons->addWidget(saveButton_);
  buttons->addStretch();
  buttons->addWidget(recordButton_);
  buttons->addWidget(saveProtocolButton_);
  buttons->addWidget(printButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table_);
  layout->addWidget(summary_);
  layout->addLayout(buttons);

  // The rows must exist before RefreshNorms reads their cell numbers. Both run before itemChanged
  // is connected, so the first fill cannot mark the window modified.
  BuildTable();
  RefreshNorms();
  connect(table_, &QTableWidget::itemChanged, this,
          [this](QTableWidgetItem* item) { RunGuarded([&] { onItemChanged(item); }); });
  connect(loadButton_, &QPushButton::clicked, this, Guarded([this] { onLoadClicked(); }));
  connect(saveButton_, &QPushButton::clicked, this, Guarded([this] { onSaveClicked(); }));
  connect(saveProtocolButton_, &QPushButton::clicked, this,
          Guarded([this] { onSaveProtocolClicked(); }));
  connect(printButton_, &QPushButton::clicked, this, Guarded([this] { onPrintClicked(); }));
  // The recorder is looked up at the click, so one set or replaced after construction works
  // without a new connection.
  connect(recordButton_, &QPushButton::clicked, this, Guarded([this] {
            if (recorder_) recorder_();
          }));
  resize(900, 600);
}

// Passing an empty function hides the button again.
void ProtocolWindow::setRecorder(std::function<void()> recorder) {
  recorder_ = std::move(recorder);
  recordButton_->setVisible(static_cast<bool>(recorder_));
}

// Lays out the rows with the texts that do not change; the norm and verdict columns stay blank
// until RefreshNorms fills them.
void ProtocolWindow::BuildTable() {
  filling_ = true;
  const std::span<const Cell> cells = ResultCells();
  table_->setColumnCount(kColumns);
  // The count is fixed before the loop below places the items, so ResultCells() and the clauses'
  // cells that are not fixed must agree in number. The other methods expect an item in every row.
  table_->setRowCount(static_cast<int>(cells.size()));
  table_->setHorizontalHeaderLabels({QStringLiteral("Пункт"), QStringLiteral("Параметр"),
                                     QStringLiteral("Частота, Гц"), QStringLiteral("Норма"),
                                     QStringLiteral("Единица"), QStringLiteral("Измерено"),
                                     QStringLiteral("Вывод")});
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 8);
  // Rows in the order of the norm sheet: clause by clause as the tabs show them.
  int row = 0;
  for (const ClauseInfo& clause : Clauses()) {
    for (Cell cell : clause.cells) {
      // Fixed cells get no row, so RowOf answers -1 for them.
      if (IsFixedCell(cell)) continue;
      const CellInfo& info = Info(cell);
      table_->setItem(row, kClause, ReadOnlyItem(FromUtf8(clause.number)));
      table_->setItem(row, kParameter, ReadOnlyItem(FromUtf8(protocol::ParameterText(cell))));
      // A cell with a frequency of its own shows it. A decrease cell with frequency 0 stands for
      // the whole band and shows the range; the others stay blank.
      table_->setItem(row, kFrequency,
                      ReadOnlyItem(info.frequencyHz != 0 ? QString::number(info.frequencyHz)
                                   : info.row == CellRow::kDecrease ? QStringLiteral("300–3400")
                                                                    : QString()));
      table_->setItem(row, kNorm, ReadOnlyItem(QString()));
      table_->setItem(row, kUnit, ReadOnlyItem(FromUtf8(clause.unitText())));
      // The one editable item of the row. Its UserRole number is what RowOf, JudgeRow and
      // Measurements go by, so it must be kept if the item is ever replaced.
      auto* measured = new QTableWidgetItem;
      measured->setData(Qt::UserRole, static_cast<int>(cell));
      table_->setItem(row, kMeasured, measured);
      table_->setItem(row, kVerdict, ReadOnlyItem(QString()));
      ++row;
    }
  }
  table_->resizeColumnsToContents();
  // The measured column is still empty at this point, so fitting it to its contents would allow
  // for the header alone; it gets a fixed width instead.
  table_->setColumnWidth(kMeasured, 90);
  table_->horizontalHeader()->setStretchLastSection(true);
  filling_ = false;
}

// Searches the numbers stored in the rows and does not compute a position, so it holds whatever
// the order of the rows. The answer is -1 for a cell without a row.
int ProtocolWindow::RowOf(Cell cell) const {
  for (int row = 0; row < table_->rowCount(); ++row)
    if (table_->item(row, kMeasured)->data(Qt::UserRole).toInt() == static_cast<int>(cell))
      return row;
  return -1;
}

QString ProtocolWindow::summary() const { return summary_->text(); }

// Takes the norm texts from the sheet again and judges all rows anew. It is connected to
// resultCellChanged, so it runs in full for each cell that changes; the measured texts and the
// modified mark are left alone.
void ProtocolWindow::RefreshNorms() {
  filling_ = true;
  for (int row = 0; row < table_->rowCount(); ++row) {
    const auto cell = static_cast<Cell>(table_->item(row, kMeasured)->data(Qt::UserRole).toInt());
    table_->item(row, kNorm)->setText(QString::fromStdString(sheet_.GetText(cell)));
    JudgeRow(row);
  }
  table_->resizeColumnToContents(kNorm);
  filling_ = false;
  // The summary covers all rows, so it is worked out once after the loop and not for each row.
  UpdateSummary();
}

// Sets the text, weight and background of one verdict. Blank text gives a blank verdict, text that
// does not parse is repeated after "не число:", and a number gets the words of its verdict.
void ProtocolWindow::JudgeRow(int row) {
  // RefreshNorms calls this with the flag already raised, onItemChanged with it lowered. Putting
  // back the earlier value, not false, keeps the flag up to the end of the caller's loop.
  const bool wasFilling = filling_;
  filling_ = true;
  QTableWidgetItem* measured = table_->item(row, kMeasured);
  QTableWidgetItem* verdictItem = table_->item(row, kVerdict);
  const auto cell = static_cast<Cell>(measured->data(Qt::UserRole).toInt());
  const std::string text = measured->text().trimmed().toStdString();
  QFont font = verdictItem->font();
  // The font comes from the item itself, so the bold of an earlier failed verdict has to be taken
  // off first.
  font.setBold(false);
  if (text.empty()) {
    verdictItem->setText(QString());
    // An empty brush gives the cell its default background back, removing the colour of an earlier
    // verdict.
    verdictItem->setBackground(QBrush());
  } else {
    std::string why;
    // The reason returned in why is not shown; the verdict repeats the typed text instead.
    const std::optional<double> value = protocol::ParseMeasuredValue(text, cell, why);
    if (!value) {
      verdictItem->setText(QStringLiteral("не число: ") + measured->text().trimmed());
      verdictItem->setBackground(kNeutralColour);
    } else {
      // The norm is read from the sheet, not from the norm column, so a verdict does not depend on
      // what the table shows. The typed text goes along with the parsed value.
      const protocol::Verdict verdict = protocol::Judge(cell, sheet_.GetText(cell), *value, text);
      verdictItem->setText(FromUtf8(protocol::VerdictText(cell, verdict)));
      font.setBold(verdict.kind == protocol::VerdictKind::kFailed);
      verdictItem->setBackground(verdict.kind == protocol::VerdictKind::kMet      ? kMetColour
                                 : verdict.kind == protocol::VerdictKind::kFailed ? kFailedColour
                                                                                  : kNeutralColour);
    }
  }
  verdictItem->setFont(font);
  filling_ = wasFilling;
}

// Collects the values in row order and passes over blank rows and texts that do not parse. Three
// rows holding a number, nothing and an unreadable text give one measurement, and a saved file
// would hold that one alone.
std::vector<protocol::Measurement> ProtocolWindow::Measurements() const {
  std::vector<protocol::Measurement> measurements;
  for (int row = 0; row < table_->rowCount(); ++row) {
    const QTableWidgetItem* item = table_->item(row, kMeasured);
    const auto cell = static_cast<Cell>(item->data(Qt::UserRole).toInt());
    const std::string text = item->text().trimmed().toStdString();
    if (text.empty()) continue;
    std::string why;
    if (const std::optional<double> value = protocol::ParseMeasuredValue(text, cell, why))
      measurements.push_back({cell, text, *value, 0});
  }
  return measurements;
}

std::optional<protocol::Protocol> ProtocolWindow::MeasuredProtocol() const {
  const std::vector<protocol::Measurement> measurements = Measurements();
  if (measurements.empty()) return std::nullopt;
  return protocol::BuildProtocol(sheet_, measurements);
}

// The protocol is built even from no measurements, so the summary text is there from the start.
// The sentence on conformity is added only when at least one norm was checked, for otherwise there
// is nothing to conclude from.
void ProtocolWindow::UpdateSummary() {
  const protocol::Protocol judged = protocol::BuildProtocol(sheet_, Measurements());
  QString text = FromUtf8(protocol::SummaryText(judged));
  if (judged.checked() > 0)
    text += judged.channelMeetsNorms()
                ? QStringLiteral(" Измеренные значения нормам соответствуют.")
                : QStringLiteral(" Канал нормам не соответствует.");
  summary_->setText(text);
}

// Handles edits by the user: changes made under filling_ and changes in other columns are passed
// over. One row is judged again, but the summary is rebuilt from the whole table.
void ProtocolWindow::onItemChanged(QTableWidgetItem* item) {
  if (filling_ || item->column() != kMeasured) return;
  setWindowModified(true);
  JudgeRow(item->row());
  UpdateSummary();
}

// With nothing unsaved the answer is yes and no question appears. Otherwise the window comes to
// the front first, so that the user sees the values asked about. The lambda reports whether the
// save went through: a cancelled file dialog or a failed write gives false.
bool ProtocolWindow::MayDiscardMeasurements() {
  if (!isWindowModified()) return true;
  show();
  raise();
  return MayDropUnsavedChanges(
      this, kTitle, QStringLiteral("Введённые измерения не сохранены. Сохранить их?"),
      QStringLiteral("UnsavedMeasurementsQuestion"), [this] { return SaveWithDialog(); });
}

void ProtocolWindow::ClearMeasurements() {
  // The measurement's details go with its values.
  measurementDetails_ = {};
  // Without the flag each emptied cell would count as an edit, mark the window modified and
  // rebuild the summary.
  filling_ = true;
  for (int row = 0; row < table_->rowCount(); ++row) table_->item(row, kMeasured)->setText({});
  filling_ = false;
  setWindowModified(false);
  // Judging the emptied rows again clears their verdicts and colours and brings the summary up to
  // date.
  RefreshNorms();
}

// Reads the whole file into locals before it touches the window, so a refused file leaves the
// values, the details and the modified mark as they were. Only MeasurementsFileError becomes a
// message; other exceptions pass to the caller.
std::optional<QString> ProtocolWindow::LoadFile(const QString& path) {
  std::vector<protocol::Measurement> measurements;
  ChannelDetails details;
  try {
    measurements = protocol::LoadMeasurementsFile(
        path.toStdString(), QFileInfo(path).fileName().toStdString(), &details);
  } catch (const protocol::MeasurementsFileError& refusal) {
    return QString::fromUtf8(refusal.what());
  }
  measurementDetails_ = std::move(details);
  filling_ = true;
  // All rows are emptied first, so that a norm the file does not mention keeps no value from
  // before. The texts are then entered as the file gave them, not formatted again from the
  // numbers.
  for (int row = 0; row < table_->rowCount(); ++row) table_->item(row, kMeasured)->setText({});
  for (const protocol::Measurement& m : measurements)
    table_->item(RowOf(m.cell), kMeasured)->setText(QString::fromStdString(m.text));
  filling_ = false;
  // The column now matches the file, so there is nothing left to save.
  setWindowModified(false);
  RefreshNorms();
  return std::nullopt;
}

// Writes the details of the last loaded file back with the values. After a failure the modified
// mark stays, so the values still count as unsaved.
std::optional<QString> ProtocolWindow::SaveFile(const QString& path) {
  std::optional<QString> failure =
      WriteWholeFile(path, protocol::WriteMeasurementsFile(Measurements(), measurementDetails_));
  if (!failure) setWindowModified(false);
  return failure;
}

void ProtocolWindow::onLoadClicked() {
  // The values loaded take the place of those typed.
  if (!MayDiscardMeasurements()) return;
  // The last field is false for this opening dialog and true for the two saving dialogs.
  const QString path = FilePlacesOf(*this).Choose(
      this, {QStringLiteral("Загрузить измерения"), MeasurementsFilters(), {}, false});
  if (path.isEmpty()) return;
  if (const std::optional<QString> refusal = LoadFile(path)) ShowWarning(this, kTitle, *refusal);
}

void ProtocolWindow::onSaveClicked() { SaveWithDialog(); }

// Both a cancelled dialog and a failed write return false, the latter after a warning, so
// MayDiscardMeasurements can tell that the values are still unsaved.
bool ProtocolWindow::SaveWithDialog() {
  FilePlaces& places = FilePlacesOf(*this);
  const QString path = places.Choose(
      this, {QStringLiteral("Сохранить измерения"), MeasurementsFilters(),
             places.ProposedName(QStringLiteral("_измерения.txt"), QStringLiteral("измерения.txt")),
             true});
  if (path.isEmpty()) return false;
  if (const std::optional<QString> failure = SaveFile(path)) {
    ShowWarning(this, kTitle, *failure);
    return false;
  }
  return true;
}

// The end of the path picks the format, whatever its case: "A.CSV" gives CSV and "a.pdf" PDF,
// while "a.txt" or a name without an extension gives HTML. The CSV is written from the sheet's
// norms directly; the other two go through ProtocolSheet().
std::optional<QString> ProtocolWindow::SaveProtocol(const QString& path) const {
  const protocol::Protocol judged = protocol::BuildProtocol(sheet_, Measurements());
  if (path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) {
    // The writer gets a pointer to this local, or null when there is no table set, so the local
    // has to live until ProtocolCsv returns.
    const std::optional<TableSetInfo> set = TableSetOf(parentWidget());
    return WriteWholeFile(path, protocol::ProtocolCsv(sheet_, judged, set ? &*set : nullptr));
  }
  if (path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
    // The PDF writer reports failure by an exception where WriteWholeFile returns a message; the
    // catch turns it into a message, so callers handle one form.
    try {
      WriteProtocolPdf(ProtocolSheet(), judged, path);
    } catch (const io::WriteError& failed) {
      return QString::fromUtf8(failed.what());
    }
    return std::nullopt;
  }
  return WriteWholeFile(path, report::ProtocolReportHtml(ProtocolSheet(), judged));
}

void ProtocolWindow::PrintProtocol(QPrinter& printer) const {
  const protocol::Protocol judged = protocol::BuildProtocol(sheet_, Measurements());
  // Set before either branch paints, so paper and file get the same page layout.
  UseSheetPageLayout(printer);
  const report::NormSheet sheet = ProtocolSheet();
  // Printed to a file: written as every other file, whole or not at all.
  if (!PrintFileOf(printer).isEmpty()) {
    // The protocol is painted on the device PrintToFile supplies, not on the printer itself.
    PrintToFile(printer, [&](QPagedPaintDevice& device) { PaintProtocol(device, sheet, judged); });
    return;
  }
  PaintProtocol(printer, sheet, judged);
}

// Builds a new sheet at each call, so the table set and details put in below do not pile up from
// one save or print to the next.
report::NormSheet ProtocolWindow::ProtocolSheet() const {
  report::NormSheet sheet;
  if (sheetBuilder_) {
    sheet = sheetBuilder_();
  } else {
    const report::RunRecord run;
    sheet = report::BuildNormSheet({sheet_, run, {}, std::nullopt, {}, {}, {}});
  }
  // The table set in use names the norms, whichever sheet they stand on.
  if (const std::optional<TableSetInfo> set = TableSetOf(parentWidget())) sheet.tables.set = *set;
  // Comes after both ways of building the sheet, so the measurement's details reach the heading
  // with a builder and without one.
  sheet.heading.channel = MergedDetails(sheet.heading.channel, measurementDetails_);
  return sheet;
}

// SaveProtocol goes by the extension of the returned path, not by the filter chosen, so each
// filter here needs an extension it recognises.
void ProtocolWindow::onSaveProtocolClicked() {
  FilePlaces& places = FilePlacesOf(*this);
  const QString path = places.Choose(
      this, {QStringLiteral("Сохранить протокол"),
             {{QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf")},
              {QStringLiteral("HTML (*.html)"), QStringLiteral("html")},
              {QStringLiteral("CSV (*.csv)"), QStringLiteral("csv")}},
             places.ProposedName(QStringLiteral("_протокол.pdf"), QStringLiteral("протокол.pdf")),
             true});
  if (path.isEmpty()) return;
  if (const std::optional<QString> failure = SaveProtocol(path))
    ShowWarning(this, kTitle, *failure);
}

// The dialog writes the user's choices into the printer object that is then painted on. A
// cancelled dialog prints nothing.
void ProtocolWindow::onPrintClicked() {
  QPrinter printer;
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() == QDialog::Accepted) PrintProtocol(printer);
}

// Relies on the object name set in the constructor and on the window being a direct child;
// changing either makes this return null.
ProtocolWindow* FindProtocolWindow(const ResultsWindow& window) {
  return window.findChild<ProtocolWindow*>(QStringLiteral("ProtocolWindow"),
                                           Qt::FindDirectChildrenOnly);
}

void InstallProtocolCommands(ResultsWindow& window) {
  QMenu* norms = window.menu(ResultsMenu::kNorms);
  QAction* open = norms->addAction(QStringLiteral("Протокол измерений"));
  open->setObjectName(QStringLiteral("ProtocolAction"));
  ResultsWindow* results = &window;
  // Passing results as the context object ends the connection when that window is destroyed.
  QObject::connect(
      open, &QAction::triggered, results, Guarded([results] {
        auto* protocolWindow = results->findChild<ProtocolWindow*>(QStringLiteral("ProtocolWindow"),
                                                                   Qt::FindDirectChildrenOnly);
        // Built at the first opening and found again at later ones. Closing it only hides it, so
        // typed values are still there when it is reopened.
        if (protocolWindow == nullptr) {
          protocolWindow = new ProtocolWindow(results->sheet(), results);
          // The source is looked up at each build, so one that appears after this window was
          // opened is still used. The captured pointer stays valid because the protocol window is
          // a child of results.
          protocolWindow->setSheetBuilder([results]() -> report::NormSheet {
            if (const SheetSource* source = FindSheetSource(*results)) return source->Build();
            const report::RunRecord run;
            return report::BuildNormSheet({results->sheet(), run, {}, std::nullopt, {}, {}, {}});
          });
          // Connected only when the window is created; doing it at every opening would refresh the
          // norms several times for one change.
          QObject::connect(results, &ResultsWindow::resultCellChanged, protocolWindow,
                           &ProtocolWindow::RefreshNorms);
        }
        protocolWindow->show();
        protocolWindow->raise();
        protocolWindow->activateWindow();
      }));
}

}  // namespace tch::ui
