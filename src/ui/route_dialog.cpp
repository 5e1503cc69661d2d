/*
 * Runs the entry of a route station by station and hands the finished route to the norm
 * calculators. The constructor builds the controls, connects their reactions and then sets the
 * state for the first station. After that the "Дальше ->" button drives everything: a press reads
 * the screen through CurrentEntry, appends it to route_ and resets the controls for the next
 * station. Whether route_ is empty tells the first, terminal station from later ones, so the same
 * terminal selection means "start" on the first press and "finish and calculate" afterwards.
 * Values set from code also pass through the station kind reaction, which makes the order of the
 * resets matter.
 */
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

namespace {

// N is deduced from the array itself, so the loop covers the whole core list without a separate
// count to keep in step.
template <std::size_t N>
QStringList ItemList(const char* const (&items)[N]) {
  QStringList list;
  for (const char* item : items) list << QString::fromUtf8(item);
  return list;
}

}  // namespace

// The three lists are the core's, so the dialog and route files agree.
const QStringList& TransitTypeItems() {
  // Built on the first call and kept until the program ends, so callers may hold the returned
  // reference. The two lists below work the same way.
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

// Makes a closed drop-down list with nothing chosen. Index -1 stands for "no choice" throughout
// the dialog, and CurrentEntry passes it on unchanged.
QComboBox* MakeList(QWidget* parent, const char* name, const QStringList& items, int left, int top,
                    int width, int height, const QString& hint) {
  auto* list = new QComboBox(parent);
  list->setObjectName(QLatin1String(name));
  list->setEditable(false);
  list->addItems(items);
  // Adding items to an empty combo box selects the first one by itself, so the selection is
  // cleared after addItems, not before.
  list->setCurrentIndex(-1);
  list->setMaxVisibleItems(8);
  list->setGeometry(left, top, width, height);
  list->setToolTip(hint);
  return list;
}

// The new button belongs to `parent`, which deletes it. An empty hint leaves the button without a
// tooltip.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, int left, int top,
                        const QString& hint) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QLatin1String(name));
  button->setGeometry(left, top, 75, 25);
  // No default button: Enter never presses a button the focus is not on.
  button->setAutoDefault(false);
  // Both flags are needed: inside a QDialog a push button is auto-default from the start, and
  // focus alone would make it the default one.
  button->setDefault(false);
  if (!hint.isEmpty()) button->setToolTip(hint);
  return button;
}

}  // namespace

// `sheet` is kept by reference and must outlive the dialog. Messages from the norm tables arrive
// as UTF-8 and go to the user through ShowMessage. The calculation starts as RunNormCalculators
// and can be replaced by setCalculation.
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
  // The order matters: the reactions connect to controls that must already exist, and onCreated
  // relies on the station kind reaction being connected and on route_ still being empty.
  BuildControls();
  ConnectReactions();
  onCreated();
}

// The label is a child of the dialog, so Qt deletes it. The font is passed in because headings and
// captions differ from the dialog's own font.
QLabel* RouteDialog::MakeLabel(const char* name, const QString& text, int left, int top, int width,
                          int height, const QFont& font) {
  auto* label = new QLabel(text, this);
  label->setObjectName(QLatin1String(name));
  label->setGeometry(left, top, width, height);
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  label->setFont(font);
  return label;
}

