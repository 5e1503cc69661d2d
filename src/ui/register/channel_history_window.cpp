/*
 * Turns the recorded sessions of one channel into a table of values and a plot of one parameter.
 * The window's constructor fills the table and collects the distinct keys for the combo box. A
 * choice there runs ShowParameter, which has ParameterHistory pick out the matching values and
 * hands the points to HistoryPlot. The plot holds its own copy and draws from that alone, so the
 * sessions are read again only when the choice changes.
 */
#include "ui/register/channel_history_window.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <string_view>

#include "protocol/measurement_keys.h"
#include "protocol/measurements_file.h"
#include "register/register_texts.h"
#include "ui/app/qt_text.h"
#include "ui/register/register_window.h"

namespace tch::ui {
namespace {

// Splits the key at each semicolon and keeps empty fields: "a;;b" gives three fields, the middle
// one empty, and a key without a semicolon gives one. The fields are views into key, so they must
// not be kept after it is gone.
std::optional<Cell> CellOfKeyText(const std::string& key) {
  std::vector<std::string_view> fields;
  std::string_view rest = key;
  while (true) {
    const std::size_t semicolon = rest.find(';');
    fields.push_back(rest.substr(0, semicolon));
    if (semicolon == std::string_view::npos) break;
    rest.remove_prefix(semicolon + 1);
  }
  std::string why;
  return protocol::CellOfKey(fields, why);
}

// A text of the register as a figure of `cell`: the measured value, or the
// first figure of a norm ("51; 51,00"); "ни разу" is none times.
std::optional<double> Figure(std::string text, std::optional<Cell> cell) {
  // The cell decides how the text is read, so a key that names no cell gives no figure, even for a
  // plain number.
  if (!cell) return std::nullopt;
  if (const std::size_t semicolon = text.find(';'); semicolon != std::string::npos)
    text.resize(semicolon);
  if (text == "ни разу") return 0.0;
  std::string why;
  if (const std::optional<float> value = protocol::ParseMeasuredValue(text, *cell, why))
    return *value;
  return std::nullopt;
}

QTableWidgetItem* Item(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  return item;
}

}  // namespace

// Keys are matched by their exact text. Points keep the order of the sessions passed in; nothing
// is sorted here, so the caller supplies date order. A value that does not read as a figure still
// gives a point, which holds its place and date on the axis.
std::vector<HistoryPoint> ParameterHistory(const std::vector<reg::SessionRecord>& sessions,
                                           const std::string& key) {
  const std::optional<Cell> cell = CellOfKeyText(key);
  std::vector<HistoryPoint> points;
  for (const reg::SessionRecord& session : sessions) {
    for (const reg::SessionValue& value : session.values) {
      if (value.key != key) continue;
      points.push_back({FromUtf8(session.details.measuredOn), Figure(value.value, cell),
                        Figure(value.norm, cell), value.verdict == reg::kValueFailed});
    }
  }
  return points;
}

HistoryPlot::HistoryPlot(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("historyPlot"));
  setMinimumSize(360, 200);
  // Without this the white Window colour set below would not be painted behind the plot.
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, Qt::white);
  setPalette(colours);
}

void HistoryPlot::setPoints(std::vector<HistoryPoint> points, QString title) {
  points_ = std::move(points);
  title_ = std::move(title);
  update();
}

// Works out one vertical scale for values and norms together, then paints in layers: frame, tick
// labels, dates, norm line, measured line and, on top, the dots.
void HistoryPlot::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The margins hold the text drawn outside the frame: tick figures on the left, the title above,
  // the dates and the legend below.
  const QRectF area = QRectF(rect()).adjusted(60, 28, -20, -36);
  painter.setPen(Qt::black);
  painter.drawText(QRectF(0, 4, width(), 20), Qt::AlignCenter, title_);
  painter.drawRect(area);
  std::vector<double> figures;
  for (const HistoryPoint& point : points_) {
    if (point.value) figures.push_back(*point.value);
    if (point.norm) figures.push_back(*point.norm);
  }
  if (figures.empty()) {
    painter.drawText(area, Qt::AlignCenter, QStringLiteral("Нет значений для графика"));
    return;
  }
  double low = *std::ranges::min_element(figures);
  double high = *std::ranges::max_element(figures);
  // Equal figures would give a range of zero and a division by zero in y. With 51 throughout, the
  // range becomes 50 to 52, and the padding then widens it to 49.8 to 52.2.
  if (high - low < 1e-9) {
    low -= 1;
    high += 1;
  }
  // A tenth of the range on each side keeps lines and dots off the frame: 40 to 60 becomes 38 to
  // 62.
  const double pad = (high - low) * 0.1;
  low -= pad;
  high += pad;
  const std::size_t count = points_.size();
  // Points are spaced evenly by index, not by the time between dates: three points on a width of
  // 600 stand at 0, 300 and 600. A single point goes to the centre, since count - 1 would be zero.
  const auto x = [&](std::size_t i) {
    return count == 1 ? area.center().x()
                      : area.left() +
                            area.width() * static_cast<double>(i) / static_cast<double>(count - 1);
  };
  // Widget coordinates grow downwards, so low lands on the bottom edge and high on the top one.
  const auto y = [&](double figure) {
    return area.bottom() - area.height() * (figure - low) / (high - low);
  };
  painter.setPen(Qt::darkGray);
  // Five labels at equal steps, both ends included: a range of 38 to 62 gives 38, 44, 50, 56 and
  // 62.
  for (int tick = 0; tick <= 4; ++tick) {
    const double figure = low + (high - low) * tick / 4;
    painter.drawText(QRectF(0, y(figure) - 8, 56, 16), Qt::AlignRight | Qt::AlignVCenter,
                     QString::number(figure, 'f', 2).replace('.', ','));
  }
  for (std::size_t i = 0; i < count; ++i)
    painter.drawText(QRectF(x(i) - 40, area.bottom() + 4, 80, 16), Qt::AlignCenter,
                     FromUtf8(reg::ShownDate(points_[i].date.toStdString())));
  // The norm as a dashed line over the sessions that have one.
  QPen normPen(QColor(0x1F, 0x4E, 0x9A), 1.5, Qt::DashLine);
  painter.setPen(normPen);
  QPainterPath norm;
  bool started = false;
  for (std::size_t i = 0; i < count; ++i) {
    // A session without a norm breaks the line; the next norm starts a new piece with moveTo.
    if (!points_[i].norm) {
      started = false;
      continue;
    }
    const QPointF at(x(i), y(*points_[i].norm));
    if (started) {
      norm.lineTo(at);
    } else {
      norm.moveTo(at);
      started = true;
    }
  }
  painter.drawPath(norm);
  // The values measured, joined, each a dot: red where it failed.
  painter.setPen(QPen(Qt::black, 1.5));
  QPainterPath measured;
  started = false;
  for (std::size_t i = 0; i < count; ++i) {
    // Unlike the norm, the measured line runs on across a session without a value, because started
    // stays set.
    if (!points_[i].value) continue;
    const QPointF at(x(i), y(*points_[i].value));
    if (started) {
      measured.lineTo(at);
    } else {
      measured.moveTo(at);
      started = true;
    }
  }
  // Drawn while the painter still has no brush. With the dots' brush set, drawPath would also fill
  // the area the line encloses.
  painter.drawPath(measured);
  for (std::size_t i = 0; i < count; ++i) {
    if (!points_[i].value) continue;
    painter.setBrush(points_[i].failed ? QColor(0xC6, 0x28, 0x28) : QColor(0x2E, 0x7D, 0x32));
    painter.drawEllipse(QPointF(x(i), y(*points_[i].value)), 4, 4);
  }
  painter.setPen(Qt::black);
  painter.drawText(QRectF(area.left(), height() - 18, area.width(), 16), Qt::AlignLeft,
                   QStringLiteral("— измерено    - - норма"));
}

