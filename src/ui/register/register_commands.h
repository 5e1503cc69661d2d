#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "register/register_records.h"
#include "ui/register/register_actions.h"

class QMenu;
class QSettings;

namespace tch::ui {

class DocumentCommands;
class RegisterWindow;
class ResultsWindow;
class SheetSource;

// What a session is recorded as: the channel and the session's fields,
// proposed from the route file's channel details and edited by the user.
struct SessionChoice {
  QString designation;
  reg::SessionDetails details;
};

// The "Реестр" menu of the results window: "Создать реестр…", "Открыть
// реестр…" (a file), "Открыть общий реестр…" (a postgresql:// URI),
// "Недавние реестры" (kept in the settings, a URI without its password) and
// "Окно реестра". The register window opens a channel's route in the
// results window; the protocol window's "Записать в реестр…" records its
// measured values as a session of a channel (RecordSession).
class RegisterCommands : public QObject, public RegisterActions {
  Q_OBJECT

 public:
  RegisterCommands(ResultsWindow& window, DocumentCommands& documents, SheetSource& sheets,
                   const QString& settingsFile);
  ~RegisterCommands() override;

  // Opens (or, with `create`, makes) the register `name` and shows its
  // window; a failure shows its message. Returns whether it opened.
  bool OpenRegister(const QString& name, bool create);
  // The window of the open register; null before one is opened.
  RegisterWindow* registerWindow() const { return window_.get(); }
  QStringList RecentRegisters() const;

  // Records the protocol window's measured values as a session; returns
  // whether one was recorded.
  bool RecordSession() override;

  // The dialogs, replaceable by tests.
  using SessionAsker = std::function<std::optional<SessionChoice>(const SessionChoice& proposed,
                                                                  const QStringList& designations)>;
  void setSessionAsker(SessionAsker asker) { asker_ = std::move(asker); }
  using Confirmer = std::function<bool(const QString& question)>;
  void setConfirmer(Confirmer confirmer) { confirmer_ = std::move(confirmer); }
  using PathChooser = std::function<QString(bool create)>;
  void setPathChooser(PathChooser chooser) { chooser_ = std::move(chooser); }

 private:
  void BuildMenu();
  void UpdateRecentMenu();
  void AddRecent(const QString& name);
  SessionChoice Proposed() const;
  void OpenChannel(const QString& designation, const std::string& route);

  ResultsWindow& results_;
  DocumentCommands& documents_;
  SheetSource& sheets_;
  std::unique_ptr<QSettings> settings_;
  std::unique_ptr<RegisterWindow> window_;
  QMenu* recentMenu_ = nullptr;
  // The channel whose route the results window shows, when it came from
  // the register.
  QString shownChannel_;
  SessionAsker asker_;
  Confirmer confirmer_;
  PathChooser chooser_;
};

RegisterCommands* InstallRegisterCommands(ResultsWindow& window, DocumentCommands& documents,
                                          SheetSource& sheets, const QString& settingsFile);

// The URI of a shared register without its password, as the recent list
// keeps it (libpq then takes it from PGPASSWORD or ~/.pgpass); a file as it is.
QString RegisterNameToKeep(const QString& name);

}  // namespace tch::ui
