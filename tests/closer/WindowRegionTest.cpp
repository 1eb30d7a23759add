// Window outlines cut from pictures.
#include <gtest/gtest.h>

#include <QPainter>
#include <QWidget>

#include "platform/windowregion.h"

namespace {
using platform::RegionFromPicture;
using platform::ShapeWidgetToPicture;

const QColor kBack(255, 255, 255), kShape(200, 0, 0), kOther(0, 0, 255);

// 8 x 6 on a white ground: a red block (2,1)-(5,3) with a white hole at (3,2) and a blue pixel at
// (4,2); a red run (5,4)-(7,4) that touches the right edge.
QImage Picture() {
  QImage image(8, 6, QImage::Format_RGB32);
  image.fill(kBack);
  QPainter p(&image);
  p.fillRect(2, 1, 4, 3, kShape);
  p.end();
  image.setPixelColor(3, 2, kBack);
  image.setPixelColor(4, 2, kOther);
  for (int x = 5; x < 8; ++x) image.setPixelColor(x, 4, kShape);
  return image;
}

bool SameArea(const QRegion& a, const QRegion& b) { return a.xored(b).isEmpty(); }

TEST(RegionFromPicture, CutsAwayTheTopLeftColourWhereverItLies) {
  const QRegion region = RegionFromPicture(Picture());
  struct Case {
    QPoint at;
    bool kept;
  };
  for (const Case& c : {Case{{0, 0}, false}, Case{{2, 1}, true}, Case{{5, 3}, true}, Case{{6, 3}, false},
                        Case{{3, 2}, false} /* the hole inside the shape */, Case{{4, 2}, true},
                        Case{{7, 4}, true} /* run up to the right edge */, Case{{0, 5}, false} /* no run carried over */})
    EXPECT_EQ(region.contains(c.at), c.kept) << c.at.x() << "," << c.at.y();
  EXPECT_TRUE(SameArea(region, QRegion(2, 1, 4, 3) - QRegion(3, 2, 1, 1) + QRegion(5, 4, 3, 1)));
}

TEST(RegionFromPicture, CutsAwayAGivenColourInstead) {
  const QRegion region = RegionFromPicture(Picture(), kOther);
  EXPECT_TRUE(SameArea(region, QRegion(0, 0, 8, 6) - QRegion(4, 2, 1, 1)));
}

TEST(RegionFromPicture, ComparesColoursWithoutAlpha) {
  QImage image = Picture().convertToFormat(QImage::Format_ARGB32);
  image.setPixel(0, 0, qRgba(255, 255, 255, 0));
  EXPECT_FALSE(RegionFromPicture(image).contains(QPoint(1, 0)));
}

TEST(RegionFromPicture, PictureWithNothingToCutOrNothingToKeep) {
  QImage plain(5, 4, QImage::Format_RGB32);
  plain.fill(kShape);
  EXPECT_TRUE(RegionFromPicture(plain).isEmpty());
  EXPECT_TRUE(SameArea(RegionFromPicture(plain, kOther), QRegion(plain.rect())));
  EXPECT_TRUE(RegionFromPicture(QImage()).isEmpty());
}

TEST(ShapeWidgetToPicture, BorderlessPictureSizedAndMaskedToTheOutline) {
  QWidget window;
  ShapeWidgetToPicture(window, Picture());
  EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(window.size(), QSize(8, 6));
  EXPECT_TRUE(window.mask().contains(QPoint(7, 4)));
  EXPECT_FALSE(window.mask().contains(QPoint(0, 0)));

  // The launcher narrows itself after each shaping.
  window.resize(3, 6);
  EXPECT_EQ(window.width(), 3);

  QImage plain(5, 4, QImage::Format_RGB32);
  plain.fill(kShape);
  ShapeWidgetToPicture(window, plain);
  EXPECT_TRUE(window.mask().isEmpty()) << "a picture of one colour leaves the full rectangle";
  EXPECT_EQ(window.size(), QSize(5, 4));
}

// The launcher reshapes itself at every activation, while it is shown.
TEST(ShapeWidgetToPicture, ReshapingAShownWindowKeepsItShown) {
  QWidget window;
  ShapeWidgetToPicture(window, Picture());
  window.show();
  ShapeWidgetToPicture(window, Picture());
  EXPECT_TRUE(window.isVisible());
}

}  // namespace
