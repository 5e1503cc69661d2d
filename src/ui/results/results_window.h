#pragma once

#include <QHash>
#include <QWidget>
#include <functional>

#include "norms/result_sheet.h"

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QStatusBar;
class QTabWidget;

namespace tch::ui {

class RouteDialog;

// The menus of the results window's menu bar, in their order on it.
enum class ResultsMenu {
  kFile,      // "Файл": route documents, print and export, "Выход"
  kRoute,     // "Трасса": changing the route
  kNorms,     // "Нормы": plots, the measurement protocol, the table check
  kRegister,  // "Реестр": the channel register
  kHelp,      // "Справка"
};

// The results window "Расчётные нормы", the application's main window: three
// tabs of fixed text cells grouped by clause. The result sheet holds the texts
// of the result cells; every text set in it shows in its cell at once.
class ResultsWindow : public QWidget {
  Q_OBJECT

 public:
  explicit ResultsWindow(QWidget* parent = nullptr);
  // A window showing `sheet`, which outlives it (the application makes the
  // sheet first, so that the route entry dialog can come up before the
  // window is built); the texts already in it show at once.
  explicit ResultsWindow(ResultSheet& sheet, QWidget* parent = nullptr);
  ~ResultsWindow() override;

  ResultSheet& sheet() { return sheet_; }
  const ResultSheet& sheet() const { return sheet_; }

  // The route entry dialog that the show reaction opens modally before the
  // window first becomes visible; given at start-up.
  void setRouteDialog(RouteDialog* dialog);
  // Puts another show reaction in place of opening the dialog.
  void setShowReaction(std::function<void()> reaction) { showReaction_ = std::move(reaction); }

  // The menus of the menu bar. The bar stands above the client area, which
  // holds the tabs and the two buttons at their fixed places; commands of
  // their own subjects add their actions to these menus.
  QMenu* menu(ResultsMenu which) const;
  // "Выход" of the "Файл" menu (Ctrl+Q): commands of that menu are inserted
  // before it.
  QAction* quitAction() const { return quitAction_; }
  // The client area: 649 x 362, everything but the menu bar.
  QWidget* clientArea() const { return clientArea_; }
  // The tab control (PageControl1).
  QTabWidget* tabs() const { return tabs_; }
  // Under the client area: what route the norms are of.
  QStatusBar* statusBar() const { return statusBar_; }
  // "Станций: 10 · простых участков: 4 · 2 360 км · трасса10.csv"; empty
  // for no route.
  void setRouteSummary(const QString& text);
  QString routeSummary() const;

  // A cell of the window (header, fixed or result cell) by its control name.
  QLabel* CellLabel(const QString& name) const { return cells_.value(name); }
  QLabel* CellLabel(Cell cell) const;

  void setVisible(bool visible) override;

  // The reactions: the first show; "Выход"; "Справка".
  void onFirstShown();
  void onExitClicked();
  void onHelpClicked();

 signals:
  // A result cell got a new text from the sheet (a calculation ran).
  void resultCellChanged(const QString& controlName);

 private:
  void BuildFirstTab(QWidget* tab);
  void BuildSecondTab(QWidget* tab);
  void BuildThirdTab(QWidget* tab);
  void BuildValueClauses(QWidget* tab, Tab which);
  QLabel* MakeCell(QWidget* tab, const QString& name, int left, int top, int width,
                   const QString& text, Qt::Alignment alignment);
  QLabel* MakeLabel(QWidget* tab, const QString& name, const QString& text, int left, int top);
  void CentreOnDesktop();
  void BuildMenuBar();

  ResultSheet ownSheet_;  // unless the sheet is given
  ResultSheet& sheet_;
  QHash<QString, QLabel*> cells_;
  std::function<void()> showReaction_;
  bool shown_ = false;

  QMenuBar* menuBar_ = nullptr;
  QMenu* menus_[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
  QAction* quitAction_ = nullptr;
  QWidget* clientArea_ = nullptr;
  QStatusBar* statusBar_ = nullptr;
  QLabel* routeSummary_ = nullptr;
  // Control names Button1, PageControl1, Button2.
  QPushButton* exitButton_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  QPushButton* helpButton_ = nullptr;
};

}  // namespace tch::ui
