#pragma once

// tch-norms --export FILE ROUTE_FILE: the norm sheet of a route file written
// to a PDF, HTML or CSV file with no window, for scripts.

#include <ostream>

#include "tables/data_root.h"
#include "ui/app/command_line.h"

namespace tch::ui {

// Exit statuses, as tch-norms-cli's.
inline constexpr int kExportCompleted = 0;
inline constexpr int kExportStoppedAtError = 1;
inline constexpr int kExportBadCall = 2;

// Reads the route file, runs the calculators with the tables under
// `dataRoot` and writes the sheet to arguments.exportFile in the format its
// extension names. A sheet is written even when the run stopped at an error
// (it says so); the messages and the error go to `err` as well. Returns 0 when
// the run went in full and the file was written, 1 when the run stopped at an
// error, 2 for a refused route file, a missing $TCH_NORMS_DATA folder or a
// file that could not be written (as tch-norms-cli --output). Needs a QGuiApplication (the PDF's
// fonts).
int RunExport(const DesktopArguments& arguments, const DataRoot& dataRoot, std::ostream& err);

}  // namespace tch::ui
