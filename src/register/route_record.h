#pragma once

#include <span>
#include <string>

#include "register/register_records.h"
#include "route/channel_details.h"
#include "route/station.h"

namespace tch::reg {

// The record of a route: its route file text as the route writer writes it,
// with the channel's details (so that every version reads back as the same
// stations and details), the number of
// stations and simple sections, the total length and the line systems.
// Raises RouteFileError for a route the route entry dialog could not have
// produced.
RouteRecord MakeRouteRecord(std::span<const StationEntry> stations,
                            const ChannelDetails& details = {});

// The same figures for a route text kept in the register, read again.
RouteRecord RouteRecordOfText(const std::string& text);

}  // namespace tch::reg
