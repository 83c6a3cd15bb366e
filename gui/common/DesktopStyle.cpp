#include "gui/common/DesktopStyle.h"

#include <qdrawutil.h>

#include <QPainter>
#include <QStyleOptionGroupBox>

namespace norven {

namespace {

// Where a left-aligned caption starts, and the room on either side of it where the frame line is
// broken.
constexpr int kCaptionIndent = 8;
constexpr int kCaptionGap = 2;

const QStyleOptionGroupBox* CaptionedGroupBox(QStyle::ComplexControl control,
                                              const QStyleOptionComplex* option) {
  if (control != QStyle::CC_GroupBox) return nullptr;
  const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
  // A box with a check box in its caption keeps the platform's drawing.
  if (box == nullptr || box->text.isEmpty() || (box->subControls & QStyle::SC_GroupBoxCheckBox))
    return nullptr;
  return box;
}

}  // namespace

DesktopStyle::DesktopStyle(QStyle* base) : QProxyStyle(base) {}

int DesktopStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const {
  if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 0;
  return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QRect DesktopStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                   SubControl subControl, const QWidget* widget) const {
  QRect rect = QProxyStyle::subControlRect(control, option, subControl, widget);
  const QStyleOptionGroupBox* box = CaptionedGroupBox(control, option);
  if (box == nullptr) return rect;
  if (subControl == SC_GroupBoxLabel && (box->textAlignment & Qt::AlignHCenter) == 0 &&
      (box->textAlignment & Qt::AlignRight) == 0 && rect.left() < box->rect.left() + kCaptionIndent)
    rect.moveLeft(box->rect.left() + kCaptionIndent);
  if (subControl == SC_GroupBoxFrame) {
    // The frame's top line runs through the middle of the caption.
    const QRect caption = QProxyStyle::subControlRect(control, option, SC_GroupBoxLabel, widget);
    rect.setTop(caption.center().y());
  }
  return rect;
}

void DesktopStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                      QPainter* painter, const QWidget* widget) const {
  const QStyleOptionGroupBox* box = CaptionedGroupBox(control, option);
  if (box == nullptr) {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    return;
  }
  const QRect caption = subControlRect(control, option, SC_GroupBoxLabel, widget);
  if (box->subControls & SC_GroupBoxFrame) {
    // An etched line, drawn here: the platform's own group frame keeps its top below the caption.
    const QRect frame = subControlRect(control, option, SC_GroupBoxFrame, widget);
    painter->save();
    QRegion outside(box->rect);
    outside -= caption.adjusted(-kCaptionGap, 0, kCaptionGap, 0);
    painter->setClipRegion(outside);
    qDrawShadeRect(painter, frame, box->palette, true, 1, 0);
    painter->restore();
  }
  if (box->subControls & SC_GroupBoxLabel) {
    int alignment = Qt::TextShowMnemonic | Qt::AlignLeft | int(box->textAlignment);
    if (!styleHint(SH_UnderlineShortcut, option, widget, nullptr))
      alignment |= Qt::TextHideMnemonic;
    drawItemText(painter, caption, alignment, box->palette, box->state & State_Enabled, box->text,
                 QPalette::WindowText);
  }
}

}  // namespace norven
