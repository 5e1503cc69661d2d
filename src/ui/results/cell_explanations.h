#pragma once

#include <QObject>
#include <QString>

#include "norms/explanation.h"

namespace tch::ui {

class ResultsWindow;
class RouteDialog;

// The short explanation of a result cell for its tool tip: the formula with
// its numbers (or the choice that picked a fixed text), and a hint to the
// whole explanation; empty when the last run has none for the cell.
QString CellToolTip(const ExplanationTrace& trace, Cell cell);

// Explanations on the result cells: the route dialog's runs record into a
// trace kept here (the last run's); hovering a computed cell shows its tool
// tip, and a double-click or "Как получено" from its context menu opens the
// clause's explanation window.
class CellExplanations : public QObject {
  Q_OBJECT

 public:
  CellExplanations(ResultsWindow& window, RouteDialog& dialog);

  const ExplanationTrace& trace() const { return trace_; }
  // Opens the explanation window of the clause of `cell`; false when the
  // last run explained none.
  bool OpenExplanation(Cell cell);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ResultsWindow& window_;
  ExplanationTrace trace_;
};

// Installs the explanations on the window's cells, for the dialog's runs.
void InstallCellExplanations(ResultsWindow& window, RouteDialog& dialog);

}  // namespace tch::ui
