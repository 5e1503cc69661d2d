#pragma once

#include <QString>

namespace tch::ui {

class DocumentCommands;
class ResultsWindow;
class SheetSource;

// What the rest of the desktop program asks of the register's part, which
// is loaded on first use (RegisterPart): the part's commands build the
// "Реестр" menu themselves; the protocol window's "Записать в реестр…"
// records through this.
class RegisterActions {
 public:
  virtual ~RegisterActions() = default;
  // Records the protocol window's measured values as a session of a
  // channel; returns whether one was recorded.
  virtual bool RecordSession() = 0;
};

// The function the register's module exports under kInstallRegisterSymbol:
// installs the register's commands on the results window (their object is
// a child of the window) and returns them.
using InstallRegisterFunction = RegisterActions* (*)(ResultsWindow& window,
                                                     DocumentCommands& documents,
                                                     SheetSource& sheets,
                                                     const QString& settingsFile);
inline constexpr char kInstallRegisterSymbol[] = "tch_norms_install_register";

}  // namespace tch::ui
