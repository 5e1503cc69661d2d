// Every file the desktop application writes goes through the one writer:
// the route, the measurements, the protocol (HTML and CSV), the norm sheet's
// exports (PDF, HTML, CSV) and a print to a PDF file, each against the same cases: a disk that
// fills part way, a write-protected file, a dangling link, a private file.
#include <sys/stat.h>

#include <QAction>
#include <QPrinter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>

#include "io/write_error.h"
#include "io/write_faults.h"
#include "report/norm_sheet.h"
#include "report/run_record.h"
#include "route/route.h"
#include "route/route_file.h"
#include "support/files.h"
#include "support/fixtures.h"
#include "ui/app/app_services.h"
#include "ui/results/protocol_window.h"
#include "ui/results/results_window.h"
#include "ui/route/document_commands.h"
#include "ui/route/route_dialog.h"
#include "ui/sheet/sheet_commands.h"
#include "ui/sheet/sheet_source.h"
#include "ui_test_support.h"

namespace fs = std::filesystem;

using tch::test::ReadBytes;

namespace {

const std::string kSourceDir = TCH_SOURCE_DIR;
const std::string kRoute = kSourceDir + "/examples/mixed_analog_digital.csv";

// The names in a folder with their bytes (a link by its target).
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  // A link is recorded by its target and not opened, since a dangling one has no bytes to read.
  // Comparing two such maps also reveals an extra file left in the folder, not just a change to
  // the target.
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    files[name] = entry.is_symlink() ? "-> " + fs::read_symlink(entry.path()).string()
                                     : ReadBytes(entry.path());
  }
  return files;
}

// Computes the example route and turns it into the sheet the export and print writers share.
// RunAndRecord fills `cells`, so it has to run before BuildNormSheet is given them.
tch::report::NormSheet ExampleSheet() {
  tch::Route route;
  tch::LoadRouteFile(kRoute, route);
  tch::ResultSheet cells;
  const tch::report::RunRecord record = tch::report::RunAndRecord(route.head(), kSourceDir, cells);
  return tch::report::BuildNormSheet({cells,
                                      record,
                                      tch::RouteEntries(route.head()),
                                      std::nullopt,
                                      {kSourceDir, tch::DataRootSource::Option},
                                      "",
                                      "test"});
}

// One writer of the application: writes to a path, returns the message the
// user would read when it could not.
using Writer = std::function<std::optional<QString>(const QString& path)>;

}  // namespace

// Runs a table of writers against a table of cases. Each writer is wrapped so that it takes a path
// and returns nothing on success or the message for the user, which hides whether the code beneath
// answers with a bool, a string or an exception. For each pair a fresh folder is prepared and
// photographed, the write is made, and the folder is compared with what the case expects. The
// windows behind the writers are set up once and serve all the pairs.
class DesktopWritersTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    tch::ui::test::QuietPlatformNotes();
    // Sends Qt's standard locations to test folders, away from the settings and data of the user
    // who runs the test.
    QStandardPaths::setTestModeEnabled(true);
  }
  void everyWriterWritesWholeOrLeavesTheFileAsItWas();
};

