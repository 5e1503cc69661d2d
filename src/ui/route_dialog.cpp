#include "ui/route_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "norms/calculators.h"
#include "route/station_lists.h"
#include "ui/app_services.h"
#include "ui/spin_edit.h"

namespace tch::ui {

RouteDialog* Form2 = nullptr;

namespace {

template <std::size_t N>
QStringList ItemList(const char* const (&items)[N]) {
  QStringList list;
  for (const char* item : items) list << QString::fromUtf8(item);
  return list;
}

}  // namespace

// The three lists are the core's, so the dialog and route files agree.
const QStringList& TransitTypeItems() {
  static const QStringList items = ItemList(tch::kTransitTypeItems);
  return items;
}

const QStringList& ChannelEquipmentItems() {
  static const QStringList items = ItemList(tch::kChannelEquipmentItems);
  return items;
}

const QStringList& LineEquipmentItems() {
  static const QStringList items = ItemList(tch::kLineEquipmentItems);
  return items;
}

namespace {

QComboBox* MakeList(QWidget* parent, const char* name, const QStringList& items, int left, int top,
                    int width, int height, const QString& hint) {
  auto* list = new QComboBox(parent);
  list->setObjectName(QLatin1String(name));
  list->setEditable(false);
  list->addItems(items);
  list->setCurrentIndex(-1);
  list->setMaxVisibleItems(8);
  list->setGeometry(left, top, width, height);
  list->setToolTip(hint);
  return list;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, int left, int top,
                        const QString& hint) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QLatin1String(name));
  button->setGeometry(left, top, 75, 25);
  // No default button: Enter never presses a button the focus is not on.
  button->setAutoDefault(false);
  button->setDefault(false);
  if (!hint.isEmpty()) button->setToolTip(hint);
  return button;
}

}  // namespace

RouteDialog::RouteDialog(ResultSheet& sheet, std::filesystem::path dataRoot, QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),  // no close box
      sheet_(sheet),
      tables_(std::move(dataRoot),
              [](const std::string& message) { ShowMessage(QString::fromUtf8(message)); }),
      calculation_(&RunNormCalculators) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("Ввод трассы"));
  setFont(SansSerifFont(11));
  setFixedSize(543, 470);
  setModal(true);
  BuildControls();
  ConnectReactions();
  FormCreate();
}

RouteDialog::~RouteDialog() {
  if (Form2 == this) Form2 = nullptr;
}

QLabel* RouteDialog::MakeLabel(const char* name, const QString& text, int left, int top, int width,
                          int height, const QFont& font) {
  auto* label = new QLabel(text, this);
  label->setObjectName(QLatin1String(name));
  label->setGeometry(left, top, width, height);
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  label->setFont(font);
  return label;
}

