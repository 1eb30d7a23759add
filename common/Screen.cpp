/*
 * Clamps a window's top-left corner, in twips, so that the window stays on the screen.
 */
#include "common/Screen.h"

#include <algorithm>

#include "platform/units.h"

namespace common {

QPoint ClampToScreen(int left, int top, int width, int height, int screenWidth, int screenHeight) {
  // Example: with width 20000 on a screen 15000 wide, min gives -5000 and max raises it to 0.
  return {std::max(0, std::min(left, screenWidth - width)), std::max(0, std::min(top, screenHeight - height - 600))};
}

QPoint ClampToScreen(int left, int top, int width, int height) {
  return ClampToScreen(left, top, width, height, platform::ScreenWidthTwips(), platform::ScreenHeightTwips());
}

}  // namespace common
