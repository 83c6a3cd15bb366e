/*
 * Paints the two tool bar pictures as vector shapes on a 16 by 16 grid and scales them to the
 * pixel size asked for. ToolBarIcon calls DrawToolBarPicture for two sizes, each in a normal and a
 * hot version, and the hot flag changes only the colours. Shape coordinates therefore stay within
 * 0 to 16 whatever the final size.
 */
#include "gui/main/ToolBarPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace norven {

namespace {

void DrawContinue(QPainter& p, bool hot) {
  // A thick arrow pointing right: shaft and head in one outline.
  QPainterPath arrow;
  arrow.moveTo(1.5, 5.5);
  arrow.lineTo(8.5, 5.5);
  arrow.lineTo(8.5, 1.5);
  arrow.lineTo(14.5, 8.0);
  arrow.lineTo(8.5, 14.5);
  arrow.lineTo(8.5, 10.5);
  arrow.lineTo(1.5, 10.5);
  arrow.closeSubpath();
  QLinearGradient fill(0, 2, 0, 14);
  fill.setColorAt(0, hot ? QColor(150, 235, 120) : QColor(95, 190, 75));
  fill.setColorAt(1, hot ? QColor(40, 170, 40) : QColor(25, 120, 30));
  p.setBrush(fill);
  p.setPen(QPen(hot ? QColor(20, 110, 20) : QColor(15, 80, 20), 1.0));
  p.drawPath(arrow);
}

void DrawReset(QPainter& p, bool hot) {
  // Three quarters of a circle with an arrow head at its open end.
  const QColor colour = hot ? QColor(60, 130, 235) : QColor(30, 80, 180);
  QPen pen(colour, 2.6, Qt::SolidLine, Qt::FlatCap);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  const QRectF ring(3.0, 3.0, 10.0, 10.0);
  // Qt counts in sixteenths of a degree, anticlockwise from three o'clock: from 100 degrees
  // through 270 to 10, leaving the gap at the upper right.
  p.drawArc(ring, 100 * 16, 270 * 16);
  QPainterPath head;
  head.moveTo(6.2, 0.6);
  head.lineTo(10.8, 3.6);
  head.lineTo(6.0, 6.8);
  head.closeSubpath();
  // A thin pen, as the ring's 2.6 would swell the head.
  p.setPen(QPen(colour, 1.0));
  p.setBrush(colour);
  p.drawPath(head);
}

}  // namespace

QPixmap DrawToolBarPicture(ToolBarPicture picture, bool hot, int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // Dividing by 16.0 keeps fractions: size 24 scales by 1.5.
  p.scale(size / 16.0, size / 16.0);
  if (picture == ToolBarPicture::Continue)
    DrawContinue(p, hot);
  else
    DrawReset(p, hot);
  return pixmap;
}

QIcon ToolBarIcon(ToolBarPicture picture) {
  QIcon icon;
  for (int size : {16, 32}) {
    icon.addPixmap(DrawToolBarPicture(picture, false, size), QIcon::Normal);
    icon.addPixmap(DrawToolBarPicture(picture, true, size), QIcon::Active);
  }
  return icon;
}

}  // namespace norven
