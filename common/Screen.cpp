#include "common/Screen.h"

#include "platform/units.h"

namespace common {

QPoint ClampToScreen(int left, int top, int width, int height, int screenWidth, int screenHeight) {
  if (left < 0) left = 0;
  if (left > screenWidth - width) left = screenWidth - width;
  if (top < 0) top = 0;
  if (top > screenHeight - height - 600) top = screenHeight - height - 600;
  return {left, top};
}

QPoint ClampToScreen(int left, int top, int width, int height) {
  return ClampToScreen(left, top, width, height, platform::ScreenWidthTwips(), platform::ScreenHeightTwips());
}

}  // namespace common
