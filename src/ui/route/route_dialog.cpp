#include "ui/route/route_dialog.h"

#include <QAbstractItemView>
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
#include <QScrollArea>
#include <QStyle>

#include "norms/calculators.h"
#include "route/station_lists.h"
#include "ui/app/app_services.h"
#include "ui/app/data_root_label.h"
#include "ui/app/screen_fit.h"
#include "ui/route/list_popup_style.h"
#include "ui/route/spin_edit.h"
#include "ui/route/station_list_view.h"

namespace tch::ui {

namespace {

// The client area: the controls' 543 × 470, and under the buttons the count
// and list of the stations entered.
constexpr int kDialogWidth = 543;
constexpr int kControlsHeight = 470;
constexpr QRect kStationListArea{8, kControlsHeight + 4, kDialogWidth - 16, 148};
constexpr int kDialogHeight = kControlsHeight + 4 + 148 + 8;

// The line equipment list: its popup is made as wide as the longest line
// system the first time it opens, not while the dialog is built (laying out the
// 59 items is the longest step of building the dialog, and the popup is not
// seen before the user opens it).
class LineEquipmentList : public QComboBox {
 public:
  using QComboBox::QComboBox;

  void showPopup() override {
    if (!popupSized_) {
      QAbstractItemView* popup = view();
      popup->setMinimumWidth(popup->sizeHintForColumn(0) +
                             popup->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                             2 * popup->frameWidth() + 4);
      popupSized_ = true;
    }
    QComboBox::showPopup();
  }

 private:
  bool popupSized_ = false;
};

QComboBox* SetUpList(QComboBox* list, const char* name, const QStringList& items, int left, int top,
                     int width, int height, const QString& hint) {
  list->setObjectName(QLatin1String(name));
  list->setEditable(false);
  list->addItems(items);
  list->setCurrentIndex(-1);
  list->setMaxVisibleItems(8);
  list->setGeometry(left, top, width, height);
  list->setToolTip(hint);
  return list;
}

QComboBox* MakeList(QWidget* parent, const char* name, const QStringList& items, int left, int top,
                    int width, int height, const QString& hint) {
  return SetUpList(new QComboBox(parent), name, items, left, top, width, height, hint);
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, int left, int top,
                        const QString& hint) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QLatin1String(name));
  button->setGeometry(left, top, 75, 25);
  // Enter presses the focused button, else "Дальше ->" (keyPressEvent).
  button->setAutoDefault(false);
  if (!hint.isEmpty()) button->setToolTip(hint);
  return button;
}

}  // namespace

RouteDialog::RouteDialog(ResultSheet& sheet, std::filesystem::path dataRoot, QWidget* parent)
    : QDialog(parent,
              // A title bar only: no system menu, no minimise, maximise or close box.
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      sheet_(sheet),
      tables_(std::move(dataRoot),
              [](const std::string& message) { ShowMessage(TableNotFoundText(message)); }),
      calculation_(&RunNormCalculators) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("Ввод трассы"));
  setFont(OwnTextsFont(SansSerifFont(11)));
  setFixedSize(kDialogWidth, kDialogHeight);
  setModal(true);
  // The controls stand at their places on a page of the dialog's size; on a
  // screen too small for the dialog the page scrolls.
  scrollArea_ = new QScrollArea(this);
  scrollArea_->setObjectName(QStringLiteral("RouteDialogScroll"));
  scrollArea_->setFrameShape(QFrame::NoFrame);
  scrollArea_->setFocusPolicy(Qt::NoFocus);
  scrollArea_->setGeometry(0, 0, kDialogWidth, kDialogHeight);
  content_ = new QWidget;
  content_->setObjectName(QStringLiteral("RouteDialogPage"));
  content_->setFixedSize(kDialogWidth, kDialogHeight);
  scrollArea_->setWidget(content_);
  BuildControls();
  ConnectReactions();
  onCreated();
}

void RouteDialog::setDataRoot(const std::filesystem::path& dataRoot) {
  tables_ = NormTables(dataRoot,
                       [](const std::string& message) { ShowMessage(TableNotFoundText(message)); });
}

QLabel* RouteDialog::MakeLabel(const char* name, const QString& text, int left, int top, int width,
                               int height, const QFont& font) {
  auto* label = new QLabel(text, content_);
  label->setObjectName(QLatin1String(name));
  label->setGeometry(left, top, width, height);
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  label->setFont(font);
  return label;
}

