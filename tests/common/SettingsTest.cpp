// Typed settings reads fall back to the first-run default; the window clamp keeps windows on screen.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "common/DefaultSettings.h"
#include "common/INIFunctions.h"
#include "common/Screen.h"
#include "common/Settings.h"

namespace {

TEST(DefaultSettings, TableHoldsTheNinetyTwoKeysInOrder) {
  auto table = common::DefaultSettings();
  ASSERT_EQ(table.size(), 92u);
  EXPECT_STREQ(table.front().key, "DIS");
  EXPECT_STREQ(table.back().key, "chch");
  EXPECT_EQ(common::DefaultOf("cbov"), "03");
  EXPECT_EQ(common::DefaultOf("chch"), "0,0,0,0,0,0");
  EXPECT_EQ(common::DefaultOf("onemins"), "1 minute");
}

TEST(Settings, MissingOrMalformedValuesFallBackToTheDefault) {
  QTemporaryDir dir;
  SettingsFile = dir.filePath("Brovik_Studio.INI");
  WriteIni("lpo", "left");
  WriteIni("fcre", "-5");
  WriteIni("mbold", "maybe");
  WriteIni("fsrebig", "2");
  WriteIni("mfsize", "13,5");
  EXPECT_EQ(common::SettingInt("lpo"), 0);
  EXPECT_EQ(common::SettingInt("fmenul"), 355);
  EXPECT_EQ(common::SettingColor("fcre"), QColor(0, 64, 64));
  EXPECT_FALSE(common::SettingTrue("mbold"));
  EXPECT_TRUE(common::SettingFlag("fsrebig"));
  EXPECT_DOUBLE_EQ(common::SettingNumber("mfsize"), 13.5);
  for (const char* unusable : {"inf", "nan", "1e300", "-3e9"}) {
    WriteIni("m2width", unusable);
    EXPECT_DOUBLE_EQ(common::SettingNumber("m2width"), common::DefaultOf("m2width").toDouble()) << unusable;
  }
  EXPECT_EQ(common::SettingText("textami"), "minutes");
}

TEST(Screen, ClampFollowsTheOrderOfTheRule) {
  struct Case {
    int left, top, width, height;
    QPoint expected;
  } cases[] = {
      {-100, -100, 1000, 1000, {0, 0}},
      {20000, 20000, 1000, 1000, {11000, 10400}},
      {500, 500, 1000, 1000, {500, 500}},
      {0, 0, 13000, 12000, {-1000, -600}},  // larger than the screen: the upper bound wins
  };
  for (const auto& c : cases)
    EXPECT_EQ(common::ClampToScreen(c.left, c.top, c.width, c.height, 12000, 12000), c.expected);
}

}  // namespace
