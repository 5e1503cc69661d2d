// The register's part of the desktop program, loaded on first use: nothing
// of it before the "Реестр" menu opens or "Записать в реестр…" is pressed,
// loaded once, a module that cannot be loaded said in the menu and on
// recording; and the built module itself, loaded into a program linked as
// tch-norms is, opening a register made by tch-norms-cli.
#include "ui/app/register_part.h"

#include <QAction>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <stdexcept>

#include "ui/register/register_actions.h"
#include "ui/results/protocol_window.h"
#include "ui/results/results_window.h"
#include "ui/route/document_commands.h"
#include "ui/sheet/sheet_source.h"
#include "ui_test_support.h"

namespace fs = std::filesystem;
using tch::ui::RegisterActions;
using tch::ui::RegisterPart;
using tch::ui::test::MessageRecorder;

namespace {

const fs::path kSourceDir = TCH_SOURCE_DIR;

// Stands for the register's part: counts its loadings and the sessions
// recorded through it.
class CountingActions : public RegisterActions {
 public:
  bool RecordSession() override {
    ++recorded;
    return true;
  }
  RegisterPart::Loader Loader() {
    return [this](QString&) -> RegisterActions* {
      ++loads;
      return this;
    };
  }
  int loads = 0;
  int recorded = 0;
};

// The results window with its commands as start-up installs them, before
// the register's part.
struct Desk : tch::ui::test::ResultsDesk {
  explicit Desk(const QString& settingsFile) : ResultsDesk(settingsFile, kSourceDir) {
    window.show();
  }
  QMenu* RegisterMenu() const { return window.menu(tch::ui::ResultsMenu::kRegister); }
  // Opens the "Реестр" menu as a user does, and closes it.
  void OpenRegisterMenu() const {
    RegisterMenu()->popup(window.mapToGlobal(QPoint(10, 10)));
    RegisterMenu()->hide();
  }
  QPushButton* RecordButton() {
    window.findChild<QAction*>(QStringLiteral("ProtocolAction"))->trigger();
    tch::ui::ProtocolWindow* protocol = tch::ui::FindProtocolWindow(window);
    return protocol != nullptr ? protocol->recordButton() : nullptr;
  }
};

// Runs tch-norms-cli with these arguments; its exit status.
int RunCli(const QStringList& arguments) {
  QProcess cli;
  cli.start(QStringLiteral(TCH_CLI), arguments);
  cli.waitForFinished(60000);
  return cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
}

}  // namespace

class RegisterPartTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  QString Settings() const { return dir_.filePath(QStringLiteral("settings.ini")); }

 private slots:
  void init() { QFile::remove(Settings()); }

  void loadsWhenTheMenuFirstOpensAndOnlyOnce() {
    Desk desk(Settings());
    CountingActions actions;
    tch::ui::InstallRegisterPart(desk.window, actions.Loader());
    QPushButton* record = desk.RecordButton();
    QVERIFY(record != nullptr);
    // The button is there from the start; nothing is loaded for it.
    QVERIFY(record->isVisibleTo(record->window()));
    QCOMPARE(actions.loads, 0);
    desk.OpenRegisterMenu();
    QCOMPARE(actions.loads, 1);
    desk.OpenRegisterMenu();
    tch::ui::test::Click(record);
    QCOMPARE(actions.loads, 1);
    QCOMPARE(actions.recorded, 1);
  }

  void recordingLoadsThePartFirst() {
    Desk desk(Settings());
    CountingActions actions;
    tch::ui::InstallRegisterPart(desk.window, actions.Loader());
    tch::ui::test::Click(desk.RecordButton());
    QCOMPARE(actions.loads, 1);
    QCOMPARE(actions.recorded, 1);
  }

  void aModuleThatCannotBeLoadedIsSaidInTheMenuAndOnRecording() {
    Desk desk(Settings());
    const fs::path missing = fs::path(dir_.path().toStdString()) / "нет" / "register.so";
    RegisterPart* part = tch::ui::InstallRegisterPart(
        desk.window, tch::ui::RegisterModuleLoader(missing, desk.window, *desk.documents,
                                                   *desk.sheets, Settings()));
    const QString reason = QStringLiteral(
                               "Реестр каналов недоступен: модуль %1 не загружается: "
                               "нет такого файла или папки")
                               .arg(QString::fromStdString(missing.string()));
    MessageRecorder messages;
    desk.OpenRegisterMenu();
    QCOMPARE(part->failure(), reason);
    auto* unavailable =
        desk.window.findChild<QAction*>(QStringLiteral("RegisterUnavailableAction"));
    QVERIFY(unavailable != nullptr);
    QVERIFY(messages.messages.isEmpty());
    unavailable->trigger();
    QCOMPARE(messages.messages, QStringList{reason});
    tch::ui::test::Click(desk.RecordButton());
    QCOMPARE(messages.messages, (QStringList{reason, reason}));
    // Tried once: the menu holds one such item.
    desk.OpenRegisterMenu();
    QCOMPARE(desk.RegisterMenu()->actions().size(), 1);
  }

  void aLoadingThatFailsIsSaidAsAMissingModuleIs() {
    Desk desk(Settings());
    RegisterPart* part = tch::ui::InstallRegisterPart(
        desk.window, [](QString&) -> RegisterActions* { throw std::runtime_error("сбой"); });
    desk.OpenRegisterMenu();
    QVERIFY2(part->failure().contains(QStringLiteral("сбой")), qPrintable(part->failure()));
    QVERIFY(desk.window.findChild<QAction*>(QStringLiteral("RegisterUnavailableAction")) !=
            nullptr);
    MessageRecorder messages;
    tch::ui::test::Click(desk.RecordButton());
    QCOMPARE(messages.messages, QStringList{part->failure()});
  }

  void theBuiltModuleOpensARegisterFromTheMenu() {
    // The program looks for the module where the build put it.
    QCOMPARE(tch::ui::RegisterModulePath(TCH_PROGRAM_DIR), fs::path(TCH_REGISTER_MODULE));
    const QString file = dir_.filePath(QStringLiteral("сеть.tchreg"));
    QFile::remove(file);
    QCOMPARE(RunCli({QStringLiteral("register"), file, QStringLiteral("init")}), 0);
    QCOMPARE(RunCli({QStringLiteral("register"), file, QStringLiteral("add"),
                     QString::fromStdString(
                         (kSourceDir / "examples" / "two_stations_cable.csv").string()),
                     QStringLiteral("--designation"), QStringLiteral("К-1")}),
             0);
    QSettings(Settings(), QSettings::IniFormat)
        .setValue(QStringLiteral("register/recent"), QStringList{file});

    Desk desk(Settings());
    RegisterPart* part = tch::ui::InstallRegisterPart(
        desk.window, tch::ui::RegisterModuleLoader(TCH_REGISTER_MODULE, desk.window,
                                                   *desk.documents, *desk.sheets, Settings()));
    desk.OpenRegisterMenu();
    QVERIFY2(part->failure().isEmpty(), qPrintable(part->failure()));
    QVERIFY(desk.window.findChild<QAction*>(QStringLiteral("CreateRegisterAction")) != nullptr);
    auto* recent = desk.window.findChild<QMenu*>(QStringLiteral("RecentRegistersMenu"));
    QVERIFY(recent != nullptr);
    QCOMPARE(recent->actions().size(), 1);
    recent->actions().first()->trigger();
    auto* window = tch::ui::test::Visible<QWidget>("RegisterWindow");
    QVERIFY(window != nullptr);
    auto* table = window->findChild<QTableWidget*>();
    QVERIFY(table != nullptr);
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("К-1"));
  }
};

QTEST_MAIN(RegisterPartTest)
#include "register_part_test.moc"
