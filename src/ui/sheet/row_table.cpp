#include "ui/sheet/row_table.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numeric>

#include "ui/sheet/sheet_pages.h"

namespace tch::ui {
namespace {

// As the sheet's HTML tables: font-size 12px, cellpadding 3, border 1.
constexpr double kTextFont = 12;
constexpr double kPadding = 3;
constexpr double kRule = 1;
const QColor kHeaderGround(0xe8, 0xe8, 0xe8);

// The widths a column's texts ask for: each on one line, and its longest
// word (the narrowest it can be broken to).
struct ColumnNeed {
  double natural = 0;
  double narrowest = 0;
};

// Texts repeat down a column (kinds, transits, line systems): each is
// measured once.
class TextMeasure {
 public:
  explicit TextMeasure(const QFont& font) : metrics_(font) {}

  ColumnNeed Need(const QString& text) {
    if (const auto known = needs_.constFind(text); known != needs_.cend()) return *known;
    ColumnNeed need{metrics_.horizontalAdvance(text), 0};
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
      need.narrowest = std::max(need.narrowest, metrics_.horizontalAdvance(word));
    needs_.insert(text, need);
    return need;
  }

  // The height of `text` broken into lines `width` wide, each line as high
  // as QTextDocument sets it: the font's height rounded up to a whole pixel.
  double Height(const QString& text, double width) {
    const double line = std::ceil(metrics_.height());
    if (Need(text).natural <= width) return line;
    const double wrapped =
        metrics_.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, text).height();
    return line * std::max(1.0, std::round(wrapped / metrics_.height()));
  }

 private:
  QFontMetricsF metrics_;
  QHash<QString, ColumnNeed> needs_;
};

// Widths for columns that need `needs`, filling `width`: each as wide as its
// texts on one line when they all fit, the room left shared in proportion;
// otherwise the widest columns give way first, down to a common width (never
// below a column's longest word), so that narrow columns keep their texts on
// one line and a long text breaks in its own column.
std::vector<double> ColumnWidths(const std::vector<ColumnNeed>& needs, double width) {
  const auto widthsUpTo = [&needs](double cap) {
    std::vector<double> widths;
    for (const ColumnNeed& need : needs)
      widths.push_back(std::max(need.narrowest, std::min(need.natural, cap)));
    return widths;
  };
  const auto sum = [](const std::vector<double>& widths) {
    return std::accumulate(widths.begin(), widths.end(), 0.0);
  };
  std::vector<double> widths = widthsUpTo(width);
  const double natural = sum(widths);
  if (natural <= width) {
    for (double& w : widths) w += (width - natural) * w / natural;
    return widths;
  }
  double low = 0, high = width;
  for (int step = 0; step < 50; ++step) {
    const double cap = (low + high) / 2;
    (sum(widthsUpTo(cap)) > width ? high : low) = cap;
  }
  return widthsUpTo(low);
}

double RowHeight(TextMeasure& measure, const QStringList& cells,
                 const std::vector<double>& columns) {
  double text = 0;
  for (std::size_t c = 0; c < columns.size() && c < static_cast<std::size_t>(cells.size()); ++c)
    text = std::max(
        text, measure.Height(cells[static_cast<qsizetype>(c)], columns[c] - 2 * kPadding - kRule));
  return text + 2 * kPadding + kRule;
}

// The texts of one row whose top rule is at `top`, each inside its cell's
// rules and padding, broken into lines only where the layout broke it.
void PaintRow(QPainter& painter, TextMeasure& measure, const QStringList& cells,
              const std::vector<double>& columns, double top, double height, Qt::Alignment align) {
  double left = 0;
  for (std::size_t c = 0; c < columns.size() && c < static_cast<std::size_t>(cells.size()); ++c) {
    const QString& cell = cells[static_cast<qsizetype>(c)];
    const QRectF text(left + kRule + kPadding, top + kRule + kPadding,
                      columns[c] - 2 * kPadding - kRule, height - 2 * kPadding - kRule);
    const int wrap = measure.Need(cell).natural <= text.width() ? 0 : Qt::TextWordWrap;
    painter.drawText(text, static_cast<int>(align) | Qt::AlignTop | wrap, cell);
    left += columns[c];
  }
}

}  // namespace

double RowTableLayout::height() const {
  return kRule + headerHeight + std::accumulate(rows.begin(), rows.end(), 0.0);
}

