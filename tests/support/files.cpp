/*
 * Moves whole files between disk and strings through binary streams.
 */
#include "support/files.h"

#include <fstream>
#include <iterator>

namespace tch::test {

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A stream that failed to open equals the end iterator at once, hence the empty string.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace tch::test
