// The route entry dialog as a tool to correct a route: "<- Назад" takes the
// last station off the Route and shows it again as entered, a corrected route
// computes as one entered right the first time, the list of entered stations,
// the line equipment popup and the title bar without buttons.
#include <QAbstractItemView>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

#include "norms/result_cells.h"
#include "norms/result_sheet.h"
#include "support/fixtures.h"
#include "support/mixed_route.h"
#include "ui/route/route_dialog.h"
#include "ui/route/spin_edit.h"
#include "ui_test_support.h"

using tch::ui::RouteDialog;
using tch::ui::SpinEdit;
using tch::ui::test::Child;
using tch::ui::test::ChooseItem;
using tch::ui::test::Click;
using tch::ui::test::MessageRecorder;
using tch::ui::test::RecordedRoute;
using tch::ui::test::TypeInto;

namespace {

using Dialog = tch::ui::test::ShownRouteDialog;

// Everything the dialog shows of the station on screen: the value of each
// field and whether each control is enabled, one line a fact, so that a
// difference names the control.
QStringList Screen(const Dialog& d) {
  QStringList facts;
  facts << "MaskEdit1 text " + d.number()->displayText()
        << "RadioGroup1 item " + QString::number(static_cast<int>(d.form.stationKind()));
  for (const QComboBox* list : {d.receiveList(), d.transitList(), d.transmitList(), d.lineList()})
    facts << list->objectName() + " index " + QString::number(list->currentIndex());
  facts << "CSpinEdit1 text " + d.length()->findChild<QLineEdit*>()->text();
  QStringList names = {"MaskEdit1", "RadioGroup1", "ComboBox1", "ComboBox2", "ComboBox3",
                       "ComboBox4", "CSpinEdit1",  "Button1",   "Button2",   "Button3"};
  for (int n = 1; n <= 8; ++n) names << QStringLiteral("Label%1").arg(n);
  for (const QString& name : names) {
    const QWidget* control = Child<QWidget>(&d.form, qPrintable(name));
    facts << name + (control->isEnabled() ? " enabled" : " disabled");
  }
  return facts;
}

// The rows of the entered stations' list, cell texts joined by " | ".
QStringList ListedRows(const Dialog& d) {
  QStringList rows;
  for (int i = 0; i < d.stationList()->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = d.stationList()->topLevelItem(i);
    QStringList cells;
    for (int column = 0; column < item->columnCount(); ++column) cells << item->text(column);
    rows << cells.join(QStringLiteral(" | "));
  }
  return rows;
}

QString Describe(const tch::Station& s) {
  return QStringLiteral("%1 %2 transit %3 receive %4 transmit %5 line %6 length %7")
      .arg(s.number)
      .arg(s.isTerminal ? "terminal" : "transit")
      .arg(s.transitType)
      .arg(s.receiveEquipment)
      .arg(s.transmitEquipment)
      .arg(s.lineEquipment)
      .arg(s.lengthKm);
}

// Enters one station of the mixed route: a list is chosen when its index is
// not -1; then "Дальше ->".
void EnterStation(const Dialog& d, int transit, int receive, int transmit, int line,
                  const char* length) {
  if (transit >= 0) ChooseItem(d.transitList(), transit);
  if (receive >= 0) ChooseItem(d.receiveList(), receive);
  if (transmit >= 0) ChooseItem(d.transmitList(), transmit);
  if (line >= 0) ChooseItem(d.lineList(), line);
  TypeInto(d.length(), QString::fromLatin1(length));
  d.Next();
}

void FinishMixedRoute(const Dialog& d) {
  Click(d.terminalItem());
  ChooseItem(d.receiveList(), 0);
  d.Next();
}

}  // namespace

class RouteDialogGoingBackTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { tch::ui::test::QuietPlatformNotes(); }
  void backShowsEachKindOfStationAsEntered();
  void backToTheFirstStationAndForwardAgain();
  void correctedRouteComputesLikeOneEnteredRight();
  void backAfterAFailedCalculationTakesOffTheTerminalAgain();
  void stationListShowsTheStationsEntered();
  void lineEquipmentPopupShowsFifteenItems();
  void titleBarWithoutButtonsAndNoMinimising();
};

