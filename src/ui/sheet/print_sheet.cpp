/*
 * Lays out the norm sheet as a paged document and writes it as a PDF. SheetBodyHtml() joins the
 * sections into one HTML body, with a marker where the route table belongs; SheetDocument() adds
 * that table as rows, the header and footer texts, and a page of plots drawn straight by a
 * painter. PaintSheet() builds the document and paints it in one call, and WriteSheetPdf() does so
 * into an output file that it commits last. The document keeps references to the sheet, so the
 * sheet must outlive it.
 */
#include "ui/sheet/print_sheet.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>

#include "norms/result_cells.h"
#include "protocol/protocol_export.h"
#include "text/messages.h"
#include "ui/app/file_writing.h"
#include "ui/sheet/mask_painter.h"
#include "ui/sheet/print_parts.h"
#include "ui/sheet/print_protocol.h"

namespace tch::ui {
namespace {

using namespace print;

// Shared by the HTML table and the row table. RouteTableHtml() and RouteRows() both fill their
// rows in this order, so a column added or moved here must change in both.
const QStringList kRouteHeader = {QStringLiteral("№"),           QStringLiteral("Номер станции"),
                                  QStringLiteral("Тип станции"), QStringLiteral("Транзит"),
                                  QStringLiteral("Приём"),       QStringLiteral("Передача"),
                                  QStringLiteral("Линия"),       QStringLiteral("Длина, км")};

QString RouteTableHtml(const report::RouteTable& route) {
  QString html = QStringLiteral("<table width='100%' %1>").arg(kTable);
  html += HeaderCells(kRouteHeader);
  int index = 0;
  for (std::size_t i = 0; i < route.size(); ++i) {
    const report::RouteRow row = route.Row(i);
    // The printed number starts at 1 while Row() counts from 0: the station at i = 0 is printed as
    // 1.
    html += Row({QString::number(++index), Html(row.number), Html(row.kind), Html(row.transit),
                 Html(row.receive), Html(row.transmit), Html(row.line), Html(row.length)});
  }
  return html + QStringLiteral("</table>");
}

// The route's stations as a table of plain texts, painted row by row when it
// runs over pages (sheet_pages.h); as HTML when it fits on one.
RowTable RouteRows(const report::RouteTable& route) {
  RowTable table;
  table.header = kRouteHeader;
  table.rows.reserve(route.size());
  // Converts without escaping, because these cells are painted as plain text; Html() here would
  // print "&amp;" for "&".
  const auto text = [](std::string_view value) {
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
  };
  for (std::size_t i = 0; i < route.size(); ++i) {
    const report::RouteRow row = route.Row(i);
    table.rows.push_back({QString::number(i + 1), text(row.number), text(row.kind),
                          text(row.transit), text(row.receive), text(row.transmit), text(row.line),
                          text(row.length)});
  }
  // The function holds the route by reference and builds the HTML only when called, so the route
  // must still exist then.
  table.html = [&route] { return RouteTableHtml(route); };
  return table;
}

// The section of the route, its table at kRowTablePlace.
QString RouteSection(const report::RouteTable& route) {
  // Only the marker goes into the body. The table itself travels separately in
  // PagedDocument::rowTable, so a document that uses this section must set that as well.
  return Heading2(QStringLiteral("Трасса")) + kRowTablePlace +
         QStringLiteral("<p style='font-size:13px; margin:4px 0 0 0;'>%1</p>")
             .arg(Html(report::RouteSummary(route)));
}

QString ErrorSection(const report::NormSheet& sheet) {
  // Returns an empty string when there is nothing to report, so a clean run gets no heading.
  // Messages without an error still get their own part.
  if (!sheet.error && sheet.messages.empty()) return {};
  QString html;
  if (sheet.error) {
    html += Heading2(QStringLiteral("Расчёт прерван ошибкой")) +
            QStringLiteral("<p style='font-size:13px;'>%1").arg(Html(*sheet.error));
    // The detail is looked at only inside the error branch and shares its paragraph, which stays
    // open until the line below.
    if (sheet.errorDetail) html += QStringLiteral("<br/>%1").arg(Html(*sheet.errorDetail));
    html += QStringLiteral("</p>");
  }
  if (!sheet.messages.empty()) {
    html += Heading3(QStringLiteral("Сообщения расчёта")) +
            QStringLiteral("<p style='font-size:13px;'>");
    QStringList lines;
    for (const std::string& message : sheet.messages) lines << Html(message);
    html += lines.join(QStringLiteral("<br/>")) + QStringLiteral("</p>");
  }
  return html;
}

// Gives an empty string for a computed clause, and callers test for that before they add any
// markup around the note.
QString StateNote(const report::SheetClause& clause) {
  switch (clause.state) {
    case report::ClauseState::kComputed:
      return {};
    case report::ClauseState::kNotComputed:
      return QStringLiteral("<i>%1</i>").arg(Html(report::kNotComputedText));
    case report::ClauseState::kPartlyComputed:
      return QStringLiteral("<i>%1</i>").arg(Html(report::kPartlyComputedText));
  }
  return {};
}

// The clause must have a table: it is dereferenced without a check, and SheetBodyHtml() calls this
// only for clauses that have one.
QString FrequencyClause(const report::SheetClause& clause) {
  const report::FrequencyTableText& table = *clause.table;
  QString caption = Html(clause.label);
  // The note on the state goes into the caption and not into a row, so it is repeated with the
  // header on each page the table runs onto. The span undoes the bold of the header cell.
  if (const QString note = StateNote(clause); !note.isEmpty())
    caption += QStringLiteral("<br/><span style='font-weight:normal;'>%1</span>").arg(note);
  QString html = QStringLiteral("<table style='margin-top:12px;' %1>").arg(kTable);
  html += HeaderCells(
      {QString::fromStdString(table.frequencyHeader), QString::fromStdString(table.excessHeader),
       QString::fromStdString(table.decreaseHeader)},
      caption);
  for (const report::FrequencyLine& line : table.lines)
    html += Row({Html(line.frequency), Html(line.excess), Html(line.decrease)},
                QStringLiteral("right"));
  return html + QStringLiteral("</table>");
}

QString ValueClauses(const report::NormSheet& sheet) {
  QString html = QStringLiteral("<table width='100%' style='margin-top:12px;' %1>").arg(kTable);
  html +=
      HeaderCells({QStringLiteral("Пункт"), QStringLiteral("Значение"), QStringLiteral("Единица")},
                  QStringLiteral("Остальные пункты"));
  for (const report::SheetClause& clause : sheet.clauses) {
    // Clauses with a table are printed by FrequencyClause(). SheetBodyHtml() uses the opposite
    // test, so that a clause appears once and in one place only.
    if (clause.table) continue;
    QStringList values;
    // A clause the run did not reach says so, without empty values.
    const bool reached = clause.state != report::ClauseState::kNotComputed;
    for (const report::SheetCell& cell : clause.cells) {
      if (!reached) break;
      // In a clause that was reached, an empty cell is shown as a dash. Cells "A" with "1,2" and
      // "B" with no text give "A: 1,2" and, on the next line, "B: —".
      const QString text = cell.text.empty() ? QStringLiteral("—") : Html(cell.text);
      values << (cell.rowName.empty() ? text
                                      : QStringLiteral("%1: %2").arg(Html(cell.rowName), text));
    }
    // The note follows the values of a partly computed clause; for one not computed it is the only
    // content of the cell.
    if (const QString note = StateNote(clause); !note.isEmpty()) values << note;
    html +=
        QStringLiteral("<tr><td width='56%'>%1</td><td align='right'>%2</td><td>%3</td></tr>")
            .arg(Html(clause.label), values.join(QStringLiteral("<br/>")), Html(clause.unitText));
  }
  return html + QStringLiteral("</table>");
}

// The appendix of explanations: for each explained clause, under its label,
// one table in the sheet's font: a row for each section ("Трасса:",
// "Прочитано из нормативных таблиц:", "Расчёт:"…) and a row for each of its
// lines, what it is beside its figure.
QString ExplanationsAppendix(const ExplanationTrace& trace) {
  QString html = Heading2(QStringLiteral("Приложение. Как получены нормы"));
  // Walks the general list of clauses and looks each one up in the trace, so the appendix follows
  // the order of that list, and clauses without an explanation are skipped.
  for (const ClauseInfo& clause : Clauses()) {
    const ClauseExplanation* explanation = trace.Find(clause.id);
    if (explanation == nullptr) continue;
    html += QStringLiteral("<table width='100%' style='margin-top:10px;' %1>").arg(kTable);
    html += QStringLiteral(
                "<thead><tr><th colspan='2' align='left' style='font-size:14px;'>%1</th></tr>"
                "</thead>")
                .arg(Html(clause.label.text));
    for (const std::string& line : ExplanationLines(*explanation)) {
      // Indentation carries the structure: a line without two leading spaces is a section's name
      // and takes a shaded row across both columns.
      if (!line.starts_with("  ")) {
        html += QStringLiteral(
                    "<tr><td colspan='2' style='background-color:#f0f0f0; font-weight:bold;'>"
                    "%1</td></tr>")
                    .arg(Html(line));
        continue;
      }
      // The view points into line, so it is valid only within this pass of the loop.
      const std::string_view item = std::string_view(line).substr(2);
      // Splits at the first colon followed by a space: "  Длина: 120 км" gives "Длина" and "120
      // км". Later colons stay in the right-hand text, and "12:30" is not split. A line without
      // such a colon takes the full width.
      const std::size_t colon = item.find(": ");
      if (colon == std::string_view::npos) {
        html += QStringLiteral("<tr><td colspan='2'>%1</td></tr>").arg(Html(item));
      } else {
        html += QStringLiteral("<tr><td width='62%'>%1</td><td>%2</td></tr>")
                    .arg(Html(item.substr(0, colon)), Html(item.substr(colon + 2)));
      }
    }
    html += QStringLiteral("</table>");
  }
  return html;
}

// The plots page: the two masks, one above the other.
void PaintPlotsPage(QPainter& painter, const QRectF& area, const report::NormSheet& sheet) {
  const double gap = 24;
  // The gap is taken off before halving, so the two plots fill the area exactly: a height of 1024
  // gives two plots of 500, the second starting 524 below the top.
  const double height = (area.height() - gap) / 2;
  PaintMask(painter, report::FrequencyResponseMask(sheet),
            QRectF(area.left(), area.top(), area.width(), height), 12);
  PaintMask(painter, report::GroupDelayMask(sheet),
            QRectF(area.left(), area.top() + height + gap, area.width(), height), 12);
}

}  // namespace

QString SheetBodyHtml(const report::NormSheet& sheet, const SheetExtras& extras) {
  QString html = QStringLiteral("<html><body style='font-family:\"Liberation Sans\";'>");
  html += Heading(sheet, sheet.heading.title);
  html += RouteSection(sheet.route);
  html += ErrorSection(sheet);
  html += Heading2(QStringLiteral("Нормы"));
  // The frequency tables come first and the remaining clauses follow in one common table, so the
  // printed order can differ from the order in sheet.clauses.
  for (const report::SheetClause& clause : sheet.clauses)
    if (clause.table) html += FrequencyClause(clause);
  html += ValueClauses(sheet);
  html += TablesSection(sheet.tables);
  // Both extras are optional and leave no heading behind when absent.
  if (extras.explanations != nullptr) html += ExplanationsAppendix(*extras.explanations);
  if (extras.protocol) html += ProtocolSectionHtml(*extras.protocol);
  // This sentence relies on SheetDocument() adding the plots as a drawn page; if that page is
  // moved or dropped, the text must change too.
  html += QStringLiteral(
      "<p style='font-size:13px; margin:8px 0 0 0;'>Графики масок пунктов 2.4 "
      "и 3.8 — на последней странице.</p>");
  html += Signatures(sheet.heading.channel);
  return html + QStringLiteral("</body></html>");
}

PagedDocument SheetDocument(const report::NormSheet& sheet, const SheetExtras& extras) {
  PagedDocument document;
  document.bodyHtml = SheetBodyHtml(sheet, extras);
  // Fills the place that RouteSection() marked in the body.
  document.rowTable = RouteRows(sheet.route);
  document.header = QString::fromStdString(sheet.heading.title);
  if (sheet.heading.routeFile)
    document.header += QStringLiteral(" — ") + QString::fromStdString(*sheet.heading.routeFile);
  if (sheet.tables.illustrative)
    document.warning = QString::fromStdString(*sheet.tables.illustrative);
  document.footerLeft = QStringLiteral("tch-norms %1, %2")
                            .arg(QString::fromStdString(sheet.heading.version),
                                 QString::fromStdString(sheet.heading.dateTime));
  // Captures the sheet by reference, as the row table does with its route, so the document must
  // not be painted after the sheet is gone.
  document.drawnPages.push_back(
      [&sheet](QPainter& painter, const QRectF& area) { PaintPlotsPage(painter, area, sheet); });
  return document;
}

// The document is a temporary that lives until painting returns, so its references to the sheet
// stay valid throughout.
int PaintSheet(QPagedPaintDevice& device, const report::NormSheet& sheet,
               const SheetExtras& extras) {
  return PaintPagedDocument(device, SheetDocument(sheet, extras));
}

int WriteSheetPdf(const report::NormSheet& sheet, const QString& path, const SheetExtras& extras) {
  // Painted into the temporary file of the one writer, which takes the
  // place of `path` only when the PDF is whole.
  io::OutputFile file(FileSystemPath(path));
  // Declared after the file and before the writer, since each uses the one before it and must be
  // destroyed first.
  OutputFileDevice device(file);
  int pages = 0;
  {
    // The writer lives in its own block so that it is finished before the device is flushed.
    QPdfWriter writer(&device);
    writer.setResolution(1200);
    writer.setTitle(DocumentTitle(sheet, sheet.heading.title));
    writer.setCreator(
        QStringLiteral("tch-norms %1").arg(QString::fromStdString(sheet.heading.version)));
    UseSheetPageLayout(writer);
    pages = PaintSheet(writer, sheet, extras);
  }
  device.Flush();
  // No pages means nothing was painted; throwing here skips Commit(), so whatever stood at path is
  // not replaced.
  if (pages == 0)
    throw io::WriteError(path.toStdString(), std::string(messages::SheetNotPainted()));
  file.Commit();
  return pages;
}

}  // namespace tch::ui
