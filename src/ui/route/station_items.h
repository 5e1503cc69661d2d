#pragma once

#include <QStringList>

namespace tch::ui {

// The transit type, channel equipment and line equipment lists, as the
// drop-down lists of the route entry dialog hold them.
const QStringList& TransitTypeItems();
const QStringList& ChannelEquipmentItems();
const QStringList& LineEquipmentItems();

}  // namespace tch::ui
