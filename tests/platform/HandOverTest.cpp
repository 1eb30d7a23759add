// The hand-over between starts of a message-window program: a holder that does not answer holds
// nothing back, and a message is the holder's or its bringer's to show, never both.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <thread>

#include <unistd.h>

#include "platform/handover.h"

namespace {

QString Name() { return "handover-test-" + QString::number(::getpid()); }

TEST(HandOver, AHolderThatDoesNotAnswerHoldsNothingBack) {
  const auto point = platform::HandOverPoint::Take(Name());
  ASSERT_TRUE(point);
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(platform::HandOver(Name(), "line", QDeadlineTimer(platform::kHandOverMSecs)),
            platform::HandOverResult::Unconfirmed);
  EXPECT_GE(clock.elapsed(), platform::kHandOverMSecs - 100);
  EXPECT_LT(clock.elapsed(), platform::kHandOverMSecs + 3000);

  // The holder wakes and finds the bytes, but their bringer gave up on it: they are not its own.
  auto late = point->Receive();
  ASSERT_TRUE(late);
  EXPECT_EQ(late->bytes(), "line");
  EXPECT_FALSE(late->Confirm());
}

TEST(HandOver, ConfirmedBytesAreTheHoldersAlone) {
  const auto point = platform::HandOverPoint::Take(Name());
  ASSERT_TRUE(point);
  EXPECT_FALSE(platform::HandOverPoint::Take(Name())) << "one holder at a time";
  const QByteArray bytes(3 << 20, 'x');  // more than a socket holds at once
  platform::HandOverResult result = platform::HandOverResult::NoTaker;
  std::thread bringer([&] { result = platform::HandOver(Name(), bytes, QDeadlineTimer(platform::kHandOverMSecs)); });
  ASSERT_TRUE(point->Wait(platform::kHandOverMSecs));
  auto received = point->Receive();
  ASSERT_TRUE(received);
  EXPECT_EQ(received->bytes(), bytes);
  EXPECT_TRUE(received->Confirm());
  bringer.join();
  EXPECT_EQ(result, platform::HandOverResult::Taken);
}

TEST(HandOver, NoHolderNoTaker) {
  EXPECT_EQ(platform::HandOver(Name(), "line", QDeadlineTimer(platform::kHandOverMSecs)),
            platform::HandOverResult::NoTaker);
}

}  // namespace
