// The clock timer of a form: it wakes at the start of each minute, and at once when the clock is set
// or the zone changes.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "common/MainShell.h"
#include "common/MinuteClock.h"
#include "platform/clock.h"
#include "platform/clocknotice.h"
#include "platform/filewatch.h"

namespace {

// The time must match hh:mm:ss.zzz exactly, including the milliseconds, or the time is invalid.
QDateTime At(const char* time) {
  return QDateTime(QDate(2024, 3, 28), QTime::fromString(time, "hh:mm:ss.zzz"));
}

TEST(MinuteClock, WaitsForTheStartOfTheNextMinute) {
  const struct { const char* now; int wait; } cases[] = {
      {"10:00:20.000", 40'000}, {"10:00:59.999", 1}, {"10:00:00.000", 60'000}, {"23:59:30.250", 29'750}};
  for (auto c : cases) EXPECT_EQ(common::MsecsToNextMinute(At(c.now)), c.wait) << c.now;
}

class MinuteClockLabel : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetClock(At("10:00:20.000"));
    clock = new QLabel(&form);
    timer = common::StartClock(&form, clock, [this] { ++minuteTicks; });
    // Without this, the label would not show its first reading until the event loop ran.
    QCoreApplication::processEvents();  // the first tick, as soon as the program waits for events
  }
  // The fixed clock and zone are released so later tests read the real ones.
  void TearDown() override {
    platform::ReleaseClock();
    platform::SetClockZone({});
  }
  template <class T>
  T* Child() {
    // Returns null after a failed expectation; the callers ASSERT on the pointer before using it.
    T* child = timer->findChild<T*>();
    EXPECT_NE(child, nullptr);
    return child;
  }
  // Emits timeout directly, standing in for the timer firing without waiting for its interval.
  void Tick() { QMetaObject::invokeMethod(timer, "timeout"); }

  QWidget form;
  QLabel* clock = nullptr;
  QTimer* timer = nullptr;
  int minuteTicks = 0;
};

TEST_F(MinuteClockLabel, ShowsTheTimeAtOnceThenSleepsUntilTheNextMinute) {
  EXPECT_EQ(clock->text(), "10:00");
  ASSERT_TRUE(timer->isActive());
  EXPECT_EQ(timer->timerType(), Qt::PreciseTimer) << "a coarse timer may come before the minute";
  EXPECT_EQ(timer->interval(), 40'000);

  // At 59.990 the label still shows 10:00, and only 10 ms remain to the minute.
  platform::SetClock(At("10:00:59.990"));  // a tick a little early, by the wall clock
  Tick();
  EXPECT_EQ(clock->text(), "10:00");
  EXPECT_EQ(timer->interval(), 10);
  platform::SetClock(At("10:01:00.004"));
  Tick();
  EXPECT_EQ(clock->text(), "10:01");
  EXPECT_EQ(minuteTicks, 2) << "the first reading and the new minute";
  // 60,000 − 4 ms past the minute gives 59,996.
  EXPECT_EQ(timer->interval(), 59'996);
}

TEST_F(MinuteClockLabel, AClockSetOrANewZoneIsShownAtOnce) {
  platform::ClockSetNotice* notice = Child<platform::ClockSetNotice>();
  ASSERT_TRUE(notice && notice->Active()) << "this kernel tells of a clock set";
  platform::SetClock(At("14:30:45.000"));
  emit notice->ClockSet();
  EXPECT_EQ(clock->text(), "14:30");
  EXPECT_EQ(timer->interval(), 15'000);

  platform::FileWatch* zone = Child<platform::FileWatch>();
  ASSERT_TRUE(zone);
  platform::SetClockZone("Asia/Kolkata");  // the system's zone set anew: UTC+05:30
  // At 09:15:30 UTC, UTC+05:30 gives 14:45:30, so 30,000 ms remain.
  platform::SetClock(QDateTime(QDate(2024, 3, 28), QTime(9, 15, 30), Qt::UTC).toLocalTime());
  emit zone->Changed();
  EXPECT_EQ(clock->text(), "14:45");
  EXPECT_EQ(timer->interval(), 30'000);
}

TEST_F(MinuteClockLabel, AStoppedClockStaysStopped) {
  platform::ClockSetNotice* notice = Child<platform::ClockSetNotice>();
  ASSERT_TRUE(notice);
  timer->stop();  // the window closed
  platform::SetClock(At("11:00:00.000"));
  // A clock-set notice after the stop neither updates the label nor restarts the timer.
  emit notice->ClockSet();
  EXPECT_EQ(clock->text(), "10:00");
  EXPECT_FALSE(timer->isActive());
}

}  // namespace