RowTableLayout LayOutRowTable(const RowTable& table, double width) {
  const std::size_t count = static_cast<std::size_t>(table.header.size());
  TextMeasure headerMeasure(PageFont(kTextFont, true));
  TextMeasure cellMeasure(PageFont(kTextFont));
  std::vector<ColumnNeed> needs(count);
  const auto need = [&](std::size_t column, const ColumnNeed& text) {
    // A cell's text between its padding and its rule.
    needs[column].natural = std::max(needs[column].natural, text.natural + 2 * kPadding + kRule);
    needs[column].narrowest =
        std::max(needs[column].narrowest, text.narrowest + 2 * kPadding + kRule);
  };
  for (std::size_t c = 0; c < count; ++c)
    need(c, headerMeasure.Need(table.header[static_cast<qsizetype>(c)]));
  for (const QStringList& row : table.rows)
    for (std::size_t c = 0; c < count && c < static_cast<std::size_t>(row.size()); ++c)
      need(c, cellMeasure.Need(row[static_cast<qsizetype>(c)]));
  // The rule at the table's right edge.
  RowTableLayout layout;
  layout.columns = ColumnWidths(needs, width - kRule);
  layout.headerHeight = RowHeight(headerMeasure, table.header, layout.columns);
  layout.rows.reserve(table.rows.size());
  for (const QStringList& row : table.rows)
    layout.rows.push_back(RowHeight(cellMeasure, row, layout.columns));
  return layout;
}

double PieceBottom(const RowTableLayout& layout, const TablePiece& piece) {
  double bottom = piece.top + kRule + layout.headerHeight;
  for (std::size_t i = piece.first; i < piece.end; ++i) bottom += layout.rows[i];
  return bottom;
}

std::vector<TablePiece> PlaceRowTable(const RowTableLayout& layout, int page, double top,
                                      double pageHeight) {
  const std::size_t count = layout.rows.size();
  std::vector<TablePiece> pieces;
  std::size_t next = 0;
  while (next < count || pieces.empty()) {
    // The header and the first rows on this page, else the next one.
    if (top > 0) {
      TablePiece start{page, top, next, std::min(count, next + kLastPageRows)};
      if (PieceBottom(layout, start) > pageHeight) ++page, top = 0;
    }
    TablePiece piece{page, top, next, next};
    double bottom = PieceBottom(layout, piece);
    // At least one row on a page, however tall.
    while (piece.end < count &&
           (bottom + layout.rows[piece.end] <= pageHeight || piece.end == piece.first)) {
      bottom += layout.rows[piece.end];
      ++piece.end;
    }
    pieces.push_back(piece);
    next = piece.end;
    ++page;
    top = 0;
  }
  // Rows of the page before brought over to a last page that holds too few,
  // as many as it takes and the page has room for.
  if (pieces.size() >= 2) {
    TablePiece& before = pieces[pieces.size() - 2];
    TablePiece& last = pieces.back();
    while (last.end - last.first < kLastPageRows && before.end - before.first > kLastPageRows) {
      TablePiece moved = last;
      --moved.first;
      if (PieceBottom(layout, moved) > pageHeight) break;
      last = moved;
      --before.end;
    }
  }
  return pieces;
}

void PaintTablePiece(QPainter& painter, const RowTable& table, const RowTableLayout& layout,
                     const TablePiece& piece) {
  painter.save();
  const double width = kRule + std::accumulate(layout.columns.begin(), layout.columns.end(), 0.0);
  const double bottom = PieceBottom(layout, piece);
  painter.fillRect(QRectF(0, piece.top, width, kRule + layout.headerHeight), kHeaderGround);
  QPen rule(Qt::black);
  rule.setWidthF(kRule);
  painter.setPen(rule);
  // The rules: above every row and at the table's foot, between the columns
  // and at both edges, each centred on its pixel of the cell's edge.
  const double half = kRule / 2;
  double y = piece.top;
  const auto across = [&](double at) {
    painter.drawLine(QPointF(0, at + half), QPointF(width, at + half));
  };
  across(y);
  y += layout.headerHeight;
  across(y);
  for (std::size_t i = piece.first; i < piece.end; ++i) {
    y += layout.rows[i];
    across(y);
  }
  double x = 0;
  for (std::size_t c = 0; c <= layout.columns.size(); ++c) {
    painter.drawLine(QPointF(x + half, piece.top), QPointF(x + half, bottom));
    if (c < layout.columns.size()) x += layout.columns[c];
  }
  painter.setFont(PageFont(kTextFont, true));
  TextMeasure headerMeasure(painter.font());
  PaintRow(painter, headerMeasure, table.header, layout.columns, piece.top, layout.headerHeight,
           Qt::AlignHCenter);
  painter.setFont(PageFont(kTextFont));
  TextMeasure cellMeasure(painter.font());
  y = piece.top + layout.headerHeight;
  for (std::size_t i = piece.first; i < piece.end; ++i) {
    PaintRow(painter, cellMeasure, table.rows[i], layout.columns, y, layout.rows[i], Qt::AlignLeft);
    y += layout.rows[i];
  }
  painter.restore();
}

}  // namespace tch::ui
