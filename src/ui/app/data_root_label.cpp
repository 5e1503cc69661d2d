#include "ui/app/data_root_label.h"

#include <QFontMetrics>
#include <QLabel>
#include <QWidget>
#include <optional>

#include "ui/app/app_services.h"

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

std::optional<DataRoot>& TablesFolder() {
  static std::optional<DataRoot> folder;
  return folder;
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
  // The strip is narrow: a short caption, and a long path loses its start,
  // so that the folder's own name and where it came from stay in view.
  const QString caption = QStringLiteral("Таблицы: ");
  const QFontMetrics metrics = label->fontMetrics();
  const QString where = QString::fromStdString(DescribeDataRoot(root));
  label->setText(caption + metrics.elidedText(where, Qt::ElideLeft,
                                              kWidth - metrics.horizontalAdvance(caption)));
  label->setToolTip(DataRootText(root));
  label->show();
  return label;
}

void ShowTableSet(QLabel* label, const DataRoot& root, const TableSetInfo& set) {
  const QString caption = QStringLiteral("Таблицы: ");
  const QFontMetrics metrics = label->fontMetrics();
  const QString summary = QString::fromStdString(set.Summary());
  label->setText(caption + metrics.elidedText(summary, Qt::ElideRight,
                                              kWidth - metrics.horizontalAdvance(caption)));
  label->setToolTip(QStringLiteral("Набор таблиц: %1\n%2").arg(summary, DataRootText(root)));
}

void SetTablesFolder(const DataRoot& root) { TablesFolder() = root; }

QString TableNotFoundText(const std::string& message) {
  QString text = QString::fromStdString(message);
  if (const std::optional<DataRoot>& folder = TablesFolder())
    text += QLatin1Char('\n') + QString::fromStdString(TablesSearchedText(*folder));
  return text;
}

void SetDataRootNote(const QString& text) { Note() = text; }

QString DataRootNote() { return Note(); }

}  // namespace tch::ui
