// "Проверить таблицы" in the "Нормы" menu: the window opens with the report of
// the table check, read-only and monospace, its problem lines highlighted.
#include "ui/results/table_check_window.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <cstdlib>

#include "protocol/table_examples.h"
#include "support/table_damage.h"
#include "tables/table_check.h"
#include "tables/table_check_report.h"
#include "ui/results/results_window.h"
#include "ui_test_support.h"

using tch::ui::ResultsMenu;
using tch::ui::ResultsWindow;
using tch::ui::TableCheckWindow;

namespace {

// Searches by the text the user sees, and the first test compares the object name separately.
// Returns null when the command has not been installed in the menu.
QAction* CheckTablesAction(const ResultsWindow& window) {
  for (QAction* action : window.menu(ResultsMenu::kNorms)->actions())
    if (action->text() == QStringLiteral("Проверить таблицы")) return action;
  return nullptr;
}

// Null until the command has run. The search goes through the children of the results window, so
// the check window must be parented to it although it stands on the screen by itself.
TableCheckWindow* OpenedCheck(const ResultsWindow& window) {
  return window.findChild<TableCheckWindow*>(QStringLiteral("TableCheckWindow"));
}

// The lines of the report drawn on the highlighted ground.
QStringList MarkedLines(const QPlainTextEdit* view) {
  // Reads the character formats stored in the document. Colouring laid over the view, such as
  // extra selections, would not be seen here. A block is a whole report line, so a wrapped line
  // still counts once.
  QStringList marked;
  for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
    if (block.text().isEmpty()) continue;
    bool highlighted = false;
    // One fragment with a background is enough to mark the line; a format without one reports
    // NoBrush.
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
      highlighted =
          highlighted || fragment.fragment().charFormat().background().style() != Qt::NoBrush;
    if (highlighted) marked << block.text();
  }
  return marked;
}

}  // namespace

class TableCheckWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { tch::ui::test::QuietPlatformNotes(); }

  // Runs the command from the menu to the report, then compares the window's text with the same
  // report built directly from the check functions.
  void opensWithTheReportOfTheShippedTables() {
    ResultsWindow window;
    window.setShowReaction([] {});
    const tch::DataRoot root{TCH_SOURCE_DIR, tch::DataRootSource::Option};
    tch::ui::InstallTableCheckCommand(window, root);
    window.show();
    QAction* action = CheckTablesAction(window);
    QVERIFY(action != nullptr);
    QCOMPARE(action->objectName(), QStringLiteral("CheckTablesAction"));
    action->trigger();
    TableCheckWindow* check = OpenedCheck(window);
    QVERIFY(check != nullptr);
    QVERIFY(check->isVisible());
    QCOMPARE(check->windowTitle(), QStringLiteral("Проверка таблиц"));
    QPlainTextEdit* view = check->reportView();
    QVERIFY(view->isReadOnly());
    // QFontInfo describes the font actually matched, so a fallback to a proportional font fails,
    // which asking the QFont alone might not reveal.
    QVERIFY(QFontInfo(view->font()).fixedPitch());
    // The tables, then the set's worked examples, as --check-tables prints them.
    const std::string expected =
        tch::TableCheckText(tch::CheckNormTables(TCH_SOURCE_DIR), tch::DescribeDataRoot(root)) +
        "\n" + tch::protocol::ExamplesCheckText(tch::protocol::CheckTableExamples(TCH_SOURCE_DIR));
    QCOMPARE(view->toPlainText(), QString::fromStdString(expected));
    QVERIFY(check->summary()->text().contains(
        QStringLiteral("Таблицы позволяют рассчитать трассы до 40 простых участков")));
    // Undamaged tables give no highlighted line, which gives the marked counts of the next tests
    // their meaning.
    QVERIFY(MarkedLines(view).isEmpty());
    // The command again brings the same window forward.
    action->trigger();
    // Counts the children after the second trigger: a window created anew for each call would make
    // two.
    QCOMPARE(window.findChildren<TableCheckWindow*>().size(), 1);
    check->close();
  }

  // Damages a temporary copy of the tables, so the shipped ones stay as they are, and follows one
  // error through the report, the summary and a second check.
  void highlightsTheProblemsOfADamagedCopyAndChecksAfresh() {
    const tch::test::ShippedTablesCopy tables;
    tables.SetField("DATA\\G_V_P\\P1T11.TXT", 2, 5, "abc");
    ResultsWindow window;
    window.setShowReaction([] {});
    tch::ui::InstallTableCheckCommand(window, {tables.root(), tch::DataRootSource::Option});
    CheckTablesAction(window)->trigger();
    TableCheckWindow* check = OpenedCheck(window);
    QVERIFY(check != nullptr);
    const QStringList marked = MarkedLines(check->reportView());
    QCOMPARE(marked.size(), 1);
    QVERIFY(marked.front().startsWith(QStringLiteral("DATA\\G_V_P\\P1T11.TXT:2:5: «abc»")));
    QVERIFY(check->summary()->text().contains(QStringLiteral("Ошибок в таблицах: 1.")));
    // The single bad field lowers the reach from the 40 sections of the undamaged set to 4.
    QVERIFY(check->summary()->text().contains(QStringLiteral("до 4 простых участков")));

    // The file is put back while the window is open, so the button passes only if it reads the
    // tables again instead of showing the earlier result.
    tables.Restore("DATA\\G_V_P\\P1T11.TXT");
    QTest::mouseClick(check->findChild<QPushButton*>(QStringLiteral("RecheckButton")),
                      Qt::LeftButton);
    QVERIFY(check->check().complete());
    QVERIFY(MarkedLines(check->reportView()).isEmpty());
    // Pictures are taken only when the environment names a directory. Nothing is verified in this
    // part; the three damages are there to give the report something to show.
    if (const char* dir = std::getenv("TCH_SCREENSHOT_DIR")) {
      tables.SetField("DATA\\G_V_P\\P1T11.TXT", 2, 5, "abc");
      tables.SetField("DATA\\Psof_M_Shum\\P1T14.TXT", 13, 1, "-1,5");
      tables.Remove("data\\a_ch_h\\p1t7.txt");
      check->Recheck();
      check->show();
      // qWait runs the event loop, so the window is painted before it is grabbed.
      QTest::qWait(100);
      check->grab().save(QDir(dir).filePath(QStringLiteral("table_check.png")));
      check->hide();
      window.show();
      // popup() returns at once, where exec() would block until the menu closed. The menu is a
      // window of its own, so the picture is taken of the whole screen.
      window.menu(ResultsMenu::kNorms)->popup(window.mapToGlobal(QPoint(60, 20)));
      QTest::qWait(200);
      QGuiApplication::primaryScreen()->grabWindow(0).save(
          QDir(dir).filePath(QStringLiteral("norms_menu.png")));
      window.menu(ResultsMenu::kNorms)->hide();
    }
    check->close();
  }

  void longProblemLinesWrapAtTheWindowsEdge() {
    // A negative noise figure: its line names the line system and runs
    // beyond the window's width; it is broken into lines within the view,
    // which has nothing to scroll sideways.
    const tch::test::ShippedTablesCopy tables;
    tables.SetField("DATA\\Psof_M_Shum\\P1T14.TXT", 13, 1, "-1,5");
    // Built directly, without the results window or its menu, since only the view's wrapping
    // matters here.
    TableCheckWindow check({tables.root(), tch::DataRootSource::Option});
    check.resize(560, 480);
    check.show();
    QVERIFY(QTest::qWaitForWindowExposed(&check));
    QPlainTextEdit* view = check.reportView();
    const QStringList marked = MarkedLines(view);
    QCOMPARE(marked.size(), 1);
    QVERIFY2(marked.front().endsWith(QStringLiteral("(шум на километр линейной аппаратуры К-60)")),
             qPrintable(marked.front()));
    // The precondition of the two checks below: were the line to fit the view in one piece, they
    // would prove nothing about wrapping.
    QVERIFY(view->fontMetrics().horizontalAdvance(marked.front()) > view->viewport()->width());
    QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
    // lineCount() counts the lines of the layout, which exists once the window is shown; more than
    // one means that the block was broken.
    for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next())
      if (block.text() == marked.front()) QVERIFY(block.layout()->lineCount() > 1);
  }
};

QTEST_MAIN(TableCheckWindowTest)
#include "table_check_window_test.moc"