void RouteDialog::BuildControls() {
  const QFont heading = OwnTextsFont(TimesFont(19, true, false));
  const QFont caption = OwnTextsFont(TimesFont(16, true, true));

  // The controls that take the focus, in tab order.
  stationNumberEdit_ = new QLineEdit(content_);
  stationNumberEdit_->setObjectName(QStringLiteral("MaskEdit1"));
  stationNumberEdit_->setGeometry(272, 8, 65, 30);
  stationNumberEdit_->setFont(heading);
  // Five optional digit positions, unfilled ones shown as "_".
  stationNumberEdit_->setInputMask(QStringLiteral("00000;_"));
  stationNumberEdit_->setText(QStringLiteral("21153"));
  stationNumberEdit_->setToolTip(QStringLiteral("Пятизначный  номер  станции"));

  const QString equipmentHint = QStringLiteral("Выберите  из  списка  тип  оборудования");
  receiveEquipment_ =
      MakeList(content_, "ComboBox1", ChannelEquipmentItems(), 0, 248, 209, 21, equipmentHint);
  transitType_ = MakeList(content_, "ComboBox2", TransitTypeItems(), 232, 184, 73, 21,
                          QStringLiteral("Выберите  из  списка  тип  транзита"));
  transmitEquipment_ =
      MakeList(content_, "ComboBox3", ChannelEquipmentItems(), 328, 248, 209, 21, equipmentHint);

  stationKind_ = new QGroupBox(QStringLiteral("Тип станции"), content_);
  stationKind_->setObjectName(QStringLiteral("RadioGroup1"));
  stationKind_->setGeometry(192, 40, 129, 73);
  stationKind_->setFont(caption);
  stationKind_->setToolTip(QStringLiteral("Выберите  тип  станции"));
  stationKindButtons_ = new QButtonGroup(stationKind_);
  stationKindButtons_->setExclusive(true);
  for (int i = 0; i < 2; ++i) {
    stationKindItems_[i] = new QRadioButton(StationKindItems()[i], stationKind_);
    stationKindItems_[i]->setObjectName(QStringLiteral("RadioGroup1Item%1").arg(i));
    stationKindItems_[i]->setGeometry(8, 22 + 24 * i, 117, 22);
    stationKindButtons_->addButton(stationKindItems_[i], i);
  }
  stationKindItems_[static_cast<int>(StationKind::kTransit)]->setChecked(true);

  lineEquipment_ =
      SetUpList(new LineEquipmentList(content_), "ComboBox4", LineEquipmentItems(), 216, 344, 209,
                21, QStringLiteral("Выиберите  из  списка  тип  линейного  оборудования"));
  // The style's own popup of a drop-down list holds every item, and the 59
  // line systems then fill the screen: a plain list popup shows 15 of them
  // with a scroll bar. The popup is as wide as the longest line system, the
  // list as laid out (LineEquipmentList).
  lineEquipment_->setMaxVisibleItems(15);
  lineEquipment_->setStyle(PlainListPopupStyle());

  lengthSpin_ = new SpinEdit(content_);
  lengthSpin_->setObjectName(QStringLiteral("CSpinEdit1"));
  lengthSpin_->setGeometry(216, 384, 81, 22);
  lengthSpin_->setRange(0, 1000);
  lengthSpin_->setIncrement(1);
  lengthSpin_->setValue(200);
  lengthSpin_->setToolTip(QStringLiteral("Длина  линейного  тракта"));

  backButton_ = MakeButton(content_, "Button1", QStringLiteral("<- Назад"), 64, 440,
                           QStringLiteral("Предыдущая  станция"));
  nextButton_ = MakeButton(content_, "Button2", QStringLiteral("Дальше ->"), 368, 440,
                           QStringLiteral("Следующая  станция"));
  helpButton_ = MakeButton(content_, "Button3", QStringLiteral("Справка"), 216, 440, QString());
  // Users expect Enter to go on to the next station.
  nextButton_->setDefault(true);

  // Tab reaches the station type group at its place, on whichever of its two
  // items is selected: both stand there in the focus chain.
  QWidget* order[] = {stationNumberEdit_, receiveEquipment_,    transitType_,
                      transmitEquipment_, stationKindItems_[0], stationKindItems_[1],
                      lineEquipment_,     lengthSpin_,          backButton_,
                      nextButton_,        helpButton_};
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

  stationList_ = new StationListView(content_);
  stationList_->setGeometry(kStationListArea);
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
    if (checked) RunGuarded([this] { onStationKindClicked(); });
  });
  connect(nextButton_, &QPushButton::clicked, this, Guarded([this] { onNextClicked(); }));
  connect(backButton_, &QPushButton::clicked, this, Guarded([this] { onBackClicked(); }));
  connect(helpButton_, &QPushButton::clicked, this, Guarded([this] { onHelpClicked(); }));
}

