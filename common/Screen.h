// Keeping a restored window on the screen, in twips.
#pragma once
#include <QPoint>

namespace common {

// Left to 0 when below 0, then to screen width - width when above that; top likewise with a further
// 600 twips kept free at the bottom. The upper bound is tested last and wins, so a window larger
// than the screen ends with a negative left or top.
QPoint ClampToScreen(int left, int top, int width, int height, int screenWidth, int screenHeight);

// The same against the primary screen.
QPoint ClampToScreen(int left, int top, int width, int height);

}  // namespace common
