#include "ui/route/station_list_view.h"

#include <QHeaderView>
#include <QLabel>
#include <QStyleOptionHeader>
#include <QTreeWidget>

#include "route/station_lists.h"
#include "ui/route/station_items.h"

namespace tch::ui {

namespace {

constexpr int kCountHeight = 18;

// A list item's text, or a dash when nothing was chosen (-1) or the index
// lies outside the list.
template <std::size_t N>
QString ItemText(const char* const (&items)[N], std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= N) return QStringLiteral("—");
  return QString::fromUtf8(items[index]);
}

// The list's header, its sections measured in the list's own font. Qt
// measures a header's sections in bold, as a highlighted section is drawn,
// and loads the bold font only for that before the dialog is shown; no
// section of this list is highlighted (nothing in it is selected), and the
// bold Liberation Sans is as high as the regular.
class StationListHeader : public QHeaderView {
 public:
  // Aligned as a tree's own header is.
  explicit StationListHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  }

 protected:
  QSize sectionSizeFromContents(int logicalIndex) const override {
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.section = logicalIndex;
    option.text = model()->headerData(logicalIndex, orientation()).toString();
    return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
  }
};

}  // namespace

StationListView::StationListView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("EnteredStations"));
  count_ = new QLabel(this);
  count_->setObjectName(QStringLiteral("StationCount"));

  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("StationList"));
  list_->setHeader(new StationListHeader(list_));
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);
  list_->setAlternatingRowColors(true);
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setFocusPolicy(Qt::NoFocus);
  list_->setTextElideMode(Qt::ElideRight);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setHeaderLabels({QStringLiteral("№"), QStringLiteral("Станция"), QStringLiteral("Тип"),
                          QStringLiteral("Транзит"), QStringLiteral("Прием"),
                          QStringLiteral("Передача"), QStringLiteral("Линейное оборудование"),
                          QStringLiteral("Длина, км")});
  const int widths[] = {22, 46, 66, 46, 84, 84, 104, 0};
  for (int column = 0; column < 7; ++column) list_->setColumnWidth(column, widths[column]);
  list_->header()->setStretchLastSection(true);
  list_->header()->setSectionsMovable(false);
  ShowRoute(Route());
}

void StationListView::ShowRoute(const Route& route) {
  ShowCount(route);
  list_->clear();
  for (const Station* s = route.head(); s != nullptr; s = s->next) AddRow(*s);
  ScrollToLast();
}

void StationListView::ShowAppendedStation(const Route& route) {
  ShowCount(route);
  if (route.tail() != nullptr) AddRow(*route.tail());
  ScrollToLast();
}

void StationListView::ShowRemovedStation(const Route& route) {
  ShowCount(route);
  if (list_->topLevelItemCount() > 0)
    delete list_->takeTopLevelItem(list_->topLevelItemCount() - 1);
  ScrollToLast();
}

void StationListView::ShowCount(const Route& route) {
  count_->setText(QStringLiteral("Введено станций: %1; на экране станция № %2")
                      .arg(route.size())
                      .arg(route.size() + 1));
}

void StationListView::AddRow(const Station& s) {
  const QStringList texts = {
      QString::number(list_->topLevelItemCount() + 1),
      QString::number(s.number),
      StationKindText(StationKindOf(s.isTerminal)),
      ItemText(kTransitTypeItems, s.transitType),
      ItemText(kChannelEquipmentItems, s.receiveEquipment),
      ItemText(kChannelEquipmentItems, s.transmitEquipment),
      ItemText(kLineEquipmentItems, s.lineEquipment),
      QString::number(s.lengthKm),
  };
  auto* item = new QTreeWidgetItem(list_, texts);
  // The long equipment names are cut to their columns; the tip shows them
  // whole.
  for (int column = 0; column < texts.size(); ++column) item->setToolTip(column, texts[column]);
}

void StationListView::ScrollToLast() {
  if (list_->topLevelItemCount() > 0)
    list_->scrollToItem(list_->topLevelItem(list_->topLevelItemCount() - 1));
}

void StationListView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  count_->setGeometry(0, 0, width(), kCountHeight);
  list_->setGeometry(0, kCountHeight + 2, width(), height() - kCountHeight - 2);
}

}  // namespace tch::ui
