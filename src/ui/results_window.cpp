/*
 * Builds the results window by hand at fixed pixel positions and keeps its cells in step with the
 * result sheet. The constructor lets the three tab builders create the labels, and MakeCell enters
 * each cell in cells_ under its control name. The sheet's texts are then copied into the cells,
 * and an observer on the sheet passes on later changes through the same name lookup, so the tabs
 * must be built before either step. The first request to show the window runs the show reaction to
 * its end, then centres the window and lets it appear.
 */
#include "ui/results_window.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTabWidget>

#include "ui/app_services.h"
#include "ui/results_clipboard.h"
#include "ui/route_dialog.h"

namespace tch::ui {

namespace {

// The cell rows of the first tab are 18 pixels apart, so a height of 17 leaves one free pixel
// between them: a cell at top 58 ends before 75, and the next starts at 76.
constexpr int kCellHeight = 17;

}  // namespace

ResultsWindow::ResultsWindow(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Расчётные нормы"));
  setFont(SansSerifFont(11));
  resize(649, 362);
  // Shrinking the window would clip the tabs and the buttons.
  setMinimumSize(649, 362);

  exitButton_ = new QPushButton(QStringLiteral("Выход"), this);
  exitButton_->setObjectName(QStringLiteral("Button1"));
  exitButton_->setGeometry(264, 328, 80, 25);

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("PageControl1"));
  tabs_->setGeometry(7, 8, 634, 305);
  tabs_->setUsesScrollButtons(false);
  const QString captions[3] = {QStringLiteral("АЧХ и ГВП"),
                               QStringLiteral("Основные  характеристики  канала"),
                               QStringLiteral("Дополнительные  характеристики  канала")};
  QWidget* tabs[3];
  for (int i = 0; i < 3; ++i) {
    // Created without a parent; addTab hands the sheet to the tab widget, which then owns it
    // together with the labels made on it.
    tabs[i] = new QWidget;
    tabs[i]->setObjectName(QStringLiteral("TabSheet%1").arg(i + 1));
    // The sheets have the window's button-face background, on which the light
    // edge of a sunken cell shows.
    QPalette sheetPalette = tabs[i]->palette();
    sheetPalette.setColor(QPalette::Window, sheetPalette.color(QPalette::Button));
    tabs[i]->setPalette(sheetPalette);
    // The palette alone would not show: a child widget fills itself with its Window colour only
    // when this is on.
    tabs[i]->setAutoFillBackground(true);
    tabs_->addTab(tabs[i], captions[i]);
  }
  BuildFirstTab(tabs[0]);
  BuildSecondTab(tabs[1]);
  BuildThirdTab(tabs[2]);
  tabs_->setCurrentIndex(2);

  helpButton_ = new QPushButton(QStringLiteral("Справка"), this);
  helpButton_->setObjectName(QStringLiteral("Button2"));
  helpButton_->setGeometry(560, 328, 75, 25);

  setTabOrder(exitButton_, tabs_);
  setTabOrder(tabs_, helpButton_);

  connect(exitButton_, &QPushButton::clicked, this, Guarded([this] { onExitClicked(); }));
  connect(helpButton_, &QPushButton::clicked, this, Guarded([this] { onHelpClicked(); }));
  // The window's help context is 1: the help key anywhere in it asks for it.
  auto* helpKey = new QShortcut(QKeySequence(Qt::Key_F1), this);
  helpKey->setObjectName(QStringLiteral("HelpKey"));
  helpKey->setContext(Qt::WindowShortcut);
  connect(helpKey, &QShortcut::activated, this, Guarded([] { HelpContext(1); }));
  EnableCopyingResults(this, tabs_);

  // The cells show the sheet's texts.
  for (std::string_view name : ResultSheet::ResultCellNames()) {
    // A string_view need not end in a zero byte, so its length is passed along; the cast is there
    // because Qt sizes are signed.
    const QString cell = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    // Every result cell name needs a cell by now. value() gives null for an unknown name, and the
    // pointer is used unchecked, so a name added to the sheet also needs a cell in one of the
    // builders.
    cells_.value(cell)->setText(QString::fromUtf8(sheet_.GetText(name)));
  }
  // Captures this, so the destructor has to take the observer off again. Unlike the first fill
  // above, it skips a name that has no cell.
  sheet_.setObserver([this](std::string_view name, const std::string& text) {
    const QString cell = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    if (QLabel* label = cells_.value(cell)) label->setText(QString::fromUtf8(text));
  });
}

