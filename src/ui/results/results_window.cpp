/*
 * Builds the results window at fixed pixel positions, with geometry from the constants here and
 * names and texts from the catalogue. MakeCell enters each cell's label in cells_ under its name;
 * when the sheet reports a change, the observer finds the label by that name, sets its text and
 * emits resultCellChanged. The tabs must therefore be built before the sheet's texts are copied in
 * and the observer is set. The first show runs the reaction set by setRouteDialog, then centres
 * the window and makes it visible.
 */
#include "ui/results/results_window.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <array>
#include <optional>
#include <span>

#include "norms/result_cells.h"
#include "ui/app/app_services.h"
#include "ui/app/qt_text.h"
#include "ui/results/results_clipboard.h"
#include "ui/route/route_dialog.h"

namespace tch::ui {

namespace {

// Table rows stand 18 apart (58, 76, 94), so cells of this height leave one pixel between them.
constexpr int kCellHeight = 17;

// The geometry of the window's cells; their names, texts and grouping come
// from the catalogue of clauses and cells.

// A frequency table: the clause label's top, the row headers (90 wide) and the
// lefts of the columns, the header cells first, then the excess row's cells
// where they differ.
struct TableGeometry {
  int labelTop;
  std::array<int, 3> rowTops;  // frequency headers, excess row, decrease row
  std::array<int, 3> rowHeaderLefts;
  // Both spans are indexed by column number, so a column added to a table needs a left in each of
  // them. They only view the arrays, which have to outlive the geometry.
  std::span<const int> headerLefts;
  std::span<const int> excessLefts;
};

constexpr int kRowHeaderWidth = 90;
// The header lefts step by 31 or 32 pixels, so cells of this width touch or leave one pixel, but
// do not overlap.
constexpr int kColumnWidth = 31;

constexpr int kColumnLefts2_4[] = {144, 176, 208, 239, 271, 303, 335, 367, 399, 431};
constexpr int kExcessLefts2_4[] = {143, 174, 206, 239, 271, 303, 335, 367, 399, 431};
constexpr TableGeometry kTable2_4 = {
    24, {58, 76, 94}, {53, 52, 51}, kColumnLefts2_4, kExcessLefts2_4};
// 143 + 30 = 173 leaves one pixel before the next cell at 174; the full column width would close
// that gap.
constexpr int kFirstExcessWidth2_4 = 30;                  // the 300 Hz cell
// Runs from 142 to 142 + 321 = 463, just past the columns, which span 144 to 431 + 31 = 462. Its
// top repeats the decrease row's 94 in kTable2_4, so the two must change together.
constexpr QRect kDecrease2_4(142, 94, 321, kCellHeight);  // spans the ten columns

constexpr int kColumnLefts3_8[] = {104, 136, 168, 199, 231, 263, 295, 327,
                                   359, 391, 423, 455, 487, 519, 551, 583};
constexpr TableGeometry kTable3_8 = {
    168, {202, 220, 238}, {13, 13, 13}, kColumnLefts3_8, kColumnLefts3_8};

// The second and third tabs: each clause label at left 0, each value cell at
// its own place; the captions of clause 3.5 stand left of their cells.
struct LabelTop {
  Clause clause;
  int top;
};
constexpr LabelTop kLabelTops[] = {
    {Clause::k2_5, 16},  {Clause::k2_6, 48},  {Clause::k2_7, 80},   {Clause::k2_9, 120},
    {Clause::k3_2, 16},  {Clause::k3_3, 40},  {Clause::k3_4, 64},   {Clause::k3_5, 88},
    {Clause::k3_6, 184}, {Clause::k3_7, 208}, {Clause::k3_10, 232}, {Clause::k3_14, 256},
};
// Clause 2.7's label wraps into a box of two lines.
constexpr QSize kWrappedLabel2_7(529, 33);

struct ValueGeometry {
  Cell cell;
  int left, top, width;
  int captionLeft;  // for a captioned cell
};
constexpr ValueGeometry kValueCells[] = {
    {Cell::kPsophometricNoise, 560, 16, 64, 0},
    {Cell::kPsophometricExceedance, 560, 48, 64, 0},
    {Cell::kCrosstalkProtection, 560, 80, 64, 0},
    {Cell::kAccompanyingInterference, 560, 120, 64, 0},
    {Cell::kUnweightedNoise, 424, 16, 81, 0},
    {Cell::kUnweightedExceedance, 288, 40, 64, 0},
    {Cell::kAmplitudeCharacteristic, 216, 64, 64, 0},
    {Cell::kDistortionTotal, 432, 112, 64, 344},
    {Cell::kDistortionThirdHarmonic, 432, 136, 64, 312},
    {Cell::kDistortionProduct, 432, 160, 64, 296},
    {Cell::kParasiticModulationFirst, 384, 184, 64, 0},
    {Cell::kParasiticModulationSecond, 464, 184, 64, 0},
    {Cell::kFrequencyShift, 184, 208, 64, 0},
    {Cell::kTelegraphDistortionShare, 352, 232, 64, 0},
    {Cell::kPhaseJitter, 160, 256, 64, 0},
};

// A clause that is not listed gets 0, the very top of the tab, so a clause added to the second or
// third tab needs an entry in kLabelTops.
int LabelTopOf(Clause clause) {
  for (const LabelTop& label : kLabelTops)
    if (label.clause == clause) return label.top;
  return 0;
}

// A cell without an entry would be placed over the first one at 560, 16, so a new value cell of
// the catalogue needs its line in kValueCells.
const ValueGeometry& GeometryOf(Cell cell) {
  for (const ValueGeometry& geometry : kValueCells)
    if (geometry.cell == cell) return geometry;
  return kValueCells[0];  // every value cell of the catalogue is listed above
}

}  // namespace

// ownSheet_ is not yet constructed when its reference is passed on. That is allowed because the
// other constructor only binds the reference in its initializer and uses the sheet in its body,
// when the members exist.
ResultsWindow::ResultsWindow(QWidget* parent) : ResultsWindow(ownSheet_, parent) {}

// A sheet passed in must outlive the window, whose destructor still calls it.
ResultsWindow::ResultsWindow(ResultSheet& sheet, QWidget* parent) : QWidget(parent), sheet_(sheet) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(FromUtf8(kResultsWindowCaption));
  setFont(SansSerifFont(11));

