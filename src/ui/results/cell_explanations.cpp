/*
 * Lets the user ask a result label how its value was obtained. The constructor marks each label it
 * finds with its cell and filters the label's events; the filter reads the mark back and answers
 * with a tool tip, a menu or an explanation window. The explanations are looked up anew through
 * the window's sheet source at each request, so none are kept here.
 */
#include "ui/results/cell_explanations.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QToolTip>

#include "ui/results/explanation_window.h"
#include "ui/results/results_window.h"
#include "ui/sheet/sheet_commands.h"
#include "ui/sheet/sheet_source.h"

namespace tch::ui {
namespace {

// Holds the cell's number on the label; eventFilter tells a marked label from other objects by it.
constexpr const char* kCellProperty = "tchCell";

}  // namespace

// Empty in two cases: the cell's clause has no explanation, or it has one with no text for this
// cell. The hint is added just to a real text.
QString CellToolTip(const ExplanationTrace& trace, Cell cell) {
  const ClauseExplanation* explanation = trace.Find(Info(cell).clause);
  if (explanation == nullptr) return {};
  const std::string text = CellExplanation(*explanation, cell);
  if (text.empty()) return {};
  return QString::fromStdString(text) + QStringLiteral("\n(двойной щелчок — как получено)");
}

// The results window is the parent and so deletes this object. Cells without a label in the window
// are skipped.
CellExplanations::CellExplanations(ResultsWindow& window) : QObject(&window), window_(window) {
  setObjectName(QStringLiteral("cellExplanations"));
  for (Cell cell : ResultCells()) {
    QLabel* label = window.CellLabel(QString::fromUtf8(
        ControlName(cell).data(), static_cast<qsizetype>(ControlName(cell).size())));
    if (label == nullptr) continue;
    label->setProperty(kCellProperty, static_cast<int>(cell));
    label->installEventFilter(this);
  }
}

// The empty trace is static so that the returned reference stays valid when there is no source.
const ExplanationTrace& CellExplanations::trace() const {
  static const ExplanationTrace kNone;
  const SheetSource* source = FindSheetSource(window_);
  return source != nullptr ? source->explanations() : kNone;
}

bool CellExplanations::OpenExplanation(Cell cell) {
  const Clause clause = Info(cell).clause;
  const ClauseExplanation* explanation = trace().Find(clause);
  if (explanation == nullptr) return false;
  auto* explanationWindow = new ExplanationWindow(*explanation, clause, &window_);
  explanationWindow->setAttribute(Qt::WA_DeleteOnClose);
  explanationWindow->show();
  return true;
}

// Returning true ends the event here; false lets the label handle it as usual, as happens when
// there is nothing to explain.
bool CellExplanations::eventFilter(QObject* watched, QEvent* event) {
  const QVariant property = watched->property(kCellProperty);
  if (!property.isValid()) return false;
  const Cell cell = static_cast<Cell>(property.toInt());
  switch (event->type()) {
    case QEvent::ToolTip: {
      const QString tip = CellToolTip(trace(), cell);
      if (tip.isEmpty()) return false;
      QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tip,
                         qobject_cast<QWidget*>(watched));
      return true;
    }
    case QEvent::MouseButtonDblClick:
      return OpenExplanation(cell);
    case QEvent::ContextMenu: {
      if (trace().Find(Info(cell).clause) == nullptr) return false;
      // exec waits for the choice and returns null if the menu is dismissed, which does not match
      // `how`.
      QMenu menu;
      QAction* how = menu.addAction(QStringLiteral("Как получено"));
      if (menu.exec(static_cast<QContextMenuEvent*>(event)->globalPos()) == how)
        OpenExplanation(cell);
      return true;
    }
    default:
      return false;
  }
}

void InstallCellExplanations(ResultsWindow& window) { new CellExplanations(window); }

}  // namespace tch::ui
