// Keeping a restored window on the screen, in twips.
#pragma once
#include <QPoint>

namespace common {

// Left to 0 .. screen width - width, top to 0 .. screen height - height with a further 600 twips
// kept free at the bottom. A window larger than the screen stands at the left or the top edge: its
// title bar stays on the screen, where the user can take it.
QPoint ClampToScreen(int left, int top, int width, int height, int screenWidth, int screenHeight);

// The same against the primary screen.
QPoint ClampToScreen(int left, int top, int width, int height);

}  // namespace common