  // The menu bar stands above the client area, as a window's menu does; the
  // controls keep their places in the client area.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  clientArea_ = new QWidget(this);
  clientArea_->setObjectName(QStringLiteral("ClientArea"));
  // Shrinking the window would clip the tabs and the buttons: the client
  // area keeps its size, and the layout gives the window its minimum.
  clientArea_->setMinimumSize(649, 362);
  BuildMenuBar();
  layout->setMenuBar(menuBar_);
  layout->addWidget(clientArea_);
  statusBar_ = new QStatusBar(this);
  statusBar_->setObjectName(QStringLiteral("StatusBar"));
  statusBar_->setSizeGripEnabled(false);
  routeSummary_ = new QLabel(statusBar_);
  routeSummary_->setObjectName(QStringLiteral("RouteSummary"));
  statusBar_->addWidget(routeSummary_, 1);
  layout->addWidget(statusBar_);
  // The client area's 649 by 362 plus the heights of the two bars, so that the bars take nothing
  // from the client area.
  resize(649, 362 + menuBar_->sizeHint().height() + statusBar_->sizeHint().height());

  exitButton_ = new QPushButton(QStringLiteral("Выход"), clientArea_);
  exitButton_->setObjectName(QStringLiteral("Button1"));
  exitButton_->setGeometry(264, 328, 80, 25);

