#pragma once

#include <QDialog>
#include <filesystem>
#include <functional>

#include "norms/calculation_context.h"
#include "norms/result_sheet.h"
#include "route/route.h"
#include "tables/norm_table.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tch::ui {

class SpinEdit;

// The route entry dialog "Ввод трассы". It owns the Route: each press of
// "Дальше ->" appends the station on screen, and the press that enters the far
// terminal station runs CalculateNorms, which fills the result cells and
// closes the dialog.
class RouteDialog : public QDialog {
  Q_OBJECT

 public:
  // What CalculateNorms runs over the complete Route: the calculator
  // sequence, unless a test puts another in its place.
  using Calculation = std::function<void(const Station* head, CalculationContext& context)>;

  // `sheet` holds the result cells of the results window. Norm tables are read
  // under `dataRoot` (empty: the working directory).
  explicit RouteDialog(ResultSheet& sheet, std::filesystem::path dataRoot = {},
                  QWidget* parent = nullptr);
  ~RouteDialog() override;

  void setCalculation(Calculation calculation) { calculation_ = std::move(calculation); }
  const Route& route() const { return route_; }
  const NormTables& tables() const { return tables_; }

  // The station on screen, as AppendStation takes it.
  StationEntry CurrentEntry() const;

  // The station type group's selection: setting another item runs the
  // station type reaction, setting the selected one runs nothing.
  int radioItemIndex() const;
  void setRadioItemIndex(int index);

  // The reactions.
  void FormCreate();
  void RadioGroup1Click();
  void ComboBox1Change();
  void ComboBox2Change();
  void Button2Click();
  void Button3Click();
  void CalculateNorms();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildControls();
  void ConnectReactions();
  QLabel* MakeLabel(const char* name, const QString& text, int left, int top, int width, int height,
                    const QFont& font);

  ResultSheet& sheet_;
  NormTables tables_;
  Route route_;
  Calculation calculation_;

  QLineEdit* MaskEdit1 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QComboBox* ComboBox2 = nullptr;
  QComboBox* ComboBox3 = nullptr;
  QGroupBox* RadioGroup1 = nullptr;
  QButtonGroup* radioButtons_ = nullptr;
  QRadioButton* radioItems_[2] = {nullptr, nullptr};
  QComboBox* ComboBox4 = nullptr;
  SpinEdit* CSpinEdit1 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button3 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* Label7 = nullptr;
  QLabel* Label8 = nullptr;
};

// The transit type, channel equipment and line equipment lists.
const QStringList& TransitTypeItems();
const QStringList& ChannelEquipmentItems();
const QStringList& LineEquipmentItems();

// The route entry dialog of this run, set at start-up.
extern RouteDialog* Form2;

}  // namespace tch::ui
