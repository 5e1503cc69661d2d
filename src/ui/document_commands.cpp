/*
 * Treats the route behind the results window as a document that can be entered, opened, edited,
 * saved and asked about before it is lost. Stations come from a route dialog, a file or the table
 * dialog, and `setup_.calculation` turns them into the window's cells. A route dialog calculates
 * first and its route becomes the document on acceptance; an opened or edited route becomes the
 * document first and is computed afterwards. The document's change signal refreshes the title and
 * the actions, while the recent files are kept in the settings.
 */
#include "ui/document_commands.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>

#include "norms/calculators.h"
#include "route/route.h"
#include "route/route_file.h"
#include "route/route_file_writer.h"
#include "ui/app_services.h"
#include "ui/results_window.h"
#include "ui/route_table_dialog.h"

namespace tch::ui {
namespace {

constexpr int kRecentCount = 8;
const QString kRecentKey = QStringLiteral("recentRouteFiles");

// Goes through Qt's own file name encoding, so that a Cyrillic name reaches the standard library
// as the same bytes Qt would use.
std::filesystem::path FileSystemPath(const QString& path) {
  return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// The route a route entry dialog entered. A completing press whose
// calculation failed and that was pressed again appends the far terminal
// station once more; the route the user entered ends at the first of them.
std::vector<StationEntry> EnteredRoute(const Station* head) {
  std::vector<StationEntry> stations = RouteEntries(head);
  // Starts at 1, so the first station never ends the route even if it is terminal. Terminal,
  // middle, terminal, terminal is cut to three entries.
  for (std::size_t i = 1; i < stations.size(); ++i) {
    if (stations[i].isTerminal) {
      stations.resize(i + 1);
      break;
    }
  }
  return stations;
}

}  // namespace

void ClearResultCells(ResultSheet& sheet) {
  for (Cell cell : ResultCells()) sheet.SetText(cell, {});
}

// The window owns this object. `tables_` is built from `setup_`, not from the moved-from
// parameter, so the class must declare `setup_` before `tables_`.
DocumentCommands::DocumentCommands(ResultsWindow& window, RouteDialog& startDialog,
                                   DocumentSetup setup)
    : QObject(&window),
      window_(window),
      setup_(std::move(setup)),
      tables_(setup_.dataRoot,
              [](const std::string& message) { ShowMessage(QString::fromUtf8(message)); }) {
  setObjectName(QStringLiteral("DocumentCommands"));
  // Has to be set before any run: the captured calculation calls it without testing for empty.
  if (!setup_.calculation) setup_.calculation = &RunNormCalculators;
  settings_ =
      setup_.settingsFile.isEmpty()
          ? std::make_unique<QSettings>(QStringLiteral("tch-norms"), QStringLiteral("tch-norms"))
          : std::make_unique<QSettings>(setup_.settingsFile, QSettings::IniFormat);
  // The route the start-up dialog completes becomes the document, a route
  // entered by hand and not saved.
  startDialog.setCalculation(Capturing(false));
  // Taken once, so the start dialog must have its trace before this object is made; otherwise
  // opened and edited routes are computed without one.
  trace_ = startDialog.trace();
  // `entered_` is already filled here, because the calculation of the completing press stores it
  // before the dialog is accepted.
  connect(&startDialog, &QDialog::accepted, this,
          [this] { document_.Replace(entered_, {}, true); });
  connect(&document_, &RouteDocument::changed, this, [this] { UpdateTitle(); });
  // Must come before UpdateTitle, which enables and disables the actions made here.
  BuildActions();
  UpdateTitle();
  window_.installEventFilter(this);
}

DocumentCommands::~DocumentCommands() = default;

void DocumentCommands::BuildActions() {
  QMenu* file = window_.menu(ResultsMenu::kFile);
  // At the top of "Файл", above whatever else it holds.
  QAction* top = file->actions().value(0);
  // Every entry goes in before the same `top`, so the order of the calls is the order in the menu.
  // In an empty menu `top` is null and Qt appends instead.
  const auto add = [&](const char* name, const QString& text, const QKeySequence& keys,
                       std::function<void()> handler) {
    auto* action = new QAction(text, file);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(keys);
    connect(action, &QAction::triggered, this, Guarded(std::move(handler)));
    file->insertAction(top, action);
    return action;
  };
  add("NewRouteAction", QStringLiteral("Новая трасса"), QKeySequence(Qt::CTRL | Qt::Key_N),
      [this] { NewRoute(); });
  add("OpenAction", QStringLiteral("Открыть…"), QKeySequence(Qt::CTRL | Qt::Key_O),
      [this] { Open(); });
  recentMenu_ = new QMenu(QStringLiteral("Недавние трассы"), file);
  recentMenu_->setObjectName(QStringLiteral("RecentMenu"));
  file->insertMenu(top, recentMenu_);
  saveAction_ = add("SaveAction", QStringLiteral("Сохранить"), QKeySequence(Qt::CTRL | Qt::Key_S),
                    [this] { Save(); });
  saveAsAction_ = add("SaveAsAction", QStringLiteral("Сохранить как…"),
                      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] { SaveAs(); });
  file->insertSeparator(top);

