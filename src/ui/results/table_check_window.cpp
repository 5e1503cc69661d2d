/*
 * Runs the norm table check over one data folder, prints the result as text and colours the lines
 * that report problems. The constructor builds the widgets and ends with a first check, so the
 * report is filled before the window is shown. Later runs go through the same Recheck(), which
 * replaces check_, the text and the summary together and then has HighlightProblems() look for the
 * problem lines in the new text. The menu command remembers the window it opened and uses it again
 * while the data folder stays the same.
 */
#include "ui/results/table_check_window.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>
#include <memory>
#include <utility>

#include "protocol/table_examples.h"
#include "tables/table_check_report.h"
#include "ui/app/app_services.h"
#include "ui/results/results_window.h"

namespace tch::ui {

TableCheckWindow::TableCheckWindow(DataRoot dataRoot, QWidget* parent)
    : QDialog(parent), dataRoot_(std::move(dataRoot)) {
  setObjectName(QStringLiteral("TableCheckWindow"));
  setWindowTitle(QStringLiteral("Проверка таблиц"));
  setModal(false);

  summary_ = new QLabel(this);
  summary_->setObjectName(QStringLiteral("TableCheckSummary"));
  summary_->setWordWrap(true);
  summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  report_ = new QPlainTextEdit(this);
  report_->setObjectName(QStringLiteral("TableCheckReport"));
  report_->setReadOnly(true);
  // A long problem line (a path, a quoted field, what the field holds) is
  // broken at the view's edge, at a blank or, for a long path, anywhere.
  report_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  report_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  report_->setFont(FixedPitchFont());

  recheckButton_ = new QPushButton(QStringLiteral("Проверить снова"), this);
  recheckButton_->setObjectName(QStringLiteral("RecheckButton"));
  closeButton_ = new QPushButton(QStringLiteral("Закрыть"), this);
  closeButton_->setObjectName(QStringLiteral("CloseButton"));
  connect(recheckButton_, &QPushButton::clicked, this, Guarded([this] { Recheck(); }));
  connect(closeButton_, &QPushButton::clicked, this, &QDialog::close);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(recheckButton_);
  buttons->addWidget(closeButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(summary_);
  layout->addWidget(report_, 1);
  layout->addLayout(buttons);
  resize(820, 560);
  // Comes last, since Recheck() writes into report_ and summary_.
  Recheck();
}

void TableCheckWindow::Recheck() {
  // Stored before the text is made from it: HighlightProblems() reads check_ again and finds its
  // lines only while both come from the same check.
  check_ = CheckNormTables(dataRoot_.path);
  // The new text starts plain, not in the format of a problem line the
  // cursor stood on.
  report_->setCurrentCharFormat(QTextCharFormat());
  // The set's worked examples after the tables, as --check-tables prints them.
  const protocol::ExamplesCheck examples = protocol::CheckTableExamples(dataRoot_.path);
  std::string text = TableCheckText(check_, DescribeDataRoot(dataRoot_));
  if (!examples.examples.empty()) text += "\n" + protocol::ExamplesCheckText(examples);
  examplesPassed_ = examples.passed();
  report_->setPlainText(QString::fromStdString(text));
  QString sections = QString::fromStdString(SectionsSummary(check_.sections));
  // The sections follow a full stop in the summary, hence the capital. SectionsSummary() has to
  // return at least one character for this.
  sections[0] = sections[0].toUpper();
  const QString examplesNote =
      examplesPassed_
          ? QString()
          : QStringLiteral(" <b style=\"color:#a00000\">Примеры документа не сошлись.</b>");
  // The examples note is added in both cases: tables can be complete while an example does not
  // come out.
  if (check_.complete()) {
    // The label is given markup, so the section text is escaped; a "<" in it would otherwise be
    // read as a tag.
    summary_->setText(QStringLiteral("<b>Таблицы полны и читаются.</b> ") +
                      sections.toHtmlEscaped() + QStringLiteral(".") + examplesNote);
  } else {
    summary_->setText(QStringLiteral("<b style=\"color:#a00000\">Ошибок в таблицах: %1.</b> ")
                          .arg(check_.ProblemCount()) +
                      sections.toHtmlEscaped() + QStringLiteral(".") + examplesNote);
  }
  HighlightProblems();
}

// Each problem line in dark red on a pale red ground, so that the problems
// stand out of the list of tables.
void TableCheckWindow::HighlightProblems() {
  // A problem is found by its whole line: problem.Line() has to equal the text of a report line
  // exactly. If TableCheckText() printed these lines differently, even with an indent, they would
  // stay unmarked.
  QSet<QString> problems;
  for (const CheckedTable& table : check_.tables)
    for (const TableProblem& problem : table.problems)
      problems.insert(QString::fromStdString(problem.Line()));
  QTextCursor first;
  QTextCharFormat marked;
  marked.setForeground(QColor(0xa0, 0x00, 0x00));
  marked.setBackground(QColor(0xff, 0xe4, 0xe1));
  // A block is a line of the text, not of the screen, so a problem line wrapped at the view's edge
  // is marked whole.
  for (QTextBlock block = report_->document()->begin(); block.isValid(); block = block.next()) {
    if (!problems.contains(block.text())) continue;
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::StartOfBlock);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.setCharFormat(marked);
    // A fresh cursor has no selection; a copy of the one above would show the line as selected.
    if (first.isNull()) first = QTextCursor(block);
  }
  // The first problem in view.
  report_->setTextCursor(first.isNull() ? QTextCursor(report_->document()) : first);
  report_->ensureCursorVisible();
}

void InstallTableCheckCommand(ResultsWindow& window, const DataRoot& dataRoot) {
  InstallTableCheckCommand(window, [dataRoot] { return dataRoot; });
}

void InstallTableCheckCommand(ResultsWindow& window, std::function<DataRoot()> dataRoot) {
  QAction* action =
      window.menu(ResultsMenu::kNorms)->addAction(QStringLiteral("Проверить таблицы"));
  action->setObjectName(QStringLiteral("CheckTablesAction"));
  // The QPointer turns null when the window is destroyed, which WA_DeleteOnClose makes closing do,
  // so the next use builds a new one. It sits behind a shared_ptr so that the lambda and its
  // copies share one pointer and can change it.
  auto shown = std::make_shared<QPointer<TableCheckWindow>>();
  QObject::connect(action, &QAction::triggered, &window, Guarded([&window, dataRoot, shown] {
                     const DataRoot root = dataRoot();
                     // A window of the set used before the switch goes.
                     if (*shown && (*shown)->dataRoot().path != root.path) {
                       (*shown)->close();
                       *shown = nullptr;
                     }
                     // Only a window that is already there is checked again; a new one has done so
                     // in its constructor.
                     if (*shown) {
                       (*shown)->Recheck();
                     } else {
                       *shown = new TableCheckWindow(root, &window);
                       (*shown)->setAttribute(Qt::WA_DeleteOnClose);
                     }
                     (*shown)->show();
                     (*shown)->raise();
                     (*shown)->activateWindow();
                   }));
}

}  // namespace tch::ui
