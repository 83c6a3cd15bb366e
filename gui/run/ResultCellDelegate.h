#pragma once

#include <QStyledItemDelegate>

namespace norven {

// Paints a results cell: the item background (selection included), then the cell text on one
// line, 2 pixels in from the left edge and vertically centred, in the row's verdict colour when
// the model gives one (selected cells too) and in the view's text colour otherwise.
class ResultCellDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
};

}  // namespace norven
