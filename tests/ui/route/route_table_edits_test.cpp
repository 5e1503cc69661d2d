// The route table "Изменить трассу" in the user's hands: the mouse wheel over
// a cell scrolls and changes nothing, a length out of range is set to the
// nearer bound and said so, closing with changes asks, a deleted station comes
// back with Ctrl+Z, and the table opens within the screen.
#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpontaneKeyEvent>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QUndoStack>
#include <QWheelEvent>
#include <memory>
#include <vector>

#include "route/route.h"
#include "route/route_file.h"
#include "route/route_file_writer.h"
#include "support/mixed_route.h"
#include "ui/route/route_document.h"
#include "ui/route/route_table_dialog.h"
#include "ui/route/route_table_model.h"
#include "ui/route/station_items.h"
#include "ui_test_support.h"

using tch::StationEntry;
using tch::ui::RouteTableDialog;
using tch::ui::RouteTableModel;
using tch::ui::SameStations;
using tch::ui::test::Child;
using tch::ui::test::Click;
using tch::ui::test::TypeInto;

namespace {

// A route of `count` stations: two terminal ТЧ points and group transits
// between them, every section on К-1020С and 302 km long, as a long route
// entered by hand looks.
std::vector<StationEntry> LongRoute(int count) {
  const int k1020 = tch::ui::LineEquipmentItems().indexOf(QStringLiteral("К-1020С"));
  std::vector<StationEntry> stations(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    StationEntry& s = stations[static_cast<std::size_t>(i)];
    s.numberText = std::to_string(10000 + i);
    s.transitType = i == 0 || i == count - 1 ? 0 : 1;
    s.isTerminal = i == 0 || i == count - 1;
    s.lineEquipment = i == count - 1 ? -1 : k1020;
    s.lengthKm = i == count - 1 ? 0 : 302;
  }
  stations.front().transmitEquipment = 0;
  stations.back().receiveEquipment = 0;
  return stations;
}

std::vector<StationEntry> MixedEntries() {
  tch::Route route;
  tch::ReadRouteFile(tch::test::MixedRouteFile(), "mixed.csv", route);
  return tch::RouteEntries(route.head());
}

// One notch of the mouse wheel (away from the user) at `pos` of the table's
// viewport, delivered as the window system does: to the widget under the
// pointer, passed on to its parents while none takes it.
void WheelNotch(QTableView* view, QPoint pos) {
  QWidget* viewport = view->viewport();
  QWidget* target = viewport->childAt(pos);
  if (target == nullptr) target = viewport;
  const QPoint local = target->mapFrom(viewport, pos);
  QWheelEvent wheel(local, target->mapToGlobal(local), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QSpontaneKeyEvent::setSpontaneous(&wheel);
  // As QTest delivers its key events: notify() passes a spontaneous event up
  // the parents, sendEvent() would mark it as sent by the program.
  QApplication::instance()->notify(target, &wheel);
}

QPoint CellCentre(QTableView* view, int row, int column) {
  return view->visualRect(view->model()->index(row, column)).center();
}

// Answers the question the table asks when a box shows, for its lifetime:
// records the box's text and presses `button`.
class Answer {
 public:
  explicit Answer(QMessageBox::StandardButton button) {
    QObject::connect(&timer_, &QTimer::timeout, [this, button] {
      for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (box == nullptr || !box->isVisible()) continue;
        questions << box->text();
        for (QAbstractButton* b : box->buttons()) buttonTexts << b->text();
        if (QAbstractButton* b = box->button(button))
          b->click();
        else
          box->reject();
      }
    });
    timer_.start(10);
  }

  QStringList questions;
  QStringList buttonTexts;

 private:
  QTimer timer_;
};

}  // namespace

class RouteTableEditsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { tch::ui::test::QuietPlatformNotes(); }
  void wheelScrollsTheTableAndChangesNoValue();
  void wheelOverAnOpenListChangesNothing();
  void aChoiceFromAListIsTakenAtOnce();
  void everyValueStaysInItsRangeAndEveryChangeUndoes();
  void lengthOutOfRangeIsSetToTheNearerBoundAndSaid();
  void closingWithChangesAsks();
  void deletedStationsComeBackWithCtrlZ();
  void opensWithinTheScreen();
};

