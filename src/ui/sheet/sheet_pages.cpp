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
#include <optional>
#include <vector>

namespace tch::ui {
namespace {

// Fonts by pixel size (page units), never by points: a point size is turned
// into pixels by the screen's resolution, which would make the pages differ
// from one desktop to another.
QFont PageFont(double pixelHeight, bool bold = false) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(static_cast<int>(std::lround(pixelHeight)));
  font.setBold(bold);
  return font;
}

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

  QTextDocument body;
  body.setDocumentMargin(0);
  // Unhinted glyph advances: the lines break alike on the screen and on paper.
  body.setUseDesignMetrics(true);
  body.setDefaultFont(PageFont(13));
  body.setHtml(document.bodyHtml);
  body.setPageSize(frame.body.size());
  KeepPartsWhole(body, frame.body.height());
  const int bodyPages = document.bodyHtml.isEmpty() ? 0 : body.pageCount();
  const int pageCount = bodyPages + static_cast<int>(document.drawnPages.size());
  if (pageCount == 0) return 0;

  QPainter painter;
  if (!painter.begin(&device)) return 0;
  painter.setRenderHint(QPainter::Antialiasing);
  // Page units to device pixels; the painter's origin is the printable
  // area's top left corner.
  const double scale = resolution / kPageUnitsPerInch;
  painter.scale(scale, scale);

  QAbstractTextDocumentLayout::PaintContext context;
  context.palette.setColor(QPalette::Text, Qt::black);
  for (int page = 0; page < pageCount; ++page) {
    if (page > 0 && !device.newPage()) {
      painter.end();
      return 0;
    }
    PaintFrame(painter, frame, document, page + 1, pageCount);
    painter.save();
    painter.translate(frame.body.topLeft());
    if (page < bodyPages) {
      const QRectF pageOfBody(0, page * frame.body.height(), frame.body.width(),
                              frame.body.height());
      painter.setClipRect(QRectF(QPointF(0, 0), frame.body.size()));
      painter.translate(0, -pageOfBody.top());
      context.clip = pageOfBody;
      body.documentLayout()->draw(&painter, context);
    } else {
      painter.setClipRect(QRectF(QPointF(0, 0), frame.body.size()));
      document.drawnPages[static_cast<std::size_t>(page - bodyPages)](
          painter, QRectF(QPointF(0, 0), frame.body.size()));
    }
    painter.restore();
  }
  return painter.end() ? pageCount : 0;
}

}  // namespace tch::ui