  tabs_ = new QTabWidget(clientArea_);
  tabs_->setObjectName(QStringLiteral("PageControl1"));
  tabs_->setGeometry(7, 8, 634, 305);
  tabs_->setUsesScrollButtons(false);
  QWidget* tabs[3];
  for (int i = 0; i < 3; ++i) {
    const TabInfo& info = Tabs()[static_cast<std::size_t>(i)];
    // Created without a parent; addTab below gives the page to the tab widget, which then owns it.
    tabs[i] = new QWidget;
    tabs[i]->setObjectName(FromUtf8(info.name));
    // The sheets have the window's button-face background, on which the light
    // edge of a sunken cell shows.
    QPalette sheetPalette = tabs[i]->palette();
    sheetPalette.setColor(QPalette::Window, sheetPalette.color(QPalette::Button));
    tabs[i]->setPalette(sheetPalette);
    tabs[i]->setAutoFillBackground(true);
    tabs_->addTab(tabs[i], FromUtf8(info.caption));
  }
  BuildFirstTab(tabs[0]);
  BuildSecondTab(tabs[1]);
  BuildThirdTab(tabs[2]);
  // Index 2 opens the window on the third tab.
  tabs_->setCurrentIndex(2);

  helpButton_ = new QPushButton(QStringLiteral("Справка"), clientArea_);
  helpButton_->setObjectName(QStringLiteral("Button2"));
  helpButton_->setGeometry(560, 328, 75, 25);

  // The two calls chain into one order for the Tab key: exit button, tabs, help button.
  setTabOrder(exitButton_, tabs_);
  setTabOrder(tabs_, helpButton_);

  connect(exitButton_, &QPushButton::clicked, this, Guarded([this] { onExitClicked(); }));
  connect(helpButton_, &QPushButton::clicked, this, Guarded([this] { onHelpClicked(); }));
  // The window's help context is 1: the help key anywhere in it asks for it.
  auto* helpKey = new QShortcut(QKeySequence(Qt::Key_F1), this);
  helpKey->setObjectName(QStringLiteral("HelpKey"));
  helpKey->setContext(Qt::WindowShortcut);
  connect(helpKey, &QShortcut::activated, this, Guarded([] { HelpContext(1); }));
  // Reaches only labels that exist by now, so it has to follow the building of the tabs.
  EnableCopyingResults(this, tabs_);

  // The cells show the sheet's texts.
  for (tch::Cell cell : ResultCells())
    cells_.value(FromUtf8(ControlName(cell)))->setText(QString::fromUtf8(sheet_.GetText(cell)));
  // Set after the labels are in cells_, where it looks them up. A name without a label changes no
  // text, but the signal is still emitted for it. The function captures this, which is why the
  // destructor has to remove it.
  sheet_.setObserver([this](std::string_view name, const std::string& text) {
    if (QLabel* label = cells_.value(FromUtf8(name))) label->setText(QString::fromUtf8(text));
    emit resultCellChanged(FromUtf8(name));
  });
}

// The sheet may belong to the caller and live on; an observer left in it would call into a
// destroyed window.
ResultsWindow::~ResultsWindow() { sheet_.setObserver({}); }

QLabel* ResultsWindow::CellLabel(Cell cell) const { return CellLabel(FromUtf8(ControlName(cell))); }

void ResultsWindow::BuildMenuBar() {
  menuBar_ = new QMenuBar(this);
  menuBar_->setObjectName(QStringLiteral("MenuBar"));
  // menus_ is indexed by the values of ResultsMenu, so the order of these entries must match that
  // enumeration.
  const struct {
    const char* name;
    QString title;
  } menus[] = {{"FileMenu", QStringLiteral("&Файл")},
               {"RouteMenu", QStringLiteral("&Трасса")},
               {"NormsMenu", QStringLiteral("&Нормы")},
               {"RegisterMenu", QStringLiteral("&Реестр")},
               {"HelpMenu", QStringLiteral("&Справка")}};
  for (std::size_t i = 0; i < std::size(menus); ++i) {
    menus_[i] = menuBar_->addMenu(menus[i].title);
    menus_[i]->setObjectName(QLatin1String(menus[i].name));
  }
  menus_[static_cast<int>(ResultsMenu::kFile)]->addSeparator();
  quitAction_ = menus_[static_cast<int>(ResultsMenu::kFile)]->addAction(QStringLiteral("Выход"));
  quitAction_->setObjectName(QStringLiteral("QuitAction"));
  quitAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  connect(quitAction_, &QAction::triggered, this, Guarded([this] { onExitClicked(); }));
  QAction* help = menus_[static_cast<int>(ResultsMenu::kHelp)]->addAction(
      QStringLiteral("Справка"), this, Guarded([] { HelpContext(1); }));
  help->setObjectName(QStringLiteral("HelpAction"));
  // F1 is the window's own help key; the menu only shows it.
  help->setShortcut(QKeySequence(Qt::Key_F1));
  // With the window's context, F1 would belong to two shortcuts at once; Qt treats that as
  // ambiguous and activates neither as usual.
  help->setShortcutContext(Qt::WidgetShortcut);
}

