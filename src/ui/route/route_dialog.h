#pragma once

#include <QDialog>
#include <QString>
#include <filesystem>
#include <functional>
#include <vector>

#include "norms/calculators.h"
#include "norms/result_sheet.h"
#include "route/route.h"
#include "tables/norm_table.h"
#include "ui/route/station_items.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;

namespace tch::ui {

class SpinEdit;
class StationListView;

// The route entry dialog "Ввод трассы". It owns the Route: each press of
// "Дальше ->" appends the station on screen, and the press that enters the far
// terminal station runs CalculateNorms, which fills the result cells and
// closes the dialog. "<- Назад" takes the last station off the Route and puts
// it back on screen as it was entered; the list under the buttons shows the
// stations entered so far.
class RouteDialog : public QDialog {
  Q_OBJECT

 public:
  // `sheet` holds the result cells of the results window. Norm tables are read
  // under `dataRoot` (empty: the working directory).
  explicit RouteDialog(ResultSheet& sheet, std::filesystem::path dataRoot = {},
                       QWidget* parent = nullptr);

  void setCalculation(NormCalculation calculation) { calculation_ = std::move(calculation); }
  // Reads the tables under `dataRoot` from now on (a switch of the table set).
  void setDataRoot(const std::filesystem::path& dataRoot);
  // Whether Escape abandons the entry (the dialog of a new route, whose
  // results window already shows a route); the start-up dialog has no way
  // to cancel it.
  void setCancellable(bool cancellable) { cancellable_ = cancellable; }
  bool isCancellable() const { return cancellable_; }
  const NormCalculation& calculation() const { return calculation_; }
  const Route& route() const { return route_; }

  // The station on screen, as AppendStation takes it.
  StationEntry CurrentEntry() const;

  // The station type group's selection: setting another item runs the
  // station type reaction, setting the selected one runs nothing.
  StationKind stationKind() const;
  void setStationKind(StationKind kind);

  // The reactions: set up for the first station at creation; the station
  // type group; the user's choice in the receive equipment and transit type
  // lists; "Дальше ->"; "<- Назад"; "Справка".
  void onCreated();
  void onStationKindClicked();
  void onReceiveEquipmentChosen();
  void onTransitTypeChosen();
  void onNextClicked();
  void onBackClicked();
  void onHelpClicked();
  void CalculateNorms();

 protected:
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // A station as it was on screen when "Дальше ->" appended it: its values
  // and which of the controls were enabled, so that "<- Назад" can show it
  // again exactly as the user left it.
  struct EnteredStation {
    StationEntry entry;
    QString numberText;         // the number field as shown, unfilled positions "_"
    std::vector<bool> enabled;  // by the order of SwitchedControls()
  };

  void BuildControls();
  // The dialog's size: its page's, or the screen's room with the page
  // scrolling in it.
  void FitToScreen();
  void ConnectReactions();
  // The controls the reactions enable and disable.
  std::vector<QWidget*> SwitchedControls() const;
  // Appends the station on screen to the Route and keeps it for going back.
  void AppendCurrentStation();
  void ShowEnteredStation(const EnteredStation& station);
  // The list of entered stations and "<- Назад" follow the Route.
  void RouteChanged();
  QLabel* MakeLabel(const char* name, const QString& text, int left, int top, int width, int height,
                    const QFont& font);

  ResultSheet& sheet_;
  NormTables tables_;
  Route route_;
  std::vector<EnteredStation> entered_;  // one for each Station of route_
  NormCalculation calculation_;
  bool cancellable_ = false;

  QScrollArea* scrollArea_ = nullptr;
  QWidget* content_ = nullptr;  // the page the controls stand on

  // The controls, by role; each keeps its control name as objectName
  // (MaskEdit1, ComboBox1 ... ComboBox4, RadioGroup1, CSpinEdit1, Button1 ...
  // Button3, Label1 ... Label8).
  QLineEdit* stationNumberEdit_ = nullptr;
  QComboBox* receiveEquipment_ = nullptr;
  QComboBox* transitType_ = nullptr;
  QComboBox* transmitEquipment_ = nullptr;
  QGroupBox* stationKind_ = nullptr;
  QButtonGroup* stationKindButtons_ = nullptr;
  QRadioButton* stationKindItems_[2] = {nullptr, nullptr};
  QComboBox* lineEquipment_ = nullptr;
  SpinEdit* lengthSpin_ = nullptr;
  QPushButton* backButton_ = nullptr;
  QPushButton* nextButton_ = nullptr;
  QPushButton* helpButton_ = nullptr;
  QLabel* stationLabel_ = nullptr;
  QLabel* receiveLabel_ = nullptr;
  QLabel* transitTypeLabelTop_ = nullptr;
  QLabel* transitTypeLabelBottom_ = nullptr;
  QLabel* transmitLabel_ = nullptr;
  QLabel* linePathHeading_ = nullptr;
  QLabel* lineEquipmentLabel_ = nullptr;
  QLabel* lengthLabel_ = nullptr;
  // Under the buttons: the count and the list of the stations entered.
  StationListView* stationList_ = nullptr;
};

}  // namespace tch::ui
