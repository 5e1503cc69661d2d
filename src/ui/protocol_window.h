#pragma once

#include <QString>
#include <QWidget>
#include <optional>

#include "norms/result_sheet.h"
#include "protocol/measurements_file.h"
#include "protocol/verdict.h"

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
  // the file cannot be written.
  std::optional<QString> SaveFile(const QString& path) const;

  // Writes the protocol (every norm, the measured values and the verdicts)
  // as CSV when the path ends in ".csv", else as HTML; an error message when
  // the file cannot be written.
  std::optional<QString> SaveProtocol(const QString& path) const;
  // Prints the protocol as the HTML export lays it out.
  void PrintProtocol(QPrinter& printer) const;

  // The norms of the sheet again, and every verdict.
  void RefreshNorms();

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

  const ResultSheet& sheet_;
  QTableWidget* table_ = nullptr;
  QLabel* summary_ = nullptr;
  QPushButton* loadButton_ = nullptr;
  QPushButton* saveButton_ = nullptr;
  QPushButton* saveProtocolButton_ = nullptr;
  QPushButton* printButton_ = nullptr;
  bool filling_ = false;
};

// Adds "Протокол измерений" to the "Нормы" menu of the results window; the
// window it opens shows the norms of that window's sheet.
void InstallProtocolCommands(ResultsWindow& window);

}  // namespace tch::ui
