#pragma once

#include <QString>

class QTabWidget;
class QWidget;

namespace tch::ui {

// Copying results out of the results window, for a spreadsheet or a report:
// every label and cell on the tabs can be selected with the mouse, and Ctrl+C
// copies the selected part of a cell, or with nothing selected the whole
// current tab as TabText gives it. Call once the tabs are built.
void EnableCopyingResults(QWidget* window, QTabWidget* tabs);

// The texts of a tab's labels and cells as the tab shows them: one line a row
// (the labels and cells at the same height), left to right, separated by tab
// characters; an empty cell is an empty field. The clause 2.4 and 3.8 tables
// give one line a table row.
QString TabText(const QWidget* tab);

}  // namespace tch::ui
