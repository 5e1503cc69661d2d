#pragma once

#include <filesystem>

#include "ui/route_dialog.h"

namespace tch::ui {

// What start-up may be given instead of the installation's defaults.
struct StartUpOptions {
  // Where the DATA directory of the norm tables lies; empty: the working
  // directory.
  std::filesystem::path dataRoot;
  // The calculator sequence that CalculateNorms runs; empty: the standard one.
  RouteDialog::Calculation calculation;
};

// Installs Qt's own texts in Russian (the qtbase_ru catalogue among Qt's
// translations: context menus of the edit fields, standard buttons) on the
// application object, once. The whole interface is Russian whatever the
// desktop's language. Returns false when the catalogue is not installed; Qt's
// texts then stay English.
bool InstallRussianQtTexts();

// The application: puts Qt's own texts in Russian, names the help file, creates the results window
// and then the route entry dialog, shows the results window (which opens the dialog first) and
// processes events until the results window closes. An error that escapes is shown in a message
// box. Returns the exit status, 0.
int RunApplication(const StartUpOptions& options = {});

}  // namespace tch::ui
