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

// Every number a window is sized by, with a value just beyond its reach on each side and the
// extremes it still takes. A hand-edited value beyond reach falls back as a malformed one does.
TEST(Settings, NumbersNoWindowCanTakeFallBackToTheDefault) {
  struct Case {
    const char* key;
    QStringList unusable, usable;
  } cases[] = {
      {"mwidth", {"0", "-100", "200001"}, {"1", "200000"}},
      {"mheith", {"0", "-1665", "1e300"}, {"1", "200000"}},
      {"mheith2", {"0", "200001"}, {"1", "200000"}},
      {"cbov", {"0", "1001"}, {"01", "1000"}},
      {"cbov2", {"0", "1001"}, {"1", "1000"}},
      {"mfsize", {"0", "0,5", "501"}, {"1", "500"}},
      {"mts", {"0", "501"}, {"1", "500"}},
      {"vclose", {"-1", "1441", "4210688"}, {"0", "1440"}},
      {"vclose2", {"-1", "1441"}, {"0", "1440"}},
      {"m2width", {"0", "-100", "10576"}, {"1", "10575"}},
      {"m2fsize", {"0", "91", "999"}, {"1", "90"}},
      {"lfsize", {"0", "-12", "16,5", "999"}, {"1", "16"}},
  };
  QStringList covered;
  for (const auto& c : cases) covered << c.key;
  for (const auto& limits : common::WindowLimits()) EXPECT_TRUE(covered.contains(limits.key)) << limits.key;

  QTemporaryDir dir;
  SettingsFile = dir.filePath("Brovik_Studio.INI");
  for (const auto& c : cases) {
    ASSERT_STRNE(common::LimitsOf(c.key).key, "") << c.key << " has no limits";
    const QString fallback = common::DefaultOf(c.key);
    for (const QString& value : c.unusable) {
      WriteIni(c.key, value);
      EXPECT_DOUBLE_EQ(common::SettingNumber(c.key), fallback.toDouble()) << c.key << "=" << value.toStdString();
      EXPECT_EQ(common::SettingInt(c.key), fallback.toInt()) << c.key << "=" << value.toStdString();
      EXPECT_EQ(common::SettingNumberText(c.key), fallback) << c.key << "=" << value.toStdString();
    }
    for (const QString& value : c.usable) {
      WriteIni(c.key, value);
      EXPECT_DOUBLE_EQ(common::SettingNumber(c.key), value.toDouble()) << c.key << "=" << value.toStdString();
      EXPECT_EQ(common::SettingNumberText(c.key), value) << c.key << "=" << value.toStdString();
    }
  }
}

// A font name left empty is no font: it takes the default like a missing one. Other texts may be
// empty.
TEST(Settings, AnEmptyFontNameIsMissing) {
  QTemporaryDir dir;
  SettingsFile = dir.filePath("Brovik_Studio.INI");
  for (const char* key : {"mfont", "m2font", "lfont"}) {
    for (const char* empty : {"", "   "}) {
      WriteIni(key, empty);
      EXPECT_EQ(common::SettingText(key), "MS Sans Serif") << key;
    }
    WriteIni(key, "Mono");
    EXPECT_EQ(common::SettingText(key), "Mono") << key;
  }
  WriteIni("textami", "");
  EXPECT_EQ(common::SettingText("textami"), "");
}

TEST(Screen, ClampKeepsTheTitleBarOnTheScreen) {
  struct Case {
    int left, top, width, height;
    QPoint expected;
  } cases[] = {
      {-100, -100, 1000, 1000, {0, 0}},
      {20000, 20000, 1000, 1000, {11000, 10400}},
      {500, 500, 1000, 1000, {500, 500}},
      // Larger than the screen: at its left and top edges, never above or left of them.
      {0, 0, 13000, 12000, {0, 0}},
      {5000, 5000, 13000, 12000, {0, 0}},
      {-5000, -5000, 13000, 11500, {0, 0}},
      {5000, 5000, 1000, 11500, {5000, 0}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(common::ClampToScreen(c.left, c.top, c.width, c.height, 12000, 12000), c.expected);
}

}  // namespace
