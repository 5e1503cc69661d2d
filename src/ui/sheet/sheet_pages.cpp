#include "ui/sheet/sheet_pages.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tch::ui {

QFont PageFont(double pixelHeight, bool bold) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(static_cast<int>(std::lround(pixelHeight)));
  font.setBold(bold);
  return font;
}

namespace {

constexpr double kHeaderFont = 12;
constexpr double kWarningFont = 12;
constexpr double kFooterFont = 11;
constexpr double kGap = 8;         // between the header, the warning, the body and the footer
constexpr double kWarningPad = 5;  // inside the warning's frame

// Where the parts of a page stand, in page units from the top left corner of
// the printable area.
struct PageFrame {
  QRectF header;
  QRectF warning;  // empty when there is no warning
  QRectF body;
  QRectF footer;
};

PageFrame FrameOf(const QSizeF& area, const PagedDocument& document) {
  PageFrame frame;
  const QFontMetricsF headerMetrics(PageFont(kHeaderFont, true));
  frame.header = QRectF(0, 0, area.width(), headerMetrics.height() + 3);
  double top = frame.header.bottom() + kGap;
  if (!document.warning.isEmpty()) {
    const QFontMetricsF warningMetrics(PageFont(kWarningFont, true));
    const QRectF text = warningMetrics.boundingRect(
        QRectF(0, 0, area.width() - 2 * kWarningPad, 10000), Qt::TextWordWrap, document.warning);
    frame.warning = QRectF(0, top, area.width(), std::ceil(text.height()) + 2 * kWarningPad);
    top = frame.warning.bottom() + kGap;
  }
  const QFontMetricsF footerMetrics(PageFont(kFooterFont));
  const double footerHeight = footerMetrics.height() + 3;
  frame.footer = QRectF(0, area.height() - footerHeight, area.width(), footerHeight);
  frame.body = QRectF(0, top, area.width(), std::max(1.0, frame.footer.top() - kGap - top));
  return frame;
}

void PaintFrame(QPainter& painter, const PageFrame& frame, const PagedDocument& document, int page,
                int pageCount) {
  painter.save();
  QPen rule(Qt::black);
  rule.setWidthF(0.75);
  painter.setPen(rule);
  painter.setFont(PageFont(kHeaderFont, true));
  painter.drawText(frame.header, Qt::AlignLeft | Qt::AlignTop, document.header);
  painter.drawLine(frame.header.bottomLeft(), frame.header.bottomRight());
  if (!frame.warning.isEmpty()) {
    QPen box(Qt::black);
    box.setWidthF(1.5);
    painter.setPen(box);
    painter.drawRect(frame.warning);
    painter.setPen(rule);
    painter.setFont(PageFont(kWarningFont, true));
    painter.drawText(frame.warning.adjusted(kWarningPad, kWarningPad, -kWarningPad, -kWarningPad),
                     Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, document.warning);
  }
  painter.drawLine(frame.footer.topLeft(), frame.footer.topRight());
  painter.setFont(PageFont(kFooterFont));
  const QRectF footerText = frame.footer.adjusted(0, 3, 0, 0);
  painter.drawText(footerText, Qt::AlignLeft | Qt::AlignTop, document.footerLeft);
  painter.drawText(footerText, Qt::AlignRight | Qt::AlignTop,
                   QStringLiteral("Страница %1 из %2").arg(page).arg(pageCount));
  painter.restore();
}

// Which page (from 0) a point of the body at `y` falls on.
int PageAt(double y, double pageHeight) { return static_cast<int>(std::floor(y / pageHeight)); }

// One thing of the body's top level: a paragraph or a table.
struct TopLevelPart {
  QTextBlock block;             // valid for a paragraph
  QTextTable* table = nullptr;  // set for a table
};

std::vector<TopLevelPart> TopLevelParts(QTextDocument& body) {
  std::vector<TopLevelPart> parts;
  for (QTextFrame::iterator it = body.rootFrame()->begin(); !it.atEnd(); ++it) {
    if (auto* table = qobject_cast<QTextTable*>(it.currentFrame())) {
      parts.push_back({{}, table});
    } else if (it.currentBlock().isValid()) {
      parts.push_back({it.currentBlock(), nullptr});
    }
  }
  return parts;
}

QRectF PartRect(QTextDocument& body, const TopLevelPart& part) {
  QAbstractTextDocumentLayout* layout = body.documentLayout();
  return part.table != nullptr ? layout->frameBoundingRect(part.table)
                               : layout->blockBoundingRect(part.block);
}

bool IsHeading(const TopLevelPart& part) {
  return part.table == nullptr && part.block.blockFormat().headingLevel() > 0;
}

// Starts `part` on a new page.
void BreakBefore(const TopLevelPart& part) {
  if (part.table != nullptr) {
    QTextTableFormat format = part.table->format();
    format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    part.table->setFormat(format);
    return;
  }
  QTextCursor cursor(part.block);
  QTextBlockFormat format = part.block.blockFormat();
  format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  cursor.setBlockFormat(format);
}

// Moves to a new page whatever a page would cut badly, one at a time, the
// body laid out again after each: a table that fits on a page but runs over
// a page's end, and a heading left at the foot of a page without what it
// heads; each moves with the headings that stand right before it. A table
// longer than a page runs on, its header rows repeated on every page.
void KeepPartsWhole(QTextDocument& body, double pageHeight) {
  // Parts that cannot be helped: they start a page already with their
  // headings.
  std::vector<bool> settled;
  for (std::size_t moved = 0; moved < 1000; ++moved) {
    const std::vector<TopLevelPart> parts = TopLevelParts(body);
    settled.resize(parts.size(), false);
    std::optional<std::size_t> cut;
    for (std::size_t i = 0; i < parts.size() && !cut; ++i) {
      if (settled[i]) continue;
      const QRectF rect = PartRect(body, parts[i]);
      const bool startsPage = std::fmod(rect.top(), pageHeight) < 1;
      if (parts[i].table != nullptr) {
        if (rect.height() <= pageHeight && !startsPage &&
            PageAt(rect.top(), pageHeight) != PageAt(rect.bottom() - 0.5, pageHeight))
          cut = i;
      } else if (IsHeading(parts[i]) && i + 1 < parts.size() && !startsPage) {
        const QRectF next = PartRect(body, parts[i + 1]);
        if (PageAt(next.top() + 0.5, pageHeight) != PageAt(rect.top(), pageHeight)) cut = i;
      }
    }
    if (!cut) return;
    // With it go the headings right before it.
    std::size_t first = *cut;
    while (first > 0 && IsHeading(parts[first - 1])) --first;
    settled[*cut] = true;
    // What already starts a page cannot go further.
    if (std::fmod(PartRect(body, parts[first]).top(), pageHeight) < 1) continue;
    BreakBefore(parts[first]);
  }
}

// The body's rich text from `html` on pages of `page` size, its first part
// standing `top` below the top of its first page (under what the page holds
// already), the parts a page would cut badly moved on.
std::unique_ptr<QTextDocument> LaidOutText(const QString& html, const QSizeF& page, double top) {
  auto body = std::make_unique<QTextDocument>();
  body->setDocumentMargin(0);
  // Unhinted glyph advances: the lines break alike on the screen and on paper.
  body->setUseDesignMetrics(true);
  body->setDefaultFont(PageFont(13));
  body->setHtml(html);
  if (top > 0) {
    // An empty block as high as the space taken: QTextDocument sets no top
    // margin above the first block of a document.
    QTextCursor cursor(body.get());
    cursor.insertBlock();
    cursor.movePosition(QTextCursor::Start);
    QTextBlockFormat space;
    space.setLineHeight(top, QTextBlockFormat::FixedHeight);
    cursor.setBlockFormat(space);
  }
  body->setPageSize(page);
  KeepPartsWhole(*body, page.height());
  return body;
}

// Where the text of a body ends: the page (from 0) and how far down it.
std::pair<int, double> EndOfText(QTextDocument& body, double pageHeight) {
  const std::vector<TopLevelPart> parts = TopLevelParts(body);
  if (parts.empty()) return {0, 0};
  const double bottom = PartRect(body, parts.back()).bottom();
  const int page = PageAt(bottom - 0.5, pageHeight);
  return {page, bottom - page * pageHeight};
}

// A body of rich text laid out on pages from `firstPage` on.
struct TextOnPages {
  std::unique_ptr<QTextDocument> document;
  int firstPage = 0;
  int pages = 0;
};

// The body as it stands on the pages: rich text, and where the document has
// a long table that does not fit on one page, the text before it, the table
// painted row by row from where that text ends, and the text after it from
// where the table ends.
struct BodyOnPages {
  std::vector<TextOnPages> texts;
  const RowTable* table = nullptr;
  RowTableLayout tableLayout;
  std::vector<TablePiece> pieces;
  int pageCount = 0;
};

BodyOnPages LayOutBody(const PagedDocument& document, const QSizeF& page) {
  BodyOnPages body;
  if (document.bodyHtml.isEmpty()) return body;
  const qsizetype place =
      document.rowTable ? document.bodyHtml.indexOf(kRowTablePlace) : qsizetype(-1);
  if (place >= 0) {
    body.tableLayout = LayOutRowTable(*document.rowTable, page.width());
    if (body.tableLayout.height() > page.height()) body.table = &*document.rowTable;
  }
  if (body.table == nullptr) {
    // All of it rich text, the table (if any) in its place.
    QString html = document.bodyHtml;
    if (place >= 0) html.replace(place, kRowTablePlace.size(), document.rowTable->html());
    TextOnPages text{LaidOutText(html, page, 0), 0, 0};
    text.pages = text.document->pageCount();
    body.pageCount = text.pages;
    body.texts.push_back(std::move(text));
    return body;
  }
  TextOnPages before{LaidOutText(document.bodyHtml.left(place), page, 0), 0, 0};
  const auto [tablePage, tableTop] = EndOfText(*before.document, page.height());
  before.pages = tablePage + 1;
  body.pieces = PlaceRowTable(body.tableLayout, tablePage, tableTop, page.height());
  const TablePiece& last = body.pieces.back();
  TextOnPages after{LaidOutText(document.bodyHtml.mid(place + kRowTablePlace.size()), page,
                                PieceBottom(body.tableLayout, last)),
                    last.page, 0};
  after.pages = after.document->pageCount();
  body.pageCount = after.firstPage + after.pages;
  body.texts.push_back(std::move(before));
  body.texts.push_back(std::move(after));
  return body;
}

// Paints what of `body` stands on page `page`, the painter's origin at the
// body's top left corner.
void PaintBodyPage(QPainter& painter, const BodyOnPages& body, int page, const QSizeF& size) {
  QAbstractTextDocumentLayout::PaintContext context;
  context.palette.setColor(QPalette::Text, Qt::black);
  for (const TextOnPages& text : body.texts) {
    const int ofText = page - text.firstPage;
    if (ofText < 0 || ofText >= text.pages) continue;
    painter.save();
    const QRectF pageOfText(0, ofText * size.height(), size.width(), size.height());
    painter.translate(0, -pageOfText.top());
    context.clip = pageOfText;
    text.document->documentLayout()->draw(&painter, context);
    painter.restore();
  }
  // The pieces lie in page order.
  const auto first =
      std::lower_bound(body.pieces.begin(), body.pieces.end(), page,
                       [](const TablePiece& piece, int value) { return piece.page < value; });
  for (auto piece = first; piece != body.pieces.end() && piece->page == page; ++piece)
    PaintTablePiece(painter, *body.table, body.tableLayout, *piece);
}

}  // namespace

