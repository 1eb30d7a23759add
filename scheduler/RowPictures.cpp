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
  QPixmap p(12, 12);
  p.fill(colours.value(icon));
  return QIcon(p);
}

}  // namespace scheduler
