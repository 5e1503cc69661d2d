#pragma once

// A file's bytes read and written whole by a test, as they are on disk (no
// line-end or encoding translation).

#include <filesystem>
#include <string>
#include <string_view>

namespace tch::test {

// The whole file at `path`; empty when it cannot be read.
std::string ReadBytes(const std::filesystem::path& path);

// Replaces the file at `path` with `bytes`.
void WriteBytes(const std::filesystem::path& path, std::string_view bytes);

}  // namespace tch::test
