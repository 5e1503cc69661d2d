#include "ui/app/register_part.h"

#include <dlfcn.h>

#include <QAction>
#include <QChildEvent>
#include <QMenu>
#include <QPushButton>
#include <cerrno>
#include <exception>
#include <system_error>

#include "tch_build_config.h"
#include "text/messages.h"
#include "ui/app/app_services.h"
#include "ui/app/qt_text.h"
#include "ui/register/register_actions.h"
#include "ui/results/protocol_window.h"
#include "ui/results/results_window.h"

namespace tch::ui {
namespace {

// The module's install function; null, with `failure` set, when the module
// cannot be loaded. The module stays loaded for the rest of the process:
// its windows and types live as long as the program.
InstallRegisterFunction LoadInstallFunction(const std::filesystem::path& path, QString& failure) {
  const auto refuse = [&](const char* reason) {
    failure = FromUtf8(messages::RegisterModuleNotLoaded(path.string(), reason ? reason : ""));
    return nullptr;
  };
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return refuse(messages::SystemReason(ENOENT).c_str());
  // Every symbol bound now: a module that does not fit the program is
  // refused here rather than failing in the middle of a command.
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) return refuse(::dlerror());
  void* entry = ::dlsym(module, kInstallRegisterSymbol);
  if (entry == nullptr) return refuse(::dlerror());
  return reinterpret_cast<InstallRegisterFunction>(entry);
}

}  // namespace

RegisterPart::RegisterPart(ResultsWindow& window, Loader loader)
    : QObject(&window), results_(window), loader_(std::move(loader)) {
  setObjectName(QStringLiteral("RegisterPart"));
  QMenu* menu = results_.menu(ResultsMenu::kRegister);
  connect(menu, &QMenu::aboutToShow, this, &RegisterPart::OnMenuAboutToShow,
          Qt::SingleShotConnection);
  // The protocol window is made when it is first opened: it gets
  // "Записать в реестр…" when it comes up.
  results_.installEventFilter(this);
  if (ProtocolWindow* protocol = FindProtocolWindow(results_)) GiveRecorder(*protocol);
}

RegisterActions* RegisterPart::Load() {
  if (tried_) return actions_;
  tried_ = true;
  try {
    actions_ = loader_(failure_);
  } catch (const std::exception& error) {
    failure_ = ErrorMessageText(error);
  }
  return actions_;
}

bool RegisterPart::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &results_ && event->type() == QEvent::ChildPolished) {
    if (auto* protocol = qobject_cast<ProtocolWindow*>(static_cast<QChildEvent*>(event)->child());
        protocol != nullptr && !protocol->recordButton()->isVisibleTo(protocol))
      GiveRecorder(*protocol);
  }
  return QObject::eventFilter(watched, event);
}

void RegisterPart::OnMenuAboutToShow() {
  RunGuarded([this] {
    if (Load() != nullptr) return;
    // The menu says that the register cannot be used; choosing it says why.
    QAction* unavailable = results_.menu(ResultsMenu::kRegister)
                               ->addAction(QStringLiteral("Реестр недоступен…"), this,
                                           [this] { ShowMessage(failure_); });
    unavailable->setObjectName(QStringLiteral("RegisterUnavailableAction"));
  });
}

void RegisterPart::GiveRecorder(ProtocolWindow& protocol) {
  protocol.setRecorder([this] { Record(); });
}

void RegisterPart::Record() {
  if (RegisterActions* actions = Load())
    actions->RecordSession();
  else
    ShowMessage(failure_);
}

RegisterPart* InstallRegisterPart(ResultsWindow& window, RegisterPart::Loader loader) {
  return new RegisterPart(window, std::move(loader));
}

std::filesystem::path RegisterModulePath(const std::filesystem::path& programFolder) {
  return (programFolder / std::string(kRegisterModuleFromBin)).lexically_normal();
}

RegisterPart::Loader RegisterModuleLoader(std::filesystem::path path, ResultsWindow& window,
                                          DocumentCommands& documents, SheetSource& sheets,
                                          QString settingsFile) {
  return [path = std::move(path), settingsFile = std::move(settingsFile), &window, &documents,
          &sheets](QString& failure) -> RegisterActions* {
    const InstallRegisterFunction install = LoadInstallFunction(path, failure);
    return install != nullptr ? install(window, documents, sheets, settingsFile) : nullptr;
  };
}

}  // namespace tch::ui
