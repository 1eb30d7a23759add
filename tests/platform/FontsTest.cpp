// The Windows families resolve to faces of their metrics; the names themselves stay as given.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDialog>
#include <QFontInfo>
#include <QIntValidator>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <functional>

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

// The real chooser: its size box takes whole points and shows 10.5 as 11. A size the user left alone
// comes back as given; a size the user typed comes back as typed, even the one first shown.
TEST(Fonts, TheChooserGivesBackASizeTheUserLeftAloneAsItWas) {
  platform::UseDesignFonts();
  using User = std::function<void(QFontDialog*)>;
  auto typing = [](QStringList sizes) {
    return [sizes](QFontDialog* chooser) {
      for (QLineEdit* box : chooser->findChildren<QLineEdit*>())
        if (qobject_cast<const QIntValidator*>(box->validator()))
          for (const QString& size : sizes) box->setText(size);
      chooser->accept();
    };
  };
  const User ok = [](QFontDialog* chooser) { chooser->accept(); };
  const User cancel = [](QFontDialog* chooser) { chooser->reject(); };
  const struct {
    double stored;
    User user;
    double given;
  } cases[] = {
      {10.5, ok, 10.5}, {8.25, ok, 8.25}, {9.75, ok, 9.75}, {12, ok, 12}, {10.5, typing({"14"}), 14},
      {10.5, typing({"12", "11"}), 11}, {10.5, cancel, 10.5},
  };
  for (const auto& c : cases) {
    const QFont stored = platform::MakeFont("MS Sans Serif", c.stored, false, false);
    QString shownSize;
    QTimer::singleShot(0, [&] {
      auto* chooser = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(chooser, nullptr);
      shownSize = QString::number(chooser->currentFont().pointSizeF());
      c.user(chooser);
    });
    const QFont given = platform::ChooseFont(stored, nullptr);
    EXPECT_DOUBLE_EQ(given.pointSizeF(), c.given) << c.stored << " shown as " << shownSize.toStdString();
    EXPECT_EQ(given.family(), "MS Sans Serif");
  }
}

}  // namespace
