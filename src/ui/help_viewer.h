#pragma once

#include <QString>

namespace tch::ui {

// The help viewer: shows the help page kept for help context 1 of the
// application's help file. Any other context shows the same page, with a note
// that the topic is missing. The viewer stays open beside the windows; while a
// modal dialog is open it belongs to that dialog, so that it can be read and
// scrolled.
void ShowHelpViewer(const QString& helpFile, int context);

}  // namespace tch::ui
