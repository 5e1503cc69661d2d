/*
 * Turns the figures of a norm sheet into HTML strings, with no state beyond the constant style
 * strings. Plain text becomes HTML through Html(), and the small builders of headings, header
 * cells and rows wrap what they are given in tags. Heading(), TablesSection() and Signatures()
 * combine these into closed blocks, which a document joins in the order it wants. Parameters named
 * html, htmlCells or captionHtml go in as they are, so their callers must have escaped them.
 */
#include "ui/sheet/print_parts.h"

namespace tch::ui::print {

// The size is passed on because a string_view need not end in a null. The escaping turns "a<b & c"
// into "a&lt;b &amp; c"; it leaves apostrophes alone, so the result belongs between tags and not
// inside the single-quoted attributes used here.
QString Html(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toHtmlEscaped();
}

// The extern declarations in the header give these constants external linkage; a const at
// namespace scope would otherwise be private to this source file.
const QString kHeading1 = QStringLiteral("font-size:22px; font-weight:bold; margin:0 0 6px 0;");
const QString kHeading2 = QStringLiteral("font-size:16px; font-weight:bold; margin:14px 0 5px 0;");
const QString kHeading3 = QStringLiteral("font-size:14px; font-weight:bold; margin:10px 0 4px 0;");
const QString kText = QStringLiteral("font-size:13px; margin:0 0 4px 0;");
// Unlike the strings above, this is a run of whole attributes with its own style='…', so it goes
// straight into the <table> tag and not inside a style attribute.
const QString kTable = QStringLiteral(
    "border='1' cellspacing='0' cellpadding='3' style='border-collapse:collapse; "
    "border-color:black; font-size:12px;'");

// Both values go in with one arg() call, which replaces the markers in a single pass: a "%1"
// inside the heading's own text stays as it is.
QString Heading2(const QString& html) {
  return QStringLiteral("<h2 style='%1'>%2</h2>").arg(kHeading2, html);
}

QString Heading3(const QString& html) {
  return QStringLiteral("<h3 style='%1'>%2</h3>").arg(kHeading3, html);
}

// The column texts are escaped here, but the caption must already be HTML. The caption spans as
// many columns as there are texts, five for the protocol's table, so the list must match the cells
// of the rows below.
QString HeaderCells(const QStringList& texts, const QString& captionHtml) {
  QString row = QStringLiteral("<thead>");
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

// One alignment serves the whole row; a table that needs a different one by column writes its rows
// out itself.
QString Row(const QStringList& htmlCells, const QString& align) {
  QString row = QStringLiteral("<tr>");
  for (const QString& cell : htmlCells)
    row += QStringLiteral("<td align='%1'>%2</td>").arg(align, cell);
  return row + QStringLiteral("</tr>");
}

QString Heading(const report::NormSheet& sheet, std::string_view title) {
  const report::SheetHeading& h = sheet.heading;
  QString html = QStringLiteral("<p style='%1'>%2</p>").arg(kHeading1, Html(title));
  // Label and value side by side, without borders.
  html += QStringLiteral(
      "<table width='100%' cellspacing='0' cellpadding='1' style='font-size:13px; margin:0 0 6px "
      "0;'>");
  // Appends to html by reference, so the order of the calls is the order of the rows. It adds the
  // colon after the label itself and expects the value as HTML.
  const auto line = [&](const QString& label, const QString& valueHtml) {
    html +=
        QStringLiteral("<tr><td width='28%' style='padding-right:8px;'>%1:</td><td>%2</td></tr>")
            .arg(label, valueHtml);
  };
  // Every field of the channel's details, one a line; a line to fill in by
  // hand where one is not given.
  for (const report::DetailLine& detail : report::ChannelDetailLines(h.channel, true))
    line(Html(detail.label), detail.value.empty()
                                 ? QString(24, QLatin1Char('_'))
                                 : QStringLiteral("<b>%1</b>").arg(Html(detail.value)));
  line(QStringLiteral("Файл трассы"),
       h.routeFile ? Html(*h.routeFile) : QStringLiteral("нет (трасса введена вручную)"));
  line(QStringLiteral("Дата и время"), Html(h.dateTime));
  line(QStringLiteral("Программа"), QStringLiteral("tch-norms %1").arg(Html(h.version)));
  // The set on one line: its name first, then what its manifest says.
  QStringList set;
  // Only the first fact keeps its capital, since set is still empty when its label is chosen:
  // labels "Имя" and "Дата" come out as "Имя: …; дата: …".
  for (const TableSetFact& fact : TableSetFacts(sheet.tables.set))
    set << QStringLiteral("%1: %2").arg(
        set.isEmpty() ? Html(fact.label) : Html(fact.label).toLower(), Html(fact.value));
  // With no facts about the set the row is left out, not printed with an empty value.
  if (!set.isEmpty()) line(QStringLiteral("Нормативные таблицы"), set.join(QStringLiteral("; ")));
  return html + QStringLiteral("</table>");
}

QString TablesSection(const report::SheetTables& tables) {
  QString html = Heading2(QStringLiteral("Нормативные таблицы"));
  const QString folder = QStringLiteral("Папка: %1").arg(Html(tables.folder));
  if (tables.files.empty())
    return html + QStringLiteral("<p style='%1'>%2<br/>Ни одна таблица не прочитана.</p>")
                      .arg(kText, folder);
  // The folder in the table's caption, so that the two never part.
  html += QStringLiteral("<table %1>").arg(kTable);
  // The caption lands in a <th>, which is bold by default; the span brings the folder back to
  // normal weight.
  html += HeaderCells({QStringLiteral("Файл"), QStringLiteral("SHA-256 (первые 12 знаков)")},
                      QStringLiteral("<span style='font-weight:normal;'>%1</span>").arg(folder));
  for (const report::TableDigest& file : tables.files)
    html += Row({Html(file.path),
                 file.sha256.empty()
                     ? QStringLiteral("не читается")
                     : QStringLiteral("<span style='font-family:\"Liberation Mono\";'>%1</span>")
                           .arg(Html(file.sha256))});
  return html + QStringLiteral("</table>");
}

QString Signatures(const ChannelDetails& details) {
  // The same blank serves the signature, the date and a name that is not given.
  const QString blank = Html(report::kBlankToFill);
  QString html = QStringLiteral(
      "<table cellspacing='0' cellpadding='0' style='font-size:13px; margin-top:28px;'>");
  for (const report::SignatureLine& line : report::SignatureLines(details)) {
    // A missing name gets a line to write on with a small hint under it, while a given name is
    // printed alone.
    const QString name = line.name.empty() ? QStringLiteral(
                                                 "%1<br/><span style='font-size:10px;'>(фамилия, "
                                                 "инициалы)</span>")
                                                 .arg(blank)
                                           : Html(line.name);
    html += QStringLiteral(
                "<tr><td style='padding:18px 12px 0 0;'>%1</td>"
                "<td style='padding:18px 12px 0 0;'>%2<br/><span style='font-size:10px;'>"
                "(подпись)</span></td><td style='padding:18px 12px 0 0;'>%3</td>"
                "<td style='padding:18px 0 0 0;'>%4 %5</td></tr>")
                .arg(Html(line.role), blank, name, Html(report::kSignatureDateWord), blank);
  }
  return html + QStringLiteral("</table>");
}

// The title is returned unescaped, because it goes into the PDF's properties and not into HTML,
// where "&amp;" would be shown literally.
QString DocumentTitle(const report::NormSheet& sheet, std::string_view title) {
  const std::string& designation = sheet.heading.channel.designation;
  if (designation.empty())
    return QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
  return QString::fromStdString(designation);
}

}  // namespace tch::ui::print
