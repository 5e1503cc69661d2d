#pragma once

// The keys of the JSON report's "cells", in the order it writes them, spelled
// out here so that a change to the catalogue's order shows.

#include <array>
#include <string_view>

namespace tch::test {

inline constexpr std::array<std::string_view, 55> kJsonCellOrder = {
    // 2.4: excess 300 .. 3400 Hz without 1020 Hz, then the decrease
    "StaticText1", "StaticText2", "StaticText3", "StaticText4", "StaticText5", "StaticText6",
    "StaticText7", "StaticText8", "StaticText9", "StaticText10",
    // 3.8: excess 300 .. 3400 Hz without 1900 Hz
    "StaticText40", "StaticText41", "StaticText42", "StaticText43", "StaticText44", "StaticText45",
    "StaticText47", "StaticText48", "StaticText50", "StaticText51", "StaticText52", "StaticText53",
    "StaticText54", "StaticText55", "StaticText56",
    // 3.8: decrease 300 .. 3400 Hz without 1900 Hz
    "StaticText46", "StaticText58", "StaticText59", "StaticText74", "StaticText75", "StaticText76",
    "StaticText77", "StaticText78", "StaticText80", "StaticText81", "StaticText82", "StaticText83",
    "StaticText84", "StaticText85", "StaticText86",
    // 2.5, 2.6, 2.7, 2.9, 3.2, 3.3, 3.4, 3.5 (three), 3.6 first, 3.7, 3.10, 3.14,
    // 3.6 second
    "StaticText60", "StaticText61", "StaticText62", "StaticText63", "StaticText64", "StaticText65",
    "StaticText66", "StaticText67", "StaticText68", "StaticText69", "StaticText70", "StaticText71",
    "StaticText72", "StaticText73", "StaticText87"};

}  // namespace tch::test
