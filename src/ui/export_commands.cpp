/*
 * Adds the print, preview, export and appendix commands to the results window and writes a norm
 * sheet as PDF, HTML or CSV. InstallSheetCommands hangs a holder with the sheet source on the
 * window, and FindSheetSource finds it again among the window's children. The handlers build the
 * sheet from that source when the command runs and ask CurrentSheetExtras for the protocol and
 * explanations at the same moment, so the output follows the window's present state. Failures to
 * write travel up as message text, with an empty string for success.
 */
#include "ui/export_commands.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QObject>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <filesystem>

#include "report/protocol_sheet.h"
#include "report/sheet_file.h"
#include "report/sheet_writers.h"
#include "ui/app_services.h"
#include "ui/plots_window.h"
#include "ui/print_sheet.h"
#include "ui/protocol_window.h"
#include "ui/results_window.h"
#include "ui/sheet_source.h"

namespace tch::ui {
namespace {

// InstallSheetCommands names the action with this and CurrentSheetExtras looks it up by it; if the
// two differed, the explanations would be left out without a message.
const QString kAppendixActionName = QStringLiteral("ExplanationsAppendixAction");

// The sheet source lives as long as the results window.
class SheetSourceHolder : public QObject {
 public:
  SheetSourceHolder(QObject* parent, const ResultSheet& cells, const DataRoot& tablesFolder)
      : QObject(parent), source(cells, tablesFolder) {
    setObjectName(QStringLiteral("SheetSource"));
  }
  SheetSource source;
};

// HTML and CSV as tch-norms-cli --output writes them: beside the file, then
// renamed over it.
QString WriteBytes(const std::string& bytes, const QString& path) {
  // The writer returns a problem or nothing; nothing becomes the empty string that callers take as
  // success.
  if (const std::optional<std::string> problem =
          report::WriteSheetFile(std::filesystem::path(path.toStdString()), bytes))
    return QStringLiteral("Файл %1 не записан: %2").arg(path, QString::fromStdString(*problem));
  return {};
}

// A printer set up for the sheet: A4 portrait, the program's name on the job.
void SetUpPrinter(QPrinter& printer) {
  printer.setDocName(QStringLiteral("Расчётные нормы"));
  printer.setCreator(QStringLiteral("tch-norms"));
  UseSheetPageLayout(printer);
}

void PrintWithDialog(ResultsWindow& window, const SheetSource& source) {
  QPrinter printer(QPrinter::HighResolution);
  // Set up before the dialog opens, so that the dialog starts from this page layout and job name.
  SetUpPrinter(printer);
  QPrintDialog dialog(&printer, &window);
  dialog.setWindowTitle(QStringLiteral("Печать"));
  if (dialog.exec() != QDialog::Accepted) return;
  // The sheet is built only after the user has accepted; a PaintSheet result of 0 counts as a
  // failed print.
  if (PaintSheet(printer, source.Build(), CurrentSheetExtras(window)) == 0)
    ShowMessage(QStringLiteral("Лист норм не напечатан: принтер не принял задание."));
}

void PreviewPrint(ResultsWindow& window, const SheetSource& source) {
  QPrinter printer(QPrinter::HighResolution);
  SetUpPrinter(printer);
  QPrintPreviewDialog preview(&printer, &window);
  preview.setWindowTitle(QStringLiteral("Предварительный просмотр"));
  // Sheet and extras are fetched once, before the preview opens, because paintRequested can come
  // several times and each repaint must show the same figures. The handler holds them by
  // reference, which works because exec() returns only once the preview is closed.
  const report::NormSheet sheet = source.Build();
  const SheetExtras extras = CurrentSheetExtras(window);
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested,
                   [&sheet, &extras](QPrinter* target) { PaintSheet(*target, sheet, extras); });
  preview.exec();
}

void ExportWithDialog(ResultsWindow& window, const SheetSource& source) {
  // These strings serve both as the filter list and for the comparison with the chosen filter
  // below, so the same variables must be used in both places.
  const QString pdf = QStringLiteral("PDF (*.pdf)");
  const QString html = QStringLiteral("HTML (*.html)");
  const QString csv = QStringLiteral("CSV для таблиц, \";\" (*.csv)");
  QString filter = pdf;
  QString path = QFileDialog::getSaveFileName(
      &window, QStringLiteral("Экспорт норм"), QStringLiteral("нормы.pdf"),
      pdf + QStringLiteral(";;") + html + QStringLiteral(";;") + csv, &filter);
  if (path.isEmpty()) return;
  // A known extension in the typed name wins over the filter: "a.csv" under the PDF filter is
  // written as CSV. Otherwise the filter's extension is appended, so "a" under HTML becomes
  // "a.html" and "a.txt" under CSV becomes "a.txt.csv". After that the format is always known,
  // which the dereference below relies on.
  std::optional<ExportFormat> format = ExportFormatOf(path);
  if (!format) {
    // No known extension typed: the chosen filter's.
    const QString extension = filter == html  ? QStringLiteral(".html")
                              : filter == csv ? QStringLiteral(".csv")
                                              : QStringLiteral(".pdf");
    path += extension;
    format = ExportFormatOf(path);
  }
  if (const QString problem =
          ExportSheet(source.Build(), *format, path, CurrentSheetExtras(window));
      !problem.isEmpty())
    ShowMessage(problem);
}

}  // namespace

