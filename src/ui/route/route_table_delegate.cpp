#include "ui/route/route_table_delegate.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QSpinBox>

#include "ui/route/list_popup_style.h"
#include "ui/route/route_table_model.h"
#include "ui/route/spin_edit.h"

namespace tch::ui {
namespace {

using Column = RouteTableModel::Column;

// The kind column has no "nothing chosen": its items stand for 0 and 1.
bool HasNothingItem(int column) { return column != Column::kKind; }

}  // namespace

QWidget* RouteTableDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                                          const QModelIndex& index) const {
  QWidget* editor = nullptr;
  if (index.column() == Column::kNumber) {
    auto* spin = new QSpinBox(parent);
    spin->setRange(0, RouteTableModel::kMaxNumber);
    spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    editor = spin;
  } else if (index.column() == Column::kLength) {
    // Takes every key typed; the length is read from the text when the cell
    // is left (ReadTypedLength).
    auto* length = new SpinEdit(parent);
    length->setRange(0, RouteTableModel::kMaxLengthKm);
    editor = length;
  } else {
    auto* list = new QComboBox(parent);
    list->setEditable(false);
    if (HasNothingItem(index.column())) list->addItem(QString());
    list->addItems(RouteTableModel::ColumnItems(index.column()));
    // A plain list popup of 15 items with a scroll bar, as the entry
    // dialog's lists have, rather than the style's popup of every item.
    list->setMaxVisibleItems(15);
    list->setStyle(PlainListPopupStyle());
    // A choice is the change: taken at once, as the dialog's lists do.
    connect(list, &QComboBox::activated, this, [this, list] {
      auto* self = const_cast<RouteTableDelegate*>(this);
      emit self->commitData(list);
      emit self->closeEditor(list, QAbstractItemDelegate::NoHint);
    });
    editor = list;
  }
  // Focus by a click or the keyboard only, never by the wheel passing over.
  editor->setFocusPolicy(Qt::StrongFocus);
  editor->setObjectName(QStringLiteral("RouteTableCell%1").arg(index.column()));
  return editor;
}

void RouteTableDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  const int value = index.data(Qt::EditRole).toInt();
  if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
    spin->setValue(value);
  } else if (auto* length = qobject_cast<SpinEdit*>(editor)) {
    length->setValue(value);
    length->findChild<QLineEdit*>()->selectAll();
  } else if (auto* list = qobject_cast<QComboBox*>(editor)) {
    list->setCurrentIndex(HasNothingItem(index.column()) ? value + 1 : value);
  }
}

void RouteTableDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                      const QModelIndex& index) const {
  if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
    spin->interpretText();
    model->setData(index, spin->value());
  } else if (auto* length = qobject_cast<SpinEdit*>(editor)) {
    // The text as typed: the model applies the length rule and says so.
    model->setData(index, length->findChild<QLineEdit*>()->text());
  } else if (auto* list = qobject_cast<QComboBox*>(editor)) {
    const int item = list->currentIndex();
    model->setData(index, HasNothingItem(index.column()) ? item - 1 : item);
  }
}

bool RouteTableDelegate::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Wheel) {
    auto* editor = qobject_cast<QWidget*>(watched);
    const bool isList = qobject_cast<QComboBox*>(watched) != nullptr;
    if (editor != nullptr && (isList || !editor->hasFocus())) {
      // Not taken: the wheel goes on to the table, which scrolls.
      event->ignore();
      return true;
    }
  }
  return QStyledItemDelegate::eventFilter(watched, event);
}

}  // namespace tch::ui
