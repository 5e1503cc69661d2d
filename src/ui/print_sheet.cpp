/*
 * Turns a norm sheet into one HTML body for QTextDocument plus a page painted directly, and sends
 * both to a printer or a PDF file. SheetBodyHtml joins the sections in their printed order, each
 * built as a string by its own helper; SheetDocument adds the header, warning, footer and the
 * plots page, and PaintSheet hands the result to PaintPagedDocument. WriteSheetPdf is the same
 * path with a PDF writer as the device. Text from the sheet must be escaped exactly once on its
 * way into the body, so it matters which helpers take plain text and which take HTML.
 */
#include "ui/print_sheet.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>

#include "norms/result_cells.h"
#include "protocol/protocol_export.h"
#include "ui/mask_painter.h"

namespace tch::ui {
namespace {

// The size is passed because a string_view need not end in a null. Escaping keeps a "<" or "&" in
// a file name or message from being read as markup.
QString Html(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toHtmlEscaped();
}

// Styles by element, in pixels (1/96 inch), which QTextDocument takes from
// style attributes more faithfully than from a style sheet.
const QString kHeading1 = QStringLiteral("font-size:22px; font-weight:bold; margin:0 0 6px 0;");
const QString kHeading2 = QStringLiteral("font-size:16px; font-weight:bold; margin:14px 0 5px 0;");
const QString kHeading3 = QStringLiteral("font-size:14px; font-weight:bold; margin:10px 0 4px 0;");
const QString kTable = QStringLiteral(
    "border='1' cellspacing='0' cellpadding='3' style='border-collapse:collapse; "
    "border-color:black; font-size:12px;'");

// The header rows of a table, repeated on every page it runs onto: above the
// column headers, the table's caption when it has one (a clause label), so
// that a caption never stands alone at the foot of a page.
QString HeaderCells(const QStringList& texts, const QString& captionHtml = {}) {
  QString row = QStringLiteral("<thead>");
  // The caption goes in as HTML, so the caller escapes it, while the column texts below are
  // escaped here. The cell spans as many columns as there are texts.
  if (!captionHtml.isEmpty())
    row += QStringLiteral("<tr><th colspan='%1' align='left' style='font-size:14px;'>%2</th></tr>")
               .arg(texts.size())
               .arg(captionHtml);
  row += QStringLiteral("<tr>");
  for (const QString& text : texts)
    row +=
        QStringLiteral("<th style='background-color:#e8e8e8;'>%1</th>").arg(text.toHtmlEscaped());
  return row + QStringLiteral("</tr></thead>");
}

// Cells are HTML already: callers escape their text and may add tags. Passing both strings to one
// arg call fills the markers in a single pass, so a "%1" inside a cell's text stays as it is;
// chained calls would replace it.
QString Row(const QStringList& htmlCells, const QString& align = QStringLiteral("left")) {
  QString row = QStringLiteral("<tr>");
  for (const QString& cell : htmlCells)
    row += QStringLiteral("<td align='%1'>%2</td>").arg(align, cell);
  return row + QStringLiteral("</tr>");
}

QString Heading(const report::NormSheet& sheet) {
  const report::SheetHeading& h = sheet.heading;
  QString html = QStringLiteral("<p style='%1'>%2</p><p style='font-size:13px; margin:0;'>")
                     .arg(kHeading1, Html(h.title));
  html +=
      QStringLiteral("Файл трассы: %1<br/>")
          .arg(h.routeFile ? Html(*h.routeFile) : QStringLiteral("нет (трасса введена вручную)"));
  html += QStringLiteral("Дата и время: %1<br/>Программа: tch-norms %2</p>")
              .arg(Html(h.dateTime), Html(h.version));
  return html;
}

QString RouteSection(const report::RouteTable& route) {
  QString html = QStringLiteral("<p style='%1'>Трасса</p>").arg(kHeading2);
  html += QStringLiteral("<table width='100%' %1>").arg(kTable);
  html += HeaderCells({QStringLiteral("№"), QStringLiteral("Номер станции"),
                       QStringLiteral("Тип станции"), QStringLiteral("Транзит"),
                       QStringLiteral("Приём"), QStringLiteral("Передача"), QStringLiteral("Линия"),
                       QStringLiteral("Длина, км")});
  int index = 0;
  for (std::size_t i = 0; i < route.size(); ++i) {
    const report::RouteRow row = route.Row(i);
    // The printed number starts at 1, while the rows are counted from 0.
    html += Row({QString::number(++index), Html(row.number), Html(row.kind), Html(row.transit),
                 Html(row.receive), Html(row.transmit), Html(row.line), Html(row.length)});
  }
  html += QStringLiteral("</table>");
  html += QStringLiteral(
              "<p style='font-size:13px; margin:4px 0 0 0;'>Станций: %1. Простых "
              "участков: %2. Общая длина: %3 км.</p>")
              .arg(route.size())
              .arg(route.simpleSections)
              .arg(route.totalLengthKm);
  return html;
}

QString ErrorSection(const report::NormSheet& sheet) {
  // Without an error or messages the section is empty and leaves no heading on the sheet.
  if (!sheet.error && sheet.messages.empty()) return {};
  QString html;
  if (sheet.error) {
    html += QStringLiteral("<p style='%1'>Расчёт прерван ошибкой</p><p style='font-size:13px;'>%2")
                .arg(kHeading2, Html(*sheet.error));
    // The detail goes into the paragraph opened above, on a new line, so that paragraph is closed
    // after it.
    if (sheet.errorDetail) html += QStringLiteral("<br/>%1").arg(Html(*sheet.errorDetail));
    html += QStringLiteral("</p>");
  }
  if (!sheet.messages.empty()) {
    html += QStringLiteral("<p style='%1'>Сообщения расчёта</p><p style='font-size:13px;'>")
                .arg(kHeading3);
    QStringList lines;
    for (const std::string& message : sheet.messages) lines << Html(message);
    html += lines.join(QStringLiteral("<br/>")) + QStringLiteral("</p>");
  }
  return html;
}

QString StateNote(const report::SheetClause& clause) {
  // An empty result means that no note is needed, and callers test for that. With no default
  // label, a compiler can warn when a new state has no case here; the return after the switch
  // covers a value outside the enumeration.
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

QString FrequencyClause(const report::SheetClause& clause) {
  // The table is read without a check, so call this for clauses that have one, as SheetBodyHtml
  // does.
  const report::FrequencyTableText& table = *clause.table;
  QString caption = Html(clause.label);
  // The note becomes part of the caption, and so is repeated with it on the table's further pages.
  if (const QString note = StateNote(clause); !note.isEmpty())
    caption += QStringLiteral("<br/><span style='font-weight:normal;'>%1</span>").arg(note);
  QString html = QStringLiteral("<table style='margin-top:12px;' %1>").arg(kTable);
  // The column headers go in as plain text because HeaderCells escapes them; with Html here a "<"
  // would print as "&lt;". The caption is the opposite case and was escaped above.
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
    // Clauses with a table are printed by FrequencyClause. Both places test the same field, so a
    // clause appears once, in one form or the other.
    if (clause.table) continue;
    QStringList values;
    // A clause the run did not reach says so, without empty values.
    const bool reached = clause.state != report::ClauseState::kNotComputed;
    for (const report::SheetCell& cell : clause.cells) {
      if (!reached) break;
      // In a clause the run did reach, an empty cell prints a dash, so that the missing figure can
      // be seen.
      const QString text = cell.text.empty() ? QStringLiteral("—") : Html(cell.text);
      // A cell with a row name prints as "name: value", one without as the value alone. Several
      // cells of a clause share one table cell, a line for each.
      values << (cell.rowName.empty() ? text
                                      : QStringLiteral("%1: %2").arg(Html(cell.rowName), text));
    }
    // For a partly computed clause the note follows its figures; for one not computed it stands
    // alone, since the loop added nothing.
    if (const QString note = StateNote(clause); !note.isEmpty()) values << note;
    // Written out here because Row gives its cells one common alignment, and these columns need
    // their own alignment and width.
    html +=
        QStringLiteral("<tr><td width='56%'>%1</td><td align='right'>%2</td><td>%3</td></tr>")
            .arg(Html(clause.label), values.join(QStringLiteral("<br/>")), Html(clause.unitText));
  }
  return html + QStringLiteral("</table>");
}

QString TablesSection(const report::SheetTables& tables) {
  QString html = QStringLiteral("<p style='%1'>Нормативные таблицы</p>").arg(kHeading2);
  html += QStringLiteral("<p style='font-size:13px; margin:0 0 4px 0;'>Папка: %1</p>")
              .arg(Html(tables.folder));
  if (tables.files.empty()) {
    html += QStringLiteral("<p style='font-size:13px;'>Ни одна таблица не прочитана.</p>");
  } else {
    html += QStringLiteral("<table %1>").arg(kTable);
    html += HeaderCells({QStringLiteral("Файл"), QStringLiteral("SHA-256 (первые 12 знаков)")});
    // An empty digest is the sign of a file that could not be read; its row stays, with words in
    // place of the digest.
    for (const report::TableDigest& file : tables.files)
      html += Row({Html(file.path),
                   file.sha256.empty()
                       ? QStringLiteral("не читается")
                       : QStringLiteral("<span style='font-family:\"Liberation Mono\";'>%1</span>")
                             .arg(Html(file.sha256))});
    html += QStringLiteral("</table>");
  }
  if (tables.illustrative)
    html += QStringLiteral("<p style='font-size:13px; font-weight:bold; margin:8px 0 0 0;'>%1</p>")
                .arg(Html(*tables.illustrative));
  return html;
}

// The appendix of explanations: each explained clause's label, then its
// lines as they are written, wrapped where a formula runs past the page.
QString ExplanationsAppendix(const ExplanationTrace& trace) {
  QString html = QStringLiteral("<p style='%1'>Приложение. Как получены нормы</p>").arg(kHeading2);
  // Going through Clauses() gives the appendix the order of the clause list, whatever order the
  // trace holds. A clause without an explanation is passed over together with its heading.
  for (const ClauseInfo& clause : Clauses()) {
    const ClauseExplanation* explanation = trace.Find(clause.id);
    if (explanation == nullptr) continue;
    html += QStringLiteral("<p style='%1'>%2</p>").arg(kHeading3, Html(clause.label.text));
    QStringList lines;
    for (const std::string& line : ExplanationLines(*explanation)) lines << Html(line);
    // The pre-wrap style keeps runs of spaces, and so the lines' indentation, while long lines can
    // still break. The lines form one paragraph, parted by line breaks.
    html += QStringLiteral(
                "<p style='font-size:11px; white-space:pre-wrap; margin:0; "
                "font-family:\"Liberation Mono\";'>%1</p>")
                .arg(lines.join(QStringLiteral("<br/>")));
  }
  return html;
}

// The protocol's section as the HTML sheet writes it, its table given the
// borders and fonts of the sheet's own tables.
QString ProtocolSection(const protocol::Protocol& protocol) {
  // The replacements look for exact tags. If ProtocolHtmlSection writes one of them differently,
  // such as with another attribute, nothing fails: that part just loses its style here.
  QString section = QString::fromStdString(protocol::ProtocolHtmlSection(protocol));
  section.replace(QStringLiteral("<h2>"), QStringLiteral("<p style='%1'>").arg(kHeading2));
  section.replace(QStringLiteral("</h2>"), QStringLiteral("</p>"));
  section.replace(QStringLiteral("<table class=\"protocol\">"),
                  QStringLiteral("<table %1>").arg(kTable));
  // Headings turned into paragraphs above keep their own size, because their tag now carries a
  // style and no longer matches the bare "<p>".
  section.replace(QStringLiteral("<p>"), QStringLiteral("<p style='font-size:13px;'>"));
  return section;
}

// The plots page: the two masks, one above the other.
void PaintPlotsPage(QPainter& painter, const QRectF& area, const report::NormSheet& sheet) {
  const double gap = 24;
  // Two equal halves with the gap between them: an area 1000 high gives plots of 488, the second
  // starting at 512.
  const double height = (area.height() - gap) / 2;
  PaintMask(painter, report::FrequencyResponseMask(sheet),
            QRectF(area.left(), area.top(), area.width(), height), 12);
  PaintMask(painter, report::GroupDelayMask(sheet),
            QRectF(area.left(), area.top() + height + gap, area.width(), height), 12);
}

}  // namespace

// The body must be complete HTML by the time this returns: the explanations and the protocol are
// read here and not kept.
QString SheetBodyHtml(const report::NormSheet& sheet, const SheetExtras& extras) {
  QString html = QStringLiteral("<html><body style='font-family:\"Liberation Sans\";'>");
  html += Heading(sheet);
  html += RouteSection(sheet.route);
  html += ErrorSection(sheet);
  html += QStringLiteral("<p style='%1'>Нормы</p>").arg(kHeading2);
  for (const report::SheetClause& clause : sheet.clauses)
    if (clause.table) html += FrequencyClause(clause);
  html += ValueClauses(sheet);
  html += TablesSection(sheet.tables);
  if (extras.explanations != nullptr) html += ExplanationsAppendix(*extras.explanations);
  if (extras.protocol) html += ProtocolSection(*extras.protocol);
  // This sentence holds as long as SheetDocument adds the plots page after any other drawn page.
  html += QStringLiteral(
      "<p style='font-size:13px; margin:8px 0 0 0;'>Графики масок пунктов 2.4 "
      "и 3.8 — на последней странице.</p>");
  return html + QStringLiteral("</body></html>");
}

PagedDocument SheetDocument(const report::NormSheet& sheet, const SheetExtras& extras) {
  PagedDocument document;
  document.bodyHtml = SheetBodyHtml(sheet, extras);
  // The header, warning and footer are filled with plain text, without the escaping used for the
  // body.
  document.header = QString::fromStdString(sheet.heading.title);
  if (sheet.heading.routeFile)
    document.header += QStringLiteral(" — ") + QString::fromStdString(*sheet.heading.routeFile);
  if (sheet.tables.illustrative)
    document.warning = QString::fromStdString(*sheet.tables.illustrative);
  document.footerLeft = QStringLiteral("tch-norms %1, %2")
                            .arg(QString::fromStdString(sheet.heading.version),
                                 QString::fromStdString(sheet.heading.dateTime));
  // The function is stored now and runs when the page is painted, so the masks are worked out at
  // that time from the sheet it refers to.
  document.drawnPages.push_back(
      [&sheet](QPainter& painter, const QRectF& area) { PaintPlotsPage(painter, area, sheet); });
  return document;
}

int PaintSheet(QPagedPaintDevice& device, const report::NormSheet& sheet,
               const SheetExtras& extras) {
  // The document is a temporary that lives until the painting returns, and the caller's sheet
  // lives at least as long, so the plots page can still read it.
  return PaintPagedDocument(device, SheetDocument(sheet, extras));
}

int WriteSheetPdf(const report::NormSheet& sheet, const QString& path, const SheetExtras& extras) {
  QPdfWriter writer(path);
  // Resolution, titles and page layout are set before PaintSheet starts painting, so that they
  // hold from the first page on.
  writer.setResolution(1200);
  writer.setTitle(QString::fromStdString(sheet.heading.title));
  writer.setCreator(
      QStringLiteral("tch-norms %1").arg(QString::fromStdString(sheet.heading.version)));
  UseSheetPageLayout(writer);
  return PaintSheet(writer, sheet, extras);
}

}  // namespace tch::ui