void DesktopWritersTest::everyWriterWritesWholeOrLeavesTheFileAsItWas() {
  tch::ui::test::MessageRecorder messages;
  // Declared before the window and the commands that use it, so the folder is removed only after
  // they are gone.
  QTemporaryDir settings;
  // The route document over an opened route, for "Сохранить".
  tch::ui::ResultsWindow window;
  window.setShowReaction({});
  // Built on the window's sheet, so it must come after the window; being declared later, it is
  // also destroyed first.
  tch::ui::RouteDialog startDialog(window.sheet(), kSourceDir);
  tch::ui::DocumentCommands* commands = tch::ui::InstallDocumentCommands(
      window, startDialog, {kSourceDir, {}, settings.filePath(QStringLiteral("settings.ini"))});
  QVERIFY(commands->OpenFile(QString::fromStdString(kRoute)));
  // The protocol window with a measured value, for its two saves.
  tch::ui::InstallProtocolCommands(window);
  // The protocol window is looked up only after its action has been triggered, as the action
  // brings it up.
  window.findChild<QAction*>(QStringLiteral("ProtocolAction"))->trigger();
  auto* protocol = window.findChild<tch::ui::ProtocolWindow*>();
  QVERIFY(protocol != nullptr);
  QCOMPARE(protocol->LoadFile(
               QString::fromStdString(kSourceDir + "/examples/mixed_analog_digital_measured.txt")),
           std::nullopt);
  const tch::report::NormSheet sheet = ExampleSheet();

  // Adapts ExportSheet, whose empty string means success, to the Writer form. The sheet is held by
  // reference in both lambdas, so it has to outlive the list of writers, as the local above does.
  const auto exported = [&sheet](tch::ui::ExportFormat format) -> Writer {
    return [&sheet, format](const QString& path) -> std::optional<QString> {
      const QString problem = tch::ui::ExportSheet(sheet, format, path);
      if (problem.isEmpty()) return std::nullopt;
      return problem;
    };
  };
  // The name is used twice: as the file name in the test folder and in the failure trace. Its
  // extension matters, since SaveProtocol is called alike for HTML and CSV and can tell them apart
  // only by the path.
  const std::vector<std::pair<const char*, Writer>> writers = {
      {"route.csv",
       [&](const QString& path) -> std::optional<QString> {
         // SaveTo reports failure through a message box, not its result. The list is emptied
         // first, or the message of an earlier case would be returned; if none came, "no message"
         // fails the comparison of the text.
         messages.messages.clear();
         if (commands->SaveTo(path)) return std::nullopt;
         return messages.messages.value(0, QStringLiteral("no message"));
       }},
      {"measured.txt", [&](const QString& path) { return protocol->SaveFile(path); }},
      {"protocol.html", [&](const QString& path) { return protocol->SaveProtocol(path); }},
      {"protocol.csv", [&](const QString& path) { return protocol->SaveProtocol(path); }},
      {"sheet.pdf", exported(tch::ui::ExportFormat::kPdf)},
      // "Печать…" told to print to a file, for the sheet and the protocol.
      {"printed.pdf",
       [&sheet](const QString& path) -> std::optional<QString> {
         QPrinter printer(QPrinter::HighResolution);
         printer.setOutputFormat(QPrinter::PdfFormat);
         printer.setOutputFileName(path);
         const QString problem = tch::ui::PrintSheet(printer, sheet);
         if (problem.isEmpty()) return std::nullopt;
         return problem;
       }},
      {"printed-protocol.pdf",
       [&](const QString& path) -> std::optional<QString> {
         QPrinter printer;
         printer.setOutputFormat(QPrinter::PdfFormat);
         printer.setOutputFileName(path);
         // PrintProtocol throws where PrintSheet returns a text. Only a WriteError is turned into
         // a message; another exception would end the test.
         try {
           protocol->PrintProtocol(printer);
         } catch (const tch::io::WriteError& failure) {
           return QString::fromUtf8(failure.what());
         }
         return std::nullopt;
       }},
      {"sheet.html", exported(tch::ui::ExportFormat::kHtml)},
      {"sheet.csv", exported(tch::ui::ExportFormat::kCsv)},
  };

  struct Case {
    const char* name;
    std::function<void(const fs::path& target)> prepare;
    std::optional<tch::io::WriteFault> fault;
    const char* refused;  // nullptr: written
  };
  // A failure in the middle of writing, not at opening: part of the data has gone out by then, so
  // a writer working directly on the target would already have spoilt the old file.
  tch::io::WriteFault fullDisk;
  fullDisk.step = tch::io::WriteStep::kWrite;
  fullDisk.error = ENOSPC;
  fullDisk.writtenFirst = 100;
  // The content goes in before the permissions, because a file already set to 0444 could not be
  // opened for writing. The temporary stream closes at the end of its statement, so the bytes are
  // there by then.
  const auto old = [](const fs::path& target, fs::perms perms) {
    std::ofstream(target) << "old\n";
    fs::permissions(target, perms);
  };
  const std::vector<Case> cases = {
      {"a disk that fills part way", [&](const fs::path& t) { old(t, fs::perms(0644)); }, fullDisk,
       "на устройстве не осталось места"},
      {"a write-protected file", [&](const fs::path& t) { old(t, fs::perms(0444)); }, std::nullopt,
       "файл защищён от записи"},
      {"a dangling link", [](const fs::path& t) { fs::create_symlink("gone", t); }, std::nullopt,
       "символьная ссылка указывает на несуществующий файл"},
      {"a private file stays private", [&](const fs::path& t) { old(t, fs::perms(0600)); },
       std::nullopt, nullptr},
  };

  // Nine writers by four cases make 36 runs, each in a new folder, so that a file left by one
  // can't affect the next.
  for (const auto& [name, write] : writers) {
    for (const Case& c : cases) {
      const QByteArray trace = QByteArray(name) + ": " + c.name;
      QTemporaryDir dir;
      const fs::path target = fs::path(dir.path().toStdString()) / name;
      c.prepare(target);
      const std::map<std::string, std::string> before = Snapshot(dir.path().toStdString());
      // The fault is in force for the write alone. It is cleared before the checks because a
      // failed QVERIFY returns at once and would leave it set for later writes.
      tch::io::InjectWriteFault(c.fault);
      const std::optional<QString> failure = write(QString::fromStdString(target.string()));
      tch::io::InjectWriteFault(std::nullopt);
      if (c.refused) {
        QVERIFY2(failure.has_value(), trace.constData());
        const QString expected =
            QStringLiteral("Файл %1 не записан: %2")
                .arg(QString::fromStdString(target.string()), QString::fromUtf8(c.refused));
        // Only the beginning is compared: path and reason are fixed, and the message may go on
        // after them.
        QVERIFY2(failure->startsWith(expected), qPrintable(trace + " — " + *failure));
        // Refused means untouched: same names, same bytes, the link still pointing to "gone", and
        // no half-written helper file beside them.
        QVERIFY2(Snapshot(dir.path().toStdString()) == before, trace.constData());
      } else {
        QVERIFY2(!failure.has_value(), qPrintable(trace + " — " + failure.value_or("")));
        // Guards against a writer that reports success but left the old content or an empty file.
        QVERIFY2(ReadBytes(target) != "old\n" && !ReadBytes(target).empty(), trace.constData());
        // A file created anew under the usual umask of 022 would have 0644. Finding 0600 shows
        // that the old file's mode was carried over to the new content.
        QCOMPARE(fs::status(target).permissions() & fs::perms::all, fs::perms(0600));
        // A single entry means that a temporary file used on the way, if there was one, has been
        // removed or renamed.
        QCOMPARE(Snapshot(dir.path().toStdString()).size(), std::size_t{1});
      }
    }
  }
}

QTEST_MAIN(DesktopWritersTest)
#include "desktop_writers_test.moc"
