// The results window: tabs, labels, cells, the sheet's texts in the cells,
// help and "Выход".
#include "ui/results/results_window.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "norms/result_sheet.h"
#include "ui_test_support.h"

using tch::ui::ResultsWindow;
using tch::ui::test::Child;
using tch::ui::test::Click;
using tch::ui::test::HelpRecorder;

namespace {

// A cell: name, tab (1..3), left, top, width, text at creation.
struct CellCase {
  // Object name of the label. cells() looks it up twice, within the tab page and through
  // CellLabel, and both must give the same object.
  const char* name;
  // Counted from 1, as in the page names TabSheet1 to TabSheet3, while QTabWidget counts its pages
  // from 0. In cells() it also decides the expected alignment.
  int tab;
  // Pixels from the corner of the tab page. The height has no field because cells() expects 17 for
  // every row of the table.
  int left, top, width;
  // UTF-8, decoded with fromUtf8 before comparing. An empty text marks a cell that the sheet fills
  // later; "0" marks a cell with a fixed value.
  const char* text;
};

// For clause 2.4 the table leaves out the excess cells StaticText4 to StaticText8, whose lefts
// cells() checks in a loop of its own. For clause 3.8 it takes the outer columns, 300 and 3400 Hz,
// and the 1900 Hz column with the cells on both sides of it, so a shift in the column step would
// show at the far end.
const CellCase kCells[] = {
    // Clause 2.4: row headers, frequency headers, excess row, decrease row.
    {"StaticText19", 1, 53, 58, 90, "Частота, Гц"},
    {"StaticText20", 1, 52, 76, 90, "Превышение, дБ"},
    {"StaticText21", 1, 51, 94, 90, "Cнижение, дБ"},
    {"Text1", 1, 144, 58, 31, "300"},
    {"Text2", 1, 176, 58, 31, "400"},
    {"Text3", 1, 208, 58, 31, "600"},
    {"StaticText17", 1, 239, 58, 31, "1020"},
    {"StaticText11", 1, 271, 58, 31, "1200"},
    {"StaticText16", 1, 431, 58, 31, "3400"},
    {"StaticText1", 1, 143, 76, 30, ""},
    {"StaticText2", 1, 174, 76, 31, ""},
    {"StaticText3", 1, 206, 76, 31, ""},
    {"StaticText18", 1, 239, 76, 31, "0"},
    {"StaticText9", 1, 431, 76, 31, ""},
    {"StaticText10", 1, 142, 94, 321, ""},
    // Clause 3.8.
    {"StaticText22", 1, 13, 202, 90, "Частота, Гц"},
    {"StaticText39", 1, 13, 220, 90, "Превышение, мс"},
    {"StaticText57", 1, 13, 238, 90, "Cнижение, мс"},
    {"StaticText23", 1, 104, 202, 31, "300"},
    {"StaticText31", 1, 359, 202, 31, "1900"},
    {"StaticText38", 1, 583, 202, 31, "3400"},
    {"StaticText40", 1, 104, 220, 31, ""},
    {"StaticText46", 1, 104, 238, 31, ""},
    {"StaticText49", 1, 359, 220, 31, "0"},
    {"StaticText79", 1, 359, 238, 31, "0"},
    {"StaticText48", 1, 327, 220, 31, ""},
    {"StaticText78", 1, 327, 238, 31, ""},
    {"StaticText50", 1, 391, 220, 31, ""},
    {"StaticText80", 1, 391, 238, 31, ""},
    {"StaticText56", 1, 583, 220, 31, ""},
    {"StaticText86", 1, 583, 238, 31, ""},
    // Second tab.
    {"StaticText60", 2, 560, 16, 64, ""},
    {"StaticText61", 2, 560, 48, 64, ""},
    {"StaticText62", 2, 560, 80, 64, ""},
    {"StaticText63", 2, 560, 120, 64, ""},
    // Third tab.
    {"StaticText64", 3, 424, 16, 81, ""},
    {"StaticText65", 3, 288, 40, 64, ""},
    {"StaticText66", 3, 216, 64, 64, ""},
    {"StaticText67", 3, 432, 112, 64, ""},
    {"StaticText68", 3, 432, 136, 64, ""},
    {"StaticText69", 3, 432, 160, 64, ""},
    {"StaticText70", 3, 384, 184, 64, ""},
    {"StaticText87", 3, 464, 184, 64, ""},
    {"StaticText71", 3, 184, 208, 64, ""},
    {"StaticText72", 3, 352, 232, 64, ""},
    {"StaticText73", 3, 160, 256, 64, ""},
};

// Has no size, since these captions are checked for position, font and text. The one caption with
// a fixed box, Label3, is measured separately in labels().
struct LabelCase {
  const char* name;
  int tab;
  int left, top;
  const char* text;
};

// The texts are compared exactly, so the double spaces after the clause numbers and inside the
// captions are part of what is expected.
const LabelCase kLabels[] = {
    {"Label16", 1, 0, 24, "2.4  Частотная характеристика остаточного затухания"},
    {"Label17", 1, 0, 168, "3.8  ГВП"},
    {"Label1", 2, 0, 16, "2.5  Среднеминутное значение псофометрической мощности шума, пВтОп"},
    {"Label2", 2, 0, 48,
     "2.6  Превышение уровеня псофометрической мощности шума при \"разовых\" измерениях"},
    {"Label3", 2, 0, 80,
     "2.7  Защищенность от внятных переходных влияний между прямым и  обратным направлениями "
     "передачи, дБ"},
    {"Label4", 2, 0, 120,
     "2.9  Защищенность сигнала от псофометрической мощности сопровождающих помех, дБ"},
    {"Label5", 3, 0, 16, "3.2  Уровень среднеминутной невзвешенной мощности шума, пВтО"},
    {"Label6", 3, 0, 40, "3.3  Превышение при \"разовых\" измерениях"},
    {"Label7", 3, 0, 64, "3.4  АХ (только  для каналов ТТ)"},
    {"Label8", 3, 0, 88, "3.5  Коэффициенты нелинейных искажений (только для каналов ТТ)"},
    {"Label9", 3, 344, 112, "суммарный"},
    {"Label10", 3, 312, 136, "по 3-й гармонике"},
    {"Label11", 3, 296, 160, "по продукту 2 f1 - f2"},
    {"Label12", 3, 0, 184, "3.6  Защищенность от продуктов паразитной модуляции, дБ"},
    {"Label13", 3, 0, 208, "3.7  Измерение частоты, Гц"},
    {"Label14", 3, 0, 232, "3.10  ИП, КП (СА, СФ) для сеансов с превышением, %"},
    {"Label15", 3, 0, 256, "3.14  Дрожание фазы"},
};

// Takes n from 1, as the case tables do. Passing the page on to Child as the root of the next
// search ties a control to its tab: a label put on another page does not satisfy the row.
QWidget* Tab(const ResultsWindow& form, int n) {
  return Child<QWidget>(&form, qPrintable(QStringLiteral("TabSheet%1").arg(n)));
}

}  // namespace