// Creates the controls at fixed positions that match the fixed dialog size. It runs before any
// reaction is connected, so the initial values set here trigger nothing.
void RouteDialog::BuildControls() {
  const QFont heading = TimesFont(19, true, false);
  const QFont caption = TimesFont(16, true, true);

  // The controls that take the focus, in tab order.
  stationNumberEdit_ = new QLineEdit(this);
  stationNumberEdit_->setObjectName(QStringLiteral("MaskEdit1"));
  stationNumberEdit_->setGeometry(272, 8, 65, 30);
  stationNumberEdit_->setFont(heading);
  // Five optional digit positions, unfilled ones shown as "_".
  stationNumberEdit_->setInputMask(QStringLiteral("00000;_"));
  stationNumberEdit_->setText(QStringLiteral("21153"));
  stationNumberEdit_->setToolTip(QStringLiteral("Пятизначный  номер  станции"));

  const QString equipmentHint = QStringLiteral("Выберите  из  списка  тип  оборудования");
  receiveEquipment_ =
      MakeList(this, "ComboBox1", ChannelEquipmentItems(), 0, 248, 209, 21, equipmentHint);
  transitType_ = MakeList(this, "ComboBox2", TransitTypeItems(), 232, 184, 73, 21,
                          QStringLiteral("Выберите  из  списка  тип  транзита"));
  transmitEquipment_ =
      MakeList(this, "ComboBox3", ChannelEquipmentItems(), 328, 248, 209, 21, equipmentHint);

  stationKind_ = new QGroupBox(QStringLiteral("Тип станции"), this);
  stationKind_->setObjectName(QStringLiteral("RadioGroup1"));
  stationKind_->setGeometry(192, 40, 129, 73);
  stationKind_->setFont(caption);
  stationKind_->setToolTip(QStringLiteral("Выберите  тип  станции"));
  // The box only draws the frame; the button group keeps the choice exclusive and gives each item
  // its id, 0 for transit and 1 for terminal, which stationKindIndex returns.
  stationKindButtons_ = new QButtonGroup(stationKind_);
  stationKindButtons_->setExclusive(true);
  const QString itemTexts[2] = {QStringLiteral("Транзитная"), QStringLiteral("Оконечная")};
  for (int i = 0; i < 2; ++i) {
    stationKindItems_[i] = new QRadioButton(itemTexts[i], stationKind_);
    stationKindItems_[i]->setObjectName(QStringLiteral("RadioGroup1Item%1").arg(i));
    // Rows are 24 pixels apart: item 0 starts at 22 and item 1 at 46, ending at 68 within the
    // 73-pixel box.
    stationKindItems_[i]->setGeometry(8, 22 + 24 * i, 117, 22);
    stationKindButtons_->addButton(stationKindItems_[i], i);
  }
  // One item is checked from the start, so checkedId never has to report -1, and the switch to
  // item 1 in onCreated is a real change.
  stationKindItems_[0]->setChecked(true);

  lineEquipment_ = MakeList(this, "ComboBox4", LineEquipmentItems(), 216, 344, 209, 21,
                            QStringLiteral("Выиберите  из  списка  тип  линейного  оборудования"));

  lengthSpin_ = new SpinEdit(this);
  lengthSpin_->setObjectName(QStringLiteral("CSpinEdit1"));
  lengthSpin_->setGeometry(216, 384, 81, 22);
  lengthSpin_->setRange(0, 1000);
  lengthSpin_->setIncrement(1);
  lengthSpin_->setValue(200);
  lengthSpin_->setToolTip(QStringLiteral("Длина  линейного  тракта"));

  backButton_ = MakeButton(this, "Button1", QStringLiteral("<- Назад"), 64, 440,
                           QStringLiteral("Предыдущая  станция"));
  nextButton_ = MakeButton(this, "Button2", QStringLiteral("Дальше ->"), 368, 440,
                           QStringLiteral("Следующая  станция"));
  helpButton_ = MakeButton(this, "Button3", QStringLiteral("Справка"), 216, 440, QString());

  QWidget* order[] = {stationNumberEdit_,   receiveEquipment_, transitType_, transmitEquipment_,
                      stationKindItems_[0], lineEquipment_,    lengthSpin_,  backButton_,
                      nextButton_,          helpButton_};
  // setTabOrder links one pair at a time, so the pairs have to be given from first to last to form
  // a single chain.
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

  stationLabel_ = MakeLabel("Label1", QStringLiteral("Станция"), 184, 8, 76, 22, heading);
  receiveLabel_ = MakeLabel("Label2", QStringLiteral("Прием"), 64, 208, 47, 19, caption);
  transitTypeLabelTop_ = MakeLabel("Label3", QStringLiteral("Тип"), 248, 128, 28, 19, caption);
  transitTypeLabelBottom_ =
      MakeLabel("Label4", QStringLiteral("транзита"), 232, 152, 72, 19, caption);
  transmitLabel_ = MakeLabel("Label5", QStringLiteral("Передача"), 384, 208, 66, 19, caption);
  linePathHeading_ =
      MakeLabel("Label6", QStringLiteral("Линейный тракт"), 192, 304, 147, 22, heading);
  lineEquipmentLabel_ =
      MakeLabel("Label7", QStringLiteral("Линейное оборудование"), 32, 344, 168, 19, caption);
  lengthLabel_ = MakeLabel("Label8", QStringLiteral("Длина, км"), 120, 384, 72, 19, caption);
}