StationKind RouteDialog::stationKind() const {
  return static_cast<StationKind>(stationKindButtons_->checkedId());
}

void RouteDialog::setStationKind(StationKind kind) {
  if (kind == stationKind()) return;
  stationKindItems_[static_cast<int>(kind)]->setChecked(true);  // the toggle runs the reaction
}

StationEntry RouteDialog::CurrentEntry() const {
  StationEntry entry;
  entry.lengthKm = lengthSpin_->value();
  // Unfilled positions as blanks: "__153" reads "  153".
  entry.numberText = stationNumberEdit_->displayText().replace(u'_', u' ').toStdString();
  entry.transmitEquipment = transmitEquipment_->currentIndex();
  entry.receiveEquipment = receiveEquipment_->currentIndex();
  entry.lineEquipment = lineEquipment_->currentIndex();
  entry.isTerminal = stationKind() == StationKind::kTerminal;
  entry.transitType = transitType_->currentIndex();
  return entry;
}

std::vector<QWidget*> RouteDialog::SwitchedControls() const {
  return {stationKind_,      transitType_,        transitTypeLabelTop_, transitTypeLabelBottom_,
          receiveEquipment_, receiveLabel_,       transmitEquipment_,   transmitLabel_,
          lineEquipment_,    lineEquipmentLabel_, lengthSpin_,          lengthLabel_};
}

void RouteDialog::AppendCurrentStation() {
  const StationEntry entry = CurrentEntry();
  EnteredStation station{entry, stationNumberEdit_->displayText(), {}};
  for (const QWidget* control : SwitchedControls()) station.enabled.push_back(control->isEnabled());
  // The number is converted first: when it fails, nothing is kept.
  route_.AppendStation(entry);
  entered_.push_back(std::move(station));
  backButton_->setEnabled(true);
  stationList_->ShowAppendedStation(route_);
}

void RouteDialog::ShowEnteredStation(const EnteredStation& station) {
  const StationEntry& entry = station.entry;
  // The station type reaction may run here; every value and enabled state it
  // touches is set again below.
  setStationKind(StationKindOf(entry.isTerminal));
  stationNumberEdit_->setText(station.numberText);
  transitType_->setCurrentIndex(entry.transitType);
  receiveEquipment_->setCurrentIndex(entry.receiveEquipment);
  transmitEquipment_->setCurrentIndex(entry.transmitEquipment);
  lineEquipment_->setCurrentIndex(entry.lineEquipment);
  lengthSpin_->setValue(entry.lengthKm);
  const std::vector<QWidget*> controls = SwitchedControls();
  for (std::size_t i = 0; i < controls.size(); ++i) controls[i]->setEnabled(station.enabled[i]);
}

void RouteDialog::RouteChanged() {
  backButton_->setEnabled(!route_.empty());
  stationList_->ShowRoute(route_);
}

void RouteDialog::onCreated() {
  transitTypeLabelTop_->setEnabled(false);
  transitTypeLabelBottom_->setEnabled(false);
  transitType_->setCurrentIndex(kTchTransit);
  transitType_->setEnabled(false);
  receiveEquipment_->setEnabled(false);
  receiveEquipment_->setCurrentIndex(-1);
  receiveLabel_->setEnabled(false);
  setStationKind(
      StationKind::kTerminal);  // the reaction runs and, with no Route yet, changes nothing
  stationKind_->setEnabled(false);
  backButton_->setEnabled(false);
}

