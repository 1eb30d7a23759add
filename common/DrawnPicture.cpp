// Drawing the row pictures.
#include "common/DrawnPicture.h"

#include <QPainter>
#include <QPixmap>
#include <map>

namespace common {

QIcon DrawnPicture(int size, const std::function<void(QPainter&)>& draw) {
  QPixmap pixmap(size, size);
  // Uncovered pixels stay transparent, so the row's own background shows through.
  pixmap.fill(Qt::transparent);
  {
    // The painter lives in this block so that it finishes before the pixmap becomes the icon.
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    draw(painter);
  }
  return QIcon(pixmap);
}

namespace {

QIcon DrawRowPicture(int picture) {
  return DrawnPicture(32, [picture](QPainter& p) {
    p.setBrush(QColor(200, 200, 200));
    // No shape is drawn for 7, nor for any other number, so the square stays empty.
    if (picture == 1) p.drawEllipse(QRectF(8, 8, 16, 16));
    if (picture == 2) p.drawRect(QRectF(8, 8, 16, 16));
    if (picture == 6)
      p.drawPolygon(QPolygonF({QPointF(6, 10), QPointF(16, 10), QPointF(16, 4), QPointF(28, 16), QPointF(16, 28),
                               QPointF(16, 22), QPointF(6, 22)}));
  });
}

}  // namespace

QIcon RowPicture(int picture) {
  // Built on the first call and kept; every row given the same number gets this one icon.
  static const std::map<int, QIcon> drawn{
      {1, DrawRowPicture(1)}, {2, DrawRowPicture(2)}, {6, DrawRowPicture(6)}, {7, DrawRowPicture(7)}};
  const auto found = drawn.find(picture);
  // A number outside the map gives a null icon.
  return found == drawn.end() ? QIcon() : found->second;
}

}  // namespace common
