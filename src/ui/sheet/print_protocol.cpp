/*
 * Lays out the measurement protocol and writes it as a PDF. ProtocolDocument() joins the shared
 * blocks of print_parts.h with ProtocolSectionHtml() and fills in the page header, warning and
 * footer; PaintProtocol() hands that document to the page painter. WriteProtocolPdf() runs the
 * same path on a QPdfWriter over an output file. There the order matters: painting ends, the
 * device is flushed, the page count is checked, and only then is the file committed.
 */
#include "ui/sheet/print_protocol.h"

#include <QPdfWriter>

#include "io/output_file.h"
#include "io/write_error.h"
#include "protocol/protocol_export.h"
#include "report/sheet_writers.h"
#include "ui/app/file_writing.h"
#include "ui/app/qt_text.h"
#include "ui/sheet/print_parts.h"

namespace tch::ui {
namespace {

using namespace print;

// Returns the whole <td>, not just the words, because the shading belongs to the cell's own tag;
// the row in ProtocolSectionHtml() therefore inserts it without wrapping it again.
QString VerdictCell(const protocol::ProtocolLine& line) {
  const QString words = Html(protocol::VerdictColumn(line));
  switch (line.verdict.kind) {
    // Failed ones are bold as well as shaded, so that a black and white
    // print tells them apart.
    case protocol::VerdictKind::kFailed:
      return QStringLiteral("<td style='background-color:#f8d0d0;'><b>%1</b></td>").arg(words);
    case protocol::VerdictKind::kMet:
      return QStringLiteral("<td style='background-color:#d8f0d8;'>%1</td>").arg(words);
    // A verdict that is neither met nor failed is printed in its own words, without shading, so it
    // cannot be taken for either.
    default:
      return QStringLiteral("<td>%1</td>").arg(words);
  }
}

}  // namespace

QString ProtocolSectionHtml(const protocol::Protocol& protocol) {
  QString html = Heading2(Html(report::kProtocolTitle));
  // Without measured values the table is left out altogether, but the summary and the overall
  // verdict below are still printed.
  if (!protocol.lines.empty()) {
    html += QStringLiteral("<table width='100%' %1>").arg(kTable);
    html +=
        HeaderCells({QStringLiteral("Пункт"), QStringLiteral("Измерено"), QStringLiteral("Норма"),
                     QStringLiteral("Запас"), QStringLiteral("Вывод")});
    for (const protocol::ProtocolLine& line : protocol.lines) {
      // The five values are replaced in one pass, so a percent sign in a measured text or in the
      // finished verdict cell is not taken for a marker. A line without a norm says so in words
      // instead of leaving the column empty.
      html +=
          QStringLiteral(
              "<tr><td width='42%'>%1</td><td align='right'>%2</td><td align='right'>%3</td>"
              "<td align='right'>%4</td>%5</tr>")
              .arg(Html(protocol::CellLabel(line.measurement.cell)), Html(line.measurement.text),
                   line.norm.empty() ? QStringLiteral("(не рассчитана)") : Html(line.norm),
                   Html(protocol::MarginWithUnit(line)), VerdictCell(line));
    }
    html += QStringLiteral("</table>");
  }
  html += QStringLiteral("<p style='%1'>%2</p>").arg(kText, Html(protocol::SummaryText(protocol)));
  if (!protocol.notMeasured.empty()) {
    html += Heading3(QStringLiteral("Не измерены"));
    html += QStringLiteral("<table width='100%' %1>").arg(kTable);
    // A row here holds a clause and its cells as one text. The first column has the same 42% width
    // as in the table of measured values, so the two tables line up.
    for (const protocol::NotMeasuredLine& line : protocol::NotMeasuredLines(protocol))
      html += QStringLiteral("<tr><td width='42%'>%1</td><td>%2</td></tr>")
                  .arg(Html(line.clause), Html(line.cells));
    html += QStringLiteral("</table>");
  }
  html += QStringLiteral("<p style='font-size:14px; font-weight:bold; margin:10px 0 0 0;'>%1</p>")
              .arg(Html(protocol::OverallVerdict(protocol)));
  return html;
}

// The route appears only as its summary, so neither a row table nor drawn pages are set, unlike in
// the norm sheet's document.
PagedDocument ProtocolDocument(const report::NormSheet& sheet, const protocol::Protocol& protocol) {
  PagedDocument document;
  QString html = QStringLiteral("<html><body style='font-family:\"Liberation Sans\";'>");
  html += Heading(sheet, report::kProtocolTitle);
  html += Heading2(QStringLiteral("Трасса"));
  html +=
      QStringLiteral("<p style='%1'>%2</p>").arg(kText, Html(report::RouteSummary(sheet.route)));
  // An interrupted calculation is reported ahead of the tables and the measured values, so that
  // the reader meets it before any "(не рассчитана)" among the norms.
  if (sheet.error)
    html += QStringLiteral("<p style='%1'><i>Расчёт норм прерван ошибкой: %2</i></p>")
                .arg(kText, Html(*sheet.error));
  html += TablesSection(sheet.tables);
  html += ProtocolSectionHtml(protocol);
  html += Signatures(sheet.heading.channel);
  document.bodyHtml = html + QStringLiteral("</body></html>");
  // The header, the warning and the footer get plain text; only bodyHtml is escaped.
  document.header = FromUtf8(report::kProtocolTitle);
  // The designation wins over the route file, and with neither the header is the bare title:
  // designation "К-12" gives the title, a dash and "К-12".
  if (!sheet.heading.channel.designation.empty())
    document.header +=
        QStringLiteral(" — ") + QString::fromStdString(sheet.heading.channel.designation);
  else if (sheet.heading.routeFile)
    document.header += QStringLiteral(" — ") + QString::fromStdString(*sheet.heading.routeFile);
  if (sheet.tables.illustrative)
    document.warning = QString::fromStdString(*sheet.tables.illustrative);
  document.footerLeft = QStringLiteral("tch-norms %1, %2")
                            .arg(QString::fromStdString(sheet.heading.version),
                                 QString::fromStdString(sheet.heading.dateTime));
  return document;
}

int PaintProtocol(QPagedPaintDevice& device, const report::NormSheet& sheet,
                  const protocol::Protocol& protocol) {
  return PaintPagedDocument(device, ProtocolDocument(sheet, protocol));
}

int WriteProtocolPdf(const report::NormSheet& sheet, const protocol::Protocol& protocol,
                     const QString& path) {
  // The order of declaration counts: the writer refers to the device and the device to the file,
  // so they must be destroyed in the reverse order.
  io::OutputFile file(FileSystemPath(path));
  OutputFileDevice device(file);
  int pages = 0;
  {
    // The inner block destroys the writer before Flush(), so that nothing it writes at its end
    // comes after the flush.
    QPdfWriter writer(&device);
    writer.setResolution(1200);
    writer.setTitle(DocumentTitle(sheet, report::kProtocolTitle));
    writer.setCreator(
        QStringLiteral("tch-norms %1").arg(QString::fromStdString(sheet.heading.version)));
    // The layout, like the resolution above, must be set before painting, which takes the device
    // as it finds it.
    UseSheetPageLayout(writer);
    pages = PaintProtocol(writer, sheet, protocol);
  }
  device.Flush();
  // Thrown before Commit(), so a document without pages is never committed as a result.
  if (pages == 0) throw io::WriteError(path.toStdString(), "протокол не нарисован");
  file.Commit();
  return pages;
}

}  // namespace tch::ui
