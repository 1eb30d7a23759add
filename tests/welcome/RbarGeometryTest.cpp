// The progress bar's layout, fill and caption rules, as plain functions.
#include <gtest/gtest.h>

#include <ostream>

#include "welcome/RbarGeometry.h"

namespace {
using namespace welcome;

TEST(RbarLayout, WelcomeWindowBarsOverlapByOneTwip) {
  const BarLayout layout = LayoutBars(5655, 855, 35, 10);
  EXPECT_EQ(layout.margin, 299);
  EXPECT_EQ(layout.barWidth, 505);
  EXPECT_EQ(layout.barHeight, 257);
  const int lefts[] = {299, 803, 1307, 1811, 2315, 2819, 3323, 3827, 4331, 4835};
  ASSERT_EQ(layout.boxes.size(), 10);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(layout.boxes[i], QRect(lefts[i], 299, 505, 257)) << "bar " << i + 1;
  }
  EXPECT_EQ(layout.boxes.last().right() + 1, 5340);  // 315 twips left over on the right
}

TEST(RbarLayout, MarginIsAShareOfTheHeightRoundedDown) {
  EXPECT_EQ(LayoutBars(1000, 99, 10, 4).margin, 9);     // 9.9
  EXPECT_EQ(LayoutBars(1000, 500, 0, 4).margin, 0);     // a restored 0: the bars take the whole height
  EXPECT_EQ(LayoutBars(1000, 500, 0, 4).barHeight, 500);
  EXPECT_EQ(LayoutBars(1003, 100, 10, 4).barWidth, 245);  // (1003 - 20) / 4 = 245.75
}

struct FillCase {
  int value, min, max, bars;
  int reached;
  const char* caption;
};

void PrintTo(const FillCase& c, std::ostream* os) {
  *os << c.value << " of " << c.min << ".." << c.max << " in " << c.bars << " bars";
}

class RbarFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(RbarFill, ReachedBarsAndCaption) {
  const FillCase c = GetParam();
  const BarFill fill = FillBars(c.value, c.min, c.max, c.bars);
  EXPECT_EQ(fill.reached, c.reached);
  EXPECT_EQ(fill.caption.toStdString(), c.caption);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RbarFill,
    ::testing::Values(FillCase{0, 0, 100, 10, 0, "0%"}, FillCase{10, 0, 100, 10, 1, "10%"},
                      FillCase{60, 0, 100, 10, 6, "60%"}, FillCase{90, 0, 100, 10, 9, "90%"},
                      FillCase{100, 0, 100, 10, 10, "100%"}, FillCase{99, 0, 100, 10, 9, "99%"},
                      FillCase{1, 0, 3, 10, 3, "33.3%"},     // a third
                      FillCase{2, 0, 3, 10, 6, "66.6%"},     // cut, not rounded
                      FillCase{1, 0, 8, 10, 1, "12.5%"},  FillCase{1, 0, 32, 10, 0, "3.12%"},
                      FillCase{7, 0, 100, 10, 0, "7%"},      // no float noise in the text
                      FillCase{-20, -40, 0, 4, 2, "50%"},    // bounds below zero
                      FillCase{5, 5, 5, 10, 10, "100%"},     // equal bounds: always full
                      FillCase{-3, 5, 5, 10, 10, "100%"},
                      FillCase{50, 0, 40, 10, 10, "100%"},   // above the top
                      FillCase{150, 0, 100, 10, 10, "100%"},
                      FillCase{-1, 0, 100, 10, 0, "0%"},
                      FillCase{50, 100, 0, 10, 0, "0%"}));   // crossed bounds: the empty rule comes last

TEST(RbarText, CentredOnlyWhenLessThanHalfTheControl) {
  EXPECT_EQ(CentredTextPosition(5655, 855, 495, 195), QPoint(2580, 330));
  EXPECT_EQ(CentredTextPosition(101, 101, 50, 50), QPoint(25, 25));  // (101 - 50) / 2 rounded down
  EXPECT_FALSE(CentredTextPosition(5655, 855, 900, 480));             // a 24 pt text is too high
  EXPECT_FALSE(CentredTextPosition(1000, 855, 500, 100));             // exactly half as wide
}

TEST(RbarShapes, SquareKindsTakeTheSmallerSideCentred) {
  const QRectF box(10, 20, 60, 20);
  for (int kind : {Rectangle, Oval, RoundedRectangle}) EXPECT_EQ(ShapeBox(kind, box), box) << kind;
  for (int kind : {Square, Circle, RoundedSquare}) EXPECT_EQ(ShapeBox(kind, box), QRectF(30, 20, 20, 20)) << kind;
}

}  // namespace
