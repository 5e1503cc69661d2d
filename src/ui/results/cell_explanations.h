#pragma once

#include <QObject>
#include <QString>

#include "norms/explanation.h"

namespace tch::ui {

class ResultsWindow;

// The short explanation of a result cell for its tool tip: the formula with
// its numbers (or the choice that picked a fixed text), and a hint to the
// whole explanation; empty when the last run has none for the cell.
QString CellToolTip(const ExplanationTrace& trace, Cell cell);

// Explanations on the result cells, from the window's sheet source (see
// InstallSheetCommands), which records the last run's explanations when first
// asked: hovering a computed cell shows its tool tip, and a double-click or
// "Как получено" from its context menu opens the clause's explanation window.
class CellExplanations : public QObject {
  Q_OBJECT

 public:
  explicit CellExplanations(ResultsWindow& window);

  // The last run's explanations; none without a sheet source.
  const ExplanationTrace& trace() const;
  // Opens the explanation window of the clause of `cell`; false when the
  // last run explained none.
  bool OpenExplanation(Cell cell);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ResultsWindow& window_;
};

// Installs the explanations on the window's cells.
void InstallCellExplanations(ResultsWindow& window);

}  // namespace tch::ui
