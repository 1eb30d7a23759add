// Drawing the day view's row pictures.
#include "dayview/RowPictures.h"

#include <QPainter>

#include "common/DrawnPicture.h"

namespace dayview {

QIcon RowPicture(RowIcon icon) {
  // A null icon, unlike Other, which still gets a blank 32-unit picture from the painter doing
  // nothing.
  if (icon == RowIcon::None) return {};
  return common::DrawnPicture(32, [icon](QPainter& paint) {
    paint.setBrush(QColor(200, 200, 200));
    if (icon == RowIcon::Clicked) paint.drawEllipse(QRectF(8, 8, 16, 16));
    // On the 32-unit canvas, the arrow's tip points right at (28,16), and the disc above is 16
    // across, centred at (16,16).
    if (icon == RowIcon::Due)
      paint.drawPolygon(QPolygonF({QPointF(6, 10), QPointF(16, 10), QPointF(16, 4), QPointF(28, 16), QPointF(16, 28),
                                   QPointF(16, 22), QPointF(6, 22)}));
  });
}

}  // namespace dayview
