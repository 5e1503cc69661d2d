#pragma once

// Pages of a printed document: a body of rich text (HTML that QTextDocument
// reads) broken into pages, a long table in it painted row by row, then pages
// drawn whole with a painter (the mask plots), every page with the same header
// and a footer that numbers it.

#include <QRectF>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "ui/sheet/row_table.h"

class QFont;
class QPagedPaintDevice;
class QPainter;

namespace tch::ui {

// The unit everything on a page is laid out in: the CSS pixel, 1/96 inch, on
// any device, so that a sheet breaks into the same pages on every printer and
// in every PDF.
inline constexpr double kPageUnitsPerInch = 96.0;

// A font of the pages, by pixel size (page units), never by points: a point
// size is turned into pixels by the screen's resolution, which would make the
// pages differ from one desktop to another.
QFont PageFont(double pixelHeight, bool bold = false);

// Where `bodyHtml` holds the long table (an HTML comment, which QTextDocument
// leaves out when there is none).
inline const QString kRowTablePlace = QStringLiteral("<!--row-table-->");

// A page drawn whole: `area` is the space between the header and the footer,
// in page units (1/96 inch).
using PageDrawing = std::function<void(QPainter& painter, const QRectF& area)>;

struct PagedDocument {
  QString bodyHtml;                  // broken into pages by QTextDocument
  std::optional<RowTable> rowTable;  // stands at kRowTablePlace in `bodyHtml`
  QString header;                    // the first line of every page's header (the title)
  QString warning;                   // empty: none; otherwise boxed under the header on every page
  QString footerLeft;                // the program and the date, left in every footer
  std::vector<PageDrawing> drawnPages;  // after the body's pages
};

// Sets the sheet's page layout on `device`: A4 portrait, margins 20 mm left
// (for binding), 15 mm elsewhere.
void UseSheetPageLayout(QPagedPaintDevice& device);

// Lays `document` out on the pages of `device`, as its page layout gives
// them, and paints them. Returns the number of pages, 0 when the device could
// not be painted on (a file that cannot be written, a printer that refused).
int PaintPagedDocument(QPagedPaintDevice& device, const PagedDocument& document);

}  // namespace tch::ui
