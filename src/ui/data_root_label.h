#pragma once

#include <QString>

#include "tables/data_root.h"

class QLabel;
class QWidget;

namespace tch::ui {

// The line that names the folder of the norm tables in use, for the results
// window and the help page.
QString DataRootText(const DataRoot& root);

// Puts that line at the foot of the results window, left of "Выход", in the
// free strip below the tabs (it moves no control): "Таблицы: " and the
// folder, its start elided to fit, with the whole line as its tool tip;
// object name "DataRootLabel".
QLabel* ShowDataRoot(QWidget* resultsWindow, const DataRoot& root);

// The line the help page ends with; empty until start-up names the folder.
void SetDataRootNote(const QString& text);
QString DataRootNote();

}  // namespace tch::ui
