#pragma once

#include <QRect>
#include <QString>

namespace tch::ui {

// The help viewer: shows the help page kept for help context 1 of the
// application's help file. Any other context shows the same page, with a note
// that the topic is missing. The viewer stays open beside the windows; while a
// modal dialog is open it belongs to that dialog, so that it can be read and
// scrolled.
// It opens beside the window it was asked from (the modal dialog, else the
// active window), not over it.
void ShowHelpViewer(const QString& helpFile, int context);

// Where the help window's frame goes, beside the frame `source` of the window
// it was asked from, within the available desktop `desktop`: on the side with
// more room, 640 × 560 or narrower to fit there (no narrower than 360), the
// top level with the source's; where the side's room is too small, kept on
// the desktop, covering as little of the source as it can.
QRect HelpViewerPlace(const QRect& source, const QRect& desktop);

}  // namespace tch::ui
