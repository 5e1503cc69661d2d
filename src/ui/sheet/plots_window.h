#pragma once

// The window "Графики": the masks of clauses 2.4 and 3.8, one above the
// other, from the figures of the results window's last run. The results
// window's three tabs stay as they are; this is a window of its own.

#include <QWidget>
#include <functional>

#include "report/mask_plot.h"
#include "report/norm_sheet.h"

namespace tch::ui {

class ResultsWindow;

// One mask, drawn to the widget's size.
class MaskPlotWidget : public QWidget {
  Q_OBJECT

 public:
  explicit MaskPlotWidget(QWidget* parent = nullptr);

  void setMask(report::Mask mask);
  const report::Mask& mask() const { return mask_; }

  // The pixel height of the labels' font.
  static constexpr double kTextHeight = 13;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  report::Mask mask_;
};

class PlotsWindow : public QWidget {
  Q_OBJECT

 public:
  // `sheet` gives the sheet of the last run whenever the window is opened.
  explicit PlotsWindow(std::function<report::NormSheet()> sheet, QWidget* parent = nullptr);

  // Draws the masks of the sheet of the last run.
  void refresh();

  MaskPlotWidget* frequencyResponsePlot() const { return frequencyResponse_; }
  MaskPlotWidget* groupDelayPlot() const { return groupDelay_; }

 private:
  std::function<report::NormSheet()> sheet_;
  MaskPlotWidget* frequencyResponse_ = nullptr;
  MaskPlotWidget* groupDelay_ = nullptr;
};

// Adds "Графики" to the "Нормы" menu of `window`: it opens the plots window
// (one for the results window, brought to the front when open) with the
// figures of the last run.
void InstallPlotCommands(ResultsWindow& window, std::function<report::NormSheet()> sheet);

}  // namespace tch::ui
