#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tch::report {

// Writes a sheet's bytes to the file at `path`: first to a file beside it,
// then renamed over it, so that a write that fails (a full disk) leaves an
// earlier file of that name as it was. An earlier file keeps its permissions
// and a symbolic link stays a link to the file it names; what is not an
// ordinary file (/dev/stdout, a pipe) is written straight. Returns the reason
// when it cannot be written ("a directory", or the system's words), nothing
// when it was.
std::optional<std::string> WriteSheetFile(const std::filesystem::path& path,
                                          std::string_view bytes);

}  // namespace tch::report
