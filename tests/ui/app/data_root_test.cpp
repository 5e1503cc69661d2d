// The desktop program's arguments, and the folder of the norm tables named in
// the results window and the help page.
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>

#include "ui/app/command_line.h"
#include "ui/app/data_root_label.h"
#include "ui/app/help_viewer.h"
#include "ui/results/results_window.h"
#include "ui_test_support.h"

using tch::ui::test::Child;

// Checks the command line and the two places where the data folder is named. The argument tests
// call the reading functions directly and compare their results and exact messages. The window
// tests build the real results window and help page, hand them a DataRoot and read the text back
// from the widgets; in both, the folder is set before the window is shown.
class DataRootTest : public QObject {
  Q_OBJECT

 private slots:
  void argumentsOfTheDesktopProgram() {
    using tch::ui::DesktopArguments;
    using tch::ui::ReadDesktopArguments;
    // The current folder serves as the value because it surely exists: a folder that doesn't is
    // refused, as the bad cases below show.
    const QString here = QDir::currentPath();
    DesktopArguments read;
    // The function returns the error message, or nothing on success, so the negation means
    // "accepted"; what was read arrives in the second argument.
    QVERIFY(!ReadDesktopArguments({"--data-root", here.toStdString(), "route.csv"}, read));
    QCOMPARE(QString::fromStdString(read.dataRoot->string()), here);
    QCOMPARE(read.routeFile, std::optional<std::string>("route.csv"));
    DesktopArguments equals;
    // The same option written with an equals sign. With no further argument the route file stays
    // unset.
    QVERIFY(!ReadDesktopArguments({"--data-root=" + here.toStdString()}, equals));
    QVERIFY(equals.dataRoot && !equals.routeFile);

    // Each line breaks one rule. A missing value and an empty one are told apart: "--data-root" at
    // the end has no value, while "--data-root=" has an empty name.
    const std::pair<std::vector<std::string>, std::string> bad[] = {
        {{"--data-root"}, "у параметра --data-root нет значения"},
        {{"--data-root="}, "параметру --data-root нужно имя папки"},
        {{"--data-root", "no/such/dir"}, "--data-root no/such/dir: нет такой папки"},
        {{"--colour"}, "неизвестный параметр --colour"},
        {{"a.csv", "b.csv"}, "файл трассы можно указать только один, а указан ещё 'b.csv'"},
    };
    for (const auto& [args, message] : bad) {
      DesktopArguments ignored;
      QCOMPARE(ReadDesktopArguments(args, ignored), std::optional<std::string>(message));
    }
    // After "--" a name with a dash is a file.
    DesktopArguments file;
    QVERIFY(!ReadDesktopArguments({"--", "-route.csv"}, file));
    QCOMPARE(file.routeFile, std::optional<std::string>("-route.csv"));

    using tch::ui::InformationRequested;
    // The request is found even behind a route file. After "--" the word "--help" is a file name,
    // and "-platform" is one of Qt's own options, so both of those return nothing.
    QVERIFY(InformationRequested({"x.csv", "--version"})->starts_with("tch-norms "));
    QVERIFY(InformationRequested({"--help"})->starts_with("Usage: tch-norms "));
    QVERIFY(!InformationRequested({"--", "--help"}));
    QVERIFY(!InformationRequested({"-platform", "offscreen"}));
  }

  void resultsWindowNamesTheFolderWithoutMovingAControl() {
    tch::ui::ResultsWindow form;
    form.setShowReaction({});
    // The places of the controls are taken before the label is added and compared after the window
    // is on screen, so a shift caused by either the label or the showing would be noticed.
    const QRect exitButton = Child<QPushButton>(&form, "Button1")->geometry();
    const QRect helpButton = Child<QPushButton>(&form, "Button2")->geometry();
    const QRect tabs = Child<QTabWidget>(&form, "PageControl1")->geometry();
    // Long on purpose: the label has to shorten it, which the checks on the text's width, start
    // and end rely on.
    const tch::DataRoot root{"/opt/very/long/path/to/the/installation/share/tch-norms",
                             tch::DataRootSource::Installation};
    tch::ui::ShowDataRoot(form.clientArea(), root);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QLabel* label = Child<QLabel>(&form, "DataRootLabel");
    QVERIFY(label != nullptr);
    QVERIFY(label->isVisible());
    QCOMPARE(Child<QPushButton>(&form, "Button1")->geometry(), exitButton);
    QCOMPARE(Child<QPushButton>(&form, "Button2")->geometry(), helpButton);
    QCOMPARE(Child<QTabWidget>(&form, "PageControl1")->geometry(), tabs);
    // Besides leaving the controls where they were, the label must not cover the exit button or
    // the tabs, nor reach beyond the form.
    QVERIFY(!label->geometry().intersects(exitButton));
    QVERIFY(!label->geometry().intersects(tabs));
    QVERIFY(form.rect().contains(label->geometry()));
    // The text fits; its end, with the folder's name and its source, shows;
    // the tool tip has it all.
    QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
    // Only the start and the end are compared, because where the middle is cut depends on the font
    // and the label's width.
    QVERIFY(label->text().startsWith(QStringLiteral("Таблицы: ")));
    QVERIFY(label->text().endsWith(QStringLiteral("tch-norms (установленные таблицы)")));
    QCOMPARE(label->toolTip(),
             QStringLiteral("Нормативные таблицы: /opt/very/long/path/to/the/installation/share/"
                            "tch-norms (установленные таблицы)"));
  }

  void helpPageEndsWithTheFolder() {
    // The note is set first because the page takes it up when shown. A root that came from the
    // environment is labelled with the variable's name, hence "(TCH_NORMS_DATA)" in the text
    // expected below.
    tch::ui::SetDataRootNote(tch::ui::DataRootText({"/tables", tch::DataRootSource::Environment}));
    tch::ui::ShowHelpViewer(QStringLiteral("Помощь.hlp"), 1);
    auto* viewer = qApp->findChild<QTextBrowser*>(QStringLiteral("HelpViewer"));
    // findChild on the application sees only objects it owns. A window without a parent isn't
    // among them, so the top-level widgets are searched by name as a second way.
    if (viewer == nullptr) {
      for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QStringLiteral("HelpViewer"))
          viewer = qobject_cast<QTextBrowser*>(window);
    }
    QVERIFY(viewer != nullptr);
    const QString text = viewer->toPlainText();
    QVERIFY(
        text.trimmed().endsWith(QStringLiteral("Нормативные таблицы: /tables (TCH_NORMS_DATA)")));
    // Shown again, the page names the folder once.
    tch::ui::ShowHelpViewer(QStringLiteral("Помощь.hlp"), 1);
    // Read through the pointer found before the second call: the page is reused, and a note
    // appended at each showing would be counted twice here.
    QCOMPARE(viewer->toPlainText().count(QStringLiteral("Нормативные таблицы:")), 1);
    viewer->close();
  }
};

QTEST_MAIN(DataRootTest)
#include "data_root_test.moc"