void RouteTableEditsTest::wheelScrollsTheTableAndChangesNoValue() {
  const std::vector<StationEntry> route = LongRoute(300);
  QStringList faults;
  for (const int column :
       {RouteTableDialog::kNumber, RouteTableDialog::kKind, RouteTableDialog::kTransit,
        RouteTableDialog::kLine, RouteTableDialog::kLength}) {
    RouteTableDialog table(route);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    QTableView* view = table.table();
    const QPoint pointer = CellCentre(view, 2, column);
    for (int notch = 0; notch < 5; ++notch) WheelNotch(view, pointer);
    if (!SameStations(table.stations(), route))
      faults << QStringLiteral("column %1 changed").arg(column);
    if (view->verticalScrollBar()->value() == 0)
      faults << QStringLiteral("column %1 did not scroll").arg(column);
  }
  QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

void RouteTableEditsTest::wheelOverAnOpenListChangesNothing() {
  // A list opened for editing takes no wheel either: its value changes only
  // by a choice; the wheel still scrolls the table.
  const std::vector<StationEntry> route = LongRoute(300);
  QStringList faults;
  for (const int column : {RouteTableDialog::kKind, RouteTableDialog::kTransit,
                           RouteTableDialog::kReceive, RouteTableDialog::kLine}) {
    RouteTableDialog table(route);
    table.show();
    QVERIFY(QTest::qWaitForWindowActive(&table));
    QTableView* view = table.table();
    const QModelIndex cell = view->model()->index(2, column);
    view->setCurrentIndex(cell);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_F2);
    QWidget* editor = view->indexWidget(cell);
    QVERIFY(editor != nullptr);
    for (int notch = 0; notch < 3; ++notch) WheelNotch(view, CellCentre(view, 2, column));
    const bool scrolled = view->verticalScrollBar()->value() > 0;
    if (view->indexWidget(cell) != nullptr)
      QTest::keyClick(view->indexWidget(cell), Qt::Key_Return);
    QCoreApplication::processEvents();  // the view takes an edit ended by Enter queued
    if (!SameStations(table.stations(), route))
      faults << QStringLiteral("column %1 changed").arg(column);
    if (!scrolled) faults << QStringLiteral("column %1 did not scroll").arg(column);
  }
  QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

void RouteTableEditsTest::aChoiceFromAListIsTakenAtOnce() {
  RouteTableDialog table(MixedEntries());
  table.show();
  QVERIFY(QTest::qWaitForWindowActive(&table));
  QTableView* view = table.table();
  const QModelIndex cell = view->model()->index(1, RouteTableDialog::kLine);
  view->setCurrentIndex(cell);
  view->edit(cell);
  auto* list = qobject_cast<QComboBox*>(view->indexWidget(cell));
  QVERIFY(list != nullptr);
  const int k1020 = tch::ui::LineEquipmentItems().indexOf(QStringLiteral("К-1020С"));
  // Clicked in the opened list, after "nothing chosen".
  list->showPopup();
  QAbstractItemView* items = list->view();
  QTRY_VERIFY(items->isVisible());
  // A plain list of 15 items with a scroll bar, as the entry dialog's.
  const double rows = double(items->viewport()->height()) / items->sizeHintForRow(0);
  QVERIFY2(rows >= 14.5 && rows <= 16, qPrintable(QString::number(rows)));
  QVERIFY(items->verticalScrollBar()->isVisible());
  const QModelIndex item = list->model()->index(k1020 + 1, 0);
  items->scrollTo(item);
  QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, items->visualRect(item).center());
  QTRY_VERIFY(view->indexWidget(cell) == nullptr);
  QCOMPARE(table.stations()[1].lineEquipment, k1020);
  QCOMPARE(cell.data().toString(), QStringLiteral("К-1020С"));
}