// sheet_ is declared before cells_ and so outlives it during destruction. Dropping the observer
// first makes sure that no text change can reach the window while its members are going away.
ResultsWindow::~ResultsWindow() { sheet_.setObserver({}); }

void ResultsWindow::setRouteDialog(RouteDialog* dialog) {
  // The QPointer turns null when the dialog is destroyed, and the reaction then does nothing. This
  // replaces any reaction set earlier, and the result of exec() is ignored, so the window appears
  // whether the dialog was accepted or cancelled.
  showReaction_ = [dialog = QPointer<RouteDialog>(dialog)] {
    if (dialog) dialog->exec();
  };
}

// Makes a sunken cell owned by `tab` and enters it in cells_. Names must be unique across all
// three tabs: a second insert under the same name would replace the first, whose label would stay
// on screen but no longer receive texts. `alignment` gives only the horizontal part.
QLabel* ResultsWindow::MakeCell(QWidget* tab, const QString& name, int left, int top, int width,
                         const QString& text, Qt::Alignment alignment) {
  auto* cell = new QLabel(text, tab);
  cell->setObjectName(name);
  cell->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  cell->setLineWidth(1);
  cell->setAlignment(alignment | Qt::AlignVCenter);
  cell->setWordWrap(false);
  // The size doesn't follow the text, so a text wider than the cell is cut off instead of pushing
  // over its neighbour.
  cell->setFixedSize(width, kCellHeight);
  cell->move(left, top);
  cells_.insert(name, cell);
  return cell;
}

// Makes a caption, which is not entered in cells_ and so can't be found through Cell().
QLabel* ResultsWindow::MakeLabel(QWidget* tab, const QString& name, const QString& text, int left,
                          int top) {
  auto* label = new QLabel(text, tab);
  label->setObjectName(name);
  label->setFont(SansSerifFont(11, true));
  label->move(left, top);
  // No layout manages the tab, so the label must size itself, and only after the font is set,
  // since the font decides the size.
  label->adjustSize();
  return label;
}

