#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "norms/result_sheet.h"
#include "protocol/measurements_file.h"
#include "protocol/verdict.h"
#include "report/norm_sheet.h"
#include "route/channel_details.h"

class QLabel;
class QPrinter;
class QTableWidget;
class QTableWidgetItem;
class QPushButton;

namespace tch::ui {

class ResultsWindow;

// "Протокол измерений": every norm of the results window (clause, parameter,
// frequency, norm, unit) with a column for the measured value, typed or
// loaded from a measurements file, and the verdict beside it. Verdicts
// follow each typed value and each new norm the sheet shows.
class ProtocolWindow : public QWidget {
  Q_OBJECT

 public:
  // The columns of the table.
  enum Column { kClause, kParameter, kFrequency, kNorm, kUnit, kMeasured, kVerdict, kColumns };

  explicit ProtocolWindow(const ResultSheet& sheet, QWidget* parent = nullptr);

  QTableWidget* table() const { return table_; }
  // The row of a result cell.
  int RowOf(Cell cell) const;
  // The summary line under the table.
  QString summary() const;

  // The protocol of the measured values against the norms shown now; none
  // when no value reads as a number.
  std::optional<protocol::Protocol> MeasuredProtocol() const;

  // Reads a measurements file into the measured column; on a refusal the
  // column is left as it was and the message returned.
  std::optional<QString> LoadFile(const QString& path);
  // Writes the measured values that read as numbers; an error message when
  // the file cannot be written. Once written they count as saved.
  std::optional<QString> SaveFile(const QString& path);

  // The measured values are a document: typed values mark the window
  // modified (its title shows it) until they are saved or loaded. Whether
  // they may be lost now: asks Сохранить / Не сохранять / Отмена when values
  // typed are not saved; "Сохранить" asks for the file.
  bool MayDiscardMeasurements();
  // Empties the measured column: a new route is another channel.
  void ClearMeasurements();

  // Writes the protocol (every norm, the measured values and the verdicts)
  // as CSV when the path ends in ".csv", else as HTML; an error message when
  // the file cannot be written.
  std::optional<QString> SaveProtocol(const QString& path) const;
  // Prints the protocol as the HTML export lays it out; a printer told to
  // print to a PDF file writes it whole or not at all (raises
  // io::WriteError when it cannot).
  void PrintProtocol(QPrinter& printer) const;

  // The norms of the sheet again, and every verdict.
  void RefreshNorms();

  // What the protocol document is built around (heading, route, tables),
  // asked when it is saved or printed; none: a sheet of the norms alone.
  using SheetBuilder = std::function<report::NormSheet()>;
  void setSheetBuilder(SheetBuilder builder) { sheetBuilder_ = std::move(builder); }
  // The sheet of the protocol: the builder's, its channel's details with the
  // measurements file's over them.
  report::NormSheet ProtocolSheet() const;
  // The details of the measurement the loaded measurements file gave ("#@"
  // lines), written back by a save of the measurements.
  const ChannelDetails& measurementDetails() const { return measurementDetails_; }
  // What "Записать в реестр…" does (the channel register's commands set
  // it); the button shows only once it is set.
  void setRecorder(std::function<void()> recorder);
  QPushButton* recordButton() const { return recordButton_; }

 private:
  void BuildTable();
  void JudgeRow(int row);
  void UpdateSummary();
  std::vector<protocol::Measurement> Measurements() const;
  void onLoadClicked();
  void onSaveClicked();
  void onSaveProtocolClicked();
  void onPrintClicked();
  void onItemChanged(QTableWidgetItem* item);
  // Asks for a file and saves the measurements in it; whether they were saved.
  bool SaveWithDialog();

  const ResultSheet& sheet_;
  QTableWidget* table_ = nullptr;
  QLabel* summary_ = nullptr;
  QPushButton* loadButton_ = nullptr;
  QPushButton* saveButton_ = nullptr;
  QPushButton* saveProtocolButton_ = nullptr;
  QPushButton* printButton_ = nullptr;
  QPushButton* recordButton_ = nullptr;
  std::function<void()> recorder_;
  bool filling_ = false;
  SheetBuilder sheetBuilder_;
  ChannelDetails measurementDetails_;
};

// Adds "Протокол измерений" to the "Нормы" menu of the results window; the
// window it opens shows the norms of that window's sheet.
void InstallProtocolCommands(ResultsWindow& window);

// The protocol window of `window`, once "Протокол измерений" was opened;
// null before.
ProtocolWindow* FindProtocolWindow(const ResultsWindow& window);

}  // namespace tch::ui
