// The application's message box and its guard around event handlers: an
// error's detail on a second line, a long message cut to a readable box with
// the full text behind "Подробнее".
#include "ui/app/app_services.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "text/error.h"
#include "ui_test_support.h"

using tch::ui::test::MessageRecorder;

// Three ways of looking at the same message code. RunGuarded is checked through a MessageRecorder
// that gathers the messages, and MessageBoxTexts by its return value alone. The two tests of real
// boxes arm a timer first and then call ShowMessage or ShowWarning; the timer's lambda finds the
// open box, copies what it shows into locals of the test and accepts it, and the checks follow
// once the call has returned.
class AppServicesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { tch::ui::test::QuietPlatformNotes(); }
  void errorDetailIsTheSecondLine();
  void longMessagesAreCutWithTheFullTextAsDetail();
  void longMessageBoxFitsTheScreen();
  void boxesShowMarkupAsPlainText();
};

void AppServicesTest::errorDetailIsTheSecondLine() {
  // The recorder has to exist before the guarded calls. Its list keeps their order, so one
  // comparison covers all three exceptions.
  MessageRecorder recorder;
  // An Error with a detail becomes message, line break, detail. The next one has no detail and
  // must come out without a trailing break, and an ordinary standard exception is shown by its
  // what() text.
  tch::ui::RunGuarded(
      [] { throw tch::Error("Range check error", "таблица DATA\\P1T4.TXT, строка 3, поле 41"); });
  tch::ui::RunGuarded([] { throw tch::Error("List index out of bounds (5)"); });
  tch::ui::RunGuarded([] { throw std::runtime_error("plain"); });
  QCOMPARE(recorder.messages,
           QStringList({QStringLiteral("Range check error\nтаблица DATA\\P1T4.TXT, строка 3, "
                                       "поле 41"),
                        QStringLiteral("List index out of bounds (5)"), QStringLiteral("plain")}));
}

void AppServicesTest::longMessagesAreCutWithTheFullTextAsDetail() {
  const QString shortText = QStringLiteral("Range check error\nтаблица X, строка 0, поле 2");
  const auto same = tch::ui::MessageBoxTexts(shortText);
  QCOMPARE(same.text, shortText);
  QVERIFY(same.detailedText.isEmpty());

  // 1 quote, 200,000 digits and a 37-character ending make 200,038 characters without a line
  // break, and the digits offer no space to cut at.
  const QString field = QStringLiteral("'") + QString(200'000, QLatin1Char('9')) +
                        QStringLiteral("' is not a valid floating point value");
  // The last case isolates the line limit: "строка\n" is 7 characters, so 100 copies are exactly
  // 700, which the length limit below would let through. Only the 100 line breaks, against 12
  // allowed, force the cut.
  const struct {
    const char* name;
    QString text;
  } cases[] = {
      {"one long line", field},
      {"long first line and detail", field + QStringLiteral("\nтаблица X, строка 1, поле 1")},
      {"many short lines", QStringLiteral("строка\n").repeated(100)},
  };
  for (const auto& c : cases) {
    const auto texts = tch::ui::MessageBoxTexts(c.text);
    QVERIFY2(texts.text.size() <= 700, c.name);
    QVERIFY2(texts.text.count(QLatin1Char('\n')) <= 12, c.name);
    QVERIFY2(texts.text.contains(QStringLiteral("…")), c.name);
    // The detail may be wrapped, so line breaks are removed from both sides before comparing: no
    // other character may be lost or added. With lines of at most 100 characters, the 200,038 of
    // the first case need at least 2001 lines.
    QCOMPARE(QString(texts.detailedText).remove(QLatin1Char('\n')),
             QString(c.text).remove(QLatin1Char('\n')));
    for (const QString& line : texts.detailedText.split(QLatin1Char('\n')))
      QVERIFY2(line.size() <= 100, c.name);
  }
}

void AppServicesTest::longMessageBoxFitsTheScreen() {
  const QString text = QStringLiteral("'") + QString(200'000, QLatin1Char('7')) +
                       QStringLiteral(
                           "' is not a valid floating point value\nтаблица "
                           "DATA\\A_CH_H\\P1T2.TXT, строка 2, поле 3");
  bool seen = false;
  QSize size;
  QRect screen;
  QString detailed;
  QString detailsLabel;
  // Set before ShowMessage because that call returns only when the box is closed; the lambda runs
  // inside the box's own event loop, and its accept() is what lets the test go on.
  QTimer::singleShot(50, [&] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(window);
      if (box == nullptr || !box->isVisible()) continue;
      seen = true;
      // Everything is copied out here, since the box need not exist any more when the checks run.
      size = box->size();
      screen = box->screen()->availableGeometry();
      detailed = box->detailedText();
      // Qt gives the button that unfolds the detailed text the action role, which finds it without
      // relying on its label, the very thing under test.
      for (QAbstractButton* button : box->buttons())
        if (box->buttonRole(button) == QMessageBox::ActionRole) detailsLabel = button->text();
      // Optional picture for a person to look at: without the environment variable nothing is
      // saved, and no check depends on it.
      if (const QByteArray dir = qgetenv("TCH_SCREENSHOT_DIR"); !dir.isEmpty())
        box->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/long_message.png"));
      box->accept();
    }
  });
  tch::ui::ShowMessage(text);
  QVERIFY(seen);
  // The available geometry leaves out panels and docks, so the box must be smaller than the room
  // really left for windows, in both directions.
  QVERIFY(size.height() < screen.height());
  QVERIFY(size.width() < screen.width());
  QCOMPARE(detailed, tch::ui::MessageBoxTexts(text).detailedText);
  QCOMPARE(detailsLabel, QStringLiteral("Подробнее"));
}

