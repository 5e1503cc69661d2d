#pragma once

#include <QString>
#include <QStringList>

namespace tch::ui {

// "Тип станции", the items of the entry dialog's group and of the route
// table's column in this order: a station the channel passes in transit, or
// one where it begins or ends.
enum class StationKind { kTransit = 0, kTerminal = 1 };

// The kind of a station whose `isTerminal` is given.
constexpr StationKind StationKindOf(bool isTerminal) {
  return isTerminal ? StationKind::kTerminal : StationKind::kTransit;
}

// "Транзитная", "Оконечная".
const QStringList& StationKindItems();
QString StationKindText(StationKind kind);

// The transit type, channel equipment and line equipment lists, as the
// drop-down lists of the route entry dialog hold them.
const QStringList& TransitTypeItems();
const QStringList& ChannelEquipmentItems();
const QStringList& LineEquipmentItems();

}  // namespace tch::ui
