#pragma once

#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

#include "register/register_records.h"

class QComboBox;
class QTableWidget;

namespace tch::ui {

// One point of a parameter's history: the date measured, the value and the
// norm as figures (none where a text does not read as one), and whether
// the value failed its norm.
struct HistoryPoint {
  QString date;  // "2026-12-18"
  std::optional<double> value;
  std::optional<double> norm;
  bool failed = false;
};

// The points of `key` over the sessions, in date order.
std::vector<HistoryPoint> ParameterHistory(const std::vector<reg::SessionRecord>& sessions,
                                           const std::string& key);

// The measured values of one parameter over time (points joined, a failed
// one red) against its norm (a dashed line), dates along the bottom.
class HistoryPlot : public QWidget {
  Q_OBJECT

 public:
  explicit HistoryPlot(QWidget* parent = nullptr);
  void setPoints(std::vector<HistoryPoint> points, QString title);
  const std::vector<HistoryPoint>& points() const { return points_; }
  QSize sizeHint() const override { return {640, 260}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<HistoryPoint> points_;
  QString title_;
};

// A channel's history: every value of every session as a table (date,
// parameter, measured, norm, margin, verdict) and, for the parameter
// chosen, the plot of its values over time against its norm.
class ChannelHistoryWindow : public QWidget {
  Q_OBJECT

 public:
  enum Column { kDate, kKey, kValue, kNorm, kMargin, kVerdict, kColumns };

  ChannelHistoryWindow(const QString& designation, std::vector<reg::SessionRecord> sessions,
                       QWidget* parent = nullptr);

  QTableWidget* table() const { return table_; }
  QComboBox* parameterBox() const { return parameters_; }
  HistoryPlot* plot() const { return plot_; }

 private:
  void ShowParameter();

  std::vector<reg::SessionRecord> sessions_;
  QTableWidget* table_ = nullptr;
  QComboBox* parameters_ = nullptr;
  HistoryPlot* plot_ = nullptr;
};

}  // namespace tch::ui
