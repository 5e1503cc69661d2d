// The route entry dialog: its controls, its configurations reached by the
// user's actions, the reactions, the stations each press captures, the
// number and length fields, and CalculateNorms with and without norm tables.
#include "ui/route/route_dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>
#include <memory>

#include "norms/result_sheet.h"
#include "support/fixtures.h"
#include "support/mixed_route.h"
#include "tables/norm_table.h"
#include "ui/route/spin_edit.h"
#include "ui_test_support.h"

using tch::ui::RouteDialog;
using tch::ui::SpinEdit;
using tch::ui::test::Child;
using tch::ui::test::ChooseItem;
using tch::ui::test::Click;
using tch::ui::test::HelpRecorder;
using tch::ui::test::MessageRecorder;
using tch::ui::test::RecordedRoute;
using tch::ui::test::TypeInto;

namespace {

using Dialog = tch::ui::test::ShownRouteDialog;
using tch::ui::StationKind;
constexpr StationKind kTransit = StationKind::kTransit;
constexpr StationKind kTerminal = StationKind::kTerminal;

// One configuration of the dialog, control by control: -1 is "nothing
// selected"; the length as the field shows it.
struct Configuration {
  // Kind given by the selected item of the station type group. On a first or far terminal station
  // it is kTerminal, and after an ordinary press it is kTransit.
  StationKind stationType;
  bool stationTypeEnabled;
  int transit;
  // One flag covers the list and both of its labels, so a state where a list and its label differ
  // cannot be described here. That is why the test of a transit type other than "ТЧ" checks its
  // controls one by one.
  bool transitEnabled;
  int receive;
  bool receiveEnabled;
  int transmit;
  bool transmitEnabled;
  int line;
  bool lineEnabled;
  // Compared as text and not as a number, so an edit that has not been clamped yet would show up
  // as a difference.
  const char* length;
  bool lengthEnabled;
};

// Compares the whole dialog with one expected state. The QVERIFY2 sits inside the lambda, so a
// mismatch returns from the lambda alone: the remaining controls are still checked, and one run
// can report several differences. The caller goes on as well. The argument named where is put
// before each message to tell the calls of one test apart.
void CheckConfiguration(const Dialog& d, const Configuration& c, const char* where) {
  const QByteArray at = where;
  auto check = [&](bool ok, const char* what) { QVERIFY2(ok, (at + ": " + what).constData()); };
  check(d.form.stationKind() == c.stationType, "RadioGroup1 item");
  check(d.stationKindGroup()->isEnabled() == c.stationTypeEnabled, "RadioGroup1 enabled");
  check(d.transitList()->currentIndex() == c.transit, "ComboBox2 selection");
  check(d.transitList()->isEnabled() == c.transitEnabled, "ComboBox2 enabled");
  check(d.transitLabelTop()->isEnabled() == c.transitEnabled, "Label3 enabled");
  check(d.transitLabelBottom()->isEnabled() == c.transitEnabled, "Label4 enabled");
  check(d.receiveList()->currentIndex() == c.receive, "ComboBox1 selection");
  check(d.receiveList()->isEnabled() == c.receiveEnabled, "ComboBox1 enabled");
  check(d.receiveLabel()->isEnabled() == c.receiveEnabled, "Label2 enabled");
  check(d.transmitList()->currentIndex() == c.transmit, "ComboBox3 selection");
  check(d.transmitList()->isEnabled() == c.transmitEnabled, "ComboBox3 enabled");
  check(d.transmitLabel()->isEnabled() == c.transmitEnabled, "Label5 enabled");
  check(d.lineList()->currentIndex() == c.line, "ComboBox4 selection");
  check(d.lineList()->isEnabled() == c.lineEnabled, "ComboBox4 enabled");
  check(d.lineLabel()->isEnabled() == c.lineEnabled, "Label7 enabled");
  check(d.lengthText() == QLatin1String(c.length), "CSpinEdit1 text");
  check(d.length()->isEnabled() == c.lengthEnabled, "CSpinEdit1 enabled");
  check(d.lengthLabel()->isEnabled() == c.lengthEnabled, "Label8 enabled");
  // Always: the number field enabled; "<- Назад" from the second station on.
  check(d.number()->isEnabled(), "MaskEdit1 enabled");
  check(d.backButton()->isEnabled() == !d.form.route().empty(),
        "Button1 enabled from the second station on");
}

// Walks the linked list from the head and copies the stations in order, so index 0 is the first
// station entered. An empty route gives an empty vector.
std::vector<tch::Station> Stations(const tch::Route& route) {
  std::vector<tch::Station> out;
  for (const tch::Station* s = route.head(); s != nullptr; s = s->next) out.push_back(*s);
  return out;
}

// The values one station should hold, in the order the rows below rely on. For example {21153,
// true, 0, -1, 1, 5, 250} is terminal station 21153 with transit type 0, no receive equipment,
// transmit item 1, line item 5 and 250 km. The numbers are list positions, with -1 for an empty
// selection.
struct Expected {
  int number;
  bool isTerminal;
  int transit, receive, transmit, line, length;
};

// Stops at the first field that differs, but returns only from this helper, so the calling test
// continues with its next line. The position counts from 1 and serves the message alone. The
// actual value is added to the numeric messages because QVERIFY2 would not print it.
void CheckStation(const tch::Station& s, const Expected& e, int position) {
  const QByteArray at = "station " + QByteArray::number(position);
  QVERIFY2(s.number == e.number, (at + " number " + QByteArray::number(s.number)).constData());
  QVERIFY2(s.isTerminal == e.isTerminal, (at + " isTerminal").constData());
  QVERIFY2(s.transitType == e.transit,
           (at + " transitType " + QByteArray::number(s.transitType)).constData());
  QVERIFY2(s.receiveEquipment == e.receive,
           (at + " receiveEquipment " + QByteArray::number(s.receiveEquipment)).constData());
  QVERIFY2(s.transmitEquipment == e.transmit,
           (at + " transmitEquipment " + QByteArray::number(s.transmitEquipment)).constData());
  QVERIFY2(s.lineEquipment == e.line,
           (at + " lineEquipment " + QByteArray::number(s.lineEquipment)).constData());
  QVERIFY2(s.lengthKm == e.length,
           (at + " lengthKm " + QByteArray::number(s.lengthKm)).constData());
}

// One letter from the block U+0400 to U+04FF is enough. Cyrillic and Latin have letters that look
// the same on screen, so a wrong one in an item text can be found only by its code.
bool HasCyrillic(const QString& text) {
  return text.contains(QRegularExpression(QStringLiteral("[\\x{0400}-\\x{04FF}]")));
}
// Looks for unaccented letters only. Digits, quotes and dashes count for neither alphabet, so an
// item without letters passes both tests.
bool HasLatin(const QString& text) {
  return text.contains(QRegularExpression(QStringLiteral("[A-Za-z]")));
}

}  // namespace