void ResultsWindow::BuildFirstTab(QWidget* tab) {
  const Qt::Alignment centre = Qt::AlignHCenter;
  auto cell = [&](const char* name, int left, int top, int width, const QString& text = {}) {
    MakeCell(tab, QLatin1String(name), left, top, width, text, centre);
  };

  // Clause 2.4.
  MakeLabel(tab, QStringLiteral("Label16"),
            QStringLiteral("2.4  Частотная характеристика остаточного затухания"), 0, 24);
  cell("StaticText19", 53, 58, 90, QStringLiteral("Частота, Гц"));
  cell("StaticText20", 52, 76, 90, QStringLiteral("Превышение, дБ"));
  cell("StaticText21", 51, 94, 90, QStringLiteral("Cнижение, дБ"));  // Latin C
  // The header and the value cell of one frequency have separate left edges because they differ by
  // up to two pixels: at 400 Hz they are 176 and 174.
  struct Column24 {
    const char* header;
    const char* frequency;
    int left;
    const char* excess;
    int excessLeft;
  };
  const Column24 columns24[] = {
      {"Text1", "300", 144, "StaticText1", 143},
      {"Text2", "400", 176, "StaticText2", 174},
      {"Text3", "600", 208, "StaticText3", 206},
      {"StaticText17", "1020", 239, "StaticText18", 239},
      {"StaticText11", "1200", 271, "StaticText4", 271},
      {"StaticText12", "1600", 303, "StaticText5", 303},
      {"StaticText13", "2000", 335, "StaticText6", 335},
      {"StaticText14", "2600", 367, "StaticText7", 367},
      {"StaticText15", "3000", 399, "StaticText8", 399},
      {"StaticText16", "3400", 431, "StaticText9", 431},
  };
  for (const Column24& c : columns24) {
    cell(c.header, c.left, 58, 31, QLatin1String(c.frequency));
    // The first cell is one pixel narrower: 143 + 30 = 173 stops short of the next cell at 174.
    // The string_view makes this a comparison of characters, not of pointers.
    cell(c.excess, c.excessLeft, 76, std::string_view(c.excess) == "StaticText1" ? 30 : 31);
  }
  // One cell serves all ten frequencies: it runs from 142 to 463, just past the last column's end
  // at 431 + 31 = 462.
  cell("StaticText10", 142, 94, 321);

  // Clause 3.8.
  MakeLabel(tab, QStringLiteral("Label17"), QStringLiteral("3.8  ГВП"), 0, 168);
  cell("StaticText22", 13, 202, 90, QStringLiteral("Частота, Гц"));
  cell("StaticText39", 13, 220, 90, QStringLiteral("Превышение, мс"));
  cell("StaticText57", 13, 238, 90, QStringLiteral("Cнижение, мс"));  // Latin C
  struct Column38 {
    const char* header;
    const char* frequency;
    const char* excess;
    const char* decrease;
  };
  // The names are written out because their numbers don't run evenly: StaticText46 is the decrease
  // at 300 Hz, so the excess row jumps from 45 to 47 and the decrease row from 46 to 58.
  const Column38 columns38[] = {
      {"StaticText23", "300", "StaticText40", "StaticText46"},
      {"StaticText24", "400", "StaticText41", "StaticText58"},
      {"StaticText25", "500", "StaticText42", "StaticText59"},
      {"StaticText26", "600", "StaticText43", "StaticText74"},
      {"StaticText27", "800", "StaticText44", "StaticText75"},
      {"StaticText28", "1000", "StaticText45", "StaticText76"},
      {"StaticText29", "1400", "StaticText47", "StaticText77"},
      {"StaticText30", "1600", "StaticText48", "StaticText78"},
      {"StaticText31", "1900", "StaticText49", "StaticText79"},
      {"StaticText32", "2200", "StaticText50", "StaticText80"},
      {"StaticText33", "2400", "StaticText51", "StaticText81"},
      {"StaticText34", "2800", "StaticText52", "StaticText82"},
      {"StaticText35", "3000", "StaticText53", "StaticText83"},
      {"StaticText36", "3200", "StaticText54", "StaticText84"},
      {"StaticText37", "3300", "StaticText55", "StaticText85"},
      {"StaticText38", "3400", "StaticText56", "StaticText86"},
  };
  // Paired with columns38 by index, so both need the same 16 entries in the same order; 1900 Hz is
  // entry 8 and stands at 359.
  const int lefts38[] = {104, 136, 168, 199, 231, 263, 295, 327,
                         359, 391, 423, 455, 487, 519, 551, 583};
  for (std::size_t i = 0; i < std::size(columns38); ++i) {
    const Column38& c = columns38[i];
    cell(c.header, lefts38[i], 202, 31, QLatin1String(c.frequency));
    cell(c.excess, lefts38[i], 220, 31);
    cell(c.decrease, lefts38[i], 238, 31);
  }

  // The fixed cells at 1020 Hz and 1900 Hz.
  for (std::string_view name : ResultSheet::FixedCellNames()) {
    const QString cellName = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    // Runs while only the first tab exists, so every fixed cell must be one of those made above;
    // the pointer is not checked.
    cells_.value(cellName)->setText(QString::fromUtf8(sheet_.GetText(name)));
  }
}

void ResultsWindow::BuildSecondTab(QWidget* tab) {
  const Qt::Alignment left = Qt::AlignLeft;
  MakeLabel(tab, QStringLiteral("Label1"),
            QStringLiteral("2.5  Среднеминутное значение псофометрической мощности шума, пВтОп"), 0,
            16);
  MakeCell(tab, QStringLiteral("StaticText60"), 560, 16, 64, {}, left);
  MakeLabel(tab, QStringLiteral("Label2"),
            QStringLiteral("2.6  Превышение уровеня псофометрической мощности шума при "
                           "\"разовых\" измерениях"),
            0, 48);
  MakeCell(tab, QStringLiteral("StaticText61"), 560, 48, 64, {}, left);
  QLabel* label3 =
      MakeLabel(tab, QStringLiteral("Label3"),
                QStringLiteral("2.7  Защищенность от внятных переходных влияний между прямым и  "
                               "обратным направлениями передачи, дБ"),
                0, 80);
  // MakeLabel sized this caption for a single line. Wrapping it within 529 pixels keeps it left of
  // the value cells at 560, and the height of 33 ends it at 113, above the next caption at 120.
  label3->setWordWrap(true);
  label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label3->setFixedSize(529, 33);
  MakeCell(tab, QStringLiteral("StaticText62"), 560, 80, 64, {}, left);
  MakeLabel(tab, QStringLiteral("Label4"),
            QStringLiteral(
                "2.9  Защищенность сигнала от псофометрической мощности сопровождающих помех, дБ"),
            0, 120);
  MakeCell(tab, QStringLiteral("StaticText63"), 560, 120, 64, {}, left);
}

