#pragma once

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include "norms/calculation_context.h"
#include "norms/result_sheet.h"
#include "route/station.h"
#include "ui/app/app_services.h"
#include "ui/results/results_window.h"
#include "ui/route/route_dialog.h"
#include "ui/route/spin_edit.h"

namespace tch::ui {
class DocumentCommands;
class SheetSource;
}  // namespace tch::ui

namespace tch::ui::test {

// Records the message boxes instead of showing them, for its lifetime.
class MessageRecorder {
 public:
  MessageRecorder();
  ~MessageRecorder();
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  QStringList messages;

 private:
  MessageHook previous_;
};

// Records the help requests (file, context) instead of opening the viewer.
class HelpRecorder {
 public:
  HelpRecorder();
  ~HelpRecorder();
  HelpRecorder(const HelpRecorder&) = delete;
  HelpRecorder& operator=(const HelpRecorder&) = delete;

  std::vector<std::pair<QString, int>> requests;

 private:
  HelpHook previous_;
};

// A child widget by object name; null when there is none of that type.
template <class T>
T* Child(const QWidget* parent, const char* name) {
  return parent->findChild<T*>(QLatin1String(name));
}

// The application's top-level window of type T; null when there is none (the
// windows of a run exist only while RunApplication runs).
template <class T>
T* TopLevel() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (auto* found = qobject_cast<T*>(window)) return found;
  }
  return nullptr;
}

// The visible top-level window of type T with the given object name (any
// name when null); null when there is none.
template <class T>
T* Visible(const char* name = nullptr) {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    auto* found = qobject_cast<T*>(window);
    if (found != nullptr && found->isVisible() &&
        (name == nullptr || found->objectName() == QLatin1String(name)))
      return found;
  }
  return nullptr;
}

// A file's path as the windows take it.
QString Path(const std::filesystem::path& path);
// A file's whole text, read as UTF-8.
QString Text(const std::filesystem::path& path);

// A calculation for the document tests: the number of stations of the route
// in the 3.14 cell, so that a test sees which route was computed.
void CountStations(const tch::Station* head, tch::CalculationContext& context);

// A route file of three stations without a header line.
inline constexpr const char* kThreeStations =
    "21153;Оконечная;ТЧ;;СИП-60;К-60;100\n"
    "21154;Транзитная;ПГ;;;К-60;200\n"
    "21155;Оконечная;ТЧ;СИП-60;;;0\n";

// Chooses item `index` of a drop-down list the way the user does: opens the
// list, moves to the item and presses Enter.
void ChooseItem(QComboBox* list, int index);

// Replaces the whole text of a focused field by typing: select all, then the
// keys of `text`.
void TypeInto(QWidget* field, const QString& text);

// Clicks the centre of a widget with the left mouse button.
void Click(QWidget* widget);

// Runs `step` as soon as `ready` holds, from within whatever event loop runs.
void When(std::function<bool()> ready, std::function<void()> step);

// Ends a run that hangs: after `milliseconds` sets `fired`, rejects the route
// entry dialog if it is on screen and closes every window.
void Watchdog(bool& fired, int milliseconds);

// The results window's buttons "Выход" and "Справка".
inline QPushButton* ResultsExitButton(const QWidget* window) {
  return Child<QPushButton>(window, "Button1");
}
inline QPushButton* ResultsHelpButton(const QWidget* window) {
  return Child<QPushButton>(window, "Button2");
}

// The controls of a route entry dialog by their roles; the object names are
// known here only.
class RouteDialogControls {
 public:
  explicit RouteDialogControls(const QWidget* dialog) : dialog_(dialog) {}

  // The drop-down lists: receive equipment, transit type, transmit
  // equipment, line equipment.
  QComboBox* receiveList() const { return Child<QComboBox>(dialog_, "ComboBox1"); }
  QComboBox* transitList() const { return Child<QComboBox>(dialog_, "ComboBox2"); }
  QComboBox* transmitList() const { return Child<QComboBox>(dialog_, "ComboBox3"); }
  QComboBox* lineList() const { return Child<QComboBox>(dialog_, "ComboBox4"); }
  // The captions of the lists and of the length.
  QLabel* receiveLabel() const { return Child<QLabel>(dialog_, "Label2"); }
  QLabel* transitLabelTop() const { return Child<QLabel>(dialog_, "Label3"); }
  QLabel* transitLabelBottom() const { return Child<QLabel>(dialog_, "Label4"); }
  QLabel* transmitLabel() const { return Child<QLabel>(dialog_, "Label5"); }
  QLabel* lineLabel() const { return Child<QLabel>(dialog_, "Label7"); }
  QLabel* lengthLabel() const { return Child<QLabel>(dialog_, "Label8"); }
  // "<- Назад", "Дальше ->", "Справка".
  QPushButton* backButton() const { return Child<QPushButton>(dialog_, "Button1"); }
  QPushButton* nextButton() const { return Child<QPushButton>(dialog_, "Button2"); }
  QPushButton* helpButton() const { return Child<QPushButton>(dialog_, "Button3"); }
  // "Тип станции" and its items "Транзитная", "Оконечная".
  QGroupBox* stationKindGroup() const { return Child<QGroupBox>(dialog_, "RadioGroup1"); }
  QRadioButton* transitItem() const { return Child<QRadioButton>(dialog_, "RadioGroup1Item0"); }
  QRadioButton* terminalItem() const { return Child<QRadioButton>(dialog_, "RadioGroup1Item1"); }
  QLineEdit* number() const { return Child<QLineEdit>(dialog_, "MaskEdit1"); }
  SpinEdit* length() const { return Child<SpinEdit>(dialog_, "CSpinEdit1"); }
  QString lengthText() const { return length()->findChild<QLineEdit*>()->text(); }
  QTreeWidget* stationList() const { return Child<QTreeWidget>(dialog_, "StationList"); }
  QLabel* stationCount() const { return Child<QLabel>(dialog_, "StationCount"); }

  // Presses "Дальше ->" with the mouse.
  void Next() const { Click(nextButton()); }
  // Presses "<- Назад" with the mouse.
  void Back() const { Click(backButton()); }

 private:
  const QWidget* dialog_;
};

// The route entry dialog on screen, active, over its own result sheet.
class ShownRouteDialog : public RouteDialogControls {
 public:
  explicit ShownRouteDialog(std::filesystem::path dataRoot = {});

  ResultSheet sheet;
  RouteDialog form;
};

// The results window with the commands start-up installs before the
// register's part (the protocol, the sheet, the documents: a route file's
// tables read from dataRoot), not yet shown.
struct ResultsDesk {
  ResultsDesk(const QString& settingsFile, const std::filesystem::path& dataRoot);

  ResultsWindow window;
  RouteDialog startDialog;
  SheetSource* sheets = nullptr;
  DocumentCommands* documents = nullptr;
};

// The stations of a route, copied when the calculation starts.
struct RecordedRoute {
  std::vector<Station> stations;
  int runs = 0;

  NormCalculation Recorder() {
    return [this](const Station* head, CalculationContext&) {
      ++runs;
      stations.clear();
      for (const Station* s = head; s != nullptr; s = s->next) stations.push_back(*s);
    };
  }
};

}  // namespace tch::ui::test

namespace tch::ui::test {

// Drops the offscreen platform's notes on what it cannot do (raise, grab the
// keyboard), which say nothing about the program.
void QuietPlatformNotes();

}  // namespace tch::ui::test
