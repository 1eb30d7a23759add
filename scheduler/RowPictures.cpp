#include "scheduler/RowPictures.h"

#include <QMap>
#include <QPixmap>

namespace scheduler {

QIcon RowPicture(RowIcon icon) {
  static const QMap<RowIcon, QColor> colours{{RowIcon::Clicked, QColor(220, 0, 0)},
                                             {RowIcon::Sent, QColor(0, 128, 255)},
                                             {RowIcon::Due, QColor(255, 160, 0)},
                                             {RowIcon::Other, QColor(160, 160, 160)}};
  if (!colours.contains(icon)) return {};
  // Drawn once: every row of a long timeline shares the picture instead of holding its own.
  static QMap<RowIcon, QIcon> drawn;
  if (!drawn.contains(icon)) {
    QPixmap p(12, 12);
    p.fill(colours.value(icon));
    drawn.insert(icon, QIcon(p));
  }
  return drawn.value(icon);
}

}  // namespace scheduler
