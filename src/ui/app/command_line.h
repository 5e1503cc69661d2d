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
  // --export FILE: write the norm sheet of routeFile to FILE (.pdf, .html or
  // .csv) and end, with no window.
  std::optional<std::filesystem::path> exportFile;
};

// Whether the arguments ask for --export (before "--"): known before
// QApplication is made, so that the export runs on the offscreen platform.
bool ExportRequested(const std::vector<std::string>& args);

// The text --help or --version asks for, when one of them comes before "--";
// read before any window or display is needed.
std::optional<std::string> InformationRequested(const std::vector<std::string>& args);

// Reads the arguments after the program name. Returns the message for a bad
// call (an unknown option, --data-root without a directory, two files,
// --export without a route file or with a file name of no known format).
std::optional<std::string> ReadDesktopArguments(const std::vector<std::string>& args,
                                                DesktopArguments& out);

// The usage lines shown with a bad call.
std::string DesktopUsage();

}  // namespace tch::ui
