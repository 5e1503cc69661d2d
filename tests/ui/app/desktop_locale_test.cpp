// The desktop application on a Russian desktop (LANG=ru_RU.UTF-8, which
// QApplication makes the process locale; TCH_DESKTOP_LANG names another):
// the example mixed route entered station by station shows in every result
// cell the very text that tch-norms-cli writes into its JSON report for the
// same route, run in the same locale.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <clocale>
#include <functional>
#include <string>
#include <vector>

#include "norms/result_cells.h"
#include "norms/result_sheet.h"
#include "route/route_file.h"
#include "ui/app/start_up.h"
#include "ui/results/results_window.h"
#include "ui/route/route_dialog.h"
#include "ui_test_support.h"

tch::ui::ResultsWindow* ResultsWindowOnScreen() {
  return tch::ui::test::TopLevel<tch::ui::ResultsWindow>();
}
tch::ui::RouteDialog* RouteDialogOnScreen() {
  return tch::ui::test::TopLevel<tch::ui::RouteDialog>();
}
using tch::ui::test::Child;
using tch::ui::test::ChooseItem;
using tch::ui::test::Click;
using tch::ui::test::MessageRecorder;
using tch::ui::test::TypeInto;
using tch::ui::test::Watchdog;
using tch::ui::test::When;

namespace {

const char kRouteFile[] = "examples/mixed_analog_digital.csv";

QString SourcePath(const char* relative) {
  return QStringLiteral(TCH_SOURCE_DIR "/") + QString::fromUtf8(relative);
}

// Chooses `index` in the dialog's list `name` unless it is chosen already.
void Choose(const char* name, int index) {
  auto* list = Child<QComboBox>(RouteDialogOnScreen(), name);
  QVERIFY2(list != nullptr, name);
  if (index >= 0 && list->currentIndex() != index) ChooseItem(list, index);
  QCOMPARE(list->currentIndex(), index);
}

// Enters one station of the route file as the user does, and presses
// "Дальше ->".
void EnterStation(const tch::StationEntry& entry, bool first) {
  if (!first && entry.isTerminal)
    Click(Child<QRadioButton>(RouteDialogOnScreen(), "RadioGroup1Item1"));
  auto* number = Child<QLineEdit>(RouteDialogOnScreen(), "MaskEdit1");
  QVERIFY(number != nullptr);
  TypeInto(number, QString::fromStdString(entry.numberText));
  Choose("ComboBox2", entry.transitType);
  Choose("ComboBox1", entry.receiveEquipment);
  Choose("ComboBox3", entry.transmitEquipment);
  Choose("ComboBox4", entry.lineEquipment);
  auto* length = Child<QWidget>(RouteDialogOnScreen(), "CSpinEdit1");
  QVERIFY(length != nullptr);
  if (length->isEnabled()) TypeInto(length, QString::number(entry.lengthKm));
  tch::ui::test::RouteDialogControls(RouteDialogOnScreen()).Next();
}

}  // namespace

class DesktopLocaleTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void mixedRouteShowsTheTextsOfTheCliReport();
};

void DesktopLocaleTest::initTestCase() {
  tch::ui::test::QuietPlatformNotes();
  const QString wanted = QString::fromLocal8Bit(qgetenv("LANG"));
  const QString numeric = QString::fromLocal8Bit(std::setlocale(LC_NUMERIC, nullptr));
  if (numeric != wanted)
    QSKIP(qPrintable(QStringLiteral("the process locale is %1, not %2: the locale is not "
                                    "installed here (scripts/setup.sh makes it as root)")
                         .arg(numeric, wanted)));
  // Outside C the C library writes a decimal comma in these locales.
  if (wanted != QLatin1String("C"))
    QCOMPARE(QString::fromUtf8(std::localeconv()->decimal_point), QStringLiteral(","));
}

