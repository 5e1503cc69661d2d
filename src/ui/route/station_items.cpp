/*
 * Supplies the texts of the station lists, each built on first use and then kept, so the returned
 * references stay valid. Stations store positions in these lists, so reordering items would change
 * what stored values mean.
 */
#include "ui/route/station_items.h"

#include "route/station_lists.h"

namespace tch::ui {

namespace {

template <std::size_t N>
QStringList ItemList(const char* const (&items)[N]) {
  QStringList list;
  for (const char* item : items) list << QString::fromUtf8(item);
  return list;
}

}  // namespace

const QStringList& StationKindItems() {
  static const QStringList items = {QStringLiteral("Транзитная"), QStringLiteral("Оконечная")};
  return items;
}

// The enum's value is the index, so both must keep one order: kTerminal, 1, gives the second item.
QString StationKindText(StationKind kind) { return StationKindItems()[static_cast<int>(kind)]; }

// The three lists are the core's, so the dialog and route files agree.
const QStringList& TransitTypeItems() {
  static const QStringList items = ItemList(tch::kTransitTypeItems);
  return items;
}

const QStringList& ChannelEquipmentItems() {
  static const QStringList items = ItemList(tch::kChannelEquipmentItems);
  return items;
}

const QStringList& LineEquipmentItems() {
  static const QStringList items = ItemList(tch::kLineEquipmentItems);
  return items;
}

}  // namespace tch::ui
