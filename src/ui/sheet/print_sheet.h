#pragma once

// The norm sheet on paper and in PDF: the heading, the route table, every
// clause with its label, unit and figures, the norm tables used and their
// digests, laid out by QTextDocument from HTML made for paging, then one page
// with the plots of the 2.4 and 3.8 masks drawn with a painter (vector lines
// and real text in the PDF). When the tables are the shipped illustrative
// ones their words stand boxed at the top of every page.

#include <QString>
#include <optional>

#include "norms/explanation.h"
#include "protocol/verdict.h"
#include "report/norm_sheet.h"
#include "ui/sheet/sheet_pages.h"

class QPagedPaintDevice;

namespace tch::ui {

// What a sheet may carry beyond the norms: the measurement protocol, when
// measured values were entered, and the appendix of explanations, when it is
// asked for. None of either: the sheet of the norms alone.
struct SheetExtras {
  std::optional<protocol::Protocol> protocol;
  // The last run's explanations; null: no appendix.
  const ExplanationTrace* explanations = nullptr;
};

// The body of the sheet as HTML for QTextDocument (tables with borders,
// fonts by pixel size, no pictures), the route's table left to the pages at
// kRowTablePlace (sheet_pages.h); after the tables used, the appendix of
// explanations and the measurement protocol, in the order of the HTML sheet.
QString SheetBodyHtml(const report::NormSheet& sheet, const SheetExtras& extras = {});

// The whole printed sheet: header, warning, footer, body with the route's
// table, the plots page. The route's table and the plots page draw from
// `sheet`, which must outlive the document.
PagedDocument SheetDocument(const report::NormSheet& sheet, const SheetExtras& extras = {});

// Paints the sheet on `device` as it is set up (a printer from the print
// dialog). Returns the number of pages, 0 when nothing could be painted.
int PaintSheet(QPagedPaintDevice& device, const report::NormSheet& sheet,
               const SheetExtras& extras = {});

// Writes the sheet to a PDF file, A4 portrait, its fonts embedded, whole or
// not at all (io::OutputFile). Returns the number of pages; raises
// io::WriteError, the file as it was, when it could not be written.
int WriteSheetPdf(const report::NormSheet& sheet, const QString& path,
                  const SheetExtras& extras = {});

}  // namespace tch::ui