void RouteDialog::BuildControls() {
  const QFont heading = TimesFont(19, true, false);
  const QFont caption = TimesFont(16, true, true);

  // The controls that take the focus, in tab order.
  MaskEdit1 = new QLineEdit(this);
  MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
  MaskEdit1->setGeometry(272, 8, 65, 30);
  MaskEdit1->setFont(heading);
  // Five optional digit positions, unfilled ones shown as "_".
  MaskEdit1->setInputMask(QStringLiteral("00000;_"));
  MaskEdit1->setText(QStringLiteral("21153"));
  MaskEdit1->setToolTip(QStringLiteral("Пятизначный  номер  станции"));

  const QString equipmentHint = QStringLiteral("Выберите  из  списка  тип  оборудования");
  ComboBox1 = MakeList(this, "ComboBox1", ChannelEquipmentItems(), 0, 248, 209, 21, equipmentHint);
  ComboBox2 = MakeList(this, "ComboBox2", TransitTypeItems(), 232, 184, 73, 21,
                       QStringLiteral("Выберите  из  списка  тип  транзита"));
  ComboBox3 =
      MakeList(this, "ComboBox3", ChannelEquipmentItems(), 328, 248, 209, 21, equipmentHint);

  RadioGroup1 = new QGroupBox(QStringLiteral("Тип станции"), this);
  RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
  RadioGroup1->setGeometry(192, 40, 129, 73);
  RadioGroup1->setFont(caption);
  RadioGroup1->setToolTip(QStringLiteral("Выберите  тип  станции"));
  radioButtons_ = new QButtonGroup(RadioGroup1);
  radioButtons_->setExclusive(true);
  const QString itemTexts[2] = {QStringLiteral("Транзитная"), QStringLiteral("Оконечная")};
  for (int i = 0; i < 2; ++i) {
    radioItems_[i] = new QRadioButton(itemTexts[i], RadioGroup1);
    radioItems_[i]->setObjectName(QStringLiteral("RadioGroup1Item%1").arg(i));
    radioItems_[i]->setGeometry(8, 22 + 24 * i, 117, 22);
    radioButtons_->addButton(radioItems_[i], i);
  }
  radioItems_[0]->setChecked(true);

  ComboBox4 = MakeList(this, "ComboBox4", LineEquipmentItems(), 216, 344, 209, 21,
                       QStringLiteral("Выиберите  из  списка  тип  линейного  оборудования"));

  CSpinEdit1 = new SpinEdit(this);
  CSpinEdit1->setObjectName(QStringLiteral("CSpinEdit1"));
  CSpinEdit1->setGeometry(216, 384, 81, 22);
  CSpinEdit1->setRange(0, 1000);
  CSpinEdit1->setIncrement(1);
  CSpinEdit1->setValue(200);
  CSpinEdit1->setToolTip(QStringLiteral("Длина  линейного  тракта"));

  Button1 = MakeButton(this, "Button1", QStringLiteral("<- Назад"), 64, 440,
                       QStringLiteral("Предыдущая  станция"));
  Button2 = MakeButton(this, "Button2", QStringLiteral("Дальше ->"), 368, 440,
                       QStringLiteral("Следующая  станция"));
  Button3 = MakeButton(this, "Button3", QStringLiteral("Справка"), 216, 440, QString());

  QWidget* order[] = {MaskEdit1, ComboBox1,  ComboBox2, ComboBox3, radioItems_[0],
                      ComboBox4, CSpinEdit1, Button1,   Button2,   Button3};
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

  Label1 = MakeLabel("Label1", QStringLiteral("Станция"), 184, 8, 76, 22, heading);
  Label2 = MakeLabel("Label2", QStringLiteral("Прием"), 64, 208, 47, 19, caption);
  Label3 = MakeLabel("Label3", QStringLiteral("Тип"), 248, 128, 28, 19, caption);
  Label4 = MakeLabel("Label4", QStringLiteral("транзита"), 232, 152, 72, 19, caption);
  Label5 = MakeLabel("Label5", QStringLiteral("Передача"), 384, 208, 66, 19, caption);
  Label6 = MakeLabel("Label6", QStringLiteral("Линейный тракт"), 192, 304, 147, 22, heading);
  Label7 = MakeLabel("Label7", QStringLiteral("Линейное оборудование"), 32, 344, 168, 19, caption);
  Label8 = MakeLabel("Label8", QStringLiteral("Длина, км"), 120, 384, 72, 19, caption);
}

void RouteDialog::ConnectReactions() {
  // A list's reaction runs on the user's choice only; a selection set from
  // code runs nothing.
  connect(ComboBox1, &QComboBox::activated, this, Guarded([this] { ComboBox1Change(); }));
  connect(ComboBox2, &QComboBox::activated, this, Guarded([this] { ComboBox2Change(); }));
  // The station type reaction runs whenever the selection moves to another
  // item, by a click or from code.
  connect(radioButtons_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
    if (checked) RunGuarded([this] { RadioGroup1Click(); });
  });
  connect(Button2, &QPushButton::clicked, this, Guarded([this] { Button2Click(); }));
  connect(Button3, &QPushButton::clicked, this, Guarded([this] { Button3Click(); }));
}

int RouteDialog::radioItemIndex() const { return radioButtons_->checkedId(); }

void RouteDialog::setRadioItemIndex(int index) {
  if (index == radioItemIndex()) return;
  radioItems_[index]->setChecked(true);  // the toggle runs the reaction
}

