/*
 * Shows how a clause's value came about: the explanation's lines as text and, when it has
 * contributions, a table and a bar chart of them by place. The dialog builds all its content in
 * the constructor, and the chart gets its own copy of the contributions to paint from. Table and
 * chart both give each value with its share of the sum.
 */
#include "ui/results/explanation_window.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace tch::ui {
namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

// The height of one chart row in pixels, used for the widget's size and for painting alike, so
// that the rows fit: three contributions need 22 * 3 + 2 * 8 = 82.
constexpr int kRowHeight = 22;
constexpr int kMargin = 8;

}  // namespace

ContributionChart::ContributionChart(std::vector<Contribution> contributions, QString unit,
                                     QWidget* parent)
    : QWidget(parent), contributions_(std::move(contributions)), unit_(std::move(unit)) {
  setObjectName(QStringLiteral("contributionChart"));
  setMinimumHeight(kRowHeight * static_cast<int>(contributions_.size()) + 2 * kMargin);
}

QSize ContributionChart::sizeHint() const {
  return {520, kRowHeight * static_cast<int>(contributions_.size()) + 2 * kMargin};
}

// Bars are scaled to the largest value, while the percentages are of the sum. With values 30 and
// 10 and room for 300 pixels the bars are 300 and 100 long, and the shares are 75 % and 25 %.
void ContributionChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  painter.setPen(Qt::black);
  const QFontMetrics metrics(font());
  double total = 0;
  double largest = 0;
  for (const Contribution& c : contributions_) {
    total += c.value;
    largest = std::max(largest, c.value);
  }
  // The widest name sets where the bars start, so they share one left edge and their lengths can
  // be compared.
  int nameWidth = 0;
  for (const Contribution& c : contributions_)
    nameWidth = std::max(nameWidth, metrics.horizontalAdvance(Text(c.place)));
  // Room for a long value with its share, measured on a sample text in the widget's font.
  const int valueWidth = metrics.horizontalAdvance(QStringLiteral("99 999,99 (100,0 %)"));
  const int barLeft = kMargin + nameWidth + kMargin;
  // What is left after the names, the values and the margins: at width 520, with 100 for names and
  // 150 for values, barLeft is 116 and the bars get 520 - 116 - 150 - 16 = 238. The floor of 20
  // keeps the bars visible in a narrow window.
  const int barRoom = std::max(20, width() - barLeft - valueWidth - 2 * kMargin);
  int top = kMargin;
  for (const Contribution& c : contributions_) {
    const QRect nameBox(kMargin, top, nameWidth, kRowHeight);
    painter.drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter, Text(c.place));
    // Adding 0.5 before the cast rounds to the nearest pixel. The check avoids dividing by zero
    // when no value is positive.
    const int bar = largest > 0 ? static_cast<int>(barRoom * c.value / largest + 0.5) : 0;
    // A bar is at least one pixel wide, so a tiny or zero contribution still leaves a mark; the 4
    // pixels above and below keep neighbouring bars apart.
    const QRect barBox(barLeft, top + 4, std::max(bar, 1), kRowHeight - 8);
    // Line sections hatched, stations solid: told apart without colour.
    const bool section = c.place.starts_with("участок");
    painter.setBrush(QBrush(Qt::black, section ? Qt::BDiagPattern : Qt::SolidPattern));
    painter.drawRect(barBox);
    // A share of a zero sum has no meaning, so a dash stands in its place.
    const QString value = Text(Shown(c.value)) + " (" +
                          Text(total > 0 ? Decimals(100.0 * c.value / total, 1) : "—") + " %)";
    painter.drawText(QRect(barLeft + bar + kMargin, top, valueWidth + kMargin, kRowHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, value);
    top += kRowHeight;
  }
}

ExplanationWindow::ExplanationWindow(const ClauseExplanation& explanation, Clause clause,
                                     QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("explanationWindow"));
  setWindowTitle(QStringLiteral("Как получено — п. ") + Text(std::string(Info(clause).number)));
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(Text(std::string(Info(clause).label.text)), this);
  title->setWordWrap(true);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  layout->addWidget(title);

  // Widgets created with the splitter as parent are placed in it in order of creation: text, then
  // table, then chart.
  auto* splitter = new QSplitter(Qt::Vertical, this);
  auto* text = new QPlainTextEdit(splitter);
  text->setObjectName(QStringLiteral("explanationText"));
  text->setReadOnly(true);
  QString lines;
  for (const std::string& line : ExplanationLines(explanation)) lines += Text(line) + '\n';
  text->setPlainText(lines);

  if (explanation.hasContributions()) {
    const std::vector<Contribution> byPlace = explanation.ContributionsByPlace();
    // The same share as in the chart, again with a dash when the sum is not positive.
    const double total = explanation.ContributionTotal();
    const QString unit = Text(explanation.contributionUnit);
    auto* table = new QTableWidget(static_cast<int>(byPlace.size()), 3, splitter);
    table->setObjectName(QStringLiteral("contributionTable"));
    table->setHorizontalHeaderLabels(
        {QStringLiteral("Станция или участок"), unit, QStringLiteral("Доля суммы, %")});
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    for (int row = 0; row < static_cast<int>(byPlace.size()); ++row) {
      const Contribution& c = byPlace[static_cast<std::size_t>(row)];
      table->setItem(row, 0, new QTableWidgetItem(Text(c.place)));
      auto* value = new QTableWidgetItem(Text(Shown(c.value)));
      value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      table->setItem(row, 1, value);
      auto* share = new QTableWidgetItem(
          Text(total > 0 ? Decimals(100.0 * c.value / total, 1) : std::string("—")));
      share->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      table->setItem(row, 2, share);
    }
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    // The splitter owns the chart and shows it below the table, with the rows in the same order.
    new ContributionChart(byPlace, unit, splitter);
  }
  // The stretch gives spare height to the splitter, so the title keeps to the height it needs.
  layout->addWidget(splitter, 1);
  resize(820, explanation.hasContributions() ? 860 : 480);
}

}  // namespace tch::ui
