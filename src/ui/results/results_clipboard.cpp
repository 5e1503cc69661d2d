/*
 * Turns the labels of a tab into tab-separated lines by their positions, and puts that text or the
 * selected part of a cell on the clipboard at the copy key. TabLabels sorts the labels by height,
 * and TabText cuts them into rows and orders each row from left to right. Only direct children of
 * the tab that are not hidden take part.
 */
#include "ui/results/results_clipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QShortcut>
#include <QTabWidget>
#include <algorithm>
#include <vector>

#include "ui/app/app_services.h"

namespace tch::ui {

namespace {

// Labels and cells whose tops differ by no more than this stand in one row.
constexpr int kRowTolerance = 4;

std::vector<QLabel*> TabLabels(const QWidget* tab) {
  std::vector<QLabel*> labels;
  for (QLabel* label : tab->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
    // isHidden() and not isVisible(): labels on a tab that is not in front are not visible, yet
    // belong to its text.
    if (!label->isHidden()) labels.push_back(label);
  }
  std::sort(labels.begin(), labels.end(), [](const QLabel* a, const QLabel* b) {
    return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
  });
  return labels;
}

}  // namespace

QString TabText(const QWidget* tab) {
  const std::vector<QLabel*> labels = TabLabels(tab);
  // Rows in order of their tops, each sorted left to right.
  std::vector<std::vector<const QLabel*>> rows;
  int rowTop = 0;
  for (const QLabel* label : labels) {
    // The tolerance counts from the first label of the row, so it does not drift: after a top of
    // 58, tops up to 62 join the row and 63 starts a new one.
    if (rows.empty() || label->y() > rowTop + kRowTolerance) {
      rows.emplace_back();
      rowTop = label->y();
    }
    rows.back().push_back(label);
  }
  QString text;
  for (auto& row : rows) {
    // Tops within a row may differ by a few pixels, so the sort by height has not put its labels
    // in order from left to right.
    std::sort(row.begin(), row.end(),
              [](const QLabel* a, const QLabel* b) { return a->x() < b->x(); });
    QStringList fields;
    for (const QLabel* label : row) fields << label->text();
    text += fields.join(u'\t') + u'\n';
  }
  return text;
}

void EnableCopyingResults(QWidget* window, QTabWidget* tabs) {
  for (int i = 0; i < tabs->count(); ++i) {
    for (QLabel* label : tabs->widget(i)->findChildren<QLabel*>())
      label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  }
  auto* copy = new QShortcut(QKeySequence::Copy, window);
  copy->setObjectName(QStringLiteral("CopyKey"));
  copy->setContext(Qt::WindowShortcut);
  QObject::connect(copy, &QShortcut::activated, window, Guarded([tabs] {
                     // A label selectable by mouse takes the focus when clicked, so the focus
                     // widget leads to the selection. A label outside the tabs does not count.
                     auto* cell = qobject_cast<QLabel*>(QApplication::focusWidget());
                     if (cell != nullptr && cell->hasSelectedText() && tabs->isAncestorOf(cell)) {
                       QApplication::clipboard()->setText(cell->selectedText());
                     } else if (tabs->currentWidget() != nullptr) {
                       QApplication::clipboard()->setText(TabText(tabs->currentWidget()));
                     }
                   }));
}

}  // namespace tch::ui