// Qt Test runs the private slots in the order of declaration, with initTestCase once before the
// others and a slot ending in _data before the test it feeds. The tests share no members: each
// builds its own dialog, so none depends on what an earlier one entered.
class RouteDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { tch::ui::test::QuietPlatformNotes(); }
  void controlsAsLaidOut();
  void fontsWithFallbacks();
  void stationListHeaderAsATreeHasIt();
  void selectionLists();
  void tabOrderAsTheUserMeetsIt();
  void noCloseBoxNorEscapeEnterGoesOn();
  void enterTakesTheLengthAsAClickDoes();
  void configurationsReachedByTheUser();
  void transitTypeOtherThanTchClearsBothEquipmentLists();
  void receiveEquipmentSetsTchAndNothingElse();
  void listSetFromCodeRunsNoReaction();
  void stationTypeGroupRunsItsReactionOnlyOnAChange();
  void pgThenTerminalStoresNoReceiveEquipment();
  void firstPressStoresTheFirstStation();
  void stationsCapturedByEachPress();
  void transitWithoutTypeIsStoredAsMinusOne();
  void numberFieldFailureAppendsNothing();
  void numberFieldFailureOnTheCompletingPress();
  void leadingUnfilledPositionsAreDropped();
  void lengthTypedOutOfRangeIsClampedOnTheClick();
  void lengthFieldOnLosingTheFocus_data();
  void lengthFieldOnLosingTheFocus();
  void lengthFieldArrows();
  void completedRouteFillsTheCellsAndCloses();
  void missingTablesKeepTheDialogAndAppendTheTerminalAgain();
  void helpButtonAsksForContextOne();
  void mixedRouteEnteredByTheUserComputesEveryCell();
};

void RouteDialogTest::controlsAsLaidOut() {
  Dialog d;
  QCOMPARE(d.form.windowTitle(), QStringLiteral("Ввод трассы"));
  // The controls' 543 × 470 and, under them, the list of entered stations.
  QCOMPARE(d.form.size(), QSize(543, 630));
  // A row of the layout table. A null text means that the widget has no plain caption to compare
  // here, while an empty hint is a real expectation: the tool tip must be empty.
  struct Control {
    const char* name;
    QRect geometry;
    const char* text;
    const char* hint;
  };
  // Geometry is compared exactly and relative to the widget's parent. The doubled spaces in the
  // hints are part of the expected text.
  const Control controls[] = {
      {"MaskEdit1", {272, 8, 65, 30}, nullptr, "Пятизначный  номер  станции"},
      {"ComboBox1", {0, 248, 209, 21}, nullptr, "Выберите  из  списка  тип  оборудования"},
      {"ComboBox2", {232, 184, 73, 21}, nullptr, "Выберите  из  списка  тип  транзита"},
      {"ComboBox3", {328, 248, 209, 21}, nullptr, "Выберите  из  списка  тип  оборудования"},
      {"RadioGroup1", {192, 40, 129, 73}, nullptr, "Выберите  тип  станции"},
      {"ComboBox4",
       {216, 344, 209, 21},
       nullptr,
       "Выиберите  из  списка  тип  линейного  оборудования"},
      {"CSpinEdit1", {216, 384, 81, 22}, nullptr, "Длина  линейного  тракта"},
      {"Button1", {64, 440, 75, 25}, "<- Назад", "Предыдущая  станция"},
      {"Button2", {368, 440, 75, 25}, "Дальше ->", "Следующая  станция"},
      {"Button3", {216, 440, 75, 25}, "Справка", ""},
      {"Label1", {184, 8, 76, 22}, "Станция", ""},
      {"Label2", {64, 208, 47, 19}, "Прием", ""},
      {"Label3", {248, 128, 28, 19}, "Тип", ""},
      {"Label4", {232, 152, 72, 19}, "транзита", ""},
      {"Label5", {384, 208, 66, 19}, "Передача", ""},
      {"Label6", {192, 304, 147, 22}, "Линейный тракт", ""},
      {"Label7", {32, 344, 168, 19}, "Линейное оборудование", ""},
      {"Label8", {120, 384, 72, 19}, "Длина, км", ""},
  };
  for (const Control& c : controls) {
    QWidget* w = Child<QWidget>(&d.form, c.name);
    QVERIFY2(w != nullptr, c.name);
    QVERIFY2(w->geometry() == c.geometry, c.name);
    QVERIFY2(w->toolTip() == QString::fromUtf8(c.hint), c.name);
    // Skips the fields, lists and groups. It also guards the cast below: a row with a text has to
    // name a label or a push button, because for another kind of widget the cast gives null and
    // the call on it would crash.
    if (c.text == nullptr) continue;
    if (auto* label = qobject_cast<QLabel*>(w)) {
      QVERIFY2(label->text() == QString::fromUtf8(c.text), c.name);
      // A bit test, so the vertical part of the alignment is left open.
      QVERIFY2(label->alignment() & Qt::AlignHCenter, c.name);
    } else {
      QVERIFY2(qobject_cast<QPushButton*>(w)->text() == QString::fromUtf8(c.text), c.name);
    }
  }
  QCOMPARE(d.stationKindGroup()->title(), QStringLiteral("Тип станции"));
  QCOMPARE(d.transitItem()->text(), QStringLiteral("Транзитная"));
  QCOMPARE(d.terminalItem()->text(), QStringLiteral("Оконечная"));
  QCOMPARE(d.number()->displayText(), QStringLiteral("21153"));
  QCOMPARE(d.number()->maxLength(), 5);
  // The range 0 to 1000 is what the length tests further down rely on when they expect 5000 to
  // become 1000 and -12 to become 0.
  QCOMPARE(d.length()->minimum(), 0);
  QCOMPARE(d.length()->maximum(), 1000);
  QCOMPARE(d.length()->increment(), 1);

  // The focus chain runs through the controls in the order above, both
  // items of the station type group at its place.
  const QStringList order = {"MaskEdit1",        "ComboBox1",        "ComboBox2", "ComboBox3",
                             "RadioGroup1Item0", "RadioGroup1Item1", "ComboBox4", "CSpinEdit1",
                             "Button1",          "Button2",          "Button3"};
  // Collects the names in the order in which the focus chain reaches them. The chain also holds
  // widgets that are not in the list, such as labels, and these are passed over. Unlike TabStops,
  // this walk ignores whether a control is enabled, so it sees all eleven at once.
  QStringList chain;
  QWidget* w = d.number();
  // Qt links the focus chain into a ring, so starting at the number field and stopping on the
  // return to it visits the whole window once. The body has to run before the test, since the
  // start is also the end.
  do {
    if (order.contains(w->objectName()) && !chain.contains(w->objectName())) {
      chain << w->objectName();
    }
    w = w->nextInFocusChain();
  } while (w != d.number());
  QCOMPARE(chain, order);
}