StationEntry RouteDialog::CurrentEntry() const {
  StationEntry entry;
  entry.lengthKm = CSpinEdit1->value();
  // Unfilled positions as blanks: "__153" reads "  153".
  entry.numberText = MaskEdit1->displayText().replace(u'_', u' ').toStdString();
  entry.transmitEquipment = ComboBox3->currentIndex();
  entry.receiveEquipment = ComboBox1->currentIndex();
  entry.lineEquipment = ComboBox4->currentIndex();
  entry.isTerminal = radioItemIndex() != 0;
  entry.transitType = ComboBox2->currentIndex();
  return entry;
}

void RouteDialog::FormCreate() {
  Label3->setEnabled(false);
  Label4->setEnabled(false);
  ComboBox2->setCurrentIndex(0);
  ComboBox2->setEnabled(false);
  ComboBox1->setEnabled(false);
  ComboBox1->setCurrentIndex(-1);
  Label2->setEnabled(false);
  setRadioItemIndex(1);  // the reaction runs and, with no Route yet, changes nothing
  RadioGroup1->setEnabled(false);
  Button1->setEnabled(false);
}

void RouteDialog::RadioGroup1Click() {
  if (radioItemIndex() == 1 && !route_.empty()) {
    Label3->setEnabled(false);
    Label4->setEnabled(false);
    ComboBox2->setCurrentIndex(0);
    ComboBox2->setEnabled(false);
    ComboBox3->setEnabled(false);
    ComboBox3->setCurrentIndex(-1);
    Label5->setEnabled(false);
    ComboBox4->setEnabled(false);
    ComboBox4->setCurrentIndex(-1);
    Label7->setEnabled(false);
    CSpinEdit1->setEnabled(false);
    CSpinEdit1->setValue(0);
    Label8->setEnabled(false);
  }
  if (radioItemIndex() == 0) {
    for (QWidget* control : std::initializer_list<QWidget*>{
             ComboBox2, Label3, Label4, ComboBox3, Label5, ComboBox4, Label7, CSpinEdit1, Label8}) {
      control->setEnabled(true);
    }
  }
}

void RouteDialog::ComboBox1Change() {
  if (ComboBox1->currentIndex() >= 0) ComboBox2->setCurrentIndex(0);
}

void RouteDialog::ComboBox2Change() {
  if (ComboBox2->currentIndex() > 0) {
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEnabled(false);
    ComboBox3->setCurrentIndex(-1);
    ComboBox3->setEnabled(false);
  } else {
    ComboBox3->setEnabled(true);
    ComboBox1->setEnabled(true);
  }
}

void RouteDialog::Button2Click() {
  if (!route_.empty() && radioItemIndex() == 1) {
    CalculateNorms();
    return;
  }
  // The number is converted first: when it fails, nothing below runs.
  route_.AppendStation(CurrentEntry());
  setRadioItemIndex(1);
  for (QComboBox* list : {ComboBox1, ComboBox2, ComboBox3, ComboBox4}) list->setCurrentIndex(-1);
  CSpinEdit1->setValue(100);
  for (QWidget* control :
       std::initializer_list<QWidget*>{ComboBox1, Label2, ComboBox2, Label3, Label4, ComboBox3,
                                       Label5, ComboBox4, Label7, CSpinEdit1, Label8}) {
    control->setEnabled(true);
  }
  setRadioItemIndex(0);
  RadioGroup1->setEnabled(true);
}

void RouteDialog::Button3Click() { HelpContext(1); }

void RouteDialog::CalculateNorms() {
  route_.AppendStation(CurrentEntry());
  CalculationContext context{sheet_, tables_};
  calculation_(route_.head(), context);
  route_.FreeRoute();
  done(QDialog::Accepted);
}

void RouteDialog::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      // There is no way to cancel the entry.
      event->accept();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // No default button: Enter presses only the button that has the focus.
      if (auto* button = qobject_cast<QPushButton*>(focusWidget());
          button != nullptr && button->isEnabled()) {
        button->click();
      }
      event->accept();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

void RouteDialog::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) {
    if (QScreen* screen = this->screen()) {
      const QRect desktop = screen->availableGeometry();
      move(desktop.center() - rect().center());
    }
  }
  QDialog::showEvent(event);
}

}  // namespace tch::ui
