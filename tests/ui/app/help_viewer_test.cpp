// The help window opens beside the window it was asked from, not over it.
#include "ui/app/help_viewer.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>

#include "ui_test_support.h"

using tch::ui::HelpViewerPlace;

class HelpViewerTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { tch::ui::test::QuietPlatformNotes(); }
  void placeBesideTheSource_data();
  void placeBesideTheSource();
  void viewerOpensBesideTheActiveWindow();
};

void HelpViewerTest::placeBesideTheSource_data() {
  QTest::addColumn<QRect>("source");
  QTest::addColumn<QRect>("desktop");
  QTest::addColumn<QRect>("place");
  const QRect desktop(0, 0, 1920, 1080);
  // The dialog centred on a wide screen: the right side, full size.
  QTest::newRow("room on both sides")
      << QRect(688, 225, 543, 630) << desktop << QRect(1231, 225, 640, 560);
  QTest::newRow("more room on the left")
      << QRect(1300, 100, 543, 630) << desktop << QRect(660, 100, 640, 560);
  // 1366 × 768: the centred dialog leaves 411 and 412, the page fits
  // narrower.
  QTest::newRow("narrower to fit")
      << QRect(411, 69, 543, 630) << QRect(0, 0, 1366, 740) << QRect(954, 69, 412, 560);
  // Too little room on either side: the narrowest page, on the screen,
  // covering 36 pixels of the source; its top moves up to stay on it.
  QTest::newRow("kept on the screen")
      << QRect(100, 300, 600, 400) << QRect(0, 0, 1024, 740) << QRect(664, 180, 360, 560);
  QTest::newRow("offset desktop") << QRect(1920 + 100, 50, 400, 300) << QRect(1920, 30, 1280, 994)
                                  << QRect(1920 + 500, 50, 640, 560);
}

void HelpViewerTest::placeBesideTheSource() {
  QFETCH(QRect, source);
  QFETCH(QRect, desktop);
  QFETCH(QRect, place);
  const QRect got = HelpViewerPlace(source, desktop);
  QCOMPARE(got, place);
  QVERIFY(desktop.contains(got));
  if (desktop.right() - source.right() >= 360 || source.left() - desktop.left() >= 360)
    QVERIFY(!got.intersects(source));
}

void HelpViewerTest::viewerOpensBesideTheActiveWindow() {
  QWidget window;
  window.setGeometry(QRect(20, 40, 300, 200));
  window.show();
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  tch::ui::ShowHelpViewer(QStringLiteral("Помощь.hlp"), 1);
  QTextBrowser* viewer = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->objectName() == QLatin1String("HelpViewer") && top->isVisible())
      viewer = qobject_cast<QTextBrowser*>(top);
  }
  QVERIFY(viewer != nullptr);
  const QRect desktop = window.screen()->availableGeometry();
  QVERIFY(!viewer->frameGeometry().intersects(window.frameGeometry()));
  QVERIFY(desktop.contains(viewer->frameGeometry()));
  QCOMPARE(viewer->frameGeometry().top(), window.frameGeometry().top());
  QVERIFY(viewer->frameGeometry().left() > window.frameGeometry().right());
  viewer->close();
}

QTEST_MAIN(HelpViewerTest)
#include "help_viewer_test.moc"