// The controls Tab visits from the number field until it comes back to it.
QStringList TabStops(const Dialog& d) {
  // Presses real Tab keys, so disabled controls are left out and the result depends on the
  // dialog's current state. The focus is left wherever the walk ends.
  QStringList stops;
  d.number()->setFocus(Qt::TabFocusReason);
  // The limit ends the walk if Tab never leads back to the number field. The longest expected list
  // has ten stops, so 20 leaves ample room and a wrong cycle shows up as an overlong list.
  for (int i = 0; i < 20; ++i) {
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr) break;
    // The focus may be on an inner widget without a name of its own. Climbing to the nearest named
    // parent reports the stop under the control that the test knows, and "?" marks a stop with no
    // named parent at all.
    QWidget* named = focus;
    while (named != nullptr && named->objectName().isEmpty()) named = named->parentWidget();
    stops << (named != nullptr ? named->objectName() : QStringLiteral("?"));
    QTest::keyClick(focus, Qt::Key_Tab);
    // Tested after the key press, so the number field is listed once, at the start, and not again
    // at the end.
    if (QApplication::focusWidget() == d.number()) break;
  }
  return stops;
}

void RouteDialogTest::tabOrderAsTheUserMeetsIt() {
  MessageRecorder messages;
  Dialog d;
  // The first station: the receive side, transit type and station type are
  // locked, "<- Назад" too.
  QCOMPARE(TabStops(d), QStringList({"MaskEdit1", "ComboBox3", "ComboBox4", "CSpinEdit1", "Button2",
                                     "Button3"}));
  // A transmit item is chosen before the press, but the next station starts with empty lists. The
  // second walk therefore shows the transit station as it opens.
  ChooseItem(d.transmitList(), 1);
  d.Next();
  // A transit station: every control, "Тип станции" between "Передача" and
  // the line equipment, on its selected item "Транзитная".
  QCOMPARE(TabStops(d),
           QStringList({"MaskEdit1", "ComboBox1", "ComboBox2", "ComboBox3", "RadioGroup1Item0",
                        "ComboBox4", "CSpinEdit1", "Button1", "Button2", "Button3"}));
  // The far terminal station: the group on "Оконечная", at the same place.
  Click(d.terminalItem());
  QCOMPARE(TabStops(d), QStringList({"MaskEdit1", "ComboBox1", "RadioGroup1Item1", "Button1",
                                     "Button2", "Button3"}));
  QVERIFY(messages.messages.isEmpty());
}

void RouteDialogTest::fontsWithFallbacks() {
  Dialog d;
  struct FontCase {
    const char* name;
    const char* family;
    const char* fallback;
    int pixels;
    bool bold, italic;
  };
  const FontCase cases[] = {
      {"Form2", "MS Sans Serif", "Liberation Sans", 11, false, false},
      {"ComboBox4", "MS Sans Serif", "Liberation Sans", 11, false, false},
      {"Button2", "MS Sans Serif", "Liberation Sans", 11, false, false},
      {"MaskEdit1", "Times New Roman", "Liberation Serif", 19, true, false},
      {"Label1", "Times New Roman", "Liberation Serif", 19, true, false},
      {"Label6", "Times New Roman", "Liberation Serif", 19, true, false},
      {"Label2", "Times New Roman", "Liberation Serif", 16, true, true},
      {"Label8", "Times New Roman", "Liberation Serif", 16, true, true},
      {"RadioGroup1", "Times New Roman", "Liberation Serif", 16, true, true},
      {"RadioGroup1Item0", "Times New Roman", "Liberation Serif", 16, true, true},
  };
  for (const FontCase& c : cases) {
    // A lookup among the form's children cannot return the form itself, so its row is handled
    // apart.
    const QWidget* w =
        std::string_view(c.name) == "Form2" ? &d.form : Child<QWidget>(&d.form, c.name);
    const QFont font = w->font();
    // The Windows family must come first, so that it wins where it is installed. The fallback may
    // stand anywhere in the list.
    QVERIFY2(font.families().value(0) == QLatin1String(c.family), c.name);
    QVERIFY2(font.families().contains(QLatin1String(c.fallback)), c.name);
    QVERIFY2(font.pixelSize() == c.pixels, c.name);
    QVERIFY2(font.bold() == c.bold && font.italic() == c.italic, c.name);
    // Without the Windows families, the free ones are used.
    const QString used = QFontInfo(font).family();
    // QFontInfo gives the family actually used on this machine, not the one asked for. Either of
    // the two is accepted, so the test passes with or without the Windows fonts, while a third
    // family fails and is named in the message.
    QVERIFY2(used == QLatin1String(c.family) || used == QLatin1String(c.fallback),
             qPrintable(QStringLiteral("%1 drawn in %2").arg(QLatin1String(c.name), used)));
    // Every letter of the dialog is in the Liberation fonts: drawn in one,
    // no further fonts are looked for.
    if (used.startsWith(QLatin1String("Liberation")))
      QVERIFY2(font.styleStrategy() & QFont::NoFontMerging, c.name);
  }
}

// The station list's header, measured in the list's font rather than bold
// as Qt measures one: as high as Qt's own header of the same sections, and
// its titles placed as a tree places them.
void RouteDialogTest::stationListHeaderAsATreeHasIt() {
  Dialog d;
  auto* list = Child<QTreeWidget>(&d.form, "StationList");
  QVERIFY(list != nullptr);
  // A plain Qt header over the same model and font gives the reference height. Comparing the two
  // keeps a pixel height, which depends on the font and the style, out of the test.
  QHeaderView qtHeader(Qt::Horizontal);
  qtHeader.setModel(list->model());
  qtHeader.setFont(list->header()->font());
  QCOMPARE(list->header()->sizeHint().height(), qtHeader.sizeHint().height());
  QCOMPARE(list->header()->defaultAlignment(), Qt::AlignLeft | Qt::AlignVCenter);
  QCOMPARE(list->header()->sectionSize(1), 46);
}

// The position of an item matters as much as its text, because a station stores the position:
// choosing line item 5 stores 5. Inserting or moving an item would change the meaning of the
// stored numbers, and the counts and samples here would show it.
void RouteDialogTest::selectionLists() {
  Dialog d;
  QCOMPARE(d.transitList()->count(), 10);
  QCOMPARE(d.transitList()->itemText(0), QStringLiteral("ТЧ"));
  QCOMPARE(d.transitList()->itemText(1), QStringLiteral("ПГ"));
  QCOMPARE(d.transitList()->itemText(9), QStringLiteral("ЧЦТ"));
  for (const QComboBox* list : {d.receiveList(), d.transmitList()}) {
    QCOMPARE(list->count(), 4);
    QCOMPARE(list->itemText(1), QStringLiteral("СИП-300, VKM-300/600, СМК и АКП"));
    QCOMPARE(list->itemText(3), QStringLiteral("САЦК-1, САЦК-2"));
  }
  QComboBox* line = d.lineList();
  QCOMPARE(line->count(), 59);
  QCOMPARE(line->itemText(23), QStringLiteral("КВ-12  ТДСП"));
  QCOMPARE(line->itemText(39), QStringLiteral("\"КУРС-8\" (-0,-02, -0У)"));
  QCOMPARE(line->itemText(58), QStringLiteral("Цыфровые"));
  // Latin throughout: 3, 14, 15, 22, 48..57; Cyrillic letters in all others.
  for (int i = 0; i < line->count(); ++i) {
    // Rows 3, 14, 15, 22 and 48 to 57 must hold no Cyrillic letter, and the other rows no Latin
    // one. Row 23, for example, has to be Cyrillic throughout, including letters that look Latin.
    const bool latin = i == 3 || i == 14 || i == 15 || i == 22 || (i >= 48 && i <= 57);
    const QString text = line->itemText(i);
    QVERIFY2(latin ? !HasCyrillic(text) : !HasLatin(text), qPrintable(text));
  }
  for (const QString& text : {d.transitList()->itemText(5), d.receiveList()->itemText(0)}) {
    QVERIFY(!HasLatin(text));
  }
}

