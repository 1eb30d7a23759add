// Drawing the row pictures.
#include "common/DrawnPicture.h"

#include <QPainter>
#include <QPixmap>

namespace common {

QIcon DrawnPicture(int size, const std::function<void(QPainter&)>& draw) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  {
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    draw(painter);
  }
  return QIcon(pixmap);
}

}  // namespace common
