#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/norm_sheet.h"

namespace tch::report {

// The marker file of the shipped illustrative tables, under the data root
// (found with any letter case, as the tables are). Its first line is the
// word "illustrative"; the lines after it are the words every sheet prints.
inline constexpr std::string_view kIllustrativeMarker = "DATA\\ILLUSTRATIVE";
inline constexpr std::string_view kIllustrativeKeyword = "illustrative";

// What a sheet prints when the marker holds no words of its own.
inline constexpr std::string_view kIllustrativeDefaultWords =
    "Внимание. Нормативные таблицы — иллюстративные: это не значения нормативного документа.";

// The first 12 lower-case hex digits of the SHA-256 of `bytes`.
std::string ShortSha256(std::string_view bytes);

// The digest of each file, named relative to `dataRoot`, in the order given;
// a file that can no longer be read gets an empty digest.
std::vector<TableDigest> DigestTables(const std::filesystem::path& dataRoot,
                                      const std::vector<std::filesystem::path>& files);

// The words of the marker under `dataRoot`, when it is there.
std::optional<std::string> IllustrativeWords(const std::filesystem::path& dataRoot);

}  // namespace tch::report
