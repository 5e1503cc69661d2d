#pragma once

#include <QStyledItemDelegate>

namespace tch::ui {

// The editors of the route table's cells, made only while a cell is edited:
// a drop-down list of the dialog's items for a list column (its first item,
// empty, is "nothing chosen"), a spin box for the station number and the
// entry dialog's own length field for the length. The mouse wheel over an
// editor scrolls the table instead: a list never takes it (its value changes
// only by a choice), a number field only once the user has clicked into it.
class RouteTableDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace tch::ui
