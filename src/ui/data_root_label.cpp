/*
 * Words the line naming the folder of the norm tables and shows it as a label on the results
 * window. The note for the help page is a separate static text: ShowDataRoot does not set it.
 */
#include "ui/data_root_label.h"

#include <QFontMetrics>
#include <QLabel>
#include <QWidget>

#include "ui/app_services.h"

namespace tch::ui {
namespace {

// The strip between the window's left edge and "Выход" (at x 264), level with
// the buttons.
constexpr int kLeft = 8;
constexpr int kTop = 332;
constexpr int kWidth = 248;
constexpr int kHeight = 17;

QString& Note() {
  static QString note;
  return note;
}

}  // namespace

QString DataRootText(const DataRoot& root) {
  return QStringLiteral("Нормативные таблицы: %1")
      .arg(QString::fromStdString(DescribeDataRoot(root)));
}

QLabel* ShowDataRoot(QWidget* resultsWindow, const DataRoot& root) {
  auto* label = new QLabel(resultsWindow);
  label->setObjectName(QStringLiteral("DataRootLabel"));
  label->setFont(SansSerifFont(10));
  label->setGeometry(kLeft, kTop, kWidth, kHeight);
  const QString text = DataRootText(root);
  // Measured with the label's own font, so setFont must come first.
  label->setText(label->fontMetrics().elidedText(text, Qt::ElideMiddle, kWidth));
  label->setToolTip(text);
  // A child added to a window already visible stays hidden until shown.
  label->show();
  return label;
}

void SetDataRootNote(const QString& text) { Note() = text; }

QString DataRootNote() { return Note(); }

}  // namespace tch::ui
