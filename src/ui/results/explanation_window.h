#pragma once

#include <QDialog>
#include <QWidget>
#include <vector>

#include "norms/explanation.h"

namespace tch::ui {

// The bars of the contributions to a sum (clause 2.5 and 3.2): one row a
// station or section, its name, a bar of its share of the largest, the value
// and the share of the total. Drawn in black on white, readable in print.
class ContributionChart : public QWidget {
  Q_OBJECT

 public:
  explicit ContributionChart(std::vector<Contribution> contributions, QString unit,
                             QWidget* parent = nullptr);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<Contribution> contributions_;
  QString unit_;
};

// "Как получено": the whole explanation of one clause, and for a clause that
// sums contributions, their table and bars.
class ExplanationWindow : public QDialog {
  Q_OBJECT

 public:
  ExplanationWindow(const ClauseExplanation& explanation, Clause clause, QWidget* parent = nullptr);
};

}  // namespace tch::ui
