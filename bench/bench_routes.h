#pragma once

// What the benchmarks read and write: files of the source tree, and the
// long analog route of bench/analog_route.py.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "text/integer_text.h"

namespace tch::bench {

inline const std::filesystem::path kSourceDir = TCH_SOURCE_DIR;

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A route file of `count` stations on analog line systems 0..57 in turn, with
// group transits between the two terminal ТЧ points (as bench/analog_route.py
// writes it).
inline std::string AnalogRouteFile(int count) {
  std::string text = "# number;kind;transit;receive;transmit;line;length\n10000;1;0;-1;0;0;100\n";
  for (int i = 1; i + 1 < count; ++i)
    text += IntegerText(10000 + i % 90000) + ";0;2;-1;-1;" + IntegerText(i % 58) + ";" +
            IntegerText((i * 37) % 1001) + "\n";
  text += IntegerText(10000 + (count - 1) % 90000) + ";1;0;0;-1;-1;0\n";
  return text;
}

}  // namespace tch::bench
