#pragma once

#include <QProxyStyle>

namespace norven {

// The platform's style with the look of the desktop the windows are modelled on: a group box's
// caption sits on its frame line (the line broken behind it), and the buttons of message boxes
// and dialogs carry their captions only, no icons.
class DesktopStyle : public QProxyStyle {
 public:
  // base: the style changed, by default the platform's.
  explicit DesktopStyle(QStyle* base = nullptr);

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override;
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                       SubControl subControl, const QWidget* widget) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override;
};

}  // namespace norven