void ResultsWindow::setRouteSummary(const QString& text) { routeSummary_->setText(text); }

QString ResultsWindow::routeSummary() const { return routeSummary_->text(); }

QMenu* ResultsWindow::menu(ResultsMenu which) const { return menus_[static_cast<int>(which)]; }

// The dialog is not owned: QPointer turns null when it is deleted, and the reaction then does
// nothing. A dialog set after the first show is not run, as the reaction is called only once.
void ResultsWindow::setRouteDialog(RouteDialog* dialog) {
  showReaction_ = [dialog = QPointer<RouteDialog>(dialog)] {
    if (dialog) dialog->exec();
  };
}

// Besides placing the cell, enters it in cells_ under its name. Names must be unique, since a
// second insert under the same name replaces the first and the earlier label would no longer be
// updated.
QLabel* ResultsWindow::MakeCell(QWidget* tab, const QString& name, int left, int top, int width,
                                const QString& text, Qt::Alignment alignment) {
  auto* cell = new QLabel(text, tab);
  cell->setObjectName(name);
  cell->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  cell->setLineWidth(1);
  cell->setAlignment(alignment | Qt::AlignVCenter);
  cell->setWordWrap(false);
  cell->setFixedSize(width, kCellHeight);
  cell->move(left, top);
  cells_.insert(name, cell);
  return cell;
}

// Labels made here are not entered in cells_, so changes of the sheet do not reach them.
QLabel* ResultsWindow::MakeLabel(QWidget* tab, const QString& name, const QString& text, int left,
                                 int top) {
  auto* label = new QLabel(text, tab);
  label->setObjectName(name);
  label->setFont(SansSerifFont(11, true));
  label->move(left, top);
  // Comes after setFont, so that the label is sized for the font it is shown in.
  label->adjustSize();
  return label;
}

// Draws the two frequency tables from their catalogue entries. The cells start with the
// catalogue's fixed texts; the constructor then puts the sheet's texts into the result cells.
void ResultsWindow::BuildFirstTab(QWidget* tab) {
  const auto cell = [&](std::string_view name, int left, int top, int width,
                        std::string_view text) {
    MakeCell(tab, FromUtf8(name), left, top, width, FromUtf8(text), Qt::AlignHCenter);
  };
  const auto table = [&](const FrequencyTable& t, const TableGeometry& g) {
    const FixedText& label = Info(t.clause).label;
    MakeLabel(tab, FromUtf8(label.name), FromUtf8(label.text), 0, g.labelTop);
    const FixedText* headers[3] = {&t.frequencyHeader, &t.excessHeader, &t.decreaseHeader};
    for (int row = 0; row < 3; ++row)
      cell(headers[row]->name, g.rowHeaderLefts[row], g.rowTops[row], kRowHeaderWidth,
           headers[row]->text);
    for (std::size_t i = 0; i < t.columns.size(); ++i) {
      const FrequencyColumn& column = t.columns[i];
      cell(column.header.name, g.headerLefts[i], g.rowTops[0], kColumnWidth, column.header.text);
      // Only the first column of clause 2.4 is narrower.
      const int excessWidth =
          t.clause == Clause::k2_4 && i == 0 ? kFirstExcessWidth2_4 : kColumnWidth;
      // The catalogue has to give an excess cell for each column. A decrease cell is optional and
      // is drawn only where CellAt finds one.
      const tch::Cell excess = *CellAt(t.clause, CellRow::kExcess, column.hz);
      cell(ControlName(excess), g.excessLefts[i], g.rowTops[1], excessWidth,
           Info(excess).fixedText);
      if (const std::optional<tch::Cell> decrease = CellAt(t.clause, CellRow::kDecrease, column.hz))
        cell(ControlName(*decrease), g.headerLefts[i], g.rowTops[2], kColumnWidth,
             Info(*decrease).fixedText);
    }
  };

  table(catalogue::kFrequencyResponseTable, kTable2_4);
  // Clause 2.4 also has one decrease cell for the whole band, which belongs to no single column
  // and so is placed outside the table lambda.
  cell(ControlName(tch::Cell::kResponseDecrease), kDecrease2_4.left(), kDecrease2_4.top(),
       kDecrease2_4.width(), {});
  table(catalogue::kGroupDelayTable, kTable3_8);
}