// Each test builds its own ResultsWindow, so texts set or sizes changed in one do not reach the
// next.
class ResultsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls a slot of this name once, before the first test function.
  void initTestCase() { tch::ui::test::QuietPlatformNotes(); }
  void windowAndTabs();
  void labels();
  void cells();
  void everyCellOfTheSheetIsShown();
  void sheetTextsAppearInTheirCells();
  void fixedSizeCellsDoNotFollowTheirText();
  void helpButtonAndHelpKeyAskForContextOne();
  void exitClosesTheWindow();
};

// Reads the window without showing it, so the sizes and positions must already hold after
// construction. The vertical layout adds up: the tabs end at 8 + 305 = 313, the buttons start at
// 328 and end at 353, within the client height of 362.
void ResultsWindowTest::windowAndTabs() {
  ResultsWindow form;
  QCOMPARE(form.windowTitle(), QStringLiteral("Расчётные нормы"));
  // The client area below the menu bar.
  QCOMPARE(form.clientArea()->size(), QSize(649, 362));
  // These are the families asked for, in order of preference, not the font the platform finally
  // picks, so the check passes on a machine without the first one. value(0) gives an empty string
  // for an empty list instead of failing on the index.
  QCOMPARE(form.font().families().value(0), QStringLiteral("MS Sans Serif"));
  QVERIFY(form.font().families().contains(QStringLiteral("Liberation Sans")));
  // pixelSize() is -1 for a font set in points, so this also proves that the size was given in
  // pixels and does not vary with the screen's resolution.
  QCOMPARE(form.font().pixelSize(), 11);
  // An ordinary frame with the usual buttons.
  QVERIFY(!(form.windowFlags() & Qt::CustomizeWindowHint));
  auto* exit = Child<QPushButton>(&form, "Button1");
  auto* help = Child<QPushButton>(&form, "Button2");
  auto* pages = Child<QTabWidget>(&form, "PageControl1");
  // QVERIFY leaves the function on failure, so a missing control is reported here and not
  // dereferenced below.
  QVERIFY(exit && help && pages);
  QCOMPARE(exit->text(), QStringLiteral("Выход"));
  QCOMPARE(exit->geometry(), QRect(264, 328, 80, 25));
  QCOMPARE(help->text(), QStringLiteral("Справка"));
  QCOMPARE(help->geometry(), QRect(560, 328, 75, 25));
  QCOMPARE(pages->geometry(), QRect(7, 8, 634, 305));
  QCOMPARE(pages->count(), 3);
  QCOMPARE(pages->tabText(0), QStringLiteral("АЧХ и ГВП"));
  QCOMPARE(pages->tabText(1), QStringLiteral("Основные  характеристики  канала"));
  QCOMPARE(pages->tabText(2), QStringLiteral("Дополнительные  характеристики  канала"));
  // Page n - 1 of the tab widget must be the very object named TabSheet n, since the other tests
  // reach the pages by name and would miss a swapped order.
  for (int n = 1; n <= 3; ++n) QCOMPARE(pages->widget(n - 1), Tab(form, n));
  // The window opens on the third tab, index 2.
  QCOMPARE(pages->currentIndex(), 2);
  // Tab order: "Выход", the tabs, "Справка".
  QCOMPARE(exit->nextInFocusChain(), static_cast<QWidget*>(pages));
}