void RouteDialog::ConnectReactions() {
  // A list's reaction runs on the user's choice only; a selection set from
  // code runs nothing.
  connect(receiveEquipment_, &QComboBox::activated, this,
          Guarded([this] { onReceiveEquipmentChosen(); }));
  connect(transitType_, &QComboBox::activated, this, Guarded([this] { onTransitTypeChosen(); }));
  // The station type reaction runs whenever the selection moves to another
  // item, by a click or from code.
  connect(stationKindButtons_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
    // One switch toggles two items, the old one off and the new one on. Acting on the checked one
    // alone runs the reaction once per switch.
    if (checked) RunGuarded([this] { onStationKindClicked(); });
  });
  connect(nextButton_, &QPushButton::clicked, this, Guarded([this] { onNextClicked(); }));
  connect(helpButton_, &QPushButton::clicked, this, Guarded([this] { onHelpClicked(); }));
}

int RouteDialog::stationKindIndex() const { return stationKindButtons_->checkedId(); }

// `index` must be 0 or 1, since it subscripts the item array directly. Callers that need the
// reaction to run must first make sure that the other item is selected, as onNextClicked does.
void RouteDialog::setStationKindIndex(int index) {
  if (index == stationKindIndex()) return;
  stationKindItems_[index]->setChecked(true);  // the toggle runs the reaction
}

// Reads the controls without changing them or checking the choices: a list with no selection gives
// -1, and the length is taken even while its field is disabled.
StationEntry RouteDialog::CurrentEntry() const {
  StationEntry entry;
  entry.lengthKm = lengthSpin_->value();
  // Unfilled positions as blanks: "__153" reads "  153".
  entry.numberText = stationNumberEdit_->displayText().replace(u'_', u' ').toStdString();
  entry.transmitEquipment = transmitEquipment_->currentIndex();
  entry.receiveEquipment = receiveEquipment_->currentIndex();
  entry.lineEquipment = lineEquipment_->currentIndex();
  entry.isTerminal = stationKindIndex() != 0;
  entry.transitType = transitType_->currentIndex();
  return entry;
}

// Sets the screen for the first station: a terminal one, with nothing to receive and no transit.
// The kind is locked until that station has been stored.
void RouteDialog::onCreated() {
  transitTypeLabelTop_->setEnabled(false);
  transitTypeLabelBottom_->setEnabled(false);
  transitType_->setCurrentIndex(0);
  transitType_->setEnabled(false);
  receiveEquipment_->setEnabled(false);
  receiveEquipment_->setCurrentIndex(-1);
  receiveLabel_->setEnabled(false);
  setStationKindIndex(1);  // the reaction runs and, with no Route yet, changes nothing
  stationKind_->setEnabled(false);
  backButton_->setEnabled(false);
}

// Fits the controls to the selected kind. For a terminal station that ends a route, everything
// describing the way onward is cleared and locked, so CurrentEntry reports transit 0, transmit -1,
// line -1 and length 0 for it. The first station is terminal too but has a way onward, hence the
// test for a non-empty route.
void RouteDialog::onStationKindClicked() {
  if (stationKindIndex() == 1 && !route_.empty()) {
    transitTypeLabelTop_->setEnabled(false);
    transitTypeLabelBottom_->setEnabled(false);
    transitType_->setCurrentIndex(0);
    transitType_->setEnabled(false);
    transmitEquipment_->setEnabled(false);
    transmitEquipment_->setCurrentIndex(-1);
    transmitLabel_->setEnabled(false);
    lineEquipment_->setEnabled(false);
    lineEquipment_->setCurrentIndex(-1);
    lineEquipmentLabel_->setEnabled(false);
    lengthSpin_->setEnabled(false);
    lengthSpin_->setValue(0);
    lengthLabel_->setEnabled(false);
  }
  // Only unlocks the controls. Values cleared by a visit to the terminal item are not brought
  // back, so the length stays at 0 until it is entered again.
  if (stationKindIndex() == 0) {
    for (QWidget* control : std::initializer_list<QWidget*>{
             transitType_, transitTypeLabelTop_, transitTypeLabelBottom_, transmitEquipment_,
             transmitLabel_, lineEquipment_, lineEquipmentLabel_, lengthSpin_, lengthLabel_}) {
      control->setEnabled(true);
    }
  }
}

