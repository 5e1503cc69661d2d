#include "report/table_digest.h"

#include <openssl/evp.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "tables/norm_table.h"

namespace tch::report {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> ReadBytes(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

std::string ShortSha256(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr) != 1) return {};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < size && hex.size() < 12; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0x0F];
  }
  return hex;
}

std::vector<TableDigest> DigestTables(const fs::path& dataRoot,
                                      const std::vector<fs::path>& files) {
  std::vector<TableDigest> digests;
  for (const fs::path& file : files) {
    fs::path name = file.lexically_relative(dataRoot);
    if (name.empty() || *name.begin() == "..") name = file;
    const std::optional<std::string> bytes = ReadBytes(file);
    digests.push_back({name.generic_string(), bytes ? ShortSha256(*bytes) : std::string()});
  }
  return digests;
}

std::optional<std::string> IllustrativeWords(const fs::path& dataRoot) {
  const fs::path marker = ResolveTablePath(dataRoot, kIllustrativeMarker);
  if (marker.empty()) return std::nullopt;
  const std::optional<std::string> bytes = ReadBytes(marker);
  if (!bytes) return std::nullopt;
  std::string_view text = *bytes;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  // The keyword line, then the words joined into one paragraph.
  std::istringstream lines{std::string(text)};
  std::string line;
  std::string words;
  bool first = true;
  while (std::getline(lines, line)) {
    const std::string trimmed = Trimmed(line);
    if (first && trimmed == kIllustrativeKeyword) {
      first = false;
      continue;
    }
    first = false;
    if (trimmed.empty()) continue;
    if (!words.empty()) words += ' ';
    words += trimmed;
  }
  if (words.empty()) words = kIllustrativeDefaultWords;
  return words;
}

}  // namespace tch::report