// QVERIFY2 carries the control's name, so that a failure inside the loop tells which row of the
// table is wrong.
void ResultsWindowTest::labels() {
  ResultsWindow form;
  for (const LabelCase& c : kLabels) {
    auto* label = Child<QLabel>(Tab(form, c.tab), c.name);
    QVERIFY2(label != nullptr, c.name);
    QVERIFY2(label->text() == QString::fromUtf8(c.text), c.name);
    QVERIFY2(label->pos() == QPoint(c.left, c.top), c.name);
    QVERIFY2(label->font().bold(), c.name);
    QVERIFY2(label->font().pixelSize() == 11, c.name);
    // The missing frame is what sets a caption apart from a cell, which cells() expects with a
    // sunken panel.
    QVERIFY2(label->frameShape() == QFrame::NoFrame, c.name);
  }
  // 2.7 wraps in its box of two lines.
  auto* wrapped = Child<QLabel>(Tab(form, 2), "Label3");
  QVERIFY(wrapped->wordWrap());
  QCOMPARE(wrapped->size(), QSize(529, 33));
  // Two bounds together: at 529 pixels the text must need more than one line, or the wrapping
  // would go untested, and it must still fit the box's 33 pixels, or its end would be cut off.
  QVERIFY(wrapped->heightForWidth(529) > QFontMetrics(wrapped->font()).height());
  QVERIFY(wrapped->heightForWidth(529) <= 33);
}

// Compares the rows of kCells with the window as constructed, before anything is written to the
// sheet.
void ResultsWindowTest::cells() {
  ResultsWindow form;
  for (const CellCase& c : kCells) {
    auto* cell = Child<QLabel>(Tab(form, c.tab), c.name);
    QVERIFY2(cell != nullptr, c.name);
    // CellLabel is the lookup the other tests rely on, so it has to lead to the same label as the
    // search on the page.
    QVERIFY2(form.CellLabel(QLatin1String(c.name)) == cell, c.name);
    QVERIFY2(cell->geometry() == QRect(c.left, c.top, c.width, 17),
             qPrintable(QStringLiteral("%1 at %2,%3 %4x%5")
                            .arg(QLatin1String(c.name))
                            .arg(cell->x())
                            .arg(cell->y())
                            .arg(cell->width())
                            .arg(cell->height())));
    QVERIFY2(cell->text() == QString::fromUtf8(c.text), c.name);
    QVERIFY2(cell->frameShape() == QFrame::Panel && cell->frameShadow() == QFrame::Sunken, c.name);
    // alignment() holds the vertical flags as well; without the mask a vertically centred cell
    // would never equal a purely horizontal value.
    const Qt::Alignment horizontal = cell->alignment() & Qt::AlignHorizontal_Mask;
    QVERIFY2(horizontal == (c.tab == 1 ? Qt::AlignHCenter : Qt::AlignLeft), c.name);
    QVERIFY2(!cell->wordWrap(), c.name);
  }
  // The excess row of clause 2.4: the columns' lefts.
  const char* excess[] = {"StaticText4", "StaticText5", "StaticText6", "StaticText7",
                          "StaticText8"};
  // The step is 32 pixels: 271 stands under the 1200 Hz header, and 399 + 32 = 431 is the left of
  // StaticText9, the last cell of the row.
  const int lefts[] = {271, 303, 335, 367, 399};
  for (int i = 0; i < 5; ++i) QCOMPARE(form.CellLabel(QLatin1String(excess[i]))->x(), lefts[i]);
}

// Walks the lists of the norms code rather than the table above, so a cell added to the sheet
// without a label in the window fails here.
void ResultsWindowTest::everyCellOfTheSheetIsShown() {
  ResultsWindow form;
  for (tch::Cell id : tch::ResultCells()) {
    const std::string_view name = tch::ControlName(id);
    // A string_view need not end in a zero byte, so its length is passed along with the pointer.
    const QString cell = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    QVERIFY2(form.CellLabel(cell) != nullptr, qPrintable(cell));
    QVERIFY2(form.CellLabel(cell)->text().isEmpty(), qPrintable(cell));
  }
  // The fixed cells carry "0" from the start, with nothing written to the sheet.
  for (tch::Cell id : tch::FixedCells()) {
    const std::string_view name = tch::ControlName(id);
    const QString cell = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    QCOMPARE(form.CellLabel(cell)->text(), QStringLiteral("0"));
  }
}