void RouteDialogTest::noCloseBoxNorEscapeEnterGoesOn() {
  MessageRecorder messages;
  HelpRecorder help;
  Dialog d;
  const Qt::WindowFlags flags = d.form.windowFlags();
  QVERIFY(flags & Qt::CustomizeWindowHint);
  QVERIFY(!(flags & Qt::WindowCloseButtonHint));
  QVERIFY(!(flags & Qt::WindowSystemMenuHint));
  // "Дальше ->" is the default button; no button becomes it by the focus.
  QVERIFY(d.nextButton()->isDefault());
  // Return goes to the default button when the focus is in a field, so a second default button
  // would make the key's effect depend on the focus.
  QVERIFY(!d.backButton()->isDefault() && !d.helpButton()->isDefault());
  for (const QPushButton* button : {d.backButton(), d.nextButton(), d.helpButton()})
    QVERIFY(!button->autoDefault());
  // Escape closes nothing in the start-up dialog.
  for (QWidget* target : std::initializer_list<QWidget*>{d.number(), d.length(), &d.form}) {
    // The focus is set first because a key press in real use reaches the form through the focused
    // widget, and a field could handle Escape in its own way.
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Escape);
  }
  QVERIFY(d.form.isVisible());
  // Zero is also the value of QDialog::Rejected, so this line alone could not tell an untouched
  // dialog from a cancelled one. The visibility check before it makes the difference.
  QCOMPARE(d.form.result(), 0);
  // Enter in a field presses "Дальше ->": the first station is appended.
  ChooseItem(d.transmitList(), 1);
  d.number()->setFocus();
  // No length is typed and no line item is chosen: the press needs neither to append a station.
  QTest::keyClick(d.number(), Qt::Key_Return);
  QCOMPARE(d.form.route().size(), std::size_t{1});
  // The keypad's Enter in a closed list does the same.
  ChooseItem(d.transmitList(), 1);
  ChooseItem(d.lineList(), 2);
  d.lineList()->setFocus();
  QTest::keyClick(d.lineList(), Qt::Key_Enter, Qt::KeypadModifier);
  QCOMPARE(d.form.route().size(), std::size_t{2});
  // Enter on a focused button presses that button, as Space does.
  d.backButton()->setFocus();
  // Going back removes the last station, so the count falls from two to one. Had the key reached
  // the default button instead, it would have risen to three.
  QTest::keyClick(d.backButton(), Qt::Key_Return);
  QCOMPARE(d.form.route().size(), std::size_t{1});
  d.helpButton()->setFocus();
  QTest::keyClick(d.helpButton(), Qt::Key_Return);
  // The count must stay at one: Return on the help button must not press the default button too.
  // Together with the single help request below, this shows that the key did one thing.
  QCOMPARE(d.form.route().size(), std::size_t{1});
  QCOMPARE(help.requests.size(), std::size_t{1});
  QVERIFY(d.form.isVisible());
  QVERIFY(messages.messages.isEmpty());
}

void RouteDialogTest::enterTakesTheLengthAsAClickDoes() {
  MessageRecorder messages;
  RecordedRoute recorded;
  Dialog d;
  d.form.setCalculation(recorded.Recorder());
  ChooseItem(d.transmitList(), 1);
  ChooseItem(d.lineList(), 2);
  TypeInto(d.length(), QStringLiteral("5000"));
  // Sent to the focused widget, since the typing may have left the focus on an inner editor of the
  // length field. The focus never leaves the field before the press, so the press itself has to
  // take over the typed text.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QCOMPARE(d.form.route().size(), std::size_t{1});
  // The typed 5000 is above the maximum of 1000, so the stored value is 1000.
  QCOMPARE(d.form.route().head()->lengthKm, 1000);
  // The far terminal station by Enter completes the route.
  Click(d.terminalItem());
  ChooseItem(d.receiveList(), 1);
  d.receiveList()->setFocus();
  QTest::keyClick(d.receiveList(), Qt::Key_Return);
  QCOMPARE(recorded.runs, 1);
  QCOMPARE(recorded.stations.size(), std::size_t{2});
  // The cast is needed because result() returns an int and QCOMPARE wants both sides of the same
  // type.
  QCOMPARE(d.form.result(), int(QDialog::Accepted));
  QVERIFY(messages.messages.isEmpty());
}

// Follows one dialog through its states in the order a user would. Each check depends on the steps
// before it, so the steps cannot be moved on their own.
void RouteDialogTest::configurationsReachedByTheUser() {
  MessageRecorder messages;
  Dialog d;
  // First station, as created.
  CheckConfiguration(d, {kTerminal, false, 0, false, -1, false, -1, true, -1, true, "200", true},
                     "first station");
  ChooseItem(d.transmitList(), 2);
  ChooseItem(d.lineList(), 40);
  d.Next();
  CheckConfiguration(d, {kTransit, true, -1, true, -1, true, -1, true, -1, true, "100", true},
                     "next station");
  // The user fills the transit station, then makes it the far terminal one.
  ChooseItem(d.receiveList(), 1);
  ChooseItem(d.transmitList(), 3);
  ChooseItem(d.lineList(), 10);
  TypeInto(d.length(), QStringLiteral("350"));
  // Making the station terminal keeps receive item 1 but drops what was filled in for the outgoing
  // side: transmit item 3, line item 10 and the length 350 become -1, -1 and "0". The transit type
  // becomes 0 and is locked.
  Click(d.terminalItem());
  CheckConfiguration(d, {kTerminal, true, 0, false, 1, true, -1, false, -1, false, "0", false},
                     "far terminal station");
  // Returning to transit unlocks the controls without restoring them. The transmit and line lists
  // stay empty and the length stays "0", not 350 and not the 100 that a new transit station starts
  // with.
  Click(d.transitItem());
  CheckConfiguration(d, {kTransit, true, 0, true, 1, true, -1, true, -1, true, "0", true},
                     "back to transit");
  // A further press captures that transit station and shows the next one.
  d.Next();
  CheckConfiguration(d, {kTransit, true, -1, true, -1, true, -1, true, -1, true, "100", true},
                     "next station again");
  // One station from the first press and one from the last. Changing the station type back and
  // forth in between appended nothing.
  QCOMPARE(d.form.route().size(), std::size_t{2});
  QVERIFY(messages.messages.isEmpty());
}