std::optional<ExportFormat> ExportFormatOf(const QString& fileName) {
  // Only the part after the last dot counts, in lower case: "a.b.PDF" gives "pdf".
  const QString suffix = QFileInfo(fileName).suffix().toLower();
  if (suffix == QLatin1String("pdf")) return ExportFormat::kPdf;
  if (suffix == QLatin1String("html")) return ExportFormat::kHtml;
  if (suffix == QLatin1String("csv")) return ExportFormat::kCsv;
  return std::nullopt;
}

QString ExportSheet(const report::NormSheet& sheet, ExportFormat format, const QString& path,
                    const SheetExtras& extras) {
  switch (format) {
    case ExportFormat::kPdf:
      // Zero from WriteSheetPdf means that nothing was written.
      if (WriteSheetPdf(sheet, path, extras) == 0)
        return QStringLiteral("Файл %1 не записан.").arg(path);
      return {};
    case ExportFormat::kHtml:
      // A protocol selects the report with verdicts; the explanations are passed on either way.
      return WriteBytes(extras.protocol ? report::HtmlReportWithVerdicts(sheet, *extras.protocol,
                                                                         extras.explanations)
                                        : report::HtmlReport(sheet, extras.explanations),
                        path);
    case ExportFormat::kCsv:
      // The CSV reports take no explanations, so the appendix setting has no effect here.
      return WriteBytes(extras.protocol ? report::CsvReportWithVerdicts(sheet, *extras.protocol)
                                        : report::CsvReport(sheet),
                        path);
  }
  return {};
}

SheetExtras CurrentSheetExtras(const ResultsWindow& window) {
  SheetExtras extras;
  // The protocol window exists once "Протокол измерений" was opened; it
  // judges its values against the norms the window shows now.
  if (const auto* protocolWindow = window.findChild<ProtocolWindow*>(
          QStringLiteral("ProtocolWindow"), Qt::FindDirectChildrenOnly))
    extras.protocol = protocolWindow->MeasuredProtocol();
  // The explanations of the run the sheet shows.
  const auto* appendix = window.findChild<QAction*>(kAppendixActionName);
  // The explanations are pointed to where the source gives them, not copied, so the extras must
  // not outlive the window that owns the source.
  const SheetSource* source = FindSheetSource(window);
  if (appendix != nullptr && appendix->isChecked() && source != nullptr)
    extras.explanations = &source->explanations();
  return extras;
}

// The holder declares no Q_OBJECT, so Qt's own type lookup cannot tell it apart and dynamic_cast
// does. Only direct children are searched, which is where InstallSheetCommands puts it.
SheetSource* FindSheetSource(const ResultsWindow& window) {
  for (QObject* child : window.children())
    if (auto* holder = dynamic_cast<SheetSourceHolder*>(child)) return &holder->source;
  return nullptr;
}

SheetSource& InstallSheetCommands(ResultsWindow& window, const DataRoot& tablesFolder) {
  // The window is the holder's parent and deletes it, so the returned reference is valid as long
  // as the window lives.
  auto* holder = new SheetSourceHolder(&window, window.sheet(), tablesFolder);
  SheetSource& source = holder->source;

  QMenu* file = window.menu(ResultsMenu::kFile);
  // Each action goes in just before the quit action, so the order of the calls is the order in the
  // menu. An empty key leaves the action without a shortcut.
  const auto add = [&](const char* name, const QString& text, QKeySequence key,
                       std::function<void()> handler) {
    auto* action = new QAction(text, file);
    action->setObjectName(QLatin1String(name));
    if (!key.isEmpty()) action->setShortcut(key);
    QObject::connect(action, &QAction::triggered, &window, Guarded(std::move(handler)));
    file->insertAction(window.quitAction(), action);
  };
  // The appendix of explanations: off until asked for, then in every sheet
  // printed or exported.
  auto* appendix = new QAction(QStringLiteral("Пояснения в приложении"), file);
  appendix->setObjectName(kAppendixActionName);
  appendix->setCheckable(true);
  file->insertAction(window.quitAction(), appendix);
  // The handlers run long after this function has returned: they copy this pointer, and `source`
  // refers to the holder's member, not to a local object.
  ResultsWindow* windowPointer = &window;
  add("PrintAction", QStringLiteral("Печать…"), QKeySequence(Qt::CTRL | Qt::Key_P),
      [windowPointer, &source] { PrintWithDialog(*windowPointer, source); });
  add("PrintPreviewAction", QStringLiteral("Предварительный просмотр…"), {},
      [windowPointer, &source] { PreviewPrint(*windowPointer, source); });
  add("ExportAction", QStringLiteral("Экспорт…"), {},
      [windowPointer, &source] { ExportWithDialog(*windowPointer, source); });
  file->insertSeparator(window.quitAction());

  // The plots get a function instead of a finished sheet, so each call builds one from the source
  // as it is then.
  InstallPlotCommands(window, [&source] { return source.Build(); });
  return source;
}

}  // namespace tch::ui