// Writes to the sheet and reads the labels, with no refresh call between, so a SetText has to
// reach its label by itself.
void ResultsWindowTest::sheetTextsAppearInTheirCells() {
  ResultsWindow form;
  int i = 0;
  for (tch::Cell name : tch::ResultCells()) {
    // The running number makes the texts differ ("text 0", "text 1" and so on), so two cells wired
    // the wrong way round cannot pass.
    form.sheet().SetText(name, "text " + std::to_string(i++));
  }
  // The literal is split because a hex escape takes in as many hex digits as follow: unsplit, \xA0
  // would swallow the digits 575. The bytes C2 A0 become the single character U+00A0 in the label.
  form.sheet().SetText(tch::Cell::kPsophometricNoise,
                       "10\xC2\xA0"
                       "575,00");  // UTF-8, no-break space
  form.sheet().SetText(tch::Cell::kAmplitudeCharacteristic, "Не нормируется");
  i = 0;
  for (tch::Cell id : tch::ResultCells()) {
    const std::string_view name = tch::ControlName(id);
    const QString cell = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    QCOMPARE(form.CellLabel(cell)->text(), QString::fromUtf8(form.sheet().GetText(id)));
    ++i;
  }
  QCOMPARE(form.CellLabel(tch::Cell::kPsophometricNoise)->text(), QStringLiteral("10\u00A0575,00"));
  QCOMPARE(form.CellLabel(tch::Cell::kAmplitudeCharacteristic)->text(),
           QStringLiteral("Не нормируется"));
  // A fixed cell keeps its "0" after the whole list of result cells has been written.
  QCOMPARE(form.CellLabel(tch::Cell::kResponseExcess1020)->text(), QStringLiteral("0"));
}

// Tries both extremes, a text wider than the cell and an empty one, on a window that is shown, so
// that any layout or automatic sizing would have taken effect.
void ResultsWindowTest::fixedSizeCellsDoNotFollowTheirText() {
  ResultsWindow form;
  form.show();
  form.sheet().SetText(tch::Cell::kResponseExcess400, "a text much longer than the cell");
  form.sheet().SetText(tch::Cell::kTelegraphDistortionShare, "");
  QCOMPARE(form.CellLabel(tch::Cell::kResponseExcess400)->size(), QSize(31, 17));
  QCOMPARE(form.CellLabel(tch::Cell::kTelegraphDistortionShare)->size(), QSize(64, 17));
  // Enlarging the window must not stretch a cell either.
  form.resize(900, 600);
  QCOMPARE(form.CellLabel(tch::Cell::kResponseExcess400)->size(), QSize(31, 17));
}

// The recorder is in place before the window exists and collects the requests for help, each a
// file and a context number.
void ResultsWindowTest::helpButtonAndHelpKeyAskForContextOne() {
  HelpRecorder help;
  ResultsWindow form;
  form.show();
  form.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&form));
  Click(tch::ui::test::ResultsHelpButton(&form));
  // The help key anywhere in the window.
  QTest::keyClick(&form, Qt::Key_F1);
  // The key goes to a child widget here and to the tabs next, so help must work whichever control
  // has the focus.
  QTest::keyClick(tch::ui::test::ResultsExitButton(&form), Qt::Key_F1);
  QTest::keyClick(Child<QTabWidget>(&form, "PageControl1"), Qt::Key_F1);
  // One click and three key presses make exactly four requests; a fifth would mean that one press
  // was handled twice, for example by both a child and the window.
  QCOMPARE(help.requests.size(), std::size_t{4});
  for (const auto& [file, context] : help.requests) {
    QCOMPARE(file, tch::ui::HelpFile());
    QCOMPARE(context, 1);
  }
  // Asking for help leaves the results window open.
  QVERIFY(form.isVisible());
}

// The attribute is checked before the click, while the window is open; the click then has to hide
// the window before Click returns, as nothing is waited for afterwards.
void ResultsWindowTest::exitClosesTheWindow() {
  ResultsWindow form;
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  // Closed as the main window, whose closing ends the event processing
  // (the start-up test runs that to its end).
  QVERIFY(form.testAttribute(Qt::WA_QuitOnClose));
  Click(tch::ui::test::ResultsExitButton(&form));
  QVERIFY(!form.isVisible());
}

// Supplies main() with a QApplication. The moc include after it is needed because a class with
// Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(ResultsWindowTest)
#include "results_window_test.moc"
