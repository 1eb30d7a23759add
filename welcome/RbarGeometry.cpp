/*
 * Geometry and caption helpers for a bar meter. LayoutBars splits a rectangle into side-by-side
 * bars inside a margin; FillBars turns a value within a range into a count of filled bars and a
 * percent caption; the remaining helpers centre text and pick a square box for some shape kinds.
 */
#include "welcome/RbarGeometry.h"

#include <algorithm>
#include <cmath>

namespace welcome {

BarLayout LayoutBars(int width, int height, int borderSizeExternal, int numberOfBars) {
  BarLayout layout;
  // The margin is borderSizeExternal percent of the height, floored: 10 with a height of 50 gives
  // 5.
  layout.margin = int(std::floor(borderSizeExternal / 100.0 * height));
  if (numberOfBars < 1) return layout;
  // Example: width 110, margin 5 and 4 bars give floor(100 / 4) = 25. Boxes step by 24, so
  // neighbours share one column: x = 5, 29, 53, 77.
  layout.barWidth = int(std::floor(double(width - 2 * layout.margin) / numberOfBars));
  layout.barHeight = height - 2 * layout.margin;
  for (int i = 1; i <= numberOfBars; ++i)
    layout.boxes.append(QRect(layout.margin + (i - 1) * (layout.barWidth - 1), layout.margin, layout.barWidth,
                              layout.barHeight));
  return layout;
}

// Keeps the first four characters: 33.333… becomes "33.3%".
QString PercentCaption(double percent) { return QString::number(percent, 'g', 15).left(4) + "%"; }

BarFill FillBars(int value, int valueMin, int valueMax, int numberOfBars) {
  BarFill fill;
  if (valueMax == valueMin || value >= valueMax) fill = {numberOfBars, "100%"};
  if (value <= valueMin && valueMin != valueMax) fill = {0, "0%"};
  // Example: value 3 in 0..10 with 4 bars gives q = 0.3, floor(1.2) = 1 bar and "30%".
  if (valueMin < value && value < valueMax) {
    const double q = double(value - valueMin) / double(valueMax - valueMin);
    fill = {int(std::floor(q * numberOfBars)), PercentCaption(q * 100)};
  }
  return fill;
}

std::optional<QPoint> CentredTextPosition(int width, int height, int textWidth, int textHeight) {
  // The text must be less than half the box's width and height, or no position is given.
  if (2 * textWidth >= width || 2 * textHeight >= height) return std::nullopt;
  return QPoint(int(std::floor((width - textWidth) / 2.0)), int(std::floor((height - textHeight) / 2.0)));
}

bool IsOvalKind(int kind) { return kind == Oval || kind == Circle; }
bool IsRoundedKind(int kind) { return kind == RoundedRectangle || kind == RoundedSquare; }

QRectF ShapeBox(int kind, const QRectF& box) {
  // Square, Circle and RoundedSquare get a square with the smaller side, centred in the box; other
  // kinds keep the box.
  if (kind != Square && kind != Circle && kind != RoundedSquare) return box;
  const double side = std::min(box.width(), box.height());
  QRectF square(0, 0, side, side);
  square.moveCenter(box.center());
  return square;
}

}  // namespace welcome
