#pragma once

// The norm sheet's commands of the results window: "Печать…" (Ctrl+P) and
// "Предварительный просмотр…" through the print dialog and the print
// preview, "Экспорт…" to PDF, HTML or CSV and "Пояснения в приложении"
// in the "Файл" menu, and "Графики" in the "Нормы" menu.

#include <QPrinter>
#include <QString>

#include "report/norm_sheet.h"
#include "tables/data_root.h"
#include "ui/sheet/print_sheet.h"
#include "ui/sheet/sheet_source.h"

namespace tch::ui {

class ResultsWindow;

// The formats of an exported sheet, by the file name's extension.
enum class ExportFormat { kPdf, kHtml, kCsv };

// The format a file name asks for (any letter case); none for another
// extension.
std::optional<ExportFormat> ExportFormatOf(const QString& fileName);

// Writes the sheet to `path` in `format`, with `extras`: the protocol as a
// section of the PDF and HTML and as the verdict columns of the CSV, the
// appendix of explanations in the PDF and HTML. Returns the message for a
// file that could not be written; empty when it was written.
QString ExportSheet(const report::NormSheet& sheet, ExportFormat format, const QString& path,
                    const SheetExtras& extras = {});

// Prints the sheet on `printer` as the print dialog set it up; one told to
// print to a PDF file writes it as ExportSheet does, whole or not at all.
// Returns the message when nothing was printed or the file not written.
QString PrintSheet(QPrinter& printer, const report::NormSheet& sheet,
                   const SheetExtras& extras = {});

// What `window`'s sheet carries now: the protocol when measured values are
// entered or loaded in its "Протокол измерений", the last run's explanations
// when "Пояснения в приложении" is checked in "Файл".
SheetExtras CurrentSheetExtras(const ResultsWindow& window);

// Adds the commands to `window`'s menus; the tables are read under
// `tablesFolder`. Returns the sheet source, owned by the window: whatever
// computes the window's routes (the route dialog, an opened route file) runs
// its calculation through SheetSource::Recording, so that the sheet knows the
// route of the figures shown.
SheetSource& InstallSheetCommands(ResultsWindow& window, const DataRoot& tablesFolder);

// The sheet source InstallSheetCommands gave `window`; null before.
SheetSource* FindSheetSource(const ResultsWindow& window);

}  // namespace tch::ui