void RouteDialog::onStationKindClicked() {
  if (stationKind() == StationKind::kTerminal && !route_.empty()) {
    transitTypeLabelTop_->setEnabled(false);
    transitTypeLabelBottom_->setEnabled(false);
    transitType_->setCurrentIndex(kTchTransit);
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
  if (stationKind() == StationKind::kTransit) {
    for (QWidget* control : std::initializer_list<QWidget*>{
             transitType_, transitTypeLabelTop_, transitTypeLabelBottom_, transmitEquipment_,
             transmitLabel_, lineEquipment_, lineEquipmentLabel_, lengthSpin_, lengthLabel_}) {
      control->setEnabled(true);
    }
  }
}

void RouteDialog::onReceiveEquipmentChosen() {
  if (receiveEquipment_->currentIndex() >= 0) transitType_->setCurrentIndex(kTchTransit);
}

void RouteDialog::onTransitTypeChosen() {
  if (transitType_->currentIndex() > kTchTransit) {
    receiveEquipment_->setCurrentIndex(-1);
    receiveEquipment_->setEnabled(false);
    transmitEquipment_->setCurrentIndex(-1);
    transmitEquipment_->setEnabled(false);
  } else {
    transmitEquipment_->setEnabled(true);
    receiveEquipment_->setEnabled(true);
  }
}

void RouteDialog::onNextClicked() {
  if (!route_.empty() && stationKind() == StationKind::kTerminal) {
    CalculateNorms();
    return;
  }
  // The number is converted first: when it fails, nothing below runs.
  AppendCurrentStation();
  setStationKind(StationKind::kTerminal);
  for (QComboBox* list : {receiveEquipment_, transitType_, transmitEquipment_, lineEquipment_})
    list->setCurrentIndex(-1);
  lengthSpin_->setValue(100);
  for (QWidget* control : std::initializer_list<QWidget*>{
           receiveEquipment_, receiveLabel_, transitType_, transitTypeLabelTop_,
           transitTypeLabelBottom_, transmitEquipment_, transmitLabel_, lineEquipment_,
           lineEquipmentLabel_, lengthSpin_, lengthLabel_}) {
    control->setEnabled(true);
  }
  setStationKind(StationKind::kTransit);
  stationKind_->setEnabled(true);
}

void RouteDialog::onBackClicked() {
  if (route_.empty()) return;
  const EnteredStation station = std::move(entered_.back());
  entered_.pop_back();
  route_.RemoveLastStation();
  ShowEnteredStation(station);
  backButton_->setEnabled(!route_.empty());
  stationList_->ShowRemovedStation(route_);
}

void RouteDialog::onHelpClicked() { HelpContext(1); }

void RouteDialog::CalculateNorms() {
  AppendCurrentStation();
  CalculationContext context{sheet_, tables_};
  calculation_(route_.head(), context);
  route_.FreeRoute();
  entered_.clear();
  RouteChanged();
  done(QDialog::Accepted);
}

void RouteDialog::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) return;
  // While a route is entered the dialog is the application's only window:
  // a window manager that offers minimising or maximising in spite of the
  // title bar without buttons must not hide it or stretch it.
  static constexpr Qt::WindowStates kRefused =
      Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
  if (!(windowState() & kRefused)) return;
  QMetaObject::invokeMethod(
      this,
      [this] {
        setWindowState(windowState() & ~kRefused);
        if (isVisible()) {
          raise();
          activateWindow();
        }
      },
      Qt::QueuedConnection);
}

void RouteDialog::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      // The start-up entry cannot be cancelled; a new route's can.
      if (cancellable_) reject();
      event->accept();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      // Enter presses the button that has the focus, else "Дальше ->".
      auto* button = qobject_cast<QPushButton*>(focusWidget());
      if (button == nullptr) {
        // As a click on it: the focus leaves the field it was in, and a
        // length out of range is set to the nearer bound first.
        button = nextButton_;
        if (lengthSpin_->hasFocus()) lengthSpin_->ApplyBounds();
        if (button->isEnabled()) button->setFocus(Qt::OtherFocusReason);
      }
      if (button->isEnabled()) button->click();
      event->accept();
      return;
    }
    default:
      QDialog::keyPressEvent(event);
  }
}

void RouteDialog::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) {
    FitToScreen();
    // Centred in the room, frame included (move() places the frame).
    const QRect room = WindowRoom(*this);
    const QSize frame = size() + FrameExtra(*this);
    if (!room.isEmpty())
      move(FitWithin(QRect(room.center() - QPoint(frame.width() / 2, frame.height() / 2), frame),
                     room)
               .topLeft());
  }
  QDialog::showEvent(event);
}

void RouteDialog::FitToScreen() {
  const QRect room = WindowRoom(*this);
  const QSize most = room.size() - FrameExtra(*this);
  QSize size(kDialogWidth, kDialogHeight);
  if (!room.isEmpty() && (size.height() > most.height() || size.width() > most.width())) {
    // Cut to the room, with room for the scroll bars the cut needs.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (size.height() > most.height()) size.rwidth() += bar;
    if (size.width() > most.width()) size.rheight() += bar;
    size = size.boundedTo(most);
  }
  setFixedSize(size);
  scrollArea_->setGeometry(0, 0, size.width(), size.height());
}

}  // namespace tch::ui
