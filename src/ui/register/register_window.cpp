/*
 * Shows the channels of a register as a table and leads from a chosen row to its route or its
 * history. The filter boxes, the date and the refresh button all end in Refresh, which turns the
 * filter widgets into a query and rebuilds the rows from the answer. The designation text in a
 * row's first column is the key for everything after that: opening a channel and showing its
 * history take it from the current row and ask the register again.
 */
#include "ui/register/register_window.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "register/register_texts.h"
#include "text/integer_text.h"
#include "ui/app/app_services.h"
#include "ui/register/channel_history_window.h"

namespace tch::ui {
namespace {

// Makes a cell that can be selected but not typed into, with numbers set to the right. The item
// has no owner until setItem hands it to the table.
QTableWidgetItem* Item(const std::string& text, bool number = false) {
  auto* item = new QTableWidgetItem(QString::fromStdString(text));
  item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  if (number) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return item;
}

}  // namespace

// Compares the stored verdict, not the words shown for it. Any other value gives an invalid
// colour, which Refresh checks for so that the cell keeps its ordinary background.
QColor VerdictColour(const std::string& stored) {
  if (stored == reg::kSessionFailed) return QColor(0xF4, 0xC7, 0xC3);
  if (stored == reg::kSessionMet) return QColor(0xC8, 0xE6, 0xC9);
  if (stored == reg::kSessionNoNorm) return QColor(0xE0, 0xE0, 0xE0);
  return {};
}

RegisterWindow::RegisterWindow(reg::ChannelRegister opened, QWidget* parent)
    : QWidget(parent, Qt::Window), register_(std::move(opened)) {
  setObjectName(QStringLiteral("RegisterWindow"));
  // Reads the name from register_, since `opened` has already been moved from.
  setWindowTitle(QStringLiteral("Реестр каналов — ") +
                 QString::fromStdString(register_.location().shownName));
  auto* layout = new QVBoxLayout(this);
  auto* filters = new QHBoxLayout;
  failing_ = new QCheckBox(QStringLiteral("Только не выполнившие нормы"), this);
  failing_->setObjectName(QStringLiteral("failingFilter"));
  sinceEnabled_ = new QCheckBox(QStringLiteral("Не измерялись с"), this);
  sinceEnabled_->setObjectName(QStringLiteral("sinceFilter"));
  since_ = new QDateEdit(QDate::currentDate().addYears(-1), this);
  since_->setObjectName(QStringLiteral("sinceDate"));
  since_->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  since_->setCalendarPopup(true);
  filters->addWidget(failing_);
  filters->addWidget(sinceEnabled_);
  filters->addWidget(since_);
  filters->addStretch();
  layout->addLayout(filters);

  // kColumns stands after the last real column in the enum, so it equals their number, 7. The
  // header labels below have to keep the order of the enum.
  table_ = new QTableWidget(0, kColumns, this);
  table_->setObjectName(QStringLiteral("channelsTable"));
  table_->setHorizontalHeaderLabels(
      {QStringLiteral("Канал"), QStringLiteral("Пункты"), QStringLiteral("Станций"),
       QStringLiteral("Простых участков"), QStringLiteral("Длина, км"),
       QStringLiteral("Последнее измерение"), QStringLiteral("Вердикт")});
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(table_);

  auto* buttons = new QHBoxLayout;
  count_ = new QLabel(this);
  count_->setObjectName(QStringLiteral("channelCount"));
  auto* open = new QPushButton(QStringLiteral("Открыть трассу"), this);
  open->setObjectName(QStringLiteral("openRouteButton"));
  auto* history = new QPushButton(QStringLiteral("История…"), this);
  history->setObjectName(QStringLiteral("historyButton"));
  auto* refresh = new QPushButton(QStringLiteral("Обновить"), this);
  refresh->setObjectName(QStringLiteral("refreshButton"));
  buttons->addWidget(count_);
  buttons->addStretch();
  buttons->addWidget(refresh);
  buttons->addWidget(history);
  buttons->addWidget(open);
  layout->addLayout(buttons);

  // The signals are connected once the widgets have their starting values, so setting those does
  // not read the register.
  connect(failing_, &QCheckBox::toggled, this, Guarded([this] { Refresh(); }));
  connect(sinceEnabled_, &QCheckBox::toggled, this, Guarded([this] { Refresh(); }));
  // With the box off the date takes no part in the filter, and reading the list again would change
  // nothing.
  connect(since_, &QDateEdit::dateChanged, this, Guarded([this] {
            if (sinceEnabled_->isChecked()) Refresh();
          }));
  connect(refresh, &QPushButton::clicked, this, Guarded([this] { Refresh(); }));
  connect(open, &QPushButton::clicked, this, Guarded([this] { OpenSelected(); }));
  connect(history, &QPushButton::clicked, this, Guarded([this] { ShowHistory(); }));
  // The press has already made the clicked row current, so OpenSelected finds it without being
  // told the row.
  connect(table_, &QTableWidget::cellDoubleClicked, this, Guarded([this] { OpenSelected(); }));
  resize(900, 480);
  // Comes last because Refresh reads the filter widgets and fills table_ and count_, which must
  // all exist by now.
  Refresh();
}

RegisterWindow::~RegisterWindow() = default;

// Queries before it touches the table, so if ListChannels throws, the earlier rows are still in
// place.
void RegisterWindow::Refresh() {
  reg::ChannelFilter filter;
  filter.failingOnly = failing_->isChecked();
  // The filter gets the date as year-month-day text, unlike the day-first form the user sees; with
  // the box off the field keeps its default.
  if (sinceEnabled_->isChecked())
    filter.notMeasuredSince = since_->date().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
  const std::vector<reg::ChannelRow> rows = register_.ListChannels(filter);
  // Going through zero rows deletes the old items and drops the current row, so no selection
  // carries over to a different channel.
  table_->setRowCount(0);
  table_->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const reg::ChannelRow& row = rows[static_cast<std::size_t>(r)];
    // The dash is left out when both ends are empty, so such a channel has a blank cell and not a
    // lone dash.
    const std::string ends =
        row.endA.empty() && row.endB.empty() ? "" : row.endA + " – " + row.endB;
    table_->setItem(r, kDesignation, Item(row.designation));
    table_->setItem(r, kEnds, Item(ends));
    table_->setItem(r, kStations, Item(IntegerText(row.stations), true));
    table_->setItem(r, kSimpleSections, Item(IntegerText(row.simpleSections), true));
    table_->setItem(r, kLength, Item(IntegerText(row.lengthKm), true));
    table_->setItem(r, kLastMeasured, Item(reg::ShownDate(row.lastMeasuredOn)));
    // The words and the colour both come from the stored verdict, so they cannot disagree.
    QTableWidgetItem* verdict = Item(std::string(reg::VerdictWordsOf(row.verdict)));
    if (const QColor colour = VerdictColour(row.verdict); colour.isValid())
      verdict->setBackground(colour);
    table_->setItem(r, kVerdict, verdict);
  }
  table_->resizeColumnsToContents();
  // Counts the rows that passed the filters, not the whole register.
  count_->setText(QStringLiteral("Каналов: %1").arg(rows.size()));
}

// The current row is -1 when there is none, for instance in an empty table; callers take the empty
// string as nothing to do.
QString RegisterWindow::SelectedDesignation() const {
  const int row = table_->currentRow();
  if (row < 0 || table_->item(row, kDesignation) == nullptr) return {};
  return table_->item(row, kDesignation)->text();
}

// Does nothing without a selected channel or before a route opener is set. The route is read from
// the register at this moment, not kept with the row.
void RegisterWindow::OpenSelected() {
  const QString designation = SelectedDesignation();
  if (designation.isEmpty() || !opener_) return;
  opener_(designation, register_.CurrentRoute(designation.toStdString()).route.text);
}

// Returns null when no channel is selected. The window deletes itself on closing, so a caller must
// not use the pointer after that.
ChannelHistoryWindow* RegisterWindow::ShowHistory() {
  const QString designation = SelectedDesignation();
  if (designation.isEmpty()) return nullptr;
  auto* window =
      new ChannelHistoryWindow(designation, register_.History(designation.toStdString()), this);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
  return window;
}

}  // namespace tch::ui
