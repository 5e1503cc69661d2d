// Taking results out of the results window: the cells select with the mouse,
// Ctrl+C copies the current tab as tab-separated text (or the selected part
// of a cell), and the window cannot shrink below its layout.
#include "ui/results/results_clipboard.h"

#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "norms/result_cells.h"
#include "norms/result_sheet.h"
#include "ui/results/results_window.h"
#include "ui_test_support.h"

using tch::ui::ResultsWindow;
using tch::ui::test::Child;

namespace {

// The window on screen and active, each result cell showing its own name.
class Window {
 public:
  Window() {
    form.setShowReaction({});
    for (tch::Cell cell : tch::ResultCells())
      form.sheet().SetText(cell, std::string(tch::ControlName(cell)));
    form.show();
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form)) qWarning("the window did not become active");
  }

  QTabWidget* tabs() const { return Child<QTabWidget>(&form, "PageControl1"); }

  // Ctrl+C on tab `index`; the clipboard's text afterwards.
  QString CopyTab(int index) {
    tabs()->setCurrentIndex(index);
    QApplication::clipboard()->clear();
    QTest::keyClick(&form, Qt::Key_C, Qt::ControlModifier);
    return QApplication::clipboard()->text();
  }

  ResultsWindow form;
};

QString Row(const QString& header, const QStringList& cells) {
  return header + u'\t' + cells.join(u'\t') + u'\n';
}

QStringList Names(std::initializer_list<int> numbers) {
  QStringList names;
  for (int n : numbers)
    names << (n == 0 ? QStringLiteral("0") : QStringLiteral("StaticText%1").arg(n));
  return names;
}

}  // namespace

class ResultsClipboardTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { tch::ui::test::QuietPlatformNotes(); }
  void ctrlCCopiesTheFirstTabOneLineATableRow();
  void ctrlCCopiesTheSecondAndThirdTabsLabelAndCells();
  void aSelectedPartOfACellIsCopiedAlone();
  void minimumSizeKeepsTheButtonsInView();
};

void ResultsClipboardTest::ctrlCCopiesTheFirstTabOneLineATableRow() {
  Window w;
  // 0 stands for the fixed cells at 1020 Hz and 1900 Hz.
  const QString expected =
      QStringLiteral("2.4  Частотная характеристика остаточного затухания\n") +
      Row(QStringLiteral("Частота, Гц"),
          QString("300 400 600 1020 1200 1600 2000 2600 3000 3400").split(u' ')) +
      Row(QStringLiteral("Превышение, дБ"), Names({1, 2, 3, 0, 4, 5, 6, 7, 8, 9})) +
      Row(QStringLiteral("Cнижение, дБ"), Names({10})) + QStringLiteral("3.8  ГВП\n") +
      Row(QStringLiteral("Частота, Гц"),
          QString("300 400 500 600 800 1000 1400 1600 1900 2200 2400 2800 3000 3200 3300 3400")
              .split(u' ')) +
      Row(QStringLiteral("Превышение, мс"),
          Names({40, 41, 42, 43, 44, 45, 47, 48, 0, 50, 51, 52, 53, 54, 55, 56})) +
      Row(QStringLiteral("Cнижение, мс"),
          Names({46, 58, 59, 74, 75, 76, 77, 78, 0, 80, 81, 82, 83, 84, 85, 86}));
  QCOMPARE(w.CopyTab(0), expected);
  // TabText gives the same, by the tab alone.
  QCOMPARE(tch::ui::TabText(w.tabs()->widget(0)), expected);
}

void ResultsClipboardTest::ctrlCCopiesTheSecondAndThirdTabsLabelAndCells() {
  Window w;
  // An empty cell stays an empty field, so that the columns keep in line.
  w.form.sheet().SetText(tch::Cell::kCrosstalkProtection, "");
  w.form.sheet().SetText(tch::Cell::kPsophometricNoise,
                         "10\xC2\xA0"
                         "575,00");
  QCOMPARE(
      w.CopyTab(1),
      QStringLiteral(
          "2.5  Среднеминутное значение псофометрической мощности шума, пВтОп\t10\u00A0575,00\n"
          "2.6  Превышение уровеня псофометрической мощности шума при \"разовых\" "
          "измерениях\tStaticText61\n"
          "2.7  Защищенность от внятных переходных влияний между прямым и  обратным "
          "направлениями передачи, дБ\t\n"
          "2.9  Защищенность сигнала от псофометрической мощности сопровождающих помех, "
          "дБ\tStaticText63\n"));
  QCOMPARE(
      w.CopyTab(2),
      QStringLiteral("3.2  Уровень среднеминутной невзвешенной мощности шума, пВтО\tStaticText64\n"
                     "3.3  Превышение при \"разовых\" измерениях\tStaticText65\n"
                     "3.4  АХ (только  для каналов ТТ)\tStaticText66\n"
                     "3.5  Коэффициенты нелинейных искажений (только для каналов ТТ)\n"
                     "суммарный\tStaticText67\n"
                     "по 3-й гармонике\tStaticText68\n"
                     "по продукту 2 f1 - f2\tStaticText69\n"
                     "3.6  Защищенность от продуктов паразитной модуляции, дБ\tStaticText70\t"
                     "StaticText87\n"
                     "3.7  Измерение частоты, Гц\tStaticText71\n"
                     "3.10  ИП, КП (СА, СФ) для сеансов с превышением, %\tStaticText72\n"
                     "3.14  Дрожание фазы\tStaticText73\n"));
}

void ResultsClipboardTest::aSelectedPartOfACellIsCopiedAlone() {
  Window w;
  w.tabs()->setCurrentIndex(2);
  QLabel* cell = w.form.CellLabel(tch::Cell::kUnweightedNoise);
  QVERIFY(cell->textInteractionFlags() & Qt::TextSelectableByMouse);
  QVERIFY(w.form.CellLabel(tch::Cell::kResponseExcess300)->textInteractionFlags() &
          Qt::TextSelectableByMouse);
  // A double click selects the word under the mouse, as in any text.
  QTest::mouseDClick(cell, Qt::LeftButton, {}, QPoint(8, cell->height() / 2));
  QVERIFY(cell->hasSelectedText());
  cell->setSelection(2, 4);  // "atic"
  QCOMPARE(cell->selectedText(), QStringLiteral("atic"));
  QApplication::clipboard()->clear();
  QTest::keyClick(cell, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("atic"));
  // With the selection gone, the whole tab again.
  cell->setSelection(0, 0);
  QTest::keyClick(cell, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QApplication::clipboard()->text(), tch::ui::TabText(w.tabs()->widget(2)));
}

void ResultsClipboardTest::minimumSizeKeepsTheButtonsInView() {
  Window w;
  // The menu bar stands above the 649 x 362 client area.
  QWidget* client = w.form.clientArea();
  w.form.resize(300, 200);
  QTRY_COMPARE(client->size(), QSize(649, 362));
  QVERIFY(w.form.height() > 362);
  for (const char* name : {"Button1", "Button2", "PageControl1"}) {
    QVERIFY2(client->rect().contains(Child<QWidget>(&w.form, name)->geometry()), name);
  }
  // Growing stays possible.
  w.form.resize(800, 500);
  QTRY_COMPARE(w.form.size(), QSize(800, 500));
}

QTEST_MAIN(ResultsClipboardTest)
#include "results_clipboard_test.moc"
