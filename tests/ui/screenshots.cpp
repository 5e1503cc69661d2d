// Draws the two windows into PNG files for a look at their layout:
//   ui_screenshots DIR
// (run under a display server, e.g. xvfb-run). Not a test.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "norms/result_sheet.h"
#include "ui/app/start_up.h"
#include "ui/results/protocol_window.h"
#include "ui/results/results_window.h"
#include "ui/results/table_grid_editor.h"
#include "ui/results/table_set_dialog.h"
#include "ui/route/document_commands.h"
#include "ui/route/route_dialog.h"
#include "ui/route/route_table_dialog.h"
#include "ui/sheet/plots_window.h"
#include "ui/sheet/print_sheet.h"
#include "ui/sheet/sheet_source.h"

namespace {

// Draws the widget itself, without the window frame and without popups, which are windows of their
// own. The events and the 100 ms let a window just shown finish its layout and painting first.
void Save(QWidget* window, const QString& dir, const QString& name) {
  QApplication::processEvents();
  QTest::qWait(100);
  window->grab().save(QDir(dir).filePath(name));
}

// Takes the primary screen as it stands, so open menus, lists and other visible windows are in the
// picture too. Callers hide what does not belong there beforehand.
void SaveScreen(const QString& dir, const QString& name) {
  QApplication::processEvents();
  QTest::qWait(200);
  QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(dir).filePath(name));
}

// Takes the place of the calculation and ignores the stations, so the pictures do not depend on
// the route. The texts alternate over the cells: the first gets "0,87", the second "-0,35", the
// third "0,87" again.
void SampleTexts(const tch::Station*, tch::CalculationContext& context) {
  int i = 0;
  for (tch::Cell cell : tch::ResultCells()) {
    context.sheet.SetText(cell, i++ % 2 == 0 ? "0,87" : "-0,35");
  }
}

// The visible top-level window of type T: the run's own, not the ones drawn
// before it (hidden by then).
template <class T>
T* Shown() {
  // Qt lists hidden top-level windows here as well, hence the visibility check below. Null comes
  // back when no window of the type is shown.
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (auto* found = qobject_cast<T*>(window); found != nullptr && found->isVisible())
      return found;
  }
  return nullptr;
}

// The whole screen while the application runs: the dialog alone, the results
// window, the help viewer.
void ScreensOfARun(const QString& dir) {
  // Set before RunApplication, which does not return until the run is over; the timer fires in its
  // event loop. Each later step is started from the one before, which keeps the pictures in order.
  QTimer::singleShot(300, [dir] {
    SaveScreen(dir, QStringLiteral("screen_1_dialog.png"));
    auto* routeDialog = Shown<tch::ui::RouteDialog>();
    routeDialog->findChild<QPushButton*>(QStringLiteral("Button3"))->click();
    SaveScreen(dir, QStringLiteral("screen_1_dialog_help.png"));
    // The viewer is closed before the dialog is used again, so that it does not cover the later
    // screens.
    if (QWidget* viewer = routeDialog->findChild<QWidget*>(QStringLiteral("HelpViewer")))
      viewer->close();
    // The shortest route: the first station is entered as the form offers it, then the second as a
    // terminal one, which ends the entry.
    routeDialog->findChild<QPushButton*>(QStringLiteral("Button2"))->click();
    routeDialog->setStationKind(tch::ui::StationKind::kTerminal);
    routeDialog->findChild<QPushButton*>(QStringLiteral("Button2"))->click();
    // A new timer instead of a direct call: this callback returns first, and the event loop can
    // put the results window in place of the dialog.
    QTimer::singleShot(300, [dir] {
      SaveScreen(dir, QStringLiteral("screen_2_results.png"));
      Shown<tch::ui::ResultsWindow>()->findChild<QPushButton*>(QStringLiteral("Button2"))->click();
      QTimer::singleShot(300, [dir] {
        SaveScreen(dir, QStringLiteral("screen_3_help.png"));
        Shown<tch::ui::ResultsWindow>()->close();
      });
    });
  });
  tch::ui::StartUpOptions options;
  options.calculation = &SampleTexts;
  // "Выход" ends the run without asking about the route entered.
  options.askAboutUnsavedRoute = false;
  tch::ui::RunApplication(options);
}

