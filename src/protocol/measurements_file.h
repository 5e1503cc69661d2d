#pragma once

// The measurements file: the values measured on the channel, one a line,
// keyed as measurement_keys.h tells, the value last:
//
//   # clause;[frequency;][row;]value
//   2.4;300;2,1
//   3.8;300;снижение;6,0
//   2.6;0
//
// Text separated by ";", UTF-8 or Windows-1251 (told apart as in a route
// file), a byte-order mark allowed; blank lines and lines starting with '#'
// are skipped; a decimal comma or point, blanks or U+00A0 between groups of
// thousands. A value of a count of times (2.6, 3.3) is a whole number. A
// line that does not read, a key that names no result cell, or a cell
// measured twice refuses the whole file. "#@ key: value" lines before the
// first value are the details of the measurement (channel_details.h: date,
// who measured, the instrument...), which win over the route file's.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "norms/result_cells.h"
#include "route/channel_details.h"

namespace tch::protocol {

// A refused measurements file; the message is "file:line: what".
class MeasurementsFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One measured value: the cell, the value as written, the number it reads
// as, and the line it came from (0 for a value typed in the window).
struct Measurement {
  Cell cell;
  std::string text;
  double value = 0;
  std::size_t line = 0;
};

// The measured value a text reads as for a cell, exactly as written (in
// double precision, not rounded to single): optional sign, digits (grouped
// by three after one blank or U+00A0 each, or not grouped), a decimal comma
// or point; at most 3,4·10^38 in magnitude; a whole number within 32 bits
// for a count of times. None for any other text; `why` then says what is
// wrong, the text quoted and cut.
std::optional<double> ParseMeasuredValue(std::string_view text, Cell cell, std::string& why);

// Reads the file's bytes; `fileName` names it in refusals. Its detail lines
// go to `details` when given.
std::vector<Measurement> ParseMeasurementsFile(std::string_view bytes, const std::string& fileName,
                                               ChannelDetails* details = nullptr);
// Reads the file at `path` (at most 16 MiB).
std::vector<Measurement> LoadMeasurementsFile(const std::filesystem::path& path,
                                              const std::string& fileName,
                                              ChannelDetails* details = nullptr);

// The file text (UTF-8) of measured values: the detail lines of `details`,
// then the values in catalogue order under a comment line naming the fields.
std::string WriteMeasurementsFile(const std::vector<Measurement>& measurements,
                                  const ChannelDetails& details = {});

}  // namespace tch::protocol