void ResultsWindow::BuildSecondTab(QWidget* tab) {
  BuildValueClauses(tab, Tab::kMainCharacteristics);
}

void ResultsWindow::BuildThirdTab(QWidget* tab) {
  BuildValueClauses(tab, Tab::kAdditionalCharacteristics);
}

// Goes through all clauses and takes those of the given tab, so the catalogue decides where a
// clause stands and the tables above only give its position. The value cells are made empty and
// get their texts from the sheet later in the constructor.
void ResultsWindow::BuildValueClauses(QWidget* tab, Tab which) {
  for (const ClauseInfo& clause : Clauses()) {
    if (clause.tab != which) continue;
    QLabel* label = MakeLabel(tab, FromUtf8(clause.label.name), FromUtf8(clause.label.text), 0,
                              LabelTopOf(clause.id));
    // Replaces the one-line size MakeLabel gave. The box starts at 80 and is 33 high, so it ends
    // at 113, above the next label at 120.
    if (clause.id == Clause::k2_7) {
      label->setWordWrap(true);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      label->setFixedSize(kWrappedLabel2_7);
    }
    for (tch::Cell cell : clause.cells) {
      const CellInfo& info = Info(cell);
      const ValueGeometry& g = GeometryOf(cell);
      // A caption shares the top of its cell, and captionLeft is used for captioned cells only.
      if (!info.caption.empty())
        MakeLabel(tab, FromUtf8(info.captionName), FromUtf8(info.caption), g.captionLeft, g.top);
      MakeCell(tab, FromUtf8(info.name), g.left, g.top, g.width, {}, Qt::AlignLeft);
    }
  }
}

// Subtracts the window's own centre from that of the free screen area. With an area 1920 wide
// starting at 0 and a window 649 wide, x is 959 - 324 = 635.
void ResultsWindow::CentreOnDesktop() {
  if (QScreen* screen = this->screen()) {
    const QRect desktop = screen->availableGeometry();
    move(desktop.center() - rect().center());
  }
}

// show() also comes through here, so the first showing is caught however it is asked for. Centring
// belongs to that first showing alone, so a window the user has moved stays where it was put.
void ResultsWindow::setVisible(bool visible) {
  if (visible && !shown_) {
    // The show reaction runs once, before the window becomes visible.
    shown_ = true;
    RunGuarded([this] { onFirstShown(); });
    CentreOnDesktop();
  }
  QWidget::setVisible(visible);
}

// With a route dialog set this blocks in exec(), so the results window appears only after that
// dialog is closed.
void ResultsWindow::onFirstShown() {
  if (showReaction_) showReaction_();
}

void ResultsWindow::onExitClicked() { close(); }

void ResultsWindow::onHelpClicked() { HelpContext(1); }

}  // namespace tch::ui