void RouteTableEditsTest::everyValueStaysInItsRangeAndEveryChangeUndoes() {
  const std::vector<StationEntry> route = MixedEntries();
  RouteTableModel model(route);
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
  QSignalSpy notes(&model, &RouteTableModel::noted);
  using Column = RouteTableModel::Column;
  const int lineItems = static_cast<int>(tch::ui::LineEquipmentItems().size());
  // Out of a column's range, or no number: refused, nothing changed.
  const struct {
    int column;
    QVariant value;
  } refused[] = {
      {Column::kNumber, 100000},  {Column::kNumber, -1},
      {Column::kNumber, "21a"},   {Column::kKind, 2},
      {Column::kKind, -1},        {Column::kTransit, -2},
      {Column::kLine, lineItems}, {Column::kReceive, QVariant()},
  };
  for (const auto& r : refused) {
    QVERIFY2(!model.setData(model.index(2, r.column), r.value), qPrintable(r.value.toString()));
    QVERIFY(SameStations(model.stations(), route));
  }
  QCOMPARE(model.undoStack()->count(), 0);

  // Changes: a list item, the kind, a number, a length typed too long.
  QVERIFY(model.setData(model.index(2, Column::kLine), 3));
  QVERIFY(model.setData(model.index(2, Column::kKind), 1));
  QVERIFY(model.setData(model.index(2, Column::kNumber), 99999));
  QVERIFY(model.setData(model.index(2, Column::kLength), QStringLiteral("5000")));
  QCOMPARE(model.stations()[2].lineEquipment, 3);
  QVERIFY(model.stations()[2].isTerminal);
  QCOMPARE(model.stations()[2].numberText, std::string("99999"));
  QCOMPARE(model.stations()[2].lengthKm, 1000);
  QCOMPARE(notes.size(), 1);
  QCOMPARE(notes[0][0].toString(), QStringLiteral("5000 → 1000 км: длина участка от 0 до 1000 км"));
  QCOMPARE(model.data(model.index(2, Column::kKind)).toString(), QStringLiteral("Оконечная"));
  QCOMPARE(model.data(model.index(2, Column::kTransmit)).toString(), QStringLiteral("САЦО"));
  QCOMPARE(model.data(model.index(0, Column::kReceive)).toString(), QString());  // nothing chosen

  // Undone one by one, back to the route as it came.
  QCOMPARE(model.undoStack()->count(), 4);
  model.undoStack()->undo();
  QCOMPARE(model.stations()[2].lengthKm, route[2].lengthKm);
  while (model.undoStack()->canUndo()) model.undoStack()->undo();
  QVERIFY(SameStations(model.stations(), route));
}

void RouteTableEditsTest::lengthOutOfRangeIsSetToTheNearerBoundAndSaid() {
  // The entry dialog's rule: 0 to 1000, a value outside set to the nearer
  // bound, a text that is no whole number read as 0; every key typed kept
  // until the cell is left, and a word in the message line whenever the
  // number kept is not the one typed.
  const struct {
    const char* typed;
    int kept;
    const char* note;  // empty: none
  } cases[] = {
      {"5000", 1000, "5000 → 1000 км: длина участка от 0 до 1000 км"},
      {"1001", 1000, "1001 → 1000 км: длина участка от 0 до 1000 км"},
      {"-5", 0, "-5 → 0 км: длина участка от 0 до 1000 км"},
      {"12,5", 0, "«12,5» → 0 км: длина участка — целое число от 0 до 1000 км"},
      {"1000", 1000, ""},
      {"0", 0, ""},
      {"777", 777, ""},
  };
  for (const auto& c : cases) {
    const QString typed = QString::fromUtf8(c.typed);
    RouteTableDialog table(MixedEntries());
    table.show();
    QVERIFY(QTest::qWaitForWindowActive(&table));
    QTableView* view = table.table();
    const QModelIndex cell = view->model()->index(1, RouteTableDialog::kLength);
    view->setCurrentIndex(cell);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_F2);
    QWidget* editor = view->indexWidget(cell);
    QVERIFY(editor != nullptr);
    TypeInto(editor, typed);
    QCOMPARE(editor->findChild<QLineEdit*>()->text(), typed);  // no key swallowed
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(table.stations()[1].lengthKm, c.kept);
    QCOMPARE(view->model()->data(cell).toString(), QString::number(c.kept));
    QCOMPARE(table.status(), QString::fromUtf8(c.note));
  }
}

