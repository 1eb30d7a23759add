// The shared layout of the two windows with a timeline.
#include "scheduler/ViewLayout.h"

namespace scheduler {

// Tall on a 11520-twip screen gives height 10920, list 6615, shape 9640, buttons at 9615 and check
// at 10045. Compact gives 7600, 3255, 6375, 6240 and 6820.
ViewLayout LayoutFor(bool tall, int screenHeight) {
  constexpr int kCompactList = 3255;
  ViewLayout l;
  l.atTop = tall;
  l.height = tall ? screenHeight - 600 : kCompactViewHeight;
  l.listHeight = tall ? l.height - (kViewListTop + 855 + 450) : kCompactList;
  l.shapeHeight = tall ? l.height - 1280 : 6375;
  l.roundedShape = !tall;
  l.buttonTop = tall ? kViewListTop + l.listHeight : 6240;
  l.checkTop = l.buttonTop + (tall ? 430 : 580);
  return l;
}

// Integer division rounds an odd difference toward zero.
int CentredLeft(int windowWidth, int boxWidth) { return (windowWidth - boxWidth) / 2; }

}  // namespace scheduler
