/*
 * Ties a route, held as a RouteDocument, to the results window: the menus, the recent list, the
 * title and the question about unsaved work. A route comes from a route file, a register text or
 * an entry dialog. File and text routes, table edits and a switch of tables are computed by
 * Compute, while an entry dialog runs the calculation itself through the function Capturing makes.
 * The document's changed signal leads to UpdateTitle, which also enables or disables the actions.
 * OpenFile and OpenRouteText replace the route without asking, so a caller that could lose work
 * calls MayDiscardWork first.
 */
#include "ui/route/document_commands.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <algorithm>

#include "io/write_error.h"
#include "norms/calculators.h"
#include "norms/route_summary.h"
#include "route/route.h"
#include "route/route_file.h"
#include "route/route_file_writer.h"
#include "text/error.h"
#include "ui/app/app_services.h"
#include "ui/app/data_root_label.h"
#include "ui/app/file_dialogs.h"
#include "ui/app/file_writing.h"
#include "ui/results/protocol_window.h"
#include "ui/results/results_window.h"
#include "ui/route/channel_details_dialog.h"
#include "ui/route/route_table_dialog.h"

namespace tch::ui {
namespace {

// A single digit, because the number of an entry is also its mnemonic ("&1"); a tenth entry would
// repeat the mnemonic of the first.
constexpr int kRecentCount = 8;
const QString kRecentKey = QStringLiteral("recentRouteFiles");

// The route a route entry dialog entered. A completing press whose
// calculation failed and that was pressed again appends the far terminal
// station once more; the route the user entered ends at the first of them.
std::vector<StationEntry> EnteredRoute(const Station* head) {
  std::vector<StationEntry> stations = RouteEntries(head);
  // Starts at 1 because the first station may itself be terminal. For terminal, transit, terminal,
  // terminal the loop stops at i = 2 and resize(3) drops the repeated end.
  for (std::size_t i = 1; i < stations.size(); ++i) {
    if (stations[i].isTerminal) {
      stations.resize(i + 1);
      break;
    }
  }
  return stations;
}

// The folder of a recent route as the menu shows it: the home folder as
// "~", a long path cut in its middle, so that two files of the same name
// can be told apart.
QString ShortFolder(const QString& path) {
  constexpr qsizetype kShown = 48;
  QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
  const QString home = QDir::toNativeSeparators(QDir::homePath());
  // The separator in the test keeps a sibling such as /home/user2 from counting as a folder inside
  // /home/user.
  if (folder == home || folder.startsWith(home + QDir::separator()))
    folder = QLatin1Char('~') + folder.mid(home.size());
  if (folder.size() <= kShown) return folder;
  // head is 16, so a cut folder has 16 + 1 + 31 = 48 characters with the ellipsis, and the end of
  // the path keeps the larger part.
  const qsizetype head = kShown / 3;
  return folder.left(head) + QStringLiteral("…") + folder.right(kShown - head - 1);
}

// "&1 трасса.csv": the number and the file name, and its folder after it
// ("&1 трасса.csv — ~/трассы/север") when another of `files` has that name.
QString RecentFileText(int number, const QString& path, const QStringList& files) {
  const QString name = QFileInfo(path).fileName();
  const auto sameName = [&name](const QString& other) {
    return QFileInfo(other).fileName() == name;
  };
  // The name goes in last, so a "%1" inside a file name is not taken for a placeholder.
  const QString text = QStringLiteral("&%1 %2").arg(number).arg(name);
  // `files` holds `path` itself: one match is the route's own entry, two or more mean a namesake.
  if (std::count_if(files.begin(), files.end(), sameName) < 2) return text;
  return text + QStringLiteral(" — ") + ShortFolder(path);
}

// The status bar's figures of the document's route; none for no route.
QString RouteSummaryOf(const RouteDocument& document) {
  if (!document.hasRoute()) return {};
  Route route;
  try {
    // The summary is made from a route's head, so a temporary Route is built from the entries;
    // appending converts the station number and can throw.
    for (const StationEntry& station : document.stations()) route.AppendStation(station);
  } catch (const Error&) {
    return {};  // a number that does not convert: nothing to sum up
  }
  const QString file =
      document.filePath().isEmpty() ? QString() : QFileInfo(document.filePath()).fileName();
  return QString::fromStdString(RouteSummaryText(SummariseRoute(route.head()), file.toStdString()));
}

}  // namespace

void ClearResultCells(ResultSheet& sheet) {
  for (Cell cell : ResultCells()) sheet.SetText(cell, {});
}

// The window is the parent and deletes this object. The order of the body matters: BuildActions
// fills the recent menu from settings_, and UpdateTitle needs the actions BuildActions has made.
DocumentCommands::DocumentCommands(ResultsWindow& window, RouteDialog& startDialog,
                                   DocumentSetup setup)
    : QObject(&window),
      window_(window),
      setup_(std::move(setup)),
      tables_(setup_.dataRoot,
              [](const std::string& message) { ShowMessage(TableNotFoundText(message)); }) {
  setObjectName(QStringLiteral("DocumentCommands"));
  // Filled here once, so that Capturing and Compute can call it without a check.
  if (!setup_.calculation) setup_.calculation = &RunNormCalculators;
  settings_ =
      setup_.settingsFile.isEmpty()
          ? std::make_unique<QSettings>(QStringLiteral("tch-norms"), QStringLiteral("tch-norms"))
          : std::make_unique<QSettings>(setup_.settingsFile, QSettings::IniFormat);
  // The route the start-up dialog completes becomes the document, a route
  // entered by hand and not saved.
  startDialog.setCalculation(Capturing(false));
  // entered_ is up to date at this point, because the dialog runs the capturing calculation before
  // it accepts.
  connect(&startDialog, &QDialog::accepted, this,
          [this] { document_.Replace(entered_, {}, true); });
  places_ = &InstallFilePlaces(window_, setup_.settingsFile);
  connect(&document_, &RouteDocument::changed, this, [this] {
    places_->setRouteFile(document_.filePath());
    UpdateTitle();
  });
  BuildActions();
  UpdateTitle();
  // Lets eventFilter see the window's close event before the window handles it.
  window_.installEventFilter(this);
}

// Defined here because the unique_ptr member needs the complete QSettings type, which the header
// only declares.
DocumentCommands::~DocumentCommands() = default;

void DocumentCommands::BuildActions() {
  QMenu* file = window_.menu(ResultsMenu::kFile);
  // At the top of "Файл", above whatever else it holds.
  QAction* top = file->actions().value(0);
  // Inserting each action before the same `top` keeps the menu in the order of the calls. For an
  // empty menu `top` is null, and insertAction then appends.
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
  // Each route's whole path in its tool tip.
  recentMenu_->setToolTipsVisible(true);
  file->insertMenu(top, recentMenu_);
  saveAction_ = add("SaveAction", QStringLiteral("Сохранить"), QKeySequence(Qt::CTRL | Qt::Key_S),
                    [this] { Save(); });
  saveAsAction_ = add("SaveAsAction", QStringLiteral("Сохранить как…"),
                      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] { SaveAs(); });
  file->insertSeparator(top);
  detailsAction_ = add("ChannelDetailsAction", QStringLiteral("Сведения о канале…"),
                       QKeySequence(Qt::CTRL | Qt::Key_I), [this] { EditDetails(); });
  file->insertSeparator(top);