void RouteTableEditsTest::closingWithChangesAsks() {
  const std::vector<StationEntry> route = MixedEntries();
  {
    // Nothing changed: Escape closes without a question.
    Answer answer(QMessageBox::Cancel);
    RouteTableDialog table(route);
    table.show();
    QVERIFY(QTest::qWaitForWindowActive(&table));
    QTest::keyClick(table.table(), Qt::Key_Escape);
    QVERIFY(!table.isVisible());
    QCOMPARE(table.result(), int(QDialog::Rejected));
    QVERIFY(answer.questions.isEmpty());
  }
  // A station deleted: "Отмена" and Escape ask; the question's "Отмена"
  // keeps the table and the change, "Не применять" closes it as it came,
  // "Применить" applies.
  const struct {
    bool byEscape;
    QMessageBox::StandardButton answer;
    bool staysOpen;
    int result;
  } cases[] = {
      {false, QMessageBox::Cancel, true, QDialog::Rejected},
      {true, QMessageBox::Cancel, true, QDialog::Rejected},
      {true, QMessageBox::Discard, false, QDialog::Rejected},
      {false, QMessageBox::Discard, false, QDialog::Rejected},
      {false, QMessageBox::Apply, false, QDialog::Accepted},
  };
  for (const auto& c : cases) {
    RouteTableDialog table(route);
    table.show();
    QVERIFY(QTest::qWaitForWindowActive(&table));
    table.table()->setCurrentIndex(table.table()->model()->index(1, 0));
    table.DeleteStation();
    Answer answer(c.answer);
    if (c.byEscape)
      QTest::keyClick(table.table(), Qt::Key_Escape);
    else
      Click(Child<QPushButton>(&table, "CancelButton"));
    QTRY_COMPARE(answer.questions.size(), 1);
    QCOMPARE(answer.questions[0],
             QStringLiteral("Изменения трассы в таблице не применены. Применить их?"));
    answer.buttonTexts.sort();
    QCOMPARE(answer.buttonTexts, QStringList({"Не применять", "Отмена", "Применить"}));
    QTRY_COMPARE(table.isVisible(), c.staysOpen);
    QCOMPARE(table.stations().size(), route.size() - 1);
    if (!c.staysOpen) QCOMPARE(table.result(), c.result);
  }
}

void RouteTableEditsTest::deletedStationsComeBackWithCtrlZ() {
  const std::vector<StationEntry> route = MixedEntries();
  RouteTableDialog table(route);
  table.show();
  QVERIFY(QTest::qWaitForWindowActive(&table));
  QTableView* view = table.table();
  view->setFocus();
  // Two stations deleted (the third, then the second), and a station inserted.
  view->setCurrentIndex(view->model()->index(2, 0));
  Click(Child<QPushButton>(&table, "DeleteStationButton"));
  view->setCurrentIndex(view->model()->index(1, 0));
  Click(Child<QPushButton>(&table, "DeleteStationButton"));
  QCOMPARE(table.stations().size(), route.size() - 2);
  std::vector<StationEntry> twoDeleted = table.stations();
  table.InsertStation();
  QCOMPARE(table.stations().size(), route.size() - 1);

  view->setFocus();
  QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);  // the insertion
  QVERIFY(SameStations(table.stations(), twoDeleted));
  QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);  // the second station
  QCOMPARE(table.stations().size(), route.size() - 1);
  QCOMPARE(table.stations()[1].numberText, route[1].numberText);
  QCOMPARE(view->currentIndex().row(), 1);                // where it came back
  QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);  // the third
  QVERIFY(SameStations(table.stations(), route));
  QCOMPARE(view->currentIndex().row(), 2);

  // Undone to the route as it came: nothing to ask about on closing.
  Answer answer(QMessageBox::Cancel);
  QTest::keyClick(view, Qt::Key_Escape);
  QVERIFY(!table.isVisible());
  QVERIFY(answer.questions.isEmpty());
}

void RouteTableEditsTest::opensWithinTheScreen() {
  // The offscreen screen is 800 px wide, narrower than the seven columns;
  // ctest runs this also on 1366×768 at 1.25 and on 1600×1000 at 2.
  RouteTableDialog table(LongRoute(300));
  table.show();
  QVERIFY(QTest::qWaitForWindowExposed(&table));
  const QRect screen = table.screen()->availableGeometry();
  QVERIFY2(screen.contains(table.frameGeometry()),
           qPrintable(QStringLiteral("%1,%2 %3x%4")
                          .arg(table.frameGeometry().x())
                          .arg(table.frameGeometry().y())
                          .arg(table.frameGeometry().width())
                          .arg(table.frameGeometry().height())));
  // Every column can be reached: the columns fit, or the table scrolls
  // sideways.
  QTableView* view = table.table();
  int columns = 0;
  for (int c = 0; c < RouteTableDialog::kColumnCount; ++c) columns += view->columnWidth(c);
  if (columns > view->viewport()->width()) QVERIFY(view->horizontalScrollBar()->maximum() > 0);
}

QTEST_MAIN(RouteTableEditsTest)
#include "route_table_edits_test.moc"