void UseSheetPageLayout(QPagedPaintDevice& device) {
  device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                   QMarginsF(20, 15, 15, 15), QPageLayout::Millimeter));
}

int PaintPagedDocument(QPagedPaintDevice& device, const PagedDocument& document) {
  const QPageLayout layout = device.pageLayout();
  const int resolution = device.logicalDpiX();
  const QRectF paintRect = layout.paintRect(QPageLayout::Inch);
  const QSizeF area(paintRect.width() * kPageUnitsPerInch, paintRect.height() * kPageUnitsPerInch);
  const PageFrame frame = FrameOf(area, document);

  const BodyOnPages body = LayOutBody(document, frame.body.size());
  const int bodyPages = body.pageCount;
  const int pageCount = bodyPages + static_cast<int>(document.drawnPages.size());
  if (pageCount == 0) return 0;

  QPainter painter;
  if (!painter.begin(&device)) return 0;
  painter.setRenderHint(QPainter::Antialiasing);
  // Page units to device pixels; the painter's origin is the printable
  // area's top left corner.
  const double scale = resolution / kPageUnitsPerInch;
  painter.scale(scale, scale);

  for (int page = 0; page < pageCount; ++page) {
    if (page > 0 && !device.newPage()) {
      painter.end();
      return 0;
    }
    PaintFrame(painter, frame, document, page + 1, pageCount);
    painter.save();
    painter.translate(frame.body.topLeft());
    painter.setClipRect(QRectF(QPointF(0, 0), frame.body.size()));
    if (page < bodyPages) {
      PaintBodyPage(painter, body, page, frame.body.size());
    } else {
      document.drawnPages[static_cast<std::size_t>(page - bodyPages)](
          painter, QRectF(QPointF(0, 0), frame.body.size()));
    }
    painter.restore();
  }
  return painter.end() ? pageCount : 0;
}

}  // namespace tch::ui
