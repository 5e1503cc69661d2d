#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tch::ui {

// The desktop program's own arguments (Qt's own, such as -platform, are taken
// off by QApplication before these are read).
struct DesktopArguments {
  std::optional<std::filesystem::path> dataRoot;  // --data-root DIR
  std::optional<std::string> routeFile;           // a route file to open (from the menu's %f)
};

// The text --help or --version asks for, when one of them comes before "--";
// read before any window or display is needed.
std::optional<std::string> InformationRequested(const std::vector<std::string>& args);

// Reads the arguments after the program name. Returns the message for a bad
// call (an unknown option, --data-root without a directory, two files).
std::optional<std::string> ReadDesktopArguments(const std::vector<std::string>& args,
                                                DesktopArguments& out);

// The usage lines shown with a bad call.
std::string DesktopUsage();

}  // namespace tch::ui
