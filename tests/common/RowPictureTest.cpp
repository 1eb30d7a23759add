// The row pictures every list draws: one look for each meaning, shared by all the rows.
#include <gtest/gtest.h>

#include <QImage>

#include "common/DrawnPicture.h"

namespace {

QImage Drawn(int picture) { return common::RowPicture(picture).pixmap(32, 32).toImage(); }

bool AnyInk(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y).alpha() > 0) return true;
  return false;
}

TEST(RowPicture, EachMeaningHasItsOwnLightGreyPictureAndTheOthersAnEmptyOne) {
  for (int picture : {1, 2, 6}) {
    const QImage image = Drawn(picture);
    EXPECT_EQ(image.pixelColor(16, 16), QColor(200, 200, 200)) << picture;  // the middle is inked
  }
  EXPECT_NE(Drawn(1), Drawn(2));
  EXPECT_NE(Drawn(1), Drawn(6));
  EXPECT_NE(Drawn(2), Drawn(6));
  // The arrow points right: ink at its tip, none left of it on the top edge.
  EXPECT_GT(Drawn(6).pixelColor(27, 16).alpha(), 0);
  EXPECT_EQ(Drawn(6).pixelColor(27, 5).alpha(), 0);
  // 7 keeps the rows aligned without showing anything; unknown numbers have no picture at all.
  EXPECT_FALSE(common::RowPicture(7).isNull());
  EXPECT_FALSE(AnyInk(Drawn(7)));
  for (int picture : {0, 3, 8, -1}) EXPECT_TRUE(common::RowPicture(picture).isNull()) << picture;
  // Drawn once: each call hands out the same picture.
  EXPECT_EQ(common::RowPicture(6).cacheKey(), common::RowPicture(6).cacheKey());
}

}  // namespace
