#pragma once

#include <QString>

#include "tables/data_root.h"
#include "tables/table_set.h"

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

// The same line naming the table set in use instead: "Таблицы: " and the
// set's name and status, the folder in the tool tip; set again on a switch.
void ShowTableSet(QLabel* label, const DataRoot& root, const TableSetInfo& set);
// The folder of the norm tables in use, set at start-up, for the line under
// a "not found" notification.
void SetTablesFolder(const DataRoot& root);
// The notification `Файл "…" не найден!` and under it which folder the
// table was looked up in and where that folder came from (once start-up has
// named the folder).
QString TableNotFoundText(const std::string& message);

// The line the help page ends with; empty until start-up names the folder.
void SetDataRootNote(const QString& text);
QString DataRootNote();

}  // namespace tch::ui
