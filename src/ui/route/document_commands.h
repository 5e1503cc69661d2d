#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "norms/result_sheet.h"
#include "route/station.h"
#include "tables/norm_table.h"
#include "ui/route/route_dialog.h"
#include "ui/route/route_document.h"

class QAction;
class QMenu;
class QSettings;

namespace tch::ui {

class FilePlaces;
class ResultsWindow;

// What the route document commands are given at start-up.
struct DocumentSetup {
  // Where the norm tables are read (empty: the working directory).
  std::filesystem::path dataRoot;
  // What a route is computed with; empty: the thirteen calculators.
  NormCalculation calculation;
  // The settings file of the recent routes (INI); empty: the user's own
  // settings of tch-norms.
  QString settingsFile;
  // Whether a route not saved is asked about before it is lost.
  bool askAboutUnsavedRoute = true;
};

// Empties every result cell, so that a new route never shows a cell of the
// route before it.
void ClearResultCells(ResultSheet& sheet);

// The route as a document on the results window: "Файл" gets "Новая трасса"
// (Ctrl+N), "Открыть…" (Ctrl+O), "Недавние трассы", "Сохранить" (Ctrl+S) and
// "Сохранить как…" (Ctrl+Shift+S); "Трасса" gets "Изменить трассу…". The
// window's title names the route and marks it modified; a route entered by
// hand or changed and not saved is asked about before a new route, another
// route or quitting ("Выход", Ctrl+Q, the close box) loses it.
class DocumentCommands : public QObject {
  Q_OBJECT

 public:
  // `startDialog` is the route entry dialog the window opens at start-up; the
  // route it completes becomes the document.
  DocumentCommands(ResultsWindow& window, RouteDialog& startDialog, DocumentSetup setup);
  ~DocumentCommands() override;

  RouteDocument& document() { return document_; }

  // Reads and computes the route file at `path` (named by `path` as given in
  // a refusal). A refused file shows the reader's message and changes
  // nothing; returns whether the route was opened.
  bool OpenFile(const QString& path);
  // Computes the route of a route file's text, a channel of the register
  // named `name`: the document has no file of its own then. A text that
  // does not read shows the reader's message; returns whether it opened.
  bool OpenRouteText(const std::string& text, const QString& name);
  // Opens `path` before the window is first shown; once it has opened, the
  // window comes up with its results instead of the route entry dialog.
  void OpenAtStartUp(const QString& path);
  // Saves the route to `path`; a failure shows its message and returns false.
  bool SaveTo(const QString& path);
  bool Save();
  bool SaveAs();
  // Asks for a new route in a fresh route entry dialog, set for the first
  // station as at start-up.
  void NewRoute();
  // The route as a table; applying it recomputes.
  void EditRoute();
  // "Сведения о канале…": the channel's details in a form; changed, they
  // make the route modified (the window's title shows it).
  void EditDetails();
  // Opens the file chosen in a file dialog.
  void Open();
  // Reads the tables under `dataRoot` from now on and computes the route
  // shown again with them (a switch of the table set); nothing to compute
  // without a route.
  void SwitchTables(const std::filesystem::path& dataRoot);
  // Whether a route not saved may be lost now: asks Сохранить / Не сохранять
  // / Отмена when there is one.
  bool MayDiscardRoute();
  // Whether the route and the measured values typed in "Протокол измерений"
  // may be lost now: asks about each that is not saved.
  bool MayDiscardWork();

  QStringList RecentFiles() const;

  // The file dialogs, replaceable by tests: returns the chosen path, empty
  // for none.
  using FileChooser = std::function<QString(bool forSaving)>;
  void setFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildActions();
  NormCalculation Capturing(bool clearFirst);
  void Compute(const std::vector<StationEntry>& stations);
  void AddRecent(const QString& path);
  void RemoveRecent(const QString& path);
  void UpdateRecentMenu();
  void UpdateTitle();
  // Another route is the window's: the measured values typed for the route
  // before go (they were asked about).
  void StartNewDocument();
  QString ChooseFile(bool forSaving);

  ResultsWindow& window_;
  DocumentSetup setup_;
  NormTables tables_;
  RouteDocument document_;
  std::unique_ptr<QSettings> settings_;
  // Where the file dialogs open, owned by the window.
  FilePlaces* places_ = nullptr;
  FileChooser chooser_;
  // The route the last calculation of a route entry dialog ran over.
  std::vector<StationEntry> entered_;
  bool enteredRan_ = false;

  QAction* saveAction_ = nullptr;
  QAction* saveAsAction_ = nullptr;
  QAction* editAction_ = nullptr;
  QAction* detailsAction_ = nullptr;
  QMenu* recentMenu_ = nullptr;
};

// Adds the route document commands to `window` (owned by it).
DocumentCommands* InstallDocumentCommands(ResultsWindow& window, RouteDialog& startDialog,
                                          DocumentSetup setup);

}  // namespace tch::ui
