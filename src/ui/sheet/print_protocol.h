#pragma once

// The measurement protocol on paper and in PDF, as a document of its own:
// the heading with the channel's details, the route in brief, the tables
// used with their digests, every measured value by its cell's label, the
// cells not measured, the summary, the overall verdict and the block to
// sign, in the fonts and on the pages of the norm sheet.

#include <QString>

#include "protocol/verdict.h"
#include "report/norm_sheet.h"
#include "ui/sheet/sheet_pages.h"

class QPagedPaintDevice;

namespace tch::ui {

// The protocol's own section as HTML for QTextDocument: its heading, the
// table of measured values (repeating its header row on every page), the
// summary, the cells not measured and the overall verdict. The norm sheet
// prints it too when measured values are entered.
QString ProtocolSectionHtml(const protocol::Protocol& protocol);

// The protocol as a paged document; `sheet` gives the heading, the route
// and the tables.
PagedDocument ProtocolDocument(const report::NormSheet& sheet, const protocol::Protocol& protocol);

// Paints the protocol on `device` as it is set up; the number of pages, 0
// when nothing could be painted.
int PaintProtocol(QPagedPaintDevice& device, const report::NormSheet& sheet,
                  const protocol::Protocol& protocol);

// Writes the protocol to a PDF file through the one file writer, A4
// portrait, fonts embedded, the channel's designation as its title. Returns
// the number of pages; raises io::WriteError when the file is not written.
int WriteProtocolPdf(const report::NormSheet& sheet, const protocol::Protocol& protocol,
                     const QString& path);

}  // namespace tch::ui
