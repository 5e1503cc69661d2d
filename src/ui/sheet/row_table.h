#pragma once

// A table of plain texts that may run over many pages (the route of
// thousands of stations, which QTextDocument would lay out in a time growing
// faster than its rows), laid out and painted row by row in the look of the
// sheet's HTML tables: 12 px text, 3 px padding, black rules, the header row
// bold on grey and repeated at the top of every page the table runs onto.

#include <QString>
#include <QStringList>
#include <cstddef>
#include <functional>
#include <vector>

class QPainter;

namespace tch::ui {

struct RowTable {
  QStringList header;
  std::vector<QStringList> rows;  // each with as many cells as the header
  // The same table as HTML, standing in the body when it fits on one page.
  std::function<QString()> html;
};

// Rows a long table keeps on its last page: taken from the page before when
// fewer would stand there, so that no page holds only a few rows; a table
// starts on the next page when fewer would stand at the foot of its first.
inline constexpr std::size_t kLastPageRows = 6;

// The table's columns and rows for a body `width` wide, in page units.
struct RowTableLayout {
  std::vector<double> columns;  // widths, rules included
  double headerHeight = 0;      // with its rule below
  std::vector<double> rows;     // heights, each with its rule below

  // All of it on one page: the top rule, the header and every row.
  double height() const;
};

RowTableLayout LayOutRowTable(const RowTable& table, double width);

// The rows first..end-1 on one page, under the header at `top`.
struct TablePiece {
  int page = 0;
  double top = 0;
  std::size_t first = 0;
  std::size_t end = 0;
};

// Where the rows go, starting at `top` of page `page`, on pages
// `pageHeight` high: as many as fit on each, the last page kept from holding
// fewer than kLastPageRows rows.
std::vector<TablePiece> PlaceRowTable(const RowTableLayout& layout, int page, double top,
                                      double pageHeight);

// The bottom of a piece: its top rule, the header and its rows.
double PieceBottom(const RowTableLayout& layout, const TablePiece& piece);

// Paints `piece` with the painter's origin at the page body's top left.
void PaintTablePiece(QPainter& painter, const RowTable& table, const RowTableLayout& layout,
                     const TablePiece& piece);

}  // namespace tch::ui
