#pragma once

#include <QHash>
#include <QWidget>
#include <functional>

#include "norms/result_sheet.h"

class QLabel;
class QPushButton;
class QTabWidget;

namespace tch::ui {

class RouteDialog;

// The results window "Расчётные нормы", the application's main window: three
// tabs of fixed text cells grouped by clause. The result sheet holds the texts
// of the result cells; every text set in it shows in its cell at once.
class ResultsWindow : public QWidget {
  Q_OBJECT

 public:
  explicit ResultsWindow(QWidget* parent = nullptr);
  ~ResultsWindow() override;

  ResultSheet& sheet() { return sheet_; }
  const ResultSheet& sheet() const { return sheet_; }

  // The route entry dialog that the show reaction opens modally before the
  // window first becomes visible; given at start-up.
  void setRouteDialog(RouteDialog* dialog);
  // Puts another show reaction in place of opening the dialog.
  void setShowReaction(std::function<void()> reaction) { showReaction_ = std::move(reaction); }

  // A cell of the window (header, fixed or result cell) by its control name.
  QLabel* Cell(const QString& name) const { return cells_.value(name); }

  void setVisible(bool visible) override;

  // The reactions: the first show; "Выход"; "Справка".
  void onFirstShown();
  void onExitClicked();
  void onHelpClicked();

 private:
  void BuildFirstTab(QWidget* tab);
  void BuildSecondTab(QWidget* tab);
  void BuildThirdTab(QWidget* tab);
  QLabel* MakeCell(QWidget* tab, const QString& name, int left, int top, int width,
                   const QString& text, Qt::Alignment alignment);
  QLabel* MakeLabel(QWidget* tab, const QString& name, const QString& text, int left, int top);
  void CentreOnDesktop();

  ResultSheet sheet_;
  QHash<QString, QLabel*> cells_;
  std::function<void()> showReaction_;
  bool shown_ = false;

  // Control names Button1, PageControl1, Button2.
  QPushButton* exitButton_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  QPushButton* helpButton_ = nullptr;
};

}  // namespace tch::ui
