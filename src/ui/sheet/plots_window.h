#pragma once

// The window "Графики": the masks of clauses 2.4 and 3.8, one above the
// other, from the figures of the results window's last run, and under them
// what lies under the pointer. A plot's context menu copies it as a picture
// and saves it as PNG or SVG; Escape and Ctrl+W close the window. The results
// window's three tabs stay as they are; this is a window of its own.

#include <QByteArray>
#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>

#include "report/mask_plot.h"
#include "report/norm_sheet.h"

class QAction;
class QLabel;

namespace tch::ui {

class ResultsWindow;
struct MaskFrame;

// One mask, drawn to the widget's size. Its context menu: "Копировать
// график" (the picture to the clipboard) and "Сохранить график…" (PNG or
// SVG, through the file dialog of the results window).
class MaskPlotWidget : public QWidget {
  Q_OBJECT

 public:
  explicit MaskPlotWidget(QWidget* parent = nullptr);

  void setMask(report::Mask mask);
  const report::Mask& mask() const { return mask_; }

  // Where the mask is drawn inside the widget, and its frame there.
  QRectF plotArea() const;
  MaskFrame frame() const;

  // The plot as the widget shows it, on white: a picture `scale` times the
  // widget's size, and an SVG drawing of the widget's size.
  QImage picture(double scale = 2) const;
  QByteArray svg() const;

  QAction* copyAction() const { return copy_; }
  QAction* saveAction() const { return save_; }

  // The pixel height of the labels' font.
  static constexpr double kTextHeight = 13;

 signals:
  // What lies under the pointer (PointerText); empty when it left the axes.
  void pointed(const QString& text);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void SaveWithDialog();

  report::Mask mask_;
  QAction* copy_ = nullptr;
  QAction* save_ = nullptr;
};

// What a plot shows under the point `at` of its widget: the frequency and
// the value there in the sheet's number form ("1234 Гц; 2,81 дБ"), or, within
// a few pixels of a marked figure, that figure ("300 Гц: норма 2,81 дБ,
// превышение"); empty outside the axes.
QString PointerText(const report::Mask& mask, const MaskFrame& frame, QPointF at);

// Writes the picture of `plot` as `path`, PNG or SVG by its extension,
// whole or not at all (WriteWholeFile); the message for the user when it
// could not be written.
std::optional<QString> WritePlotPicture(const MaskPlotWidget& plot, const QString& path);

class PlotsWindow : public QWidget {
  Q_OBJECT

 public:
  // `sheet` gives the sheet of the last run whenever the window is opened.
  explicit PlotsWindow(std::function<report::NormSheet()> sheet, QWidget* parent = nullptr);

  // Draws the masks of the sheet of the last run.
  void refresh();

  MaskPlotWidget* frequencyResponsePlot() const { return frequencyResponse_; }
  MaskPlotWidget* groupDelayPlot() const { return groupDelay_; }
  // The line under the plots: what lies under the pointer.
  QLabel* pointerLine() const { return pointer_; }

 private:
  std::function<report::NormSheet()> sheet_;
  QLabel* pointer_ = nullptr;
  MaskPlotWidget* frequencyResponse_ = nullptr;
  MaskPlotWidget* groupDelay_ = nullptr;
};

// Adds "Графики" to the "Нормы" menu of `window`: it opens the plots window
// (one for the results window, brought to the front when open) with the
// figures of the last run.
void InstallPlotCommands(ResultsWindow& window, std::function<report::NormSheet()> sheet);

}  // namespace tch::ui