void ResultsWindow::BuildThirdTab(QWidget* tab) {
  const Qt::Alignment left = Qt::AlignLeft;
  struct Row {
    const char* label;
    const char* text;
    int labelLeft;
    int top;
  };
  const Row rows[] = {
      {"Label5", "3.2  Уровень среднеминутной невзвешенной мощности шума, пВтО", 0, 16},
      {"Label6", "3.3  Превышение при \"разовых\" измерениях", 0, 40},
      {"Label7", "3.4  АХ (только  для каналов ТТ)", 0, 64},
      {"Label8", "3.5  Коэффициенты нелинейных искажений (только для каналов ТТ)", 0, 88},
      {"Label9", "суммарный", 344, 112},
      {"Label10", "по 3-й гармонике", 312, 136},
      {"Label11", "по продукту 2 f1 - f2", 296, 160},
      {"Label12", "3.6  Защищенность от продуктов паразитной модуляции, дБ", 0, 184},
      {"Label13", "3.7  Измерение частоты, Гц", 0, 208},
      {"Label14", "3.10  ИП, КП (СА, СФ) для сеансов с превышением, %", 0, 232},
      {"Label15", "3.14  Дрожание фазы", 0, 256},
  };
  for (const Row& row : rows) {
    // Control names are plain ASCII, but the captions are Cyrillic and must be decoded as UTF-8.
    MakeLabel(tab, QLatin1String(row.label), QString::fromUtf8(row.text), row.labelLeft, row.top);
  }
  struct ResultCell {
    const char* name;
    int left;
    int top;
    int width;
  };
  // Each top repeats that of the caption it belongs to. The row at 88 only heads the three rows
  // below it and has no cell, while the row at 184 has two, at 384 and 464.
  const ResultCell results[] = {
      {"StaticText64", 424, 16, 81},  {"StaticText65", 288, 40, 64},
      {"StaticText66", 216, 64, 64},  {"StaticText67", 432, 112, 64},
      {"StaticText68", 432, 136, 64}, {"StaticText69", 432, 160, 64},
      {"StaticText70", 384, 184, 64}, {"StaticText87", 464, 184, 64},
      {"StaticText71", 184, 208, 64}, {"StaticText72", 352, 232, 64},
      {"StaticText73", 160, 256, 64},
  };
  for (const ResultCell& c : results) {
    MakeCell(tab, QLatin1String(c.name), c.left, c.top, c.width, {}, left);
  }
}

void ResultsWindow::CentreOnDesktop() {
  if (QScreen* screen = this->screen()) {
    const QRect desktop = screen->availableGeometry();
    // Both centres are taken so that a screen not starting at 0,0 works too. With an available
    // area of 1920 by 1040 at the origin, 959,519 less 324,180 puts the window at 635,339.
    move(desktop.center() - rect().center());
  }
}

void ResultsWindow::setVisible(bool visible) {
  if (visible && !shown_) {
    // The show reaction runs once, before the window becomes visible.
    shown_ = true;
    RunGuarded([this] { onFirstShown(); });
    CentreOnDesktop();
  }
  QWidget::setVisible(visible);
}

void ResultsWindow::onFirstShown() {
  // Without a reaction the window simply appears; calling an empty std::function would throw.
  if (showReaction_) showReaction_();
}

void ResultsWindow::onExitClicked() { close(); }

void ResultsWindow::onHelpClicked() { HelpContext(1); }

}  // namespace tch::ui
