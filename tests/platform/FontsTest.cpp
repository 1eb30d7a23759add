// The Windows families resolve to faces of their metrics; the names themselves stay as given.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QWidget>

#include "platform/fonts.h"
#include "platform/units.h"

namespace {

TEST(Fonts, WindowsFamiliesRenderInFacesOfTheirMetrics) {
  platform::UseDesignFonts();
  const struct {
    const char* windowsFamily;
    const char* rendered;
  } cases[] = {
      {"MS Sans Serif", "Liberation Sans"}, {"Microsoft Sans Serif", "Liberation Sans"},
      {"Tahoma", "Liberation Sans"},        {"Arial", "Liberation Sans"},
      {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"},
  };
  for (const auto& c : cases) {
    const QFont font = platform::MakeFont(c.windowsFamily, 12, true, false);
    EXPECT_EQ(QFontInfo(font).family(), c.rendered) << c.windowsFamily;
    // What a settings file or a font chooser reads back is the name that was asked for.
    EXPECT_EQ(font.family(), c.windowsFamily);
  }
}

TEST(Fonts, ControlsWithoutAFontOfTheirOwnUseTheDesignFont) {
  platform::UseDesignFonts();
  const QFontInfo shown(QApplication::font());
  EXPECT_EQ(QApplication::font().family(), "MS Sans Serif");
  EXPECT_EQ(shown.family(), "Liberation Sans");
  EXPECT_DOUBLE_EQ(shown.pointSizeF(), 8.25);
  EXPECT_EQ(QFontInfo(QWidget().font()).family(), "Liberation Sans");
}

// The chooser opens on the face the stored name renders in; taking that face back keeps the name.
TEST(Fonts, AChooserOpensOnTheRenderedFaceAndKeepsTheStoredName) {
  platform::UseDesignFonts();
  const QFont stored = platform::MakeFont("MS Sans Serif", 12, true, false);
  const QFont shown = platform::AsInstalled(stored);
  EXPECT_EQ(shown.family(), "Liberation Sans");
  EXPECT_DOUBLE_EQ(shown.pointSizeF(), 12);
  EXPECT_TRUE(shown.bold());

  QFont bigger = shown;
  bigger.setPointSizeF(14);
  const QFont kept = platform::KeepingName(bigger, stored);
  EXPECT_EQ(kept.family(), "MS Sans Serif");
  EXPECT_DOUBLE_EQ(kept.pointSizeF(), 14);

  const QFont other = platform::MakeFont("Liberation Mono", 12, false, false);
  EXPECT_EQ(platform::KeepingName(other, stored).family(), "Liberation Mono");
}

}  // namespace
