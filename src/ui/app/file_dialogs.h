#pragma once

#include <functional>

// The file dialogs of the results window and its windows: where they open,
// the name they propose, the extension a name typed without one gets before
// the dialog asks about replacing a file, and the question before a file is
// replaced.

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class QSettings;
class QWidget;

namespace tch::ui {

// One filter of a file dialog and the extension (without the dot) that a
// name typed without one gets while it is chosen.
struct FileFilter {
  QString filter;  // "PDF (*.pdf)"
  QString suffix;  // "pdf"; empty: none added
};

// What a file dialog asks for.
struct FileRequest {
  QString title;
  std::vector<FileFilter> filters;
  // Saving: the name offered, in the starting folder.
  QString proposedName;
  bool forSaving = true;
};

// Where the file dialogs of one results window open: the folder of the
// route's file, else the last folder a file was chosen in (kept in the
// settings), else the working directory.
class FilePlaces : public QObject {
  Q_OBJECT

 public:
  // `settingsFile` as the route document's (INI); empty: the user's own
  // settings of tch-norms.
  FilePlaces(QObject* parent, const QString& settingsFile);
  ~FilePlaces() override;

  // The file of the route the window shows; empty for a route typed in.
  void setRouteFile(const QString& path) { routeFile_ = path; }
  const QString& routeFile() const { return routeFile_; }

  QString StartFolder() const;
  // The route's own name with `suffix` ("трасса10" + ".pdf"); `fallback`
  // for a route that has no file.
  QString ProposedName(const QString& suffix, const QString& fallback) const;
  // The folder of a file just chosen becomes the last folder used.
  void RememberFolder(const QString& chosenFile);
  QString LastFolder() const;

  // Shows the dialog for `request` over `parent`; the chosen file, empty
  // for none. `filterSuffix`, when given, receives the suffix of the filter
  // chosen last.
  QString Choose(QWidget* parent, const FileRequest& request, QString* filterSuffix = nullptr);

 private:
  std::unique_ptr<QSettings> settings_;
  QString routeFile_;
};

// The file places of the window `widget` belongs to (made with the user's
// own settings when the window has none yet).
FilePlaces& FilePlacesOf(QWidget& widget);
// Gives `window` its file places over `settingsFile` (see FilePlaces).
FilePlaces& InstallFilePlaces(QWidget& window, const QString& settingsFile);

// Whether `path` may be written: true when there is no such file, else the
// answer to the question "… уже существует. Заменить его?".
bool MayReplaceFile(QWidget* parent, const QString& path);

// The question before unsaved changes are dropped (Сохранить / Не сохранять /
// Отмена, Сохранить the default, Escape Отмена): true when the user saved
// (`save` returned true) or chose not to save, false to go back.
bool MayDropUnsavedChanges(QWidget* parent, const QString& title, const QString& text,
                           const QString& objectName, const std::function<bool()>& save);

}  // namespace tch::ui
