/*
 * Drives the route dialog and results window with simulated input and swaps global hooks so that
 * tests can record what would be shown. The recorders save the hook they replace and put it back
 * on destruction, so nested ones must end in reverse order. The polling and watchdog helpers act
 * from timers, and so need a running event loop.
 */
#include "ui_test_support.h"

#include <QAbstractItemView>
#include <QTest>
#include <QTimer>

#include "norms/calculators.h"
#include "support/files.h"
#include "ui/results/protocol_window.h"
#include "ui/route/document_commands.h"
#include "ui/route/route_dialog.h"
#include "ui/sheet/sheet_commands.h"
#include "ui/sheet/sheet_source.h"

namespace tch::ui::test {

MessageRecorder::MessageRecorder()
    : previous_(SetMessageHook([this](const QString& text) { messages << text; })) {}

MessageRecorder::~MessageRecorder() { SetMessageHook(std::move(previous_)); }

HelpRecorder::HelpRecorder()
    : previous_(SetHelpHook(
          [this](const QString& file, int context) { requests.emplace_back(file, context); })) {}

HelpRecorder::~HelpRecorder() { SetHelpHook(std::move(previous_)); }

void ChooseItem(QComboBox* list, int index) {
  // A failed check returns from this helper only; the calling test function carries on.
  QVERIFY2(list->isEnabled(), qPrintable(list->objectName() + " is disabled"));
  list->showPopup();
  QAbstractItemView* view = list->view();
  QTRY_VERIFY(view->isVisible());
  // This only moves the highlight in the popup; the Return key below commits the choice as a
  // user's would.
  view->setCurrentIndex(list->model()->index(index, list->modelColumn(), list->rootModelIndex()));
  QTest::keyClick(view, Qt::Key_Return);
  QTRY_VERIFY(!view->isVisible());
}

void TypeInto(QWidget* field, const QString& text) {
  field->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  // The first key replaces the selection, so an empty text leaves the old contents in place,
  // selected.
  QTest::keyClicks(field, text);
}

void Click(QWidget* widget) {
  QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// The base receives the address of a form not yet constructed, which works because it only stores
// the pointer; lookups come later.
ShownRouteDialog::ShownRouteDialog(std::filesystem::path dataRoot)
    : RouteDialogControls(&form), form(sheet, std::move(dataRoot)) {
  form.show();
  form.activateWindow();
  if (!QTest::qWaitForWindowActive(&form)) qWarning("the dialog did not become active");
}

void When(std::function<bool()> ready, std::function<void()> step) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, ready, step] {
    if (!ready()) return;
    // Stopped before the step, since a step that opens a modal dialog runs a nested event loop in
    // which the timer would fire again.
    timer->stop();
    timer->deleteLater();
    step();
  });
  timer->start();
}

void Watchdog(bool& fired, int milliseconds) {
  // The flag is held by reference, so it must outlive the delay.
  QTimer::singleShot(milliseconds, [&fired] {
    fired = true;
    if (auto* dialog = TopLevel<RouteDialog>()) dialog->reject();
    for (QWidget* window : QApplication::topLevelWidgets()) window->close();
  });
}

}  // namespace tch::ui::test

namespace tch::ui::test {
namespace {

QtMessageHandler previousHandler = nullptr;

void FilterNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support"))) {
    return;
  }
  if (previousHandler != nullptr) previousHandler(type, context, message);
}

}  // namespace

// Call once: a second call would save the filter as its own predecessor and make it recurse
// endlessly.
void QuietPlatformNotes() { previousHandler = qInstallMessageHandler(&FilterNotes); }

QString Path(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

QString Text(const std::filesystem::path& path) {
  return QString::fromStdString(tch::test::ReadBytes(path));
}

ResultsDesk::ResultsDesk(const QString& settingsFile, const std::filesystem::path& dataRoot)
    : startDialog(window.sheet(), dataRoot) {
  window.setShowReaction({});
  InstallProtocolCommands(window);
  sheets = &InstallSheetCommands(window, {dataRoot, DataRootSource::Option});
  // Needs the sheet commands installed first, because the calculation is wrapped by their source.
  documents = InstallDocumentCommands(
      window, startDialog, {dataRoot, sheets->Recording(&RunNormCalculators), settingsFile, false});
}

void CountStations(const tch::Station* head, tch::CalculationContext& context) {
  // An empty route writes "0", three linked stations "3".
  int count = 0;
  for (const tch::Station* s = head; s != nullptr; s = s->next) ++count;
  context.sheet.SetText(tch::Cell::kPhaseJitter, std::to_string(count));
}

}  // namespace tch::ui::test
