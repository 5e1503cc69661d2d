/*
 * Damages single lines or fields of a private copy of the shipped norm tables. The constructor
 * copies the DATA folder into a temporary root. Each edit then resolves a catalogue path to a file
 * there, splits the file into lines, changes them in memory and writes the whole file back.
 * Restore takes the bytes from the shipped folder again, which is only ever read here.
 */
#include "support/table_damage.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "support/files.h"
#include "tables/norm_table.h"

namespace tch::test {
namespace {

namespace fs = std::filesystem;

const fs::path kShipped = fs::path(TCH_SOURCE_DIR) / "DATA";

// The shipped tables end every line with CR LF.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  while (begin < bytes.size()) {
    std::size_t end = bytes.find("\r\n", begin);
    // A last line without CR LF still counts, while a final CR LF adds no empty line: "1;\r\n2;"
    // and "1;\r\n2;\r\n" both give two lines.
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(begin, end - begin));
    begin = end + 2;
  }
  return lines;
}

// Every line gets its CR LF, so an unterminated last line gains one with any edit.
std::string Joined(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

template <class Edit>
void EditLines(const fs::path& file, Edit edit) {
  std::vector<std::string> lines = Lines(ReadBytes(file));
  // If the edit throws, as lines.at() does for a line past the end, the file stays as it was.
  edit(lines);
  WriteBytes(file, Joined(lines));
}

// Where field `field` of `line` begins and ends (before its semicolon).
std::pair<std::size_t, std::size_t> FieldBounds(const std::string& line, long long field) {
  std::size_t begin = 0;
  for (long long passed = 1; passed < field; ++passed) begin = line.find(';', begin) + 1;
  // In "1;2;3;" field 2 gives {2, 3}. For a last field without a semicolon the end is npos, and
  // replace() then stops at the end of the line.
  return {begin, line.find(';', begin)};
}

}  // namespace

ShippedTablesCopy::ShippedTablesCopy() {
  fs::copy(kShipped, dir_.root() / "DATA", fs::copy_options::recursive);
}

fs::path ShippedTablesCopy::FileOf(std::string_view catalogPath) const {
  const fs::path file = ResolveTablePath(root(), catalogPath);
  if (file.empty()) throw std::runtime_error("no table " + std::string(catalogPath));
  return file;
}

void ShippedTablesCopy::SetField(std::string_view catalogPath, long long line, long long field,
                                 std::string_view text) const {
  EditLines(FileOf(catalogPath), [&](std::vector<std::string>& lines) {
    std::string& l = lines.at(static_cast<std::size_t>(line));
    const auto [begin, end] = FieldBounds(l, field);
    l.replace(begin, end - begin, text);
  });
}

void ShippedTablesCopy::CutBeforeField(std::string_view catalogPath, long long line,
                                       long long field) const {
  EditLines(FileOf(catalogPath), [&](std::vector<std::string>& lines) {
    std::string& l = lines.at(static_cast<std::size_t>(line));
    // The semicolon before the field stays: "1;2;3;" cut before field 2 leaves "1;".
    l.resize(FieldBounds(l, field).first);
  });
}

void ShippedTablesCopy::SetLine(std::string_view catalogPath, long long line,
                                std::string_view text) const {
  EditLines(FileOf(catalogPath), [&](std::vector<std::string>& lines) {
    lines.at(static_cast<std::size_t>(line)) = std::string(text);
  });
}

void ShippedTablesCopy::KeepLines(std::string_view catalogPath, long long count) const {
  EditLines(FileOf(catalogPath), [&](std::vector<std::string>& lines) {
    // A count above the present number of lines appends empty ones.
    lines.resize(static_cast<std::size_t>(count));
  });
}

void ShippedTablesCopy::Remove(std::string_view catalogPath) const {
  fs::remove(FileOf(catalogPath));
}

void ShippedTablesCopy::Restore(std::string_view catalogPath) const {
  const fs::path file = FileOf(catalogPath);
  // The path below the copy's DATA is the same below the shipped one, in the spelling of the
  // resolved file rather than of the catalogue path.
  WriteBytes(file, ReadBytes(kShipped / file.lexically_relative(root() / "DATA")));
}

}  // namespace tch::test
