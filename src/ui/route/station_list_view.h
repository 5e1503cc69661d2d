#pragma once

#include <QWidget>

#include "route/route.h"

class QLabel;
class QTreeWidget;

namespace tch::ui {

// What the route entry dialog shows under its buttons: a line with the count
// of stations entered and the number of the station on screen, and a
// read-only list of the Stations of the Route, one row a station (position,
// number, kind, transit type, receive and transmit equipment, line equipment,
// length). It only displays; it takes no part in the entry.
class StationListView : public QWidget {
  Q_OBJECT

 public:
  explicit StationListView(QWidget* parent = nullptr);

  // Shows the Stations of `route`, in order, and scrolls to the last one.
  void ShowRoute(const Route& route);

  // Adds the row of the last Station of `route`, which has just been
  // appended, and scrolls to it; the rows before it stay as they are.
  void ShowAppendedStation(const Route& route);

  // Takes the last row off, the last Station of the route shown having just
  // been taken off `route`.
  void ShowRemovedStation(const Route& route);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShowCount(const Route& route);
  void AddRow(const Station& station);
  void ScrollToLast();

  QLabel* count_ = nullptr;
  QTreeWidget* list_ = nullptr;
};

}  // namespace tch::ui
