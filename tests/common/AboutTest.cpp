// The About box: its slide in and out, its close after 20 s and the host's "About" item.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include "common/About.h"
#include "tests/common/OpenedUrls.h"

namespace {

using common::About;

// The offscreen screen: 800 x 800 pixels, 12000 x 12000 twips.
constexpr int kScreen = 12000;
// Top() counts twips, 15 to a pixel on this screen (12000 / 800). The box rests 4800 twips above
// the bottom, so 7200 twips, which is 480 pixels. Its width of 374 pixels is 5610 twips, hence
// Left is 6390 and x is 426.
constexpr int kRestingTop = kScreen - 4800;

class AboutBox : public ::testing::Test {
 protected:
  void SetUp() override {
    // Triggering the bound item opens a box. The About item stays disabled while a box is open.
    common::BindAboutItem(&mnuAbout);
    mnuAbout.trigger();
    box = OpenBoxes().value(0);
    ASSERT_TRUE(box);
  }
  // QPointer becomes null once the box has deleted itself, and deleting null does nothing.
  void TearDown() override { delete box.data(); }

  static QList<About*> OpenBoxes() {
    QList<About*> boxes;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* about = qobject_cast<About*>(w); about && about->isVisible()) boxes << about;
    return boxes;
  }
  // Steps a timer's ticks while it runs; returns how many there were.
  int Run(QTimer& timer, void (About::*tick)(), int atMost = 1000) {
    int ticks = 0;
    while (box && timer.isActive() && ticks < atMost) {
      (box->*tick)();
      ++ticks;
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return ticks;
  }
  int SlideIn(int atMost = 1000) { return Run(box->Timer1, &About::Timer1_Timer, atMost); }
  int SlideOut(int atMost = 1000) { return Run(box->Timer2, &About::Timer2_Timer, atMost); }

  QAction mnuAbout{"About"};
  QPointer<About> box;
};

TEST_F(AboutBox, OpensBelowTheScreenAndSlidesUpIntoTheBottomRightCorner) {
  EXPECT_FALSE(mnuAbout.isEnabled());
  EXPECT_TRUE(box->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(box->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(box->size(), QSize(374, 294));
  EXPECT_EQ(box->Left(), kScreen - 5610);
  EXPECT_EQ(box->Top(), kScreen);
  EXPECT_EQ(box->pos(), QPoint(426, 800));
  EXPECT_TRUE(box->Timer1.isActive());
  EXPECT_EQ(box->Timer1.interval(), 50);
  EXPECT_TRUE(box->Timer3.isActive());
  EXPECT_EQ(box->Timer3.interval(), 20000);
  EXPECT_FALSE(box->Timer2.isActive());

  // 48 ticks take Top from 12000 to 7200, so each step moves 100 twips.
  EXPECT_EQ(SlideIn(), 48);
  EXPECT_EQ(box->Top(), kRestingTop);
  EXPECT_EQ(box->geometry(), QRect(426, 480, 374, 294));  // flush with the right edge
  EXPECT_FALSE(box->Timer2.isActive());
  EXPECT_FALSE(mnuAbout.isEnabled());
}

TEST_F(AboutBox, CloseDuringTheSlideInTurnsItAround) {
  SlideIn(10);
  const int top = box->Top();
  QTest::mouseClick(box->Command1, Qt::LeftButton);
  EXPECT_FALSE(box->Timer1.isActive());
  ASSERT_TRUE(box->Timer2.isActive());
  EXPECT_EQ(box->Top(), top);

  // After ten steps up, Top is 11000. Ten steps of 100 bring it back to 12000, and one more tick
  // closes it.
  EXPECT_EQ(SlideOut(), 11);  // ten steps down, then the tick that closes it
  EXPECT_FALSE(box);
  EXPECT_TRUE(mnuAbout.isEnabled());
}

TEST_F(AboutBox, CloseDuringTheSlideOutChangesNothing) {
  SlideIn();
  box->Command1->click();
  SlideOut(5);
  const int top = box->Top();
  box->Command1->click();
  box->Delete();
  EXPECT_EQ(box->Top(), top);
  EXPECT_FALSE(box->Timer1.isActive());
  EXPECT_TRUE(box->Timer2.isActive());
  EXPECT_FALSE(mnuAbout.isEnabled());
  // A full slide-out from 7200 takes 48 steps down plus the closing tick, 49 in all. Five were
  // already run here, which leaves 44.
  EXPECT_EQ(SlideOut(), 44);
  EXPECT_TRUE(mnuAbout.isEnabled());
}

// Every way the box leaves: after its 20 s, by "Close" and by Delete.
TEST_F(AboutBox, LeavesTheSameWayWhicheverStartsTheSlideOut) {
  const std::pair<const char*, std::function<void(About*)>> ways[] = {
      {"20 s passed", [](About* b) { b->Timer3_Timer(); }},
      {"Close", [](About* b) { QTest::mouseClick(b->Command1, Qt::LeftButton); }},
      {"Delete", [](About* b) { b->Delete(); }},
  };
  for (const auto& [name, startSlideOut] : ways) {
    SCOPED_TRACE(name);
    // Each earlier way closed the box, so the item must be enabled again and reopening it must
    // give exactly one box.
    if (!box) {
      ASSERT_TRUE(mnuAbout.isEnabled());
      mnuAbout.trigger();
      box = OpenBoxes().value(0);
    }
    ASSERT_EQ(OpenBoxes().size(), 1);
    SlideIn();
    startSlideOut(box);
    EXPECT_TRUE(box->Timer2.isActive());
    EXPECT_FALSE(mnuAbout.isEnabled());
    EXPECT_EQ(SlideOut(), 49);
    EXPECT_FALSE(box);
    EXPECT_TRUE(OpenBoxes().isEmpty());
    EXPECT_TRUE(mnuAbout.isEnabled());
  }
}

TEST_F(AboutBox, TheTwentySecondCloseStopsItsOwnTimer) {
  box->Timer3_Timer();
  EXPECT_FALSE(box->Timer3.isActive());
  EXPECT_FALSE(box->Timer1.isActive());  // a slide-in still running ends
  EXPECT_TRUE(box->Timer2.isActive());
}

TEST_F(AboutBox, ItsTimersMoveItOnTheirOwn) {
  // Here the real timers run the slide-in and slide-out, not direct calls.
  ASSERT_TRUE(QTest::qWaitFor([&] { return box->Top() < kScreen - 200; }, 2000));
  box->Timer3.setInterval(1);  // stands in for the 20 s
  ASSERT_TRUE(QTest::qWaitFor([&] { return box->Timer2.isActive(); }, 2000));
  const int top = box->Top();
  ASSERT_TRUE(QTest::qWaitFor([&] { return box->Top() >= top + 200; }, 2000));
}

TEST_F(AboutBox, ShowsItsTextsAndHomePageOpensTheMakersAddress) {
  EXPECT_EQ(box->Label3->text(), "Tavrino");
  EXPECT_FALSE(box->Label1->text().isEmpty());
  EXPECT_EQ(box->bHome->text(), "Home Page");
  EXPECT_EQ(box->Command1->text(), "Close");
  // OpenedUrls records the URLs the box asks to open, so the click can be checked against the home
  // page address.
  OpenedUrls opened;
  QTest::mouseClick(box->bHome, Qt::LeftButton);
  EXPECT_EQ(opened.urls, QList<QUrl>{QUrl(common::kHomePage)});
}

}  // namespace