  editAction_ = new QAction(QStringLiteral("Изменить трассу…"), this);
  editAction_->setObjectName(QStringLiteral("EditRouteAction"));
  editAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  connect(editAction_, &QAction::triggered, this, Guarded([this] { EditRoute(); }));
  QMenu* route = window_.menu(ResultsMenu::kRoute);
  route->insertAction(route->actions().value(0), editAction_);
  UpdateRecentMenu();
}

// Wraps the calculation for a route entry dialog. The route is noted before the calculation
// starts, so entered_ and enteredRan_ are set even when it stops at an error.
NormCalculation DocumentCommands::Capturing(bool clearFirst) {
  // The lambda is not mutable, so a captured bool could not be changed; the shared one is also
  // common to all copies of the function, so the cells are cleared once.
  auto clear = std::make_shared<bool>(clearFirst);
  return [this, clear](const Station* head, CalculationContext& context) {
    // Copied now, because the dialog frees its own route once the calculation has returned.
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

// The stations are appended before the cells are cleared, so a number that does not convert throws
// while the old results still stand.
void DocumentCommands::Compute(const std::vector<StationEntry>& stations) {
  Route route;
  for (const StationEntry& station : stations) route.AppendStation(station);
  ClearResultCells(window_.sheet());
  CalculationContext context{window_.sheet(), tables_};
  setup_.calculation(route.head(), context);
}

// Everything is read into locals first, so a refused file leaves the document, the cells and the
// recent list as they were.
bool DocumentCommands::OpenFile(const QString& path) {
  Route route;
  std::vector<std::string> comments;
  ChannelDetails details;
  try {
    LoadRouteFile(FileSystemPath(path), route, path.toStdString(), &details, &comments);
  } catch (const RouteFileError& refused) {
    ShowMessage(QString::fromUtf8(refused.what()));
    return false;
  }
  const std::vector<StationEntry> stations = RouteEntries(route.head());
  // Absolute, so that the document and the recent list do not depend on the working directory.
  const QString absolute = QFileInfo(path).absoluteFilePath();
  // The detail lines live on as the details, which a save writes back (or
  // leaves out, once cleared in the form).
  std::erase_if(comments, [](const std::string& line) { return IsDetailLine(line); });
  document_.Replace(stations, absolute, false, std::move(comments), std::move(details));
  // Reached only when the file has been read, so a refusal does not cost the user the measured
  // values.
  StartNewDocument();
  AddRecent(absolute);
  places_->RememberFolder(absolute);
  // A calculation that stops at an error shows it; the route stays open.
  RunGuarded([&] { Compute(stations); });
  return true;
}

// Works as OpenFile does, but with an empty path: Save then asks for a file name, and the recent
// list is not touched.
bool DocumentCommands::OpenRouteText(const std::string& text, const QString& name) {
  Route route;
  try {
    ReadRouteFile(text, name.toStdString(), route);
  } catch (const RouteFileError& refused) {
    ShowMessage(QString::fromUtf8(refused.what()));
    return false;
  }
  const std::vector<StationEntry> stations = RouteEntries(route.head());
  // The register keeps the route: nothing is lost when it is not saved.
  document_.Replace(stations, QString(), false, {});
  StartNewDocument();
  RunGuarded([&] { Compute(stations); });
  return true;
}

void DocumentCommands::OpenAtStartUp(const QString& path) {
  // A refused file leaves the window's reaction in place, so the route entry dialog still comes
  // up.
  if (OpenFile(path)) window_.setShowReaction({});
}

bool DocumentCommands::SaveTo(const QString& path) {
  if (!document_.hasRoute()) return false;
  try {
    SaveRouteFile(FileSystemPath(path), document_.stations(), document_.details(),
                  document_.fileComments());
  } catch (const RouteFileError& failed) {
    ShowMessage(QString::fromUtf8(failed.what()));
    return false;
  } catch (const io::WriteError& failed) {
    ShowMessage(QString::fromUtf8(failed.what()));
    return false;
  }
  const QString absolute = QFileInfo(path).absoluteFilePath();
  // Comes after the write has succeeded: a failed save leaves the route modified, and
  // MayDiscardRoute goes on asking about it.
  document_.MarkSaved(absolute);
  AddRecent(absolute);
  places_->RememberFolder(absolute);
  return true;
}

// False means the route was not stored, which includes a file dialog the user dismissed in SaveAs.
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
  // Asked before the file dialog opens; dismissing that dialog afterwards leaves the route in
  // place.
  if (!MayDiscardWork()) return;
  const QString path = ChooseFile(false);
  if (!path.isEmpty()) OpenFile(path);
}

void DocumentCommands::NewRoute() {
  if (!MayDiscardWork()) return;
  RouteDialog dialog(window_.sheet(), setup_.dataRoot, &window_);
  dialog.setCalculation(Capturing(true));
  // The window keeps its route when the new one is abandoned (Escape).
  dialog.setCancellable(true);
  // Reset for each dialog, to tell an entry abandoned before any calculation, which left the cells
  // alone, from one whose calculation has already written to them.
  enteredRan_ = false;
  if (dialog.exec() == QDialog::Accepted) {
    // No Compute here: the dialog has already calculated into the window's own sheet.
    document_.Replace(entered_, {}, true);
    StartNewDocument();
  } else if (enteredRan_) {
    // Closed by the window system after a calculation that stopped at an
    // error: the cells belong to no route any more.
    document_.Clear();
  }
}

void DocumentCommands::EditDetails() {
  if (!document_.hasRoute()) return;
  ChannelDetailsDialog dialog(document_.details(), &window_);
  if (dialog.exec() != QDialog::Accepted) return;
  // The calculation takes only the stations, so the results stand and nothing is recomputed.
  document_.SetDetails(dialog.details());
}

void DocumentCommands::EditRoute() {
  if (!document_.hasRoute()) return;
  RouteTableDialog dialog(document_.stations(), &window_);
  if (dialog.exec() != QDialog::Accepted) return;
  const std::vector<StationEntry> stations = dialog.stations();
  // Must be compared before Edit, which replaces the document's stations.
  const bool changed = !SameStations(stations, document_.stations());
  // Applying an unchanged table keeps the flag as it was: a saved route stays saved, and an
  // unsaved one stays modified.
  document_.Edit(stations, document_.isModified() || changed);
  Compute(stations);
}

void DocumentCommands::SwitchTables(const std::filesystem::path& dataRoot) {
  // Kept in the setup too, because NewRoute passes it to the dialogs it creates.
  setup_.dataRoot = dataRoot;
  tables_ = NormTables(dataRoot,
                       [](const std::string& message) { ShowMessage(TableNotFoundText(message)); });
  if (document_.hasRoute()) Compute(document_.stations());
}

// The route is asked about first, and a refusal there ends it without the second question. With
// askAboutUnsavedRoute off neither question is put, and without a protocol window there are no
// measured values to ask about.
bool DocumentCommands::MayDiscardWork() {
  if (!MayDiscardRoute()) return false;
  ProtocolWindow* protocol = FindProtocolWindow(window_);
  return !setup_.askAboutUnsavedRoute || protocol == nullptr || protocol->MayDiscardMeasurements();
}

void DocumentCommands::StartNewDocument() {
  if (ProtocolWindow* protocol = FindProtocolWindow(window_)) protocol->ClearMeasurements();
}

bool DocumentCommands::MayDiscardRoute() {
  if (!setup_.askAboutUnsavedRoute || !document_.hasRoute() || !document_.isModified()) return true;
  const QString text = document_.filePath().isEmpty()
                           ? QStringLiteral("Введённая трасса не сохранена. Сохранить её?")
                           : QStringLiteral("Трасса «%1» изменена. Сохранить изменения?")
                                 .arg(document_.DisplayName());
  // windowTitle() still holds the "[*]" placeholder, which Qt resolves only when it displays the
  // title, so it is taken out for the question.
  return MayDropUnsavedChanges(&window_, window_.windowTitle().remove(QStringLiteral("[*]")), text,
                               QStringLiteral("UnsavedRouteQuestion"), [this] { return Save(); });
}

bool DocumentCommands::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &window_ && event->type() == QEvent::Close) {
    // Starts as true, so that an error caught while asking does not make the window impossible to
    // close.
    bool may = true;
    RunGuarded([&] { may = MayDiscardWork(); });
    if (!may) {
      // Both steps are needed: ignore() tells Qt the close is refused, and returning true keeps
      // the event from the window, whose default handler would accept it.
      event->ignore();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

QStringList DocumentCommands::RecentFiles() const {
  return settings_->value(kRecentKey).toStringList();
}

void DocumentCommands::AddRecent(const QString& path) {
  QStringList files = RecentFiles();
  // Removing the path first moves a reopened route to the top instead of listing it twice; a ninth
  // route pushes out the oldest.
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

// Rebuilds the whole menu from the settings, since the numbers, and the folders shown for
// namesakes, depend on the full list.
void DocumentCommands::UpdateRecentMenu() {
  recentMenu_->clear();
  const QStringList files = RecentFiles();
  for (int i = 0; i < files.size(); ++i) {
    const QString path = files[i];
    QAction* action =
        recentMenu_->addAction(RecentFileText(i + 1, path, files), this, Guarded([this, path] {
                                 if (!MayDiscardWork()) return;
                                 // An entry is dropped only when its file is gone; a file that
                                 // exists but was refused stays listed.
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

void DocumentCommands::UpdateTitle() {
  window_.setWindowTitle(document_.WindowTitle());
  window_.setRouteSummary(RouteSummaryOf(document_));
  // Set after the title, because Qt expects the "[*]" placeholder to be in the title when a window
  // is marked modified.
  window_.setWindowModified(document_.isModified());
  // The four actions need a route. Their methods check for one as well, since they are public and
  // can be called without the menu.
  const bool hasRoute = document_.hasRoute();
  saveAction_->setEnabled(hasRoute);
  saveAsAction_->setEnabled(hasRoute);
  editAction_->setEnabled(hasRoute);
  detailsAction_->setEnabled(hasRoute);
}

// Returns an empty string when nothing is chosen. A chooser that has been set replaces the dialog
// entirely; otherwise a route without a file is offered under a default name.
QString DocumentCommands::ChooseFile(bool forSaving) {
  if (chooser_) return chooser_(forSaving);
  const FileRequest request{
      forSaving ? QStringLiteral("Сохранить трассу") : QStringLiteral("Открыть трассу"),
      {{QStringLiteral("Трассы (*.csv *.txt)"), QStringLiteral("csv")},
       {QStringLiteral("Все файлы (*)"), QString()}},
      document_.filePath().isEmpty() ? QStringLiteral("трасса.csv") : document_.DisplayName(),
      forSaving};
  return places_->Choose(&window_, request);
}

DocumentCommands* InstallDocumentCommands(ResultsWindow& window, RouteDialog& startDialog,
                                          DocumentSetup setup) {
  return new DocumentCommands(window, startDialog, std::move(setup));
}

}  // namespace tch::ui
