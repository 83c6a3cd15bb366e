/*
 * Draws a results cell in two passes, first the style's item drawing with the text taken out and
 * then the text itself, so that a row's own colour also holds on selected cells.
 */
#include "gui/run/ResultCellDelegate.h"

#include <QApplication>
#include <QPainter>

namespace norven {

void ResultCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  const QWidget* widget = opt.widget;
  QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
  // The text is kept aside and cleared from the option; otherwise the style would draw it too,
  // beneath the text drawn below.
  const QString text = opt.text;
  opt.text.clear();
  style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

  const QVariant colour = index.data(Qt::ForegroundRole);
  QColor pen;
  if (colour.canConvert<QColor>() && colour.value<QColor>().isValid())
    pen = colour.value<QColor>();
  else
    pen = opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                               : QPalette::Text);
  // Clip, font and pen are put back afterwards, as the view goes on using this painter for other
  // cells.
  painter->save();
  painter->setClipRect(opt.rect);
  painter->setFont(opt.font);
  painter->setPen(pen);
  painter->drawText(opt.rect.adjusted(2, 0, 0, 0),
                    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
  painter->restore();
}

}  // namespace norven
