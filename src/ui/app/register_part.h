#pragma once

#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>

namespace tch::ui {

class DocumentCommands;
class ProtocolWindow;
class RegisterActions;
class ResultsWindow;
class SheetSource;

// The register's part of the desktop program (the register window, its
// commands, SOCI and the database client libraries under them) is a module
// of its own, loaded when the register is first used: when the "Реестр"
// menu first opens (its commands then fill it) or a protocol window's
// "Записать в реестр…" is first pressed. The program starts without those
// libraries. When the module cannot be loaded the menu holds "Реестр
// недоступен…", which says why, and recording says the same.
class RegisterPart : public QObject {
  Q_OBJECT

 public:
  // Installs the register's commands on the results window and returns
  // them; null, with `failure` set, when the part cannot be loaded.
  using Loader = std::function<RegisterActions*(QString& failure)>;

  RegisterPart(ResultsWindow& window, Loader loader);

  // The register's commands, loaded on the first call; null when the part
  // could not be loaded (failure() then says why). Loaded once: a failure
  // is not tried again.
  RegisterActions* Load();
  const QString& failure() const { return failure_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnMenuAboutToShow();
  void GiveRecorder(ProtocolWindow& protocol);
  void Record();

  ResultsWindow& results_;
  Loader loader_;
  bool tried_ = false;
  RegisterActions* actions_ = nullptr;
  QString failure_;
};

RegisterPart* InstallRegisterPart(ResultsWindow& window, RegisterPart::Loader loader);

// Where the register's module is installed, from the folder of the
// installed program (the build tree has the same layout).
std::filesystem::path RegisterModulePath(const std::filesystem::path& programFolder);

// Loads the register's module from `path` (once a process) and installs
// its commands with these.
RegisterPart::Loader RegisterModuleLoader(std::filesystem::path path, ResultsWindow& window,
                                          DocumentCommands& documents, SheetSource& sheets,
                                          QString settingsFile);

}  // namespace tch::ui
