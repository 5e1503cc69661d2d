// Start-up: the help file, the two windows, the dialog before the results
// window, the results window after it on its third tab, "Выход" ending the
// run with status 0.
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>

#include "ui/start_up.h"
#include "ui/unit1.h"
#include "ui/unit2.h"
#include "ui_test_support.h"

using tch::ui::Form1;
using tch::ui::Form2;
using tch::ui::test::Child;
using tch::ui::test::Click;
using tch::ui::test::HelpRecorder;
using tch::ui::test::MessageRecorder;

namespace {

// Runs `step` as soon as `ready` holds, from within whatever event loop runs.
void When(std::function<bool()> ready, std::function<void()> step) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, ready, step] {
    if (!ready()) return;
    timer->stop();
    timer->deleteLater();
    step();
  });
  timer->start();
}

// Ends a run that hangs: closes every window.
void Watchdog(bool& fired) {
  QTimer::singleShot(20000, [&fired] {
    fired = true;
    if (Form2 != nullptr) Form2->reject();
    if (Form1 != nullptr) Form1->close();
  });
}

void Fill(const tch::Station*, tch::CalculationContext& context) {
  context.sheet.SetText("StaticText64", "21\xC2\xA0" "430,00");
  context.sheet.SetText("StaticText73", "Ok");
}

}  // namespace

class StartUpTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { tch::ui::test::QuietPlatformNotes(); }
  void dialogFirstThenResultsOnTheThirdTab();
  void dialogClosedByTheWindowSystem();
};

void StartUpTest::dialogFirstThenResultsOnTheThirdTab() {
  MessageRecorder messages;
  HelpRecorder help;
  bool hung = false;
  Watchdog(hung);
  bool dialogSeen = false;
  bool windowSeen = false;

  // The dialog comes up alone; the user enters a route of two stations.
  When([] { return Form2 != nullptr && Form2->isVisible(); },
       [&] {
         dialogSeen = true;
         QVERIFY(Form1 != nullptr);
         QVERIFY(!Form1->isVisible());
         QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget*>(Form2));
         QCOMPARE(tch::ui::HelpFile(), QStringLiteral("Помощь.hlp"));
         // Created and set up for the first station before it was shown.
         QVERIFY(!Child<QGroupBox>(Form2, "RadioGroup1")->isEnabled());
         Click(Child<QPushButton>(Form2, "Button3"));
         Click(Child<QPushButton>(Form2, "Button2"));
         Click(Child<QRadioButton>(Form2, "RadioGroup1Item1"));
         QVERIFY(!Form1->isVisible());
         Click(Child<QPushButton>(Form2, "Button2"));
       });
  // Then the results window, centred, on its third tab, filled.
  When([] { return Form1 != nullptr && Form1->isVisible(); },
       [&] {
         windowSeen = true;
         QVERIFY(!Form2->isVisible());
         QCOMPARE(Child<QTabWidget>(Form1, "PageControl1")->currentIndex(), 2);
         QCOMPARE(Form1->Cell(QStringLiteral("StaticText64"))->text(),
                  QStringLiteral("21\u00A0430,00"));
         QCOMPARE(Form1->Cell(QStringLiteral("StaticText73"))->text(), QStringLiteral("Ok"));
         const QPoint desktopCentre = Form1->screen()->availableGeometry().center();
         const QPoint windowCentre = Form1->geometry().center();
         QVERIFY((desktopCentre - windowCentre).manhattanLength() <= 40);
         Form1->activateWindow();
         QVERIFY(QTest::qWaitForWindowActive(Form1));
         Click(Child<QPushButton>(Form1, "Button2"));
         QTest::keyClick(Form1, Qt::Key_F1);
         Click(Child<QPushButton>(Form1, "Button1"));  // "Выход"
       });

  tch::ui::StartUpOptions options;
  options.calculation = &Fill;
  const int status = tch::ui::RunApplication(options);

  QVERIFY(!hung);
  QVERIFY(dialogSeen);
  QVERIFY(windowSeen);
  QCOMPARE(status, 0);
  QVERIFY(Form1 == nullptr && Form2 == nullptr);
  QVERIFY(messages.messages.isEmpty());
  QCOMPARE(help.requests.size(), std::size_t{3});
  for (const auto& [file, context] : help.requests) {
    QCOMPARE(file, QStringLiteral("Помощь.hlp"));
    QCOMPARE(context, 1);
  }
}

void StartUpTest::dialogClosedByTheWindowSystem() {
  MessageRecorder messages;
  bool hung = false;
  Watchdog(hung);
  int runs = 0;
  bool windowSeen = false;
  When([] { return Form2 != nullptr && Form2->isVisible(); },
       [&] {
         Click(Child<QPushButton>(Form2, "Button2"));
         Form2->close();  // as the window system may do
       });
  When([] { return Form1 != nullptr && Form1->isVisible(); },
       [&] {
         windowSeen = true;
         QCOMPARE(Form1->Cell(QStringLiteral("StaticText64"))->text(), QString());
         QCOMPARE(Form1->Cell(QStringLiteral("StaticText18"))->text(), QStringLiteral("0"));
         QCOMPARE(Child<QTabWidget>(Form1, "PageControl1")->currentIndex(), 2);
         Form1->close();  // the close box
       });
  tch::ui::StartUpOptions options;
  options.calculation = [&runs](const tch::Station*, tch::CalculationContext&) { ++runs; };
  QCOMPARE(tch::ui::RunApplication(options), 0);
  QVERIFY(!hung);
  QVERIFY(windowSeen);
  QCOMPARE(runs, 0);
  QVERIFY(messages.messages.isEmpty());
}

// One QApplication serves all the tests, so RunApplication has to work repeatedly within one
// process.
QTEST_MAIN(StartUpTest)
#include "start_up_test.moc"
