// The route table "Изменить трассу": the dialog's lists, inserting and
// deleting stations, and the refusal of a route the route entry dialog could
// not have produced, naming the row and the column.
#include <QComboBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>

#include "route/route.h"
#include "route/route_file.h"
#include "route/route_file_writer.h"
#include "support/mixed_route.h"
#include "ui/route/route_table_dialog.h"
#include "ui/route/route_table_model.h"
#include "ui_test_support.h"

using tch::ui::RouteTableDialog;
using tch::ui::RouteTableModel;
using tch::ui::test::Child;
using tch::ui::test::Click;

namespace {

const char* const kThreeStations =
    "# number;kind;transit;receive;transmit;line;length\n"
    "21153;Оконечная;ТЧ;;СИП-60;К-60;100\n"
    "21154;Транзитная;ПГ;;;К-60;200\n"
    "21155;Оконечная;ТЧ;СИП-60;;;0\n";

}  // namespace

class RouteTableTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { tch::ui::test::QuietPlatformNotes(); }
  void refusesWhatTheDialogCouldNotProduce();
  void insertsAndDeletesStations();
};

void RouteTableTest::refusesWhatTheDialogCouldNotProduce() {
  tch::Route route;
  tch::ReadRouteFile(tch::test::MixedRouteFile(), "mixed.csv", route);
  const std::vector<tch::StationEntry> mixed = tch::RouteEntries(route.head());
  using Column = RouteTableDialog::Column;
  const struct {
    const char* what;
    std::function<void(RouteTableModel*)> change;
    const char* status;
    int row, column;
  } cases[] = {
      {"a terminal station in the middle",
       [](RouteTableModel* m) { m->setData(m->index(2, Column::kKind), 1); },
       "Строка 3, поле 2 «Тип станции»: станция между первой и последней должна быть "
       "транзитной",
       2, Column::kKind},
      {"transmit equipment at the last station",
       [](RouteTableModel* m) { m->setData(m->index(5, Column::kTransmit), 1); },
       "Строка 6, поле 5 «Передача»: у последней станции нет оборудования передачи", 5,
       Column::kTransmit},
      {"receive equipment at a ПГ transit",
       [](RouteTableModel* m) { m->setData(m->index(1, Column::kReceive), 0); },
       "Строка 2, поле 4 «Прием»: у транзитной станции с типом транзита ПГ нет оборудования приёма",
       1, Column::kReceive},
      {"a first station without transit type",
       [](RouteTableModel* m) { m->setData(m->index(0, Column::kTransit), -1); },
       "Строка 1, поле 3 «Тип транзита»: у первой станции тип транзита должен быть ТЧ", 0,
       Column::kTransit},
      {"a route of one station",
       [](RouteTableModel* m) {
         while (m->rowCount() > 1) m->DeleteStation(1);
       },
       "Строка 1: в трассе одна станция", 0, Column::kNumber},
  };
  for (const auto& c : cases) {
    RouteTableDialog table(mixed);
    table.show();
    QVERIFY(table.Apply());  // the route as it is passes
    table.show();
    c.change(table.model());
    QVERIFY2(!table.Apply(), c.what);
    QVERIFY2(table.isVisible(), c.what);
    QVERIFY2(table.status().startsWith(QString::fromUtf8(c.status)),
             qPrintable(QString::fromUtf8(c.what) + ": " + table.status()));
    QCOMPARE(table.table()->currentIndex().row(), c.row);
    QCOMPARE(table.table()->currentIndex().column(), c.column);
  }
}

void RouteTableTest::insertsAndDeletesStations() {
  tch::Route route;
  tch::ReadRouteFile(kThreeStations, "three.csv", route);
  RouteTableDialog table(tch::RouteEntries(route.head()));
  table.show();
  QCOMPARE(table.model()->rowCount(), 3);
  QCOMPARE(table.model()->columnCount(), 7);
  // The lists are the dialog's: nothing chosen, then the items.
  const QModelIndex lineCell = table.model()->index(0, RouteTableDialog::kLine);
  table.table()->edit(lineCell);
  auto* line = qobject_cast<QComboBox*>(table.table()->indexWidget(lineCell));
  QVERIFY(line != nullptr);
  QCOMPARE(line->count(), 60);
  QCOMPARE(line->currentText(), QStringLiteral("К-60"));
  QCOMPARE(line->itemText(59), QStringLiteral("Цыфровые"));

  // A station inserted before the second: a transit station with nothing
  // chosen and the number of the station before it.
  table.table()->setCurrentIndex(table.model()->index(1, 0));
  Click(Child<QPushButton>(&table, "InsertStationButton"));
  QCOMPARE(table.model()->rowCount(), 4);
  std::vector<tch::StationEntry> stations = table.stations();
  QCOMPARE(stations[1].numberText, std::string("21153"));
  QVERIFY(!stations[1].isTerminal);
  QCOMPARE(stations[1].transitType, -1);
  QCOMPARE(stations[1].lineEquipment, -1);
  QCOMPARE(stations[1].lengthKm, 100);
  QCOMPARE(stations[2].transitType, 1);  // the ПГ transit moved down

  // The ПГ transit deleted: the route is accepted with the new station.
  table.table()->setCurrentIndex(table.model()->index(2, 0));
  Click(Child<QPushButton>(&table, "DeleteStationButton"));
  Click(Child<QPushButton>(&table, "ApplyButton"));
  QCOMPARE(table.result(), int(QDialog::Accepted));
  stations = table.stations();
  QCOMPARE(stations.size(), std::size_t{3});
  QCOMPARE(stations[1].transitType, -1);
  QCOMPARE(stations[2].receiveEquipment, 0);

  // With the first station current, the new one goes after it: no station
  // comes before the first terminal one.
  table.table()->setCurrentIndex(table.model()->index(0, 0));
  table.InsertStation();
  stations = table.stations();
  QCOMPARE(stations.size(), std::size_t{4});
  QVERIFY(stations[0].isTerminal);
  QCOMPARE(stations[0].transmitEquipment, 0);
  QVERIFY(!stations[1].isTerminal);
  QCOMPARE(stations[1].transitType, -1);
}

QTEST_MAIN(RouteTableTest)
#include "route_table_test.moc"
