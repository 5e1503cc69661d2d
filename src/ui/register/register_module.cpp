// The entry of the register's module, which the desktop program loads when
// the register is first used: SOCI and the database client libraries come
// with it, not at the program's start.
#include <type_traits>

#include "ui/register/register_actions.h"
#include "ui/register/register_commands.h"

extern "C" Q_DECL_EXPORT tch::ui::RegisterActions* tch_norms_install_register(
    tch::ui::ResultsWindow& window, tch::ui::DocumentCommands& documents,
    tch::ui::SheetSource& sheets, const QString& settingsFile) {
  return tch::ui::InstallRegisterCommands(window, documents, sheets, settingsFile);
}

static_assert(
    std::is_same_v<decltype(&tch_norms_install_register), tch::ui::InstallRegisterFunction>);