// A refused measurements file quotes its key: a key that is markup is shown as
// the characters it is, in the standard box and in a warning alike, and a
// long one is cut.
void AppServicesTest::boxesShowMarkupAsPlainText() {
  // Tags like these are what makes Qt's automatic text format switch to rich text, where the
  // heading would be drawn in red instead of being quoted.
  const QString markup = QStringLiteral(
      "m.txt:1: unknown key: '<h1 style=\"color:red\">НОРМА ВЫПОЛНЕНА</h1><img src=\"/x.png\">'");
  const QString longKey = QStringLiteral("m.txt:1: '") + QString(4'000'000, QLatin1Char('<')) +
                          QStringLiteral("' is no clause");
  for (const QString& text : {markup, longKey}) {
    // Two texts through two functions give four boxes, each with its own timer and fresh locals.
    for (const bool warning : {false, true}) {
      // Starts as a value the check below refuses, so the test can't pass on a format that was
      // never read from a box.
      Qt::TextFormat format = Qt::AutoText;
      QString shown;
      bool seen = false;
      QTimer::singleShot(50, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
          auto* box = qobject_cast<QMessageBox*>(window);
          if (box == nullptr || !box->isVisible()) continue;
          seen = true;
          format = box->textFormat();
          shown = box->text();
          box->accept();
        }
      });
      if (warning) {
        // The parent is never shown. A message box with a parent is still a window of its own, so
        // the search through the top-level widgets finds it as well.
        QWidget parent;
        tch::ui::ShowWarning(&parent, QStringLiteral("Протокол"), text);
      } else {
        tch::ui::ShowMessage(text);
      }
      QVERIFY(seen);
      QCOMPARE(format, Qt::PlainText);
      // Both functions must show the same cut text that MessageBoxTexts returns, so neither may go
      // round the limit of 700 characters.
      QCOMPARE(shown, tch::ui::MessageBoxTexts(text).text);
      QVERIFY(shown.size() <= 700);
    }
  }
}

QTEST_MAIN(AppServicesTest)
#include "app_services_test.moc"
