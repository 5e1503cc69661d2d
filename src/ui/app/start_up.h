#pragma once

#include <QString>
#include <filesystem>

#include "norms/calculators.h"
#include "tables/data_root.h"

namespace tch::ui {

// What start-up may be given instead of the installation's defaults.
struct StartUpOptions {
  // Where the DATA directory of the norm tables lies; empty: the working
  // directory.
  std::filesystem::path dataRoot;
  // Where dataRoot came from, for the line that names it in the results
  // window and the help page.
  DataRootSource dataRootSource = DataRootSource::Option;
  // The calculator sequence that CalculateNorms runs; empty: the standard one.
  NormCalculation calculation;
  // A route file to open at start-up instead of showing the route entry
  // dialog first; empty: none.
  QString routeFile;
  // The settings file of the recent routes; empty: the user's own.
  QString settingsFile;
  // Whether a route not saved is asked about before it is lost.
  bool askAboutUnsavedRoute = true;
};

// Installs Qt's own texts in Russian (the qtbase_ru catalogue among Qt's
// translations: context menus of the edit fields, standard buttons) on the
// application object, once. The whole interface is Russian whatever the
// desktop's language. Returns false when the catalogue is not installed; Qt's
// texts then stay English.
bool InstallRussianQtTexts();

// The application: names the help file, creates the results window and then
// the route entry dialog, names the folder of the norm tables in the results
// window and the help page, shows the results window (which opens the dialog
// first, unless a route file given opens) and processes events until the
// results window closes. An error that
// escapes is shown in a message box. Returns the exit status, 0.
int RunApplication(const StartUpOptions& options = {});

}  // namespace tch::ui
