#include "platform/windowregion.h"

#include <QWidget>
#include <vector>

namespace platform {

QRegion RegionFromPicture(const QImage& picture, std::optional<QColor> cutAway) {
  if (picture.isNull()) return {};
  const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
  const QRgb cut = (cutAway ? cutAway->rgb() : image.pixel(0, 0)) & RGB_MASK;
  const int width = image.width();

  // One-pixel-high runs, row by row, left to right: already the banded order QRegion keeps.
  std::vector<QRect> runs;
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    int start = -1;
    for (int x = 0; x < width; ++x) {
      const bool kept = (row[x] & RGB_MASK) != cut;
      if (kept && start < 0) start = x;
      if (!kept && start >= 0) {
        runs.emplace_back(start, y, x - start, 1);
        start = -1;
      }
    }
    if (start >= 0) runs.emplace_back(start, y, width - start, 1);
  }
  QRegion region;
  if (!runs.empty()) region.setRects(runs.data(), static_cast<int>(runs.size()));
  return region;
}

void ShapeWidgetToPicture(QWidget& widget, const QImage& picture, std::optional<QColor> cutAway) {
  if (widget.isWindow()) widget.setWindowFlag(Qt::FramelessWindowHint);
  widget.resize(picture.size());  // not fixed: the launcher narrows itself to its icon afterwards
  const QRegion region = RegionFromPicture(picture, cutAway);
  if (region.isEmpty())
    widget.clearMask();
  else
    widget.setMask(region);
  widget.update();
}

}  // namespace platform