  editAction_ = new QAction(QStringLiteral("Изменить трассу…"), this);
  editAction_->setObjectName(QStringLiteral("EditRouteAction"));
  editAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  connect(editAction_, &QAction::triggered, this, Guarded([this] { EditRoute(); }));
  QMenu* route = window_.menu(ResultsMenu::kRoute);
  route->insertAction(route->actions().value(0), editAction_);
  UpdateRecentMenu();
}

// Wraps the calculation so that each run also notes its stations. With `clearFirst`, only the
// first run of the returned function empties the cells.
RouteDialog::Calculation DocumentCommands::Capturing(bool clearFirst) {
  // Shared, so that copies of the function clear once between them and not once each.
  auto clear = std::make_shared<bool>(clearFirst);
  return [this, clear](const Station* head, CalculationContext& context) {
    // Noted before the calculation, which may throw: the caller must still learn that a run took
    // place and has touched the cells.
    entered_ = EnteredRoute(head);
    enteredRan_ = true;
    // A new route starts from empty cells; a press again after an error
    // keeps the cells as the run before left them.
    if (*clear) {
      ClearResultCells(context.sheet);
      *clear = false;
    }
    setup_.calculation(head, context);
  };
}

// Rebuilds a linked route from the entries and runs it. Cells and trace are emptied first, so a
// calculation that stops halfway leaves blanks and not values of the route before. Errors pass to
// the caller.
void DocumentCommands::Compute(const std::vector<StationEntry>& stations) {
  Route route;
  for (const StationEntry& station : stations) route.AppendStation(station);
  ClearResultCells(window_.sheet());
  CalculationContext context{window_.sheet(), tables_};
  // An opened or edited route explains its cells as a typed one does.
  if (trace_ != nullptr) trace_->Clear();
  context.trace = trace_;
  setup_.calculation(route.head(), context);
}

// False means only that the file was refused, and then the document, the cells and the recent list
// stay as they were. A failed calculation still returns true.
bool DocumentCommands::OpenFile(const QString& path) {
  Route route;
  try {
    LoadRouteFile(FileSystemPath(path), route, path.toStdString());
  } catch (const RouteFileError& refused) {
    ShowMessage(QString::fromUtf8(refused.what()));
    return false;
  }
  const std::vector<StationEntry> stations = RouteEntries(route.head());
  const QString absolute = QFileInfo(path).absoluteFilePath();
  document_.Replace(stations, absolute, false);
  AddRecent(absolute);
  // A calculation that stops at an error shows it; the route stays open.
  RunGuarded([&] { Compute(stations); });
  return true;
}

void DocumentCommands::OpenAtStartUp(const QString& path) {
  // The window's reaction to being shown is dropped only once a route is open; after a refused
  // file it stays in place.
  if (OpenFile(path)) window_.setShowReaction({});
}

// The document is marked as saved only after the file is written. On failure it keeps its path and
// its modified state, and the false stops whatever wanted to discard the route.
bool DocumentCommands::SaveTo(const QString& path) {
  if (!document_.hasRoute()) return false;
  try {
    SaveRouteFile(FileSystemPath(path), document_.stations());
  } catch (const RouteFileError& failed) {
    ShowMessage(QString::fromUtf8(failed.what()));
    return false;
  }
  const QString absolute = QFileInfo(path).absoluteFilePath();
  document_.MarkSaved(absolute);
  AddRecent(absolute);
  return true;
}

bool DocumentCommands::Save() {
  if (!document_.hasRoute()) return false;
  if (document_.filePath().isEmpty()) return SaveAs();
  return SaveTo(document_.filePath());
}

bool DocumentCommands::SaveAs() {
  if (!document_.hasRoute()) return false;
  const QString path = ChooseFile(true);
  if (path.isEmpty()) return false;
  return SaveTo(path);
}

void DocumentCommands::Open() {
  // Asked before a file is chosen, so an unsaved route is settled first; cancelling the choice
  // afterwards leaves the document open.
  if (!MayDiscardRoute()) return;
  const QString path = ChooseFile(false);
  if (!path.isEmpty()) OpenFile(path);
}

// The dialog calculates straight into the window's cells. Closed before any calculation, it leaves
// the old route and its cells untouched, because clearing waits for the first run.
void DocumentCommands::NewRoute() {
  if (!MayDiscardRoute()) return;
  RouteDialog dialog(window_.sheet(), setup_.dataRoot, &window_);
  dialog.setTrace(trace_);
  dialog.setCalculation(Capturing(true));
  // Earlier dialogs may have left this true, so it is reset to speak for this dialog alone.
  enteredRan_ = false;
  if (dialog.exec() == QDialog::Accepted) {
    document_.Replace(entered_, {}, true);
  } else if (enteredRan_) {
    // Closed by the window system after a calculation that stopped at an
    // error: the cells belong to no route any more.
    document_.Clear();
  }
}

void DocumentCommands::EditRoute() {
  if (!document_.hasRoute()) return;
  RouteTableDialog dialog(document_.stations(), &window_);
  if (dialog.exec() != QDialog::Accepted) return;
  const std::vector<StationEntry> stations = dialog.stations();
  // Compared before Replace overwrites the old stations. Accepting the table unchanged does not
  // mark a saved route as modified, but a route already modified stays so.
  const bool changed = !SameStations(stations, document_.stations());
  document_.Replace(stations, document_.filePath(), document_.isModified() || changed);
  Compute(stations);
}

// True when the current route may be lost: there is none, it is saved, asking is switched off, or
// the user saved or discarded it.
bool DocumentCommands::MayDiscardRoute() {
  if (!setup_.askAboutUnsavedRoute || !document_.hasRoute() || !document_.isModified()) return true;
  const QString text = document_.filePath().isEmpty()
                           ? QStringLiteral("Введённая трасса не сохранена. Сохранить её?")
                           : QStringLiteral("Трасса «%1» изменена. Сохранить изменения?")
                                 .arg(document_.DisplayName());
  QMessageBox box(QMessageBox::Warning, window_.windowTitle().remove(QStringLiteral("[*]")), text,
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, &window_);
  box.setObjectName(QStringLiteral("UnsavedRouteQuestion"));
  box.button(QMessageBox::Save)->setText(QStringLiteral("Сохранить"));
  box.button(QMessageBox::Discard)->setText(QStringLiteral("Не сохранять"));
  box.button(QMessageBox::Cancel)->setText(QStringLiteral("Отмена"));
  box.setDefaultButton(QMessageBox::Save);
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Save:
      // A cancelled file choice or a failed write gives false here, so the route is kept.
      return Save();
    case QMessageBox::Discard:
      return true;
    default:
      return false;
  }
}

