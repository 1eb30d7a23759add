#include "platform/windowregion.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <utility>
#include <vector>

namespace platform {
namespace {

// Sends the widget's outline to the window system again whenever its window's size changes: on
// the widget's own resize (Qt asks for the new size then), on the window's, and on the first expose
// after it, which comes once the window manager has given the size (a busy Mutter gives it late),
// so the manager takes the outline at the size it holds.
class ShapeKeeper : public QObject {
 public:
  static constexpr const char* kName = "platform-shape-keeper";

  explicit ShapeKeeper(QWidget& widget) : QObject(&widget), widget_(widget) {
    setObjectName(kName);
    widget.installEventFilter(this);
    Watch(widget.windowHandle());
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (watched == &widget_ && (type == QEvent::Show || type == QEvent::WinIdChange)) Watch(widget_.windowHandle());
    if (type == QEvent::Resize) {
      Renew();
      exposeToCome_ = true;
    } else if (type == QEvent::Expose && watched == watched_ && std::exchange(exposeToCome_, false)) {
      Renew();  // the window system has given the new size: the window manager holds it by now
    }
    return false;
  }

 private:
  void Watch(QWindow* window) {
    if (!window || window == watched_) return;
    if (watched_) watched_->removeEventFilter(this);
    watched_ = window;
    window->installEventFilter(this);
  }

  void Renew() {
    QWindow* window = widget_.windowHandle();
    if (!widget_.isWindow() || !window || widget_.mask().isEmpty()) return;
    // QWidget::setMask passes over an outline equal to the one it holds: the window's is sent anew.
    window->setMask(widget_.mask());
  }

  QWidget& widget_;
  QPointer<QWindow> watched_;
  bool exposeToCome_ = false;  // the first expose after a resize renews the outline once more
};

}  // namespace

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
  SetWindowShape(widget, RegionFromPicture(picture, cutAway));
  widget.update();
}

void SetWindowShape(QWidget& widget, const QRegion& region) {
  if (!widget.findChild<QObject*>(ShapeKeeper::kName, Qt::FindDirectChildrenOnly)) new ShapeKeeper(widget);
  if (region.isEmpty())
    widget.clearMask();
  else
    widget.setMask(region);
}

}  // namespace platform