void RouteDialogTest::transitTypeOtherThanTchClearsBothEquipmentLists() {
  Dialog d;
  // The first station has its transit type locked, so a press is needed to reach a station where
  // the type can be chosen.
  d.Next();
  ChooseItem(d.receiveList(), 2);
  ChooseItem(d.transmitList(), 1);
  ChooseItem(d.transitList(), 1);  // "ПГ"
  QCOMPARE(d.receiveList()->currentIndex(), -1);
  QCOMPARE(d.transmitList()->currentIndex(), -1);
  // Both lists are emptied and locked. Checking the index as well matters because a disabled list
  // could still hold a selection, which the next press would store.
  QVERIFY(!d.receiveList()->isEnabled());
  QVERIFY(!d.transmitList()->isEnabled());
  // The labels stay as they were.
  QVERIFY(d.receiveLabel()->isEnabled());
  QVERIFY(d.transmitLabel()->isEnabled());
  ChooseItem(d.transitList(), 9);  // "ЧЦТ": still cleared and disabled
  QVERIFY(!d.receiveList()->isEnabled() && !d.transmitList()->isEnabled());
  ChooseItem(d.transitList(), 0);  // "ТЧ" enables both, nothing selected
  QVERIFY(d.receiveList()->isEnabled() && d.transmitList()->isEnabled());
  // Choosing "ТЧ" unlocks the lists, but the earlier choices, 2 for receive and 1 for transmit,
  // are gone and have to be made again.
  QCOMPARE(d.receiveList()->currentIndex(), -1);
  QCOMPARE(d.transmitList()->currentIndex(), -1);
  // The line part is never touched by the transit type.
  QVERIFY(d.lineList()->isEnabled());
  QCOMPARE(d.lengthText(), QStringLiteral("100"));
}

void RouteDialogTest::receiveEquipmentSetsTchAndNothingElse() {
  Dialog d;
  d.Next();
  QCOMPARE(d.transitList()->currentIndex(), -1);
  // The reaction runs from the receive list to the transit type: any earlier type is not needed,
  // the choice itself turns -1 into 0. The full check after it shows that transmit, line and
  // length keep the values of a new station.
  ChooseItem(d.receiveList(), 3);
  QCOMPARE(d.transitList()->currentIndex(), 0);
  CheckConfiguration(d, {kTransit, true, 0, true, 3, true, -1, true, -1, true, "100", true},
                     "after choosing a receive equipment");
  // Choosing it again with another transit type... is impossible: "ЛТ"
  // disables the receive list; choosing "ТЧ" afterwards leaves it empty.
  ChooseItem(d.transitList(), 5);
  QVERIFY(!d.receiveList()->isEnabled());
}

void RouteDialogTest::listSetFromCodeRunsNoReaction() {
  Dialog d;
  d.Next();
  // Selections set from code (as the reactions themselves do) run nothing.
  d.transitList()->setCurrentIndex(3);
  // A user choosing item 3 would lock both lists. That they stay enabled shows that the reaction
  // hangs on the user's choice and not on a change of the index. Were it tied to the index,
  // reactions that set other lists would set each other off.
  QVERIFY(d.receiveList()->isEnabled());
  QVERIFY(d.transmitList()->isEnabled());
  // Back to the empty selection, so that the next line can be judged: a user choosing receive item
  // 2 would turn this -1 into 0.
  d.transitList()->setCurrentIndex(-1);
  d.receiveList()->setCurrentIndex(2);
  QCOMPARE(d.transitList()->currentIndex(), -1);
}

void RouteDialogTest::stationTypeGroupRunsItsReactionOnlyOnAChange() {
  Dialog d;
  d.Next();
  // Sets up a visible sign. The transmit list is now locked, and the transit reaction would unlock
  // it, so its state shows whether the reaction ran.
  ChooseItem(d.transitList(), 1);  // "ПГ": equipment lists disabled
  QVERIFY(!d.transmitList()->isEnabled());
  // The transit reaction would enable ComboBox3 again: clicking the item
  // already selected, or selecting it from code, runs nothing.
  Click(d.transitItem());
  QVERIFY(!d.transmitList()->isEnabled());
  d.form.setStationKind(kTransit);
  QVERIFY(!d.transmitList()->isEnabled());
  // Selecting the other item from code runs the reaction as a click does.
  d.form.setStationKind(kTerminal);
  // The terminal reaction sets the transit type to 0, locks it and puts "0" in the length,
  // although the call came from code. This differs from the lists, whose selection can be set from
  // code without a reaction.
  QCOMPARE(d.transitList()->currentIndex(), 0);
  QVERIFY(!d.transitList()->isEnabled());
  QCOMPARE(d.lengthText(), QStringLiteral("0"));
  d.form.setStationKind(kTransit);
  QVERIFY(d.transitList()->isEnabled());
  // Now the kind really changed from terminal to transit, so the reaction ran and the lock left by
  // "ПГ" is gone.
  QVERIFY(d.transmitList()->isEnabled());
  // The keyboard moves the selection too, with the same reaction.
  d.transitItem()->setFocus();
  QTest::keyClick(d.transitItem(), Qt::Key_Down);
  QCOMPARE(d.form.stationKind(), kTerminal);
  QVERIFY(!d.lineList()->isEnabled());
}

void RouteDialogTest::pgThenTerminalStoresNoReceiveEquipment() {
  RecordedRoute recorded;
  Dialog d;
  d.form.setCalculation(recorded.Recorder());
  d.Next();
  // This choice sets the transit type to "ТЧ" and is then lost: "ПГ" clears and locks the receive
  // list, and turning the station terminal does not unlock it.
  ChooseItem(d.receiveList(), 2);
  ChooseItem(d.transitList(), 1);  // "ПГ"
  Click(d.terminalItem());         // "Оконечная"
  QCOMPARE(d.transitList()->currentIndex(), 0);
  QVERIFY(!d.transitList()->isEnabled());
  QCOMPARE(d.receiveList()->currentIndex(), -1);
  QVERIFY(!d.receiveList()->isEnabled());
  // The press completes the route even though the receive list is empty. A missing choice is
  // stored as -1 and does not stop the calculation.
  d.Next();
  QCOMPARE(recorded.runs, 1);
  QCOMPARE(recorded.stations.size(), std::size_t{2});
  CheckStation(recorded.stations[1], {21153, true, 0, -1, -1, -1, 0}, 2);
}

void RouteDialogTest::firstPressStoresTheFirstStation() {
  MessageRecorder messages;
  Dialog d;
  d.Next();
  const auto stations = Stations(d.form.route());
  QCOMPARE(stations.size(), std::size_t{1});
  // The values a user gets without touching anything: the first station is terminal, with transit
  // type 0, no equipment and 200 km.
  CheckStation(stations[0], {21153, true, 0, -1, -1, -1, 200}, 1);
  QVERIFY(messages.messages.isEmpty());
}

