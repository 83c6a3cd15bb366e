/*
 * Paints the icon from vector shapes on a 64-unit grid scaled to the requested pixel size, then
 * gathers one rendering per usual size into a QIcon. The shapes go down back to front, so the
 * badge covers the tile's lower right corner and the tick covers the badge.
 */
#include "gui/common/ProgramIcon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace norven {

QImage DrawProgramIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // Coordinates and pen widths below are grid units: at size 16 the factor is 0.25, so the 1.5
  // outline is 0.375 pixels wide.
  p.scale(size / 64.0, size / 64.0);  // drawn on a 64 x 64 grid

  // Tile.
  QLinearGradient tile(0, 2, 0, 62);
  tile.setColorAt(0, QColor(0x3A, 0x7B, 0xC8));
  tile.setColorAt(1, QColor(0x1C, 0x4A, 0x86));
  p.setPen(QPen(QColor(0x15, 0x3A, 0x6B), 1.5));
  p.setBrush(tile);
  p.drawRoundedRect(QRectF(2.75, 2.75, 58.5, 58.5), 11, 11);

  // The postal mark: two bars and a stem.
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(12, 11, 34, 6.5), 1.5, 1.5);
  p.drawRoundedRect(QRectF(12, 22, 34, 6.5), 1.5, 1.5);
  p.drawRoundedRect(QRectF(25.75, 22, 6.5, 31), 1.5, 1.5);

  // Check badge.
  p.setPen(QPen(Qt::white, 2.5));
  p.setBrush(QColor(0x2E, 0xA0, 0x4B));
  p.drawEllipse(QPointF(46, 46), 13, 13);
  QPainterPath tick;
  tick.moveTo(39.5, 46.5);
  tick.lineTo(44.5, 51.5);
  tick.lineTo(53, 40.5);
  p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(tick);
  p.end();
  return image;
}

// QPixmap needs a running GUI application, so unlike DrawProgramIcon this must wait until the
// application object exists.
QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256})
    icon.addPixmap(QPixmap::fromImage(DrawProgramIcon(size)));
  return icon;
}

}  // namespace norven