// Six stations of every kind the dialog can produce, then back through all
// of them: each comes back with its values and its enabled controls.
void RouteDialogGoingBackTest::backShowsEachKindOfStationAsEntered() {
  MessageRecorder messages;
  Dialog d;
  std::vector<QStringList> screens;
  const auto enter = [&] {
    screens.push_back(Screen(d));
    d.Next();
    QCOMPARE(d.form.route().size(), screens.size());
  };
  QVERIFY(!d.backButton()->isEnabled());
  // 1. The first station, with unfilled positions at the start of its
  // number, transmit and line equipment and a typed length.
  d.number()->setFocus();
  QTest::keyClick(d.number(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(d.number(), Qt::Key_Delete);
  QTest::keyClick(d.number(), Qt::Key_Home);
  QTest::keyClick(d.number(), Qt::Key_Right);
  QTest::keyClick(d.number(), Qt::Key_Right);
  QTest::keyClicks(d.number(), QStringLiteral("153"));
  ChooseItem(d.transmitList(), 1);
  ChooseItem(d.lineList(), 31);
  TypeInto(d.length(), QStringLiteral("250"));
  enter();
  QVERIFY(d.backButton()->isEnabled());
  // 2. A ТЧ transit station: the receive choice set "ТЧ".
  TypeInto(d.number(), QStringLiteral("30001"));
  ChooseItem(d.receiveList(), 0);
  ChooseItem(d.transmitList(), 2);
  ChooseItem(d.lineList(), 40);
  TypeInto(d.length(), QStringLiteral("120"));
  enter();
  // 3. A group transit: both equipment lists cleared and disabled.
  ChooseItem(d.transitList(), 1);
  ChooseItem(d.lineList(), 58);
  TypeInto(d.length(), QStringLiteral("1000"));
  enter();
  // 4. "ПГ", "Оконечная", "Транзитная": "ТЧ" with the receive list still
  // disabled, and length 0.
  ChooseItem(d.transitList(), 1);
  Click(d.terminalItem());
  Click(d.transitItem());
  ChooseItem(d.lineList(), 13);
  QVERIFY(!d.receiveList()->isEnabled());
  enter();
  // 5. A transit station without a transit type.
  ChooseItem(d.transmitList(), 0);
  enter();
  // 6. "ПЦТ", then "ТЧ" again, and a receive equipment.
  ChooseItem(d.transitList(), 6);
  ChooseItem(d.transitList(), 0);
  ChooseItem(d.receiveList(), 3);
  enter();

  for (std::size_t n = screens.size(); n > 0; --n) {
    d.Back();
    const QByteArray at = "back to station " + QByteArray::number(qulonglong(n));
    QVERIFY2(d.form.route().size() == n - 1, at.constData());
    QCOMPARE(Screen(d), screens[n - 1]);
    QVERIFY2(d.stationList()->topLevelItemCount() == int(n - 1), at.constData());
  }
  // At the first station "<- Назад" is disabled again, as at start.
  QVERIFY(!d.backButton()->isEnabled());
  QVERIFY(!Child<QGroupBox>(&d.form, "RadioGroup1")->isEnabled());
  d.form.onBackClicked();  // even called directly, nothing happens
  QVERIFY(d.form.route().empty());
  QCOMPARE(Screen(d), screens[0]);
  QVERIFY(messages.messages.isEmpty());
}

void RouteDialogGoingBackTest::backToTheFirstStationAndForwardAgain() {
  MessageRecorder messages;
  RecordedRoute recorded;
  Dialog d;
  d.form.setCalculation(recorded.Recorder());
  ChooseItem(d.transmitList(), 0);
  ChooseItem(d.lineList(), 13);
  d.Next();
  ChooseItem(d.transitList(), 1);
  ChooseItem(d.lineList(), 13);
  TypeInto(d.length(), QStringLiteral("200"));
  d.Next();
  TypeInto(d.number(), QStringLiteral("40004"));
  ChooseItem(d.receiveList(), 1);
  // Back twice: the first station, its number, equipment and length, and
  // the lists locked as at start.
  d.Back();
  d.Back();
  QVERIFY(d.form.route().empty());
  QCOMPARE(d.number()->displayText(), QStringLiteral("21153"));
  QCOMPARE(d.form.stationKind(), tch::ui::StationKind::kTerminal);
  QCOMPARE(d.transitList()->currentIndex(), 0);
  QVERIFY(!d.transitList()->isEnabled());
  QCOMPARE(d.receiveList()->currentIndex(), -1);
  QVERIFY(!d.receiveList()->isEnabled());
  QCOMPARE(d.transmitList()->currentIndex(), 0);
  QCOMPARE(d.lineList()->currentIndex(), 13);
  QCOMPARE(d.length()->value(), 200);
  // A correction, then forward: the first press appends the first station
  // again, and the next station starts as always.
  ChooseItem(d.transmitList(), 3);
  TypeInto(d.length(), QStringLiteral("150"));
  d.Next();
  QCOMPARE(d.form.route().size(), std::size_t{1});
  QCOMPARE(d.form.stationKind(), tch::ui::StationKind::kTransit);
  QCOMPARE(d.transitList()->currentIndex(), -1);
  QCOMPARE(d.length()->value(), 100);
  QVERIFY(d.backButton()->isEnabled());
  // The transit station of before is gone for good; a new one is entered.
  ChooseItem(d.transitList(), 2);
  d.Next();
  Click(d.terminalItem());
  d.Next();
  QCOMPARE(recorded.runs, 1);
  QCOMPARE(recorded.stations.size(), std::size_t{3});
  QCOMPARE(Describe(recorded.stations[0]),
           QStringLiteral("21153 terminal transit 0 receive -1 transmit 3 line 13 length 150"));
  QCOMPARE(Describe(recorded.stations[1]),
           QStringLiteral("21153 transit transit 2 receive -1 transmit -1 line -1 length 100"));
  QCOMPARE(Describe(recorded.stations[2]),
           QStringLiteral("21153 terminal transit 0 receive -1 transmit -1 line -1 length 0"));
  QVERIFY(messages.messages.isEmpty());
}

// The mixed route with the real calculators, entered once right and once with
// two wrong stations corrected by going back: every result cell the same.
void RouteDialogGoingBackTest::correctedRouteComputesLikeOneEnteredRight() {
  tch::test::TempDataDir data;
  tch::test::WriteMixedRouteTables(data);
  MessageRecorder messages;

  Dialog right(data.root());
  EnterStation(right, -1, -1, 0, 13, "100");
  EnterStation(right, 1, -1, -1, 13, "200");
  EnterStation(right, -1, 1, 2, 58, "300");
  EnterStation(right, 6, -1, -1, 58, "100");
  EnterStation(right, -1, 2, 0, 40, "400");
  FinishMixedRoute(right);
  QVERIFY(!right.form.isVisible());

  Dialog corrected(data.root());
  EnterStation(corrected, -1, -1, 0, 13, "100");
  EnterStation(corrected, 1, -1, -1, 13, "200");
  EnterStation(corrected, -1, 1, 0, 13, "30");    // wrong transmit, line, length
  EnterStation(corrected, 9, -1, -1, 57, "999");  // wrong transit, line, length
  corrected.Back();
  corrected.Back();
  // The third station as it was entered, ready to be corrected.
  QCOMPARE(corrected.form.route().size(), std::size_t{2});
  QCOMPARE(corrected.receiveList()->currentIndex(), 1);
  QCOMPARE(corrected.transmitList()->currentIndex(), 0);
  QCOMPARE(corrected.length()->value(), 30);
  ChooseItem(corrected.transmitList(), 2);
  ChooseItem(corrected.lineList(), 58);
  TypeInto(corrected.length(), QStringLiteral("300"));
  corrected.Next();
  EnterStation(corrected, 6, -1, -1, 58, "100");
  EnterStation(corrected, -1, 2, 0, 40, "400");
  FinishMixedRoute(corrected);
  QVERIFY(!corrected.form.isVisible());
  QCOMPARE(messages.messages, QStringList{});

  for (tch::Cell id : tch::ResultCells()) {
    const std::string cell(tch::ControlName(id));
    QCOMPARE(QString::fromStdString(cell + "=" + corrected.sheet.GetText(id)),
             QString::fromStdString(cell + "=" + right.sheet.GetText(id)));
  }
  for (const auto& [cell, text] : tch::test::MixedRouteCells()) {
    const std::string name(tch::ControlName(cell));
    QCOMPARE(QString::fromStdString(name + "=" + corrected.sheet.GetText(cell)),
             QString::fromStdString(name + "=" + text));
  }
}

// A failed calculation leaves the far terminal station on the Route; "Назад"
// takes it off, and the screen, which still shows it, stays as it is.
void RouteDialogGoingBackTest::backAfterAFailedCalculationTakesOffTheTerminalAgain() {
  tch::test::TempDataDir data;  // no norm tables
  MessageRecorder messages;
  Dialog d(data.root());
  d.Next();
  Click(d.terminalItem());
  ChooseItem(d.receiveList(), 2);
  const QStringList terminal = Screen(d);
  d.Next();
  QVERIFY(!messages.messages.isEmpty());
  QVERIFY(d.form.isVisible());
  QCOMPARE(d.form.route().size(), std::size_t{2});
  QVERIFY(d.backButton()->isEnabled());
  d.Back();
  QCOMPARE(d.form.route().size(), std::size_t{1});
  QCOMPARE(Screen(d), terminal);
  // Another press appends it once, not twice.
  const qsizetype shown = messages.messages.size();
  d.Next();
  QCOMPARE(d.form.route().size(), std::size_t{2});
  QCOMPARE(messages.messages.size(), 2 * shown);
}

void RouteDialogGoingBackTest::stationListShowsTheStationsEntered() {
  MessageRecorder messages;
  Dialog d;
  // Under the buttons, inside the client area, clear of every control.
  const QRect area(d.stationList()->mapTo(&d.form, QPoint(0, 0)), d.stationList()->size());
  const QRect count(d.stationCount()->mapTo(&d.form, QPoint(0, 0)), d.stationCount()->size());
  QVERIFY(area.top() >= 470 && count.top() >= 470);
  QVERIFY(d.form.rect().contains(area) && d.form.rect().contains(count));
  QCOMPARE(d.stationList()->topLevelItemCount(), 0);
  QCOMPARE(d.stationCount()->text(), QStringLiteral("Введено станций: 0; на экране станция № 1"));
  QCOMPARE(d.stationList()->headerItem()->text(6), QStringLiteral("Линейное оборудование"));

  ChooseItem(d.transmitList(), 1);
  ChooseItem(d.lineList(), 36);
  TypeInto(d.length(), QStringLiteral("250"));
  d.Next();
  ChooseItem(d.transitList(), 1);
  ChooseItem(d.lineList(), 58);
  d.Next();
  TypeInto(d.number(), QStringLiteral("__777"));
  ChooseItem(d.receiveList(), 3);
  ChooseItem(d.transmitList(), 0);
  d.Next();
  QCOMPARE(d.stationCount()->text(), QStringLiteral("Введено станций: 3; на экране станция № 4"));
  QCOMPARE(ListedRows(d),
           (QStringList{
               QStringLiteral("1 | 21153 | Оконечная | ТЧ | — | СИП-300, VKM-300/600, СМК и АКП | "
                              "\"ВОСХОД\" | 250"),
               QStringLiteral("2 | 21153 | Транзитная | ПГ | — | — | Цыфровые | 100"),
               QStringLiteral("3 | 777 | Транзитная | ТЧ | САЦК-1, САЦК-2 | СИП-60 | — | 100"),
           }));
  // A station whose number does not convert is not listed.
  TypeInto(d.number(), QStringLiteral("12"));
  d.Next();
  QCOMPARE(messages.messages.size(), 1);
  QCOMPARE(d.stationList()->topLevelItemCount(), 3);
  d.Back();
  QCOMPARE(d.stationCount()->text(), QStringLiteral("Введено станций: 2; на экране станция № 3"));
  QCOMPARE(ListedRows(d).size(), 2);
  // The list only shows: it takes no focus and no selection.
  QCOMPARE(d.stationList()->focusPolicy(), Qt::NoFocus);
  QCOMPARE(d.stationList()->selectionMode(), QAbstractItemView::NoSelection);
}

void RouteDialogGoingBackTest::lineEquipmentPopupShowsFifteenItems() {
  Dialog d;
  QComboBox* line = d.lineList();
  QCOMPARE(line->count(), 59);
  line->showPopup();
  QAbstractItemView* view = line->view();
  QTRY_VERIFY(view->isVisible());
  const int rowHeight = view->sizeHintForRow(0);
  QVERIFY(rowHeight > 0);
  const double rows = double(view->viewport()->height()) / rowHeight;
  QVERIFY2(rows >= 14.5 && rows <= 16, qPrintable(QString::number(rows)));
  QVERIFY(view->verticalScrollBar()->isVisible());
  QVERIFY(view->verticalScrollBar()->maximum() > 0);
  // Wide enough for the longest item, "БО-4-2 (для цепей из цветного металла)".
  QVERIFY(view->viewport()->width() >= view->sizeHintForColumn(0));
  QCOMPARE(line->width(), 209);
  // The last item is reached by scrolling, and chosen as any other.
  line->hidePopup();
  QTRY_VERIFY(!view->isVisible());
  ChooseItem(line, 58);
  QCOMPARE(line->currentIndex(), 58);
}

void RouteDialogGoingBackTest::titleBarWithoutButtonsAndNoMinimising() {
  Dialog d;
  const Qt::WindowFlags flags = d.form.windowFlags();
  QVERIFY(flags & Qt::WindowTitleHint);
  for (Qt::WindowType button : {Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
                                Qt::WindowCloseButtonHint, Qt::WindowSystemMenuHint}) {
    QVERIFY(!(flags & button));
  }
  // A window manager that minimises or maximises it anyway: the dialog comes
  // back as it was.
  const QSize size = d.form.size();
  d.form.setWindowState(Qt::WindowMinimized);
  QTRY_VERIFY(!(d.form.windowState() & Qt::WindowMinimized));
  QVERIFY(d.form.isVisible());
  d.form.setWindowState(Qt::WindowMaximized);
  QTRY_VERIFY(!(d.form.windowState() & Qt::WindowMaximized));
  QCOMPARE(d.form.size(), size);
  // Closing by the window system still ends the entry without a result.
  d.Next();
  d.form.close();
  QVERIFY(!d.form.isVisible());
  QCOMPARE(d.form.result(), int(QDialog::Rejected));
}

QTEST_MAIN(RouteDialogGoingBackTest)
#include "route_dialog_going_back_test.moc"