void RouteDialogTest::stationsCapturedByEachPress() {
  RecordedRoute recorded;
  MessageRecorder messages;
  Dialog d;
  // The recorder replaces the calculation and keeps its own record of the stations, which is
  // needed because the route is empty again once the press has completed it.
  d.form.setCalculation(recorded.Recorder());
  // First station: transmit, line and a typed length.
  ChooseItem(d.transmitList(), 1);
  ChooseItem(d.lineList(), 5);
  TypeInto(d.length(), QStringLiteral("250"));
  d.Next();
  // A ТЧ transit station with a new number; the receive choice sets "ТЧ".
  TypeInto(d.number(), QStringLiteral("30001"));
  ChooseItem(d.receiveList(), 0);
  ChooseItem(d.transmitList(), 2);
  ChooseItem(d.lineList(), 40);
  d.Next();
  // A group transit station, keeping the number.
  ChooseItem(d.transitList(), 3);
  ChooseItem(d.lineList(), 58);
  TypeInto(d.length(), QStringLiteral("1000"));
  d.Next();
  QCOMPARE(Stations(d.form.route()).size(), std::size_t{3});
  // Three stations are in, but the calculation has not run. It waits for a press on a terminal
  // station that follows the first one.
  QCOMPARE(recorded.runs, 0);
  // The far terminal station.
  TypeInto(d.number(), QStringLiteral("45678"));
  Click(d.terminalItem());
  ChooseItem(d.receiveList(), 3);
  d.Next();
  QCOMPARE(recorded.runs, 1);
  QCOMPARE(recorded.stations.size(), std::size_t{4});
  const Expected expected[] = {
      {21153, true, 0, -1, 1, 5, 250},
      {30001, false, 0, 0, 2, 40, 100},
      {30001, false, 3, -1, -1, 58, 1000},
      {45678, true, 0, 3, -1, -1, 0},
  };
  // The third row shows that the number 30001 carries over to the next station when it is not
  // retyped, and the last row that a far terminal station has no line equipment and a length of 0.
  for (int i = 0; i < 4; ++i) CheckStation(recorded.stations[i], expected[i], i + 1);
  QVERIFY(recorded.stations[3].next == nullptr);
  // Released and closed.
  QVERIFY(d.form.route().empty());
  QVERIFY(!d.form.isVisible());
  QCOMPARE(d.form.result(), int(QDialog::Accepted));
  QVERIFY(messages.messages.isEmpty());
}

void RouteDialogTest::transitWithoutTypeIsStoredAsMinusOne() {
  Dialog d;
  d.Next();
  // The transmit list does not set the transit type, unlike the receive list, so the type stays
  // empty.
  ChooseItem(d.transmitList(), 0);
  d.Next();
  const auto stations = Stations(d.form.route());
  QCOMPARE(stations.size(), std::size_t{2});
  // A type never chosen is stored as -1 and stays distinct from 0, which is "ТЧ". The transmit
  // value 0 is a real choice of the first item.
  CheckStation(stations[1], {21153, false, -1, -1, 0, -1, 100}, 2);
}