bool DocumentCommands::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &window_ && event->type() == QEvent::Close) {
    // Starts as true, so an error while asking is shown but does not keep the window open. The
    // guard also keeps exceptions from passing through Qt's event delivery.
    bool may = true;
    RunGuarded([&] { may = MayDiscardRoute(); });
    if (!may) {
      event->ignore();
      // Ignoring the event refuses the close, and returning true keeps the window's own handler
      // from accepting it after all.
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

QStringList DocumentCommands::RecentFiles() const {
  return settings_->value(kRecentKey).toStringList();
}

// Callers pass absolute paths, so one file opened through different relative paths is listed once.
// Reopening c in a, b, c gives c, a, b; a ninth file pushes out the oldest.
void DocumentCommands::AddRecent(const QString& path) {
  QStringList files = RecentFiles();
  files.removeAll(path);
  files.prepend(path);
  while (files.size() > kRecentCount) files.removeLast();
  settings_->setValue(kRecentKey, files);
  settings_->sync();
  UpdateRecentMenu();
}

void DocumentCommands::RemoveRecent(const QString& path) {
  QStringList files = RecentFiles();
  files.removeAll(path);
  settings_->setValue(kRecentKey, files);
  settings_->sync();
  UpdateRecentMenu();
}

// Builds the menu anew from the settings, so it must run after each change to the stored list.
void DocumentCommands::UpdateRecentMenu() {
  recentMenu_->clear();
  const QStringList files = RecentFiles();
  for (int i = 0; i < files.size(); ++i) {
    const QString path = files[i];
    // The first entry reads "&1 name.csv", which makes its number the access key. An entry is
    // removed only when opening failed and the file is gone; a file that exists but was refused
    // stays listed.
    QAction* action =
        recentMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()),
                               this, Guarded([this, path] {
                                 if (!MayDiscardRoute()) return;
                                 if (!OpenFile(path) && !QFileInfo::exists(path))
                                   RemoveRecent(path);
                               }));
    action->setObjectName(QStringLiteral("RecentFileAction%1").arg(i + 1));
    action->setToolTip(QDir::toNativeSeparators(path));
    action->setStatusTip(QDir::toNativeSeparators(path));
  }
  if (!files.isEmpty()) {
    recentMenu_->addSeparator();
    recentMenu_->addAction(QStringLiteral("Очистить список"), this, [this] {
      settings_->remove(kRecentKey);
      settings_->sync();
      UpdateRecentMenu();
    });
  }
  recentMenu_->setEnabled(!files.isEmpty());
}