// The route as a document: the "Файл" menu, the route table with a
// refusal, the question before a changed route is lost.
void DocumentWindows(const QString& dir) {
  // Keeps Qt's standard locations away from the user's own settings. It is not switched off again,
  // so the run that main starts after this function is covered too.
  QStandardPaths::setTestModeEnabled(true);
  // The folder removes itself at the end of the function, along with the route and any settings
  // written there.
  QTemporaryDir folder;
  const QString route = folder.filePath(QStringLiteral("radio_relay.csv"));
  QFile file(route);
  file.open(QIODevice::WriteOnly);
  file.write(
      "40201;Оконечная;ТЧ;;СИП-60;\"Р-600 (АППАРАТУРА НАВЕРХУ)\";340\n"
      "40202;Транзитная;ВГ;;;\"Р-600 (АППАРАТУРА НАВЕРХУ)\";260\n"
      "40203;Транзитная;ТЧ;СИП-60;СИП-60;\"\"\"ВОСХОД\"\"\";410\n"
      "40204;Транзитная;ВГ;;;\"\"\"ВОСХОД\"\"\";380\n"
      "40205;Оконечная;ТЧ;СИП-60;;;0\n");
  // Closing writes out the buffered text; OpenFile below reads the route from the disk by its
  // name.
  file.close();
  tch::ui::ResultsWindow window;
  window.setShowReaction({});
  tch::ui::RouteDialog startDialog(window.sheet());
  tch::ui::DocumentSetup setup;
  setup.calculation = &SampleTexts;
  setup.settingsFile = folder.filePath(QStringLiteral("settings.ini"));
  tch::ui::DocumentCommands* commands =
      tch::ui::InstallDocumentCommands(window, startDialog, setup);
  window.show();
  commands->OpenFile(route);
  Save(&window, dir, QStringLiteral("document_opened.png"));
  QMenu* fileMenu = window.menu(tch::ui::ResultsMenu::kFile);
  // popup() returns at once, unlike exec(), so the screen can be taken while the menu is open. The
  // point is the lower left corner of the menu bar.
  fileMenu->popup(window.mapToGlobal(QPoint(0, window.findChild<QMenuBar*>()->height())));
  SaveScreen(dir, QStringLiteral("document_file_menu.png"));
  fileMenu->hide();

  // Set before EditRoute, so that it fires while the table opened by that call waits for input.
  QTimer::singleShot(300, [dir] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* table = qobject_cast<tch::ui::RouteTableDialog*>(top);
      if (table == nullptr || !table->isVisible()) continue;
      Save(table, dir, QStringLiteral("route_table.png"));
      // Row 2 is the third station, 40203. Kind 1 makes it a terminal station in the middle of the
      // route, which Apply refuses, and the table stays open for the second picture.
      table->model()->setData(table->model()->index(2, tch::ui::RouteTableDialog::kKind), 1);
      table->Apply();
      Save(table, dir, QStringLiteral("route_table_refused.png"));
      // Kind 0 makes the station transit again, so the route can be accepted. The length of
      // station 40202 goes from 260 to 300, which leaves a changed route for the question below to
      // ask about.
      table->model()->setData(table->model()->index(2, tch::ui::RouteTableDialog::kKind), 0);
      table->model()->setData(table->model()->index(1, tch::ui::RouteTableDialog::kLength), 300);
      table->Apply();
    }
  });
  commands->EditRoute();
  // Again set before the call that opens the window, here the question of MayDiscardRoute.
  QTimer::singleShot(300, [dir] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(top);
      if (box == nullptr || !box->isVisible()) continue;
      SaveScreen(dir, QStringLiteral("document_unsaved_question.png"));
      // Cancel keeps the changed route, so the last picture still shows it.
      box->button(QMessageBox::Cancel)->click();
    }
  });
  commands->MayDiscardRoute();
  Save(&window, dir, QStringLiteral("document_edited.png"));
  window.hide();
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  // Creates missing parent folders too; saving an image does not create them.
  QDir().mkpath(dir);

  tch::ui::ResultsWindow resultsWindow;
  resultsWindow.setShowReaction({});
  tch::ui::RouteDialog routeDialog(resultsWindow.sheet());

  routeDialog.show();
  Save(&routeDialog, dir, QStringLiteral("form2_first_station.png"));
  routeDialog.findChild<QComboBox*>(QStringLiteral("ComboBox3"))->setCurrentIndex(1);
  routeDialog.findChild<QComboBox*>(QStringLiteral("ComboBox4"))->setCurrentIndex(31);
  routeDialog.findChild<QPushButton*>(QStringLiteral("Button2"))->click();
  Save(&routeDialog, dir, QStringLiteral("form2_next_station.png"));
  routeDialog.setStationKind(tch::ui::StationKind::kTerminal);
  Save(&routeDialog, dir, QStringLiteral("form2_terminal_station.png"));
  // A few transit stations in the list, then one back.
  routeDialog.setStationKind(tch::ui::StationKind::kTransit);
  auto* transit = routeDialog.findChild<QComboBox*>(QStringLiteral("ComboBox2"));
  // The line equipment follows the transit type, at items 40, 41 and 46, so the three stations
  // differ in the list. With the first station they make four.
  for (int type : {0, 1, 6}) {
    transit->setCurrentIndex(type);
    routeDialog.findChild<QComboBox*>(QStringLiteral("ComboBox4"))->setCurrentIndex(40 + type);
    routeDialog.findChild<QPushButton*>(QStringLiteral("Button2"))->click();
  }
  Save(&routeDialog, dir, QStringLiteral("form2_four_stations.png"));
  routeDialog.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
  Save(&routeDialog, dir, QStringLiteral("form2_back_one.png"));
  // The line equipment list open.
  auto* line = routeDialog.findChild<QComboBox*>(QStringLiteral("ComboBox4"));
  line->setCurrentIndex(31);  // the longest item
  // The open list is a window of its own, which a grab of the dialog would miss, so the whole
  // screen is taken.
  line->showPopup();
  SaveScreen(dir, QStringLiteral("form2_line_list_open.png"));
  line->hidePopup();
  routeDialog.hide();

  // Sample texts of the width the calculators write.
  tch::ResultSheet& sheet = resultsWindow.sheet();
  int i = 0;
  // Every cell gets a text first: cells 0, 1 and 2 get "1,25", "-0,60" and "12,00", and cell 3
  // starts over. The calls after the loop replace some of them.
  for (tch::Cell cell : tch::ResultCells()) {
    sheet.SetText(cell, i % 3 == 0 ? "1,25" : (i % 3 == 1 ? "-0,60" : "12,00"));
    ++i;
  }
  sheet.SetText(tch::Cell::kResponseDecrease, "1,70");
  // C2 A0 is the no-break space in UTF-8. The literal is split after it because a hex escape takes
  // in all hex digits that follow, and "575" would become part of it.
  sheet.SetText(tch::Cell::kPsophometricNoise,
                "10\xC2\xA0"
                "575,00");
  sheet.SetText(tch::Cell::kUnweightedNoise,
                "21\xC2\xA0"
                "430,00");
  resultsWindow.show();
  auto* tabs = resultsWindow.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
  for (int tab = 0; tab < 3; ++tab) {
    tabs->setCurrentIndex(tab);
    Save(&resultsWindow, dir, QStringLiteral("form1_tab%1.png").arg(tab + 1));
  }
  // The plots of the masks of these texts.
  tch::ui::SheetSource source(resultsWindow.sheet(), {});
  // The window calls back for its figures through a reference to the source, so the source is
  // declared first and outlives it.
  tch::ui::PlotsWindow plots([&source] { return source.Build(); });
  plots.refresh();
  plots.show();
  Save(&plots, dir, QStringLiteral("plots_window.png"));
  plots.hide();
  // The print preview of the norm sheet of these texts.
  {
    QPrinter printer;
    tch::ui::UseSheetPageLayout(printer);
    QPrintPreviewDialog preview(&printer);
    // Built once, outside the handler: the preview may ask for its pages more than once, and each
    // time the same sheet is painted.
    const tch::report::NormSheet normSheet = source.Build();
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested,
                     [&normSheet](QPrinter* target) { tch::ui::PaintSheet(*target, normSheet); });
    preview.resize(900, 1000);
    // exec() below blocks until the dialog closes, so the picture is taken from a timer inside its
    // loop, and accept() then ends it.
    QTimer::singleShot(500, [&preview, dir] {
      Save(&preview, dir, QStringLiteral("print_preview.png"));
      preview.accept();
    });
    preview.exec();
  }
  // The protocol window over the norms of the mixed example route, with its
  // measurements file loaded.
  sheet.SetText(tch::Cell::kPsophometricExceedance, "ни разу");
  // These texts replace the samples set above. The plots and the norm sheet have been drawn by now
  // and keep the earlier ones.
  sheet.SetText(tch::Cell::kCrosstalkProtection, "50,23");
  sheet.SetText(tch::Cell::kAccompanyingInterference, "23,00");
  sheet.SetText(tch::Cell::kUnweightedExceedance, "ни разу");
  sheet.SetText(tch::Cell::kDistortionTotal, "1,5%");
  sheet.SetText(tch::Cell::kDistortionThirdHarmonic, "1%");
  sheet.SetText(tch::Cell::kDistortionProduct, "3,5%");
  sheet.SetText(tch::Cell::kParasiticModulationFirst, "51; 51,00");
  sheet.SetText(tch::Cell::kParasiticModulationSecond, "45; 51,00");
  sheet.SetText(tch::Cell::kAmplitudeCharacteristic, "3,14+-0,3");
  tch::ui::ProtocolWindow protocol(sheet);
  protocol.LoadFile(QStringLiteral(TCH_SOURCE_DIR "/examples/mixed_analog_digital_measured.txt"));
  protocol.resize(900, 1000);
  protocol.show();
  Save(&protocol, dir, QStringLiteral("protocol_window.png"));
  protocol.hide();
  // The table set dialog over the shipped set, and a table of it as a grid
  // with one field typed with a point.
  {
    QTemporaryDir settings;
    // The tables come from the source tree, but the settings go to a temporary folder, apart from
    // the user's.
    tch::ui::TableSetInUse sets({TCH_SOURCE_DIR, tch::DataRootSource::Option}, {},
                                settings.filePath(QStringLiteral("settings.ini")));
    tch::ui::TableSetDialog dialog(sets);
    dialog.show();
    Save(&dialog, dir, QStringLiteral("table_set_dialog.png"));
    dialog.hide();
    QTemporaryDir copy;
    const std::string table = TCH_SOURCE_DIR "/DATA/A_CH_H/p1t6.txt";
    // The editor gets a copy, so the shipped table stays as it is whatever is typed into the grid.
    QFile::copy(QString::fromStdString(table), copy.filePath(QStringLiteral("p1t6.txt")));
    tch::ui::TableGridEditor editor(copy.filePath(QStringLiteral("p1t6.txt")).toStdString(),
                                    "data\\a_ch_h\\p1t6.txt");
    // Rows and columns count from 0: this is the second field of the third row.
    editor.grid()->item(2, 1)->setText(QStringLiteral("0.08"));
    editor.show();
    Save(&editor, dir, QStringLiteral("table_grid_editor.png"));
    editor.hide();
  }
  // Hidden before the last two steps, which take the whole screen; ScreensOfARun also looks for
  // the visible results window and must find that of its own run.
  resultsWindow.hide();
  DocumentWindows(dir);
  ScreensOfARun(dir);
  return 0;
}