void DesktopLocaleTest::mixedRouteShowsTheTextsOfTheCliReport() {
  // The CLI's report of the route, from the same norm tables and locale.
  QProcess cli;
  cli.setWorkingDirectory(QStringLiteral(TCH_SOURCE_DIR));
  cli.start(QStringLiteral(TCH_CLI_PATH),
            {QStringLiteral("--format"), QStringLiteral("json"), QString::fromUtf8(kRouteFile)});
  QVERIFY(cli.waitForFinished(60000));
  QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
  QCOMPARE(cli.exitCode(), 0);
  QJsonParseError parseError;
  const QJsonDocument report = QJsonDocument::fromJson(cli.readAllStandardOutput(), &parseError);
  QVERIFY2(parseError.error == QJsonParseError::NoError, qPrintable(parseError.errorString()));
  QVERIFY(report["error"].isNull());
  QVERIFY(report["messages"].toArray().isEmpty());
  const QJsonObject cliCells = report["cells"].toObject();
  std::vector<std::string_view> names;
  for (tch::Cell cell : tch::ResultCells()) names.push_back(tch::ControlName(cell));
  QCOMPARE(cliCells.size(), qsizetype(names.size()));

  QFile routeFile(SourcePath(kRouteFile));
  QVERIFY(routeFile.open(QIODevice::ReadOnly));
  const QByteArray bytes = routeFile.readAll();
  const std::vector<tch::RouteFileStation> stations =
      tch::ParseRouteFile(std::string_view(bytes.constData(), bytes.size()), kRouteFile);
  QCOMPARE(stations.size(), std::size_t{5});

  MessageRecorder messages;
  bool hung = false;
  Watchdog(hung, 60000);
  bool routeEntered = false;
  QStringList appCells;
  When([] { return RouteDialogOnScreen() != nullptr && RouteDialogOnScreen()->isVisible(); },
       [&] {
         for (std::size_t i = 0; i < stations.size() && !QTest::currentTestFailed(); ++i)
           EnterStation(stations[i].entry, i == 0);
         routeEntered = !QTest::currentTestFailed();
       });
  When([] { return ResultsWindowOnScreen() != nullptr && ResultsWindowOnScreen()->isVisible(); },
       [&] {
         for (const std::string_view name : names) {
           const QString cell = QString::fromUtf8(name.data(), name.size());
           QLabel* label = ResultsWindowOnScreen()->CellLabel(cell);
           appCells << cell + QLatin1Char('=') + (label != nullptr ? label->text() : QString());
         }
         Click(tch::ui::test::ResultsExitButton(ResultsWindowOnScreen()));  // "Выход"
       });
  tch::ui::StartUpOptions options;
  options.dataRoot = TCH_SOURCE_DIR;
  // "Выход" ends the run without asking about the route entered.
  options.askAboutUnsavedRoute = false;
  QCOMPARE(tch::ui::RunApplication(options), 0);
  QVERIFY(!hung);
  QVERIFY(routeEntered);
  QCOMPARE(messages.messages, QStringList{});

  QCOMPARE(appCells.size(), qsizetype(names.size()));
  int filled = 0;
  for (qsizetype i = 0; i < appCells.size(); ++i) {
    const QString cell = QString::fromUtf8(names[i].data(), names[i].size());
    QCOMPARE(appCells[i], cell + QLatin1Char('=') + cliCells[cell].toString());
    if (!cliCells[cell].toString().isEmpty()) ++filled;
  }
  // The route computes in full with the shipped tables.
  QCOMPARE(filled, appCells.size());
}

// The application's own locale set-up: LANG names the desktop's locale and
// QApplication takes it into the process.
int main(int argc, char* argv[]) {
  const QByteArray lang = qgetenv("TCH_DESKTOP_LANG");
  qputenv("LANG", lang.isEmpty() ? QByteArray("ru_RU.UTF-8") : lang);
  qunsetenv("LC_ALL");
  qunsetenv("LC_NUMERIC");
  QApplication application(argc, argv);
  DesktopLocaleTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "desktop_locale_test.moc"
