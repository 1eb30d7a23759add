// Drawing the pictures of the timeline's rows and column headers.
#include "tavrino/RowPictures.h"

#include <QPainter>

#include "common/DrawnPicture.h"

namespace tavrino {

// Only the enum's integer value is passed on, so the order of RowIcon decides which common picture
// each row gets.
QIcon RowPicture(RowIcon icon) { return common::RowPicture(static_cast<int>(icon)); }

// Column 2, "From the list", and any other index fall to the default and get an empty icon.
QIcon ColumnPicture(int column) {
  const QColor ink(0, 0, 128);
  switch (column) {
    case 0:
      return RowPicture(RowIcon::Sent);
    case 1:
      // Drawn in the picture's own units: a circle around (6, 6), one hand up, one toward the
      // lower right.
      return common::DrawnPicture(kRowPictureSize, [ink](QPainter& p) {
        p.setPen(QPen(ink, 1.2));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(0.8, 0.8, 10.4, 10.4));
        p.drawLine(QPointF(6, 6), QPointF(6, 2.5));
        p.drawLine(QPointF(6, 6), QPointF(8.5, 7.5));
      });
    case 3:
      // An envelope: a rectangle whose flap is the V from its top corners down to (6, 6.5).
      return common::DrawnPicture(kRowPictureSize, [ink](QPainter& p) {
        p.setPen(QPen(ink, 1));
        p.setBrush(QColor(255, 255, 200));
        p.drawRect(QRectF(0.5, 2.5, 11, 7));
        p.drawPolyline(QPolygonF({QPointF(0.5, 2.5), QPointF(6, 6.5), QPointF(11.5, 2.5)}));
      });
    default:
      return {};
  }
}

}  // namespace tavrino
