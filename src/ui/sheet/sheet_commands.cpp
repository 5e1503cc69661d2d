/*
 * Puts printing, print preview and export of the norm sheet into the results window's file menu.
 * Each command gathers its input anew when it is triggered: CurrentSheet builds the sheet from the
 * window's SheetSource, CurrentSheetExtras adds the protocol and explanations, and the result goes
 * to PrintSheet, PaintSheet or ExportSheet. InstallSheetCommands must run first, since it creates
 * the source and the checkable appendix action that the other functions look up among the window's
 * children. Failures to write or print come back as message texts, an empty one meaning success.
 */
#include "ui/sheet/sheet_commands.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QObject>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <filesystem>

#include "report/protocol_sheet.h"
#include "report/sheet_writers.h"
#include "text/messages.h"
#include "ui/app/app_services.h"
#include "ui/app/file_dialogs.h"
#include "ui/app/file_writing.h"
#include "ui/results/protocol_window.h"
#include "ui/results/results_window.h"
#include "ui/sheet/plots_window.h"
#include "ui/sheet/print_sheet.h"
#include "ui/sheet/sheet_source.h"

namespace tch::ui {
namespace {

// Set on the action by InstallSheetCommands and searched for by CurrentSheetExtras, so both must
// use this one constant.
const QString kAppendixActionName = QStringLiteral("ExplanationsAppendixAction");

// The sheet source lives as long as the results window.
class SheetSourceHolder : public QObject {
 public:
  // As a QObject child of the window, the holder is deleted with it, and references to `source`
  // are valid until then.
  SheetSourceHolder(QObject* parent, const ResultSheet& cells, const DataRoot& tablesFolder)
      : QObject(parent), source(cells, tablesFolder) {
    setObjectName(QStringLiteral("SheetSource"));
  }
  SheetSource source;
};

// The sheet of the window's route; with measured values entered, the
// measurements file's details over the route's.
report::NormSheet CurrentSheet(const ResultsWindow& window, const SheetSource& source) {
  // Build returns a sheet by value, so the merged heading below changes this copy and not the
  // source.
  report::NormSheet sheet = source.Build();
  if (const auto* protocolWindow = window.findChild<ProtocolWindow*>(
          QStringLiteral("ProtocolWindow"), Qt::FindDirectChildrenOnly))
    sheet.heading.channel =
        MergedDetails(sheet.heading.channel, protocolWindow->measurementDetails());
  return sheet;
}

// A printer set up for the sheet: A4 portrait, the program's name on the job.
void SetUpPrinter(QPrinter& printer) {
  printer.setDocName(QStringLiteral("Расчётные нормы"));
  printer.setCreator(QStringLiteral("tch-norms"));
  UseSheetPageLayout(printer);
}

void PrintWithDialog(ResultsWindow& window, const SheetSource& source) {
  QPrinter printer(QPrinter::HighResolution);
  // Set before the dialog opens, so that it starts from A4 portrait and whatever the user changes
  // there stays in force for the painting.
  SetUpPrinter(printer);
  QPrintDialog dialog(&printer, &window);
  dialog.setWindowTitle(QStringLiteral("Печать"));
  if (dialog.exec() != QDialog::Accepted) return;
  if (const QString problem =
          PrintSheet(printer, CurrentSheet(window, source), CurrentSheetExtras(window));
      !problem.isEmpty())
    ShowMessage(problem);
}

void PreviewPrint(ResultsWindow& window, const SheetSource& source) {
  QPrinter printer(QPrinter::HighResolution);
  SetUpPrinter(printer);
  QPrintPreviewDialog preview(&printer, &window);
  preview.setWindowTitle(QStringLiteral("Предварительный просмотр"));
  // Built once, because the preview may ask for painting many times, for instance after a change
  // of page setup. The handler holds both locals by reference, which is sound because exec()
  // returns before they go out of scope.
  const report::NormSheet sheet = CurrentSheet(window, source);
  const SheetExtras extras = CurrentSheetExtras(window);
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested,
                   [&sheet, &extras](QPrinter* target) { PaintSheet(*target, sheet, extras); });
  preview.exec();
}

void ExportWithDialog(ResultsWindow& window, const SheetSource& source) {
  FilePlaces& places = FilePlacesOf(window);
  const FileRequest request{
      QStringLiteral("Экспорт норм"),
      {{QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf")},
       {QStringLiteral("HTML (*.html)"), QStringLiteral("html")},
       {QStringLiteral("CSV для таблиц, \";\" (*.csv)"), QStringLiteral("csv")}},
      places.ProposedName(QStringLiteral(".pdf"), QStringLiteral("нормы.pdf")),
      true};
  QString suffix;
  QString path = places.Choose(&window, request, &suffix);
  if (path.isEmpty()) return;
  // The extension typed decides the format, not the filter: "a.html" is written as HTML even with
  // the PDF filter chosen.
  std::optional<ExportFormat> format = ExportFormatOf(path);
  if (!format) {
    // Another extension typed ("x.txt"): the chosen filter's is added, and
    // the file of that name is asked about as the dialog asked about its own.
    path += QLatin1Char('.') + (suffix.isEmpty() ? QStringLiteral("pdf") : suffix);
    // With "x.txt" and the CSV filter the path is now "x.txt.csv" and the format kCsv. The
    // dereference of `format` below relies on the added suffix being one that ExportFormatOf
    // knows.
    format = ExportFormatOf(path);
    if (!MayReplaceFile(&window, path)) return;
  }
  if (const QString problem =
          ExportSheet(CurrentSheet(window, source), *format, path, CurrentSheetExtras(window));
      !problem.isEmpty())
    ShowMessage(problem);
}

}  // namespace

std::optional<ExportFormat> ExportFormatOf(const QString& fileName) {
  // suffix() takes what follows the last dot: "a.csv.PDF" gives pdf, while "a.pdf.txt" and a name
  // without a dot give no format.
  const QString suffix = QFileInfo(fileName).suffix().toLower();
  if (suffix == QLatin1String("pdf")) return ExportFormat::kPdf;
  if (suffix == QLatin1String("html")) return ExportFormat::kHtml;
  if (suffix == QLatin1String("csv")) return ExportFormat::kCsv;
  return std::nullopt;
}

QString ExportSheet(const report::NormSheet& sheet, ExportFormat format, const QString& path,
                    const SheetExtras& extras) {
  // Stays unset unless a writer reports a failure; the PDF writer throws where the others return
  // their message, and both end up here.
  std::optional<QString> problem;
  switch (format) {
    case ExportFormat::kPdf:
      try {
        WriteSheetPdf(sheet, path, extras);
      } catch (const io::WriteError& failure) {
        problem = QString::fromUtf8(failure.what());
      }
      break;
    case ExportFormat::kHtml:
      problem = WriteWholeFile(
          path, extras.protocol
                    ? report::HtmlReportWithVerdicts(sheet, *extras.protocol, extras.explanations)
                    : report::HtmlReport(sheet, extras.explanations));
      break;
    case ExportFormat::kCsv:
      // The explanations have no place in the CSV; only the protocol changes what is written.
      problem = WriteWholeFile(path, extras.protocol
                                         ? report::CsvReportWithVerdicts(sheet, *extras.protocol)
                                         : report::CsvReport(sheet));
      break;
  }
  return problem.value_or(QString());
}

QString PrintSheet(QPrinter& printer, const report::NormSheet& sheet, const SheetExtras& extras) {
  // Printed to a file: written as every other file, whole or not at all.
  if (const QString file = PrintFileOf(printer); !file.isEmpty()) {
    try {
      // A page count of 0 is turned into a WriteError inside the callback, so that failed painting
      // leaves PrintToFile as an exception, just as a failed write does, and the catch below
      // returns either one as the message.
      PrintToFile(printer, [&](QPagedPaintDevice& device) {
        if (PaintSheet(device, sheet, extras) == 0)
          throw io::WriteError(file.toStdString(), std::string(messages::SheetNotPainted()));
      });
    } catch (const io::WriteError& failure) {
      return QString::fromUtf8(failure.what());
    }
    return {};
  }
  if (PaintSheet(printer, sheet, extras) == 0)
    return QStringLiteral("Лист норм не напечатан: принтер не принял задание.");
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
  const SheetSource* source = FindSheetSource(window);
  // The explanations are pointed to, not copied, so the extras must not outlive the window's
  // source. Before InstallSheetCommands has run both lookups give null and the appendix is left
  // out.
  if (appendix != nullptr && appendix->isChecked() && source != nullptr)
    extras.explanations = &source->explanations();
  return extras;
}

SheetSource* FindSheetSource(const ResultsWindow& window) {
  // SheetSourceHolder has no Q_OBJECT macro, so qobject_cast cannot be used and dynamic_cast picks
  // it out of the children.
  for (QObject* child : window.children())
    if (auto* holder = dynamic_cast<SheetSourceHolder*>(child)) return &holder->source;
  return nullptr;
}

// Meant to be called once per window: a second call would add the menu items again, while
// FindSheetSource would still return the first source.
SheetSource& InstallSheetCommands(ResultsWindow& window, const DataRoot& tablesFolder) {
  auto* holder = new SheetSourceHolder(&window, window.sheet(), tablesFolder);
  SheetSource& source = holder->source;

  QMenu* file = window.menu(ResultsMenu::kFile);
  const auto add = [&](const char* name, const QString& text, QKeySequence key,
                       std::function<void()> handler) {
    auto* action = new QAction(text, file);
    action->setObjectName(QLatin1String(name));
    if (!key.isEmpty()) action->setShortcut(key);
    // With the window as context object, the connection ends when the window is destroyed, so a
    // handler never runs with a dangling window or source.
    QObject::connect(action, &QAction::triggered, &window, Guarded(std::move(handler)));
    // Each action goes in right before the quit action, so the order of the calls is the order in
    // the menu: appendix, print, preview, export, then the separator.
    file->insertAction(window.quitAction(), action);
  };
  // The appendix of explanations: off until asked for, then in every sheet
  // printed or exported.
  auto* appendix = new QAction(QStringLiteral("Пояснения в приложении"), file);
  appendix->setObjectName(kAppendixActionName);
  appendix->setCheckable(true);
  file->insertAction(window.quitAction(), appendix);
  ResultsWindow* windowPointer = &window;
  add("PrintAction", QStringLiteral("Печать…"), QKeySequence(Qt::CTRL | Qt::Key_P),
      [windowPointer, &source] { PrintWithDialog(*windowPointer, source); });
  add("PrintPreviewAction", QStringLiteral("Предварительный просмотр…"), {},
      [windowPointer, &source] { PreviewPrint(*windowPointer, source); });
  add("ExportAction", QStringLiteral("Экспорт…"), {},
      [windowPointer, &source] { ExportWithDialog(*windowPointer, source); });
  file->insertSeparator(window.quitAction());

  // The plots get a function rather than a sheet, so each call builds from the source as it is at
  // that moment.
  InstallPlotCommands(window, [&source] { return source.Build(); });
  return source;
}

}  // namespace tch::ui
