#pragma once

// The pieces the printed norm sheet and the printed protocol share, as HTML
// for QTextDocument: escaping, the styles by element, table rows, the
// heading with the channel's details, the tables used, the block to sign.
// Headings are <h2>/<h3> elements, so that the pages can keep a heading with
// what follows it (sheet_pages.h).

#include <QString>
#include <QStringList>
#include <string_view>

#include "report/norm_sheet.h"

namespace tch::ui::print {

QString Html(std::string_view text);

// Styles by element, in pixels (1/96 inch), which QTextDocument takes from
// style attributes more faithfully than from a style sheet.
extern const QString kHeading1;
extern const QString kHeading2;
extern const QString kHeading3;
extern const QString kText;  // a paragraph of body text
extern const QString kTable;

// <h2 style=…>text</h2>, <h3 …>.
QString Heading2(const QString& html);
QString Heading3(const QString& html);

// The header rows of a table, repeated on every page it runs onto: above the
// column headers, the table's caption when it has one (a clause label), so
// that a caption never stands alone at the foot of a page.
QString HeaderCells(const QStringList& texts, const QString& captionHtml = {});
QString Row(const QStringList& htmlCells, const QString& align = QStringLiteral("left"));

// The document's title, the channel's details (every field; one not given
// is a line to fill in by hand), the route file, the date, the program and
// the table set.
QString Heading(const report::NormSheet& sheet, std::string_view title);

// The folder of the tables and the files read with their digests. The
// illustrative words stand boxed at the top of every page already.
QString TablesSection(const report::SheetTables& tables);

// The block to sign: "Составил", "Проверил", each with a line for the
// signature, the name (a line when not given) and a line for the date.
QString Signatures(const ChannelDetails& details);

// The PDF's title: the channel's designation, else `title`.
QString DocumentTitle(const report::NormSheet& sheet, std::string_view title);

}  // namespace tch::ui::print