ChannelHistoryWindow::ChannelHistoryWindow(const QString& designation,
                                           std::vector<reg::SessionRecord> sessions,
                                           QWidget* parent)
    : QWidget(parent, Qt::Window), sessions_(std::move(sessions)) {
  setObjectName(QStringLiteral("ChannelHistoryWindow"));
  setWindowTitle(QStringLiteral("История канала ") + designation);
  auto* layout = new QVBoxLayout(this);
  table_ = new QTableWidget(0, kColumns, this);
  table_->setObjectName(QStringLiteral("historyTable"));
  table_->setHorizontalHeaderLabels({QStringLiteral("Дата"), QStringLiteral("Параметр"),
                                     QStringLiteral("Измерено"), QStringLiteral("Норма"),
                                     QStringLiteral("Запас"), QStringLiteral("Вердикт")});
  table_->verticalHeader()->hide();
  // The distinct keys in order of first appearance; the first one is the parameter plotted when
  // the window opens.
  std::vector<std::string> keys;
  for (const reg::SessionRecord& session : sessions_) {
    for (const reg::SessionValue& value : session.values) {
      const int row = table_->rowCount();
      table_->insertRow(row);
      table_->setItem(row, kDate, Item(FromUtf8(reg::ShownDate(session.details.measuredOn))));
      table_->setItem(row, kKey, Item(FromUtf8(value.key)));
      table_->setItem(row, kValue, Item(FromUtf8(value.value)));
      table_->setItem(row, kNorm, Item(FromUtf8(value.norm)));
      table_->setItem(row, kMargin, Item(FromUtf8(value.margin)));
      QTableWidgetItem* verdict = Item(FromUtf8(std::string(reg::VerdictWordsOf(value.verdict))));
      // An invalid colour means the verdict has none, and the cell keeps its usual background.
      if (const QColor colour = VerdictColour(value.verdict); colour.isValid())
        verdict->setBackground(colour);
      table_->setItem(row, kVerdict, verdict);
      if (std::ranges::find(keys, value.key) == keys.end()) keys.push_back(value.key);
    }
  }
  table_->resizeColumnsToContents();
  auto* chooser = new QHBoxLayout;
  chooser->addWidget(new QLabel(QStringLiteral("Параметр на графике:"), this));
  parameters_ = new QComboBox(this);
  parameters_->setObjectName(QStringLiteral("parameterBox"));
  for (const std::string& key : keys) parameters_->addItem(FromUtf8(key));
  chooser->addWidget(parameters_);
  chooser->addStretch();
  plot_ = new HistoryPlot(this);
  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->addWidget(table_);
  auto* lower = new QWidget(splitter);
  auto* lowerLayout = new QVBoxLayout(lower);
  lowerLayout->setContentsMargins(0, 0, 0, 0);
  lowerLayout->addLayout(chooser);
  lowerLayout->addWidget(plot_);
  splitter->addWidget(lower);
  layout->addWidget(splitter);
  // Connected only after the box is filled and plot_ exists: the first addItem changes the current
  // index and would otherwise call ShowParameter with a null plot_. The call below therefore draws
  // the first parameter.
  connect(parameters_, &QComboBox::currentIndexChanged, this, [this] { ShowParameter(); });
  ShowParameter();
  resize(760, 620);
}

// With no values in any session the box is empty, no point matches and the plot shows its "no
// values" text.
void ChannelHistoryWindow::ShowParameter() {
  const std::string key = parameters_->currentText().toStdString();
  plot_->setPoints(ParameterHistory(sessions_, key), parameters_->currentText());
}

}  // namespace tch::ui
