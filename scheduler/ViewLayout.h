// The tall and the compact layout that the Actions window and the day view share, in twips.
#pragma once

namespace scheduler {

constexpr int kViewWidth = 11295;
constexpr int kViewListTop = 3000;
constexpr int kCompactViewHeight = 7600;

struct ViewLayout {
  bool atTop = false;  // the window moves to the top of the screen
  int height = 0;      // window
  int listHeight = 0;  // timeline and day list
  int shapeHeight = 0;
  bool roundedShape = true;
  int buttonTop = 0;  // "(Add  Edit)", "Okey" and the two count lines
  int checkTop = 0;   // the column box
};

// Tall ("fsrebig" "1") fills the screen's height less 600 twips; compact is 7600 twips high.
ViewLayout LayoutFor(bool tall, int screenHeight);

// The left edge that centres a box of boxWidth in a window of windowWidth.
int CentredLeft(int windowWidth, int boxWidth);

}  // namespace scheduler