// Runs on every change of the document, so the title, the unsaved mark and the enabled actions
// cannot drift apart.
void DocumentCommands::UpdateTitle() {
  window_.setWindowTitle(document_.WindowTitle());
  window_.setWindowModified(document_.isModified());
  const bool hasRoute = document_.hasRoute();
  saveAction_->setEnabled(hasRoute);
  saveAsAction_->setEnabled(hasRoute);
  editAction_->setEnabled(hasRoute);
}

// Returns an empty string when the user cancels. A set `chooser_` replaces the dialog entirely.
// Otherwise the dialog starts in the document's folder, then that of the latest recent file, then
// the working directory.
QString DocumentCommands::ChooseFile(bool forSaving) {
  if (chooser_) return chooser_(forSaving);
  QString folder;
  if (!document_.filePath().isEmpty())
    folder = QFileInfo(document_.filePath()).absolutePath();
  else if (!RecentFiles().isEmpty())
    folder = QFileInfo(RecentFiles().front()).absolutePath();
  else
    folder = QDir::currentPath();
  QFileDialog dialog(
      &window_, forSaving ? QStringLiteral("Сохранить трассу") : QStringLiteral("Открыть трассу"),
      folder, QStringLiteral("Трассы (*.csv *.txt);;Все файлы (*)"));
  dialog.setObjectName(QStringLiteral("RouteFileDialog"));
  if (forSaving) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets this one: "line5" is saved as "line5.csv".
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.selectFile(document_.filePath().isEmpty() ? QStringLiteral("трасса.csv")
                                                     : document_.DisplayName());
  } else {
    dialog.setFileMode(QFileDialog::ExistingFile);
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

DocumentCommands* InstallDocumentCommands(ResultsWindow& window, RouteDialog& startDialog,
                                          DocumentSetup setup) {
  // The window, as parent, deletes the object, so the returned pointer must not be deleted or used
  // after the window is gone.
  return new DocumentCommands(window, startDialog, std::move(setup));
}

}  // namespace tch::ui