void RouteDialog::onReceiveEquipmentChosen() {
  // Choosing receive equipment puts the transit type back to its first item. Being set from code,
  // that does not run onTransitTypeChosen, so the two reactions cannot call each other.
  if (receiveEquipment_->currentIndex() >= 0) transitType_->setCurrentIndex(0);
}

// Transit types after the first exclude channel equipment, so both equipment lists are emptied and
// locked. The first item, or no selection, opens them again with whatever they hold.
void RouteDialog::onTransitTypeChosen() {
  if (transitType_->currentIndex() > 0) {
    receiveEquipment_->setCurrentIndex(-1);
    receiveEquipment_->setEnabled(false);
    transmitEquipment_->setCurrentIndex(-1);
    transmitEquipment_->setEnabled(false);
  } else {
    transmitEquipment_->setEnabled(true);
    receiveEquipment_->setEnabled(true);
  }
}

// For a route of three stations, press one stores the first terminal, press two stores the transit
// station, and press three, with "Оконечная" selected, goes to CalculateNorms.
void RouteDialog::onNextClicked() {
  // Without the test for an empty route the very first press would calculate a route of one
  // station, because onCreated has already selected the terminal item.
  if (!route_.empty() && stationKindIndex() == 1) {
    CalculateNorms();
    return;
  }
  // The number is converted first: when it fails, nothing below runs.
  route_.AppendStation(CurrentEntry());
  // Moves the selection away from transit so that the return to item 0 below counts as a change.
  // After a transit station this runs the reaction, which locks controls and sets the length to 0,
  // so the resets have to come after it.
  setStationKindIndex(1);
  for (QComboBox* list : {receiveEquipment_, transitType_, transmitEquipment_, lineEquipment_})
    list->setCurrentIndex(-1);
  // Overwrites the 0 the reaction may have left. Stations after the first start from 100, the
  // first one from 200.
  lengthSpin_->setValue(100);
  // The receive list and its label are included because the station kind reaction does not touch
  // them and onCreated or a transit choice may have locked them.
  for (QWidget* control : std::initializer_list<QWidget*>{
           receiveEquipment_, receiveLabel_, transitType_, transitTypeLabelTop_,
           transitTypeLabelBottom_, transmitEquipment_, transmitLabel_, lineEquipment_,
           lineEquipmentLabel_, lengthSpin_, lengthLabel_}) {
    control->setEnabled(true);
  }
  setStationKindIndex(0);
  // From the second station on the user decides whether the route continues or ends here.
  stationKind_->setEnabled(true);
}

void RouteDialog::onHelpClicked() { HelpContext(1); }

// Appends the station on screen as the last one, so it must run just once per route. The stations
// are freed only after the calculation, which walks them from head().
void RouteDialog::CalculateNorms() {
  route_.AppendStation(CurrentEntry());
  CalculationContext context{sheet_, tables_};
  // The trace is optional. When there is one, it is emptied first so that it holds this
  // calculation alone; a null trace is passed on as it is.
  if (trace_ != nullptr) trace_->Clear();
  context.trace = trace_;
  calculation_(route_.head(), context);
  route_.FreeRoute();
  done(QDialog::Accepted);
}

// Takes Escape and Enter away from QDialog, whose own handling would reject the dialog or press a
// default button.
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
  // Spontaneous events come from the window system, for example on restoring a minimised window.
  // Skipping them leaves the dialog where the user has moved it.
  if (!event->spontaneous()) {
    if (QScreen* screen = this->screen()) {
      const QRect desktop = screen->availableGeometry();
      // The available area leaves out task bars. On one of 1920 by 1040 at the origin the centres
      // are (959, 519) and (271, 234), so the dialog goes to (688, 285).
      move(desktop.center() - rect().center());
    }
  }
  QDialog::showEvent(event);
}

}  // namespace tch::ui