void RouteDialogTest::numberFieldFailureAppendsNothing() {
  MessageRecorder messages;
  Dialog d;
  // Chosen before the failing press, to show afterwards that the failure leaves the other controls
  // as they were.
  ChooseItem(d.transmitList(), 2);
  TypeInto(d.number(), QStringLiteral("153"));
  // The field has five fixed positions. The display shows an unfilled one as "_", while the text
  // handed on has a space there, which is why the message quotes '153  ' with two spaces.
  QCOMPARE(d.number()->displayText(), QStringLiteral("153__"));
  d.Next();
  // The conversion's own message, and under it what is wrong with the number.
  QCOMPARE(messages.messages,
           QStringList{QStringLiteral("'153  ' is not a valid integer value\nНомер станции «153  » "
                                      "не читается как целое число: пустые позиции (_) "
                                      "допустимы только в начале номера.")});
  QVERIFY(d.form.route().empty());
  QCOMPARE(d.number()->displayText(), QStringLiteral("153__"));
  CheckConfiguration(d, {kTerminal, false, 0, false, -1, false, 2, true, -1, true, "200", true},
                     "after the failed press");
  // An empty field fails as well, with the empty text.
  d.number()->setFocus();
  QTest::keyClick(d.number(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(d.number(), Qt::Key_Delete);
  QCOMPARE(d.number()->displayText(), QStringLiteral("_____"));
  d.Next();
  QCOMPARE(messages.messages.size(), 2);
  // With no digit at all the quoted text is empty and not five spaces, and the second line asks
  // for a number instead of speaking of unfilled positions.
  QCOMPARE(messages.messages[1],
           QStringLiteral("'' is not a valid integer value\nНомер станции не введён: наберите "
                          "от одной до пяти цифр."));
  QVERIFY(d.form.route().empty());
  // Corrected, the same press appends the station.
  TypeInto(d.number(), QStringLiteral("00153"));
  d.Next();
  QCOMPARE(messages.messages.size(), 2);
  const auto stations = Stations(d.form.route());
  QCOMPARE(stations.size(), std::size_t{1});
  // Leading zeros do not count, so 00153 gives 153. Transmit item 2 is still the one chosen before
  // the two failed presses.
  CheckStation(stations[0], {153, true, 0, -1, 2, -1, 200}, 1);
}

void RouteDialogTest::numberFieldFailureOnTheCompletingPress() {
  MessageRecorder messages;
  RecordedRoute recorded;
  Dialog d;
  d.form.setCalculation(recorded.Recorder());
  d.Next();
  Click(d.terminalItem());
  TypeInto(d.number(), QStringLiteral("4"));
  d.Next();
  QVERIFY2(messages.messages.size() == 1 &&
               messages.messages[0].startsWith(
                   QStringLiteral("'4    ' is not a valid integer value\nНомер станции «4    »")),
           qPrintable(messages.messages.join(QLatin1Char('|'))));
  QCOMPARE(recorded.runs, 0);
  // The number is converted before the station is appended and before the calculation starts, so a
  // bad number leaves the route with its one earlier station and no calculation has run.
  QCOMPARE(d.form.route().size(), std::size_t{1});
  QVERIFY(d.form.isVisible());
  QCOMPARE(d.form.stationKind(), kTerminal);
}

void RouteDialogTest::leadingUnfilledPositionsAreDropped() {
  MessageRecorder messages;
  Dialog d;
  // Selecting all and deleting empties the five positions. Home and two steps to the right then
  // put the cursor on the third one, so that 153 fills the last three.
  d.number()->setFocus();
  QTest::keyClick(d.number(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(d.number(), Qt::Key_Delete);
  QTest::keyClick(d.number(), Qt::Key_Home);
  QTest::keyClick(d.number(), Qt::Key_Right);
  QTest::keyClick(d.number(), Qt::Key_Right);
  QTest::keyClicks(d.number(), QStringLiteral("153"));
  QCOMPARE(d.number()->displayText(), QStringLiteral("__153"));
  // The entry still carries the unfilled positions as spaces. They are dropped only in the
  // conversion to a number, which accepts them in front of the digits but not behind them.
  QCOMPARE(d.form.CurrentEntry().numberText, std::string("  153"));
  // Letters are no digits: the field does not take them.
  QTest::keyClick(d.number(), Qt::Key_Home);
  QTest::keyClicks(d.number(), QStringLiteral("x"));
  QCOMPARE(d.number()->displayText(), QStringLiteral("__153"));
  d.Next();
  QVERIFY(messages.messages.isEmpty());
  QCOMPARE(d.form.route().head()->number, 153);
  // The next station starts with the previous number.
  QCOMPARE(d.number()->displayText(), QStringLiteral("__153"));
}

void RouteDialogTest::lengthTypedOutOfRangeIsClampedOnTheClick() {
  Dialog d;
  TypeInto(d.length(), QStringLiteral("5000"));
  // While the user is typing, the field may show a value outside its range. The limit is applied
  // when the text is taken over, by the press here or by the loss of focus in the next test.
  QCOMPARE(d.lengthText(), QStringLiteral("5000"));
  d.Next();
  QCOMPARE(d.form.route().size(), std::size_t{1});
  QCOMPARE(d.form.route().head()->lengthKm, 1000);
  // On a transit station the same, towards the lower bound.
  TypeInto(d.length(), QStringLiteral("-12"));
  d.Next();
  QCOMPARE(d.form.route().size(), std::size_t{2});
  // The second station is reached through the head's link. Its -12 became 0, the lower bound.
  QCOMPARE(d.form.route().head()->next->lengthKm, 0);
}

// Two rules meet in these rows. A whole number outside the range moves to the nearest bound, so
// 5000 gives 1000 and -7 gives 0. Text that is no whole number gives 0, whatever it starts with:
// "12.5" does not become 12.
void RouteDialogTest::lengthFieldOnLosingTheFocus_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("shown");
  QTest::addColumn<int>("value");
  QTest::newRow("in range") << "350"
                            << "350" << 350;
  QTest::newRow("above the maximum") << "5000"
                                     << "1000" << 1000;
  QTest::newRow("maximum") << "1000"
                           << "1000" << 1000;
  QTest::newRow("negative") << "-7"
                            << "0" << 0;
  QTest::newRow("sign only") << "-"
                             << "0" << 0;
  // The comma has to be taken by the field for this row to hold: were it dropped like a letter,
  // the text would be 15 and not 0.
  QTest::newRow("decimal comma") << "1,5"
                                 << "0" << 0;
  QTest::newRow("decimal point") << "12.5"
                                 << "0" << 0;
  QTest::newRow("two signs") << "+-3"
                             << "0" << 0;
  QTest::newRow("letters are not taken") << "1a2b"
                                         << "12" << 12;
  // Beyond a 32-bit int the conversion fails, so the result is 0 and not the maximum of 1000 that
  // 5000 gets.
  QTest::newRow("too large for an integer") << "99999999999"
                                            << "0" << 0;
}

void RouteDialogTest::lengthFieldOnLosingTheFocus() {
  // The name and the type must match a column of the _data slot exactly, or Qt Test stops with a
  // fatal error.
  QFETCH(QString, typed);
  QFETCH(QString, shown);
  QFETCH(int, value);
  Dialog d;
  TypeInto(d.length(), typed);
  Click(d.number());  // the focus moves on
  QVERIFY(!d.length()->hasFocus());
  // Text and value are checked apart, since the field could correct the one and leave the other
  // behind.
  QCOMPARE(d.lengthText(), shown);
  QCOMPARE(d.length()->value(), value);
}

void RouteDialogTest::lengthFieldArrows() {
  Dialog d;
  d.length()->setFocus();
  QTest::keyClick(d.length(), Qt::Key_Up);
  QCOMPARE(d.lengthText(), QStringLiteral("201"));
  QTest::keyClick(d.length(), Qt::Key_Down);
  QTest::keyClick(d.length(), Qt::Key_Down);
  // From 200 one step up and two steps down give 199, which shows that the step is 1 in both
  // directions.
  QCOMPARE(d.length()->value(), 199);
  TypeInto(d.length(), QStringLiteral("1000"));
  // At either end a further step changes nothing: it neither passes the bound nor wraps round to
  // the other end.
  QTest::keyClick(d.length(), Qt::Key_Up);
  QCOMPARE(d.lengthText(), QStringLiteral("1000"));
  TypeInto(d.length(), QStringLiteral("0"));
  QTest::keyClick(d.length(), Qt::Key_Down);
  QCOMPARE(d.lengthText(), QStringLiteral("0"));
}

namespace {

// A calculation that reads the frequency response table the way the
// calculators do and fills the clause 2.4 cells from it.
constexpr const char* kTablePath = "DATA\\A_CH_H\\P1T2.TXT";
const tch::Cell kExcessCells[] = {
    tch::Cell::kResponseExcess300,  tch::Cell::kResponseExcess400,  tch::Cell::kResponseExcess600,
    tch::Cell::kResponseExcess1200, tch::Cell::kResponseExcess1600, tch::Cell::kResponseExcess2000,
    tch::Cell::kResponseExcess2600, tch::Cell::kResponseExcess3000, tch::Cell::kResponseExcess3400};

// Reads all ten fields before it writes a cell, so a table that cannot be read leaves the sheet as
// it was. The test with the missing table depends on this order.
void FillFromTable(const tch::Station* head, tch::CalculationContext& context) {
  const tch::NormTable table = context.tables.LoadNormTable(kTablePath);
  std::vector<std::string> texts;
  for (int line = 0; line < 10; ++line) texts.push_back(tch::ReadTableField(table, line, 1));
  int stations = 0;
  for (const tch::Station* s = head; s != nullptr; s = s->next) ++stations;
  for (int i = 0; i < 9; ++i) context.sheet.SetText(kExcessCells[i], texts[i]);
  context.sheet.SetText(tch::Cell::kResponseDecrease, texts[9]);
  // Writes how many stations the list had, so that a test can read from the sheet which route the
  // calculation was given.
  context.sheet.SetText(tch::Cell::kPsophometricNoise, std::to_string(stations));
}

}  // namespace

void RouteDialogTest::completedRouteFillsTheCellsAndCloses() {
  // Created before the dialog, which gets its folder as the place to look for tables, and
  // therefore also destroyed after it.
  tch::test::TempDataDir data;
  data.Write("DATA/A_CH_H/P1T2.TXT",
             "0,9;\r\n0,8;\r\n0,7;\r\n0,6;\r\n0,5;\r\n0,4;\r\n0,3;\r\n"
             "0,2;\r\n1,1;\r\n2,5;\r\n");
  MessageRecorder messages;
  Dialog d(data.root());
  tch::test::CellRecorder shown(d.sheet);
  d.form.setCalculation(&FillFromTable);
  d.Next();
  Click(d.terminalItem());
  d.Next();
  QVERIFY(messages.messages.isEmpty());
  const char* expected[] = {"0,9", "0,8", "0,7", "0,6", "0,5", "0,4", "0,3", "0,2", "1,1"};
  for (int i = 0; i < 9; ++i) QCOMPARE(d.sheet.GetText(kExcessCells[i]), std::string(expected[i]));
  QCOMPARE(d.sheet.GetText(tch::Cell::kResponseDecrease), std::string("2,5"));
  QCOMPARE(d.sheet.GetText(tch::Cell::kPsophometricNoise), std::string("2"));
  // Nine excess cells, the decrease and the noise cell make eleven. A cell written twice, or one
  // cleared on the way, would change the count.
  QCOMPARE(shown.log.size(), std::size_t{11});
  QVERIFY(d.form.route().empty());
  QVERIFY(!d.form.isVisible());
  QCOMPARE(d.form.result(), int(QDialog::Accepted));
}

void RouteDialogTest::missingTablesKeepTheDialogAndAppendTheTerminalAgain() {
  // Left empty on purpose, so that the first two calculations find no table. The file is added
  // later in the same folder while the dialog stays open.
  tch::test::TempDataDir data;
  MessageRecorder messages;
  RecordedRoute recorded;
  Dialog d(data.root());
  auto calculation = recorded.Recorder();
  // Records the run first and then fails in the table read, so the failed attempts are counted
  // too. The recorder and the lambda around it are held by reference, so the calculation must not
  // be called after this test has ended.
  d.form.setCalculation([&](const tch::Station* head, tch::CalculationContext& context) {
    calculation(head, context);
    FillFromTable(head, context);
  });
  d.Next();
  Click(d.terminalItem());
  ChooseItem(d.receiveList(), 2);
  d.Next();
  // The error's text, and on its second line where it happened.
  QCOMPARE(messages.messages,
           (QStringList{QStringLiteral("Файл \"DATA\\A_CH_H\\P1T2.TXT\" не найден!"),
                        QStringLiteral("List index out of bounds (0)\nтаблица "
                                       "DATA\\A_CH_H\\P1T2.TXT, строка 0, поле 1 (строк в "
                                       "таблице: 0)")}));
  QVERIFY(d.form.isVisible());
  // The terminal station is appended before the calculation starts and is not taken out when that
  // fails, so the route has two stations although nothing was computed.
  QCOMPARE(d.form.route().size(), std::size_t{2});
  QCOMPARE(d.sheet.GetText(tch::Cell::kResponseExcess300), std::string());
  // The controls still describe the far terminal station.
  CheckConfiguration(d, {kTerminal, true, 0, false, 2, true, -1, false, -1, false, "0", false},
                     "after the failed calculation");

  // Again: the terminal station is appended once more, the same two boxes.
  d.Next();
  QCOMPARE(messages.messages.size(), 4);
  QCOMPARE(messages.messages[2], messages.messages[0]);
  QCOMPARE(messages.messages[3], messages.messages[1]);
  QCOMPARE(d.form.route().size(), std::size_t{3});
  QVERIFY(d.form.isVisible());

  // With the table in place the next press computes the route of four
  // stations, the last two terminal, and closes.
  data.Write("DATA/A_CH_H/P1T2.TXT", "1;\n2;\n3;\n4;\n5;\n6;\n7;\n8;\n9;\n10;\n");
  d.Next();
  QCOMPARE(messages.messages.size(), 4);
  // Two failed runs and the successful one. The number of messages has not grown with the third
  // press.
  QCOMPARE(recorded.runs, 3);
  QCOMPARE(recorded.stations.size(), std::size_t{4});
  // Starts at 1 because station 0 is the first one, without receive equipment. The other three are
  // the same terminal station, stored once for each press.
  for (int i = 1; i < 4; ++i) {
    CheckStation(recorded.stations[i], {21153, true, 0, 2, -1, -1, 0}, i + 1);
  }
  QCOMPARE(d.sheet.GetText(tch::Cell::kPsophometricNoise), std::string("4"));
  QVERIFY(d.form.route().empty());
  QVERIFY(!d.form.isVisible());
}

void RouteDialogTest::helpButtonAsksForContextOne() {
  HelpRecorder help;
  Dialog d;
  // Help is asked for by the mouse and then by Space, which gives the two requests expected below.
  // Had F1 asked as well, there would be more.
  Click(d.helpButton());
  d.helpButton()->setFocus();
  QTest::keyClick(d.helpButton(), Qt::Key_Space);
  // The help key does nothing in the dialog.
  QTest::keyClick(&d.form, Qt::Key_F1);
  QTest::keyClick(d.number(), Qt::Key_F1);
  QCOMPARE(help.requests.size(), std::size_t{2});
  for (const auto& [file, context] : help.requests) {
    QCOMPARE(file, tch::ui::HelpFile());
    QCOMPARE(context, 1);
  }
}

// The whole road with the real calculators: a mixed route of six stations
// entered control by control, every result cell as the core computes it.
void RouteDialogTest::mixedRouteEnteredByTheUserComputesEveryCell() {
  tch::test::TempDataDir data;
  tch::test::WriteMixedRouteTables(data);
  MessageRecorder messages;
  Dialog d(data.root());
  // Enters one station and presses on. A negative number leaves a list alone, which is needed
  // where a type other than "ТЧ" has locked the equipment lists. The type is chosen before the
  // equipment because such a type would clear equipment chosen earlier.
  const auto station = [&](int transit, int receive, int transmit, int line, const char* length) {
    if (transit >= 0) ChooseItem(d.transitList(), transit);
    if (receive >= 0) ChooseItem(d.receiveList(), receive);
    if (transmit >= 0) ChooseItem(d.transmitList(), transmit);
    if (line >= 0) ChooseItem(d.lineList(), line);
    TypeInto(d.length(), QString::fromLatin1(length));
    d.Next();
  };
  station(-1, -1, 0, 13, "100");  // СИП-60 on К-60
  station(1, -1, -1, 13, "200");  // ПГ transit
  station(-1, 1, 2, 58, "300");   // receive СИП-300 (makes it ТЧ), transmit САЦО, digital
  station(6, -1, -1, 58, "100");  // ПЦТ transit
  station(-1, 2, 0, 40, "400");   // receive САЦО, transmit СИП-60, "КУРС-4"
  QCOMPARE(d.form.route().size(), std::size_t{5});
  // The last station is entered without the helper, because on a terminal station the length field
  // is locked and only the receive equipment is left to choose.
  Click(d.terminalItem());
  ChooseItem(d.receiveList(), 0);
  d.Next();
  // Compared with an empty list and not just tested for emptiness, so that a failure prints the
  // unexpected message.
  QCOMPARE(messages.messages, QStringList{});
  QVERIFY(!d.form.isVisible());
  for (const auto& [cell, text] : tch::test::MixedRouteCells()) {
    const std::string name(tch::ControlName(cell));
    // The cell's name is put on both sides so that a mismatch tells which cell it is, and the loop
    // ends there, since QCOMPARE returns from the test.
    QCOMPARE(QString::fromStdString(name + "=" + d.sheet.GetText(cell)),
             QString::fromStdString(name + "=" + text));
  }
}

// Supplies main() with the application object that the widgets need. The moc file is included
// after it because the Q_OBJECT class is defined in this source and not in a header, so its
// generated code has to be compiled here.
QTEST_MAIN(RouteDialogTest)
#include "route_dialog_test.moc"
