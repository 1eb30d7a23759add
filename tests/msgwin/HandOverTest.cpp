// A host of the message windows that hangs or dies holds back and loses no message, and the windows
// it shows stand at their places under every window manager.
#include <gtest/gtest.h>
#include <signal.h>

#include <QSet>
#include <QTest>

#include "msgwin/MessageWindow.h"
#include "tests/msgwin/MessageLines.h"
#include "tests/msgwin/OnScreen.h"

using msgwin_tests::kStartMs;
using msgwin_tests::Line;

namespace {

// Message i in a window 200 + 10 i pixels wide, staying until closed: its width tells it on screen.
QByteArray Numbered(int i) {
  return Line("Message " + QString::number(i), "0", QString::number((200 + 10 * i) * 15));
}

QSet<int> Numbers(const harness::XSession& x, const QStringList& windows) {
  QSet<int> numbers;
  for (const QString& w : windows) numbers << (x.size(w).width() - 200) / 10;
  return numbers;
}

// The screen's free area as the window manager gives it (all of it where it gives none).
QRect WorkArea(const harness::XSession& x) {
  const QStringList v = x.property("root", "_NET_WORKAREA").split(',');
  const QRect area(v.value(0).trimmed().toInt(), v.value(1).trimmed().toInt(), v.value(2).trimmed().toInt(),
                   v.value(3).trimmed().toInt());
  return area.isEmpty() ? QRect(0, 0, 1280, 800) : area;
}

using MessageWindowHandOver = msgwin_tests::MessageWindows;

// A host stopped for good held back every later message for as long as it hung (a minute per
// message, by the code's waits): each later start now shows its own message within the hand-over's
// two seconds. Once the host runs again it shows none of them a second time and takes new ones.
TEST_F(MessageWindowHandOver, AHungHostHoldsBackNoMessage) {
  auto host = Start(Numbered(1));
  ASSERT_EQ(WindowsOf(host->pid(), 1).size(), 1);
  ASSERT_EQ(::kill(host->pid(), SIGSTOP), 0);
  std::vector<std::unique_ptr<harness::Program>> starts;
  for (int i = 2; i <= 3; ++i) {
    SCOPED_TRACE(i);
    starts.push_back(Start(Numbered(i)));
    const QStringList shown = WindowsOf(starts.back()->pid(), 1);
    EXPECT_EQ(Numbers(x, shown), QSet<int>{i}) << "the start shows its message itself";
  }
  ASSERT_EQ(::kill(host->pid(), SIGCONT), 0);
  QTest::qWait(2500);  // what the host may still take in from the starts that gave up on it
  EXPECT_EQ(Numbers(x, x.visibleWindows(host->pid())), QSet<int>{1}) << "no message twice";
  for (const auto& start : starts) EXPECT_EQ(x.visibleWindows(start->pid()).size(), 1);

  auto fourth = Start(Numbered(4));
  ASSERT_TRUE(fourth->waitForExit(kStartMs)) << "the host that runs again takes messages";
  EXPECT_EQ(fourth->exitCode(), 0);
  EXPECT_EQ(Numbers(x, WindowsOf(host->pid(), 2)), QSet<int>({1, 4}));
}

// A killed host took every window it showed with it: the next start shows them again, all but the
// one the user closed, and its own; once all are closed, nothing comes back.
TEST_F(MessageWindowHandOver, WhatAKilledHostShowedShowsAgainAtTheNextStart) {
  auto host = Start(Numbered(1));
  ASSERT_EQ(WindowsOf(host->pid(), 1).size(), 1);
  for (int i = 2; i <= 5; ++i) {
    auto start = Start(Numbered(i));
    ASSERT_TRUE(start->waitForExit(kStartMs)) << "message " << i << " is handed over";
  }
  const QStringList shown = WindowsOf(host->pid(), 5);
  ASSERT_EQ(Numbers(x, shown), QSet<int>({1, 2, 3, 4, 5}));
  for (const QString& w : shown)
    if (Numbers(x, {w}) == QSet<int>{3}) x.tool("xdotool", {"mousemove", "--window", w, "20", "20", "click", "1"});
  ASSERT_EQ(Numbers(x, WindowsOf(host->pid(), 4)), QSet<int>({1, 2, 4, 5})) << "the user closed message 3";

  ASSERT_EQ(::kill(host->pid(), SIGKILL), 0);
  ASSERT_TRUE(host->waitForExit());
  auto next = Start(Numbered(6));
  const QStringList again = WindowsOf(next->pid(), 5);
  EXPECT_EQ(Numbers(x, again), QSet<int>({1, 2, 4, 5, 6}));

  for (const QString& w : again) x.tool("xdotool", {"mousemove", "--window", w, "20", "20", "click", "1"});
  ASSERT_TRUE(next->waitForExit(kStartMs)) << "the last window closed ends the host";
  auto last = Start(Numbered(7));
  EXPECT_EQ(Numbers(x, WindowsOf(last->pid(), 1)), QSet<int>{7});
  QTest::qWait(500);
  EXPECT_EQ(x.visibleWindows(last->pid()).size(), 1) << "nothing closed comes back";
}

// While the host hangs, each later start shows its message itself: each window stands a step down
// and right of every message window of the folder on the screen, whichever process shows it, not
// exactly over the host's (a reminder hidden there closes unseen).
TEST_F(MessageWindowHandOver, WindowsOfSeparateProcessesCascade) {
  auto host = Start(Numbered(1));
  ASSERT_EQ(WindowsOf(host->pid(), 1).size(), 1);
  ASSERT_EQ(::kill(host->pid(), SIGSTOP), 0);
  std::vector<std::unique_ptr<harness::Program>> starts;
  for (int i = 2; i <= 3; ++i) {
    starts.push_back(Start(Numbered(i)));
    ASSERT_EQ(WindowsOf(starts.back()->pid(), 1).size(), 1) << "message " << i << " shows";
  }
  const QRect area = WorkArea(x);
  const QStringList shown = MessagesOnScreen();
  ASSERT_EQ(shown.size(), 3);
  // Message i is the (i - 1)th step: its width tells it.
  const auto atItsStep = [&] {
    for (const QString& w : shown) {
      const int step = *Numbers(x, {w}).begin() - 1;
      if (x.clientArea(w).topLeft() != msgwin::MessagePlace(area, x.size(w), step)) return false;
    }
    return true;
  };
  EXPECT_TRUE(harness::WaitUntil(atItsStep, 5000)) << [&] {
    std::string at;
    for (const QString& w : shown)
      at += std::to_string(x.clientArea(w).x()) + "," + std::to_string(x.clientArea(w).y()) + " ";
    return at;
  }();
  ::kill(host->pid(), SIGCONT);
}

class MessageWindowPlace : public msgwin_tests::MessageWindows,
                           public ::testing::WithParamInterface<harness::WindowManager> {
 protected:
  MessageWindowPlace() : msgwin_tests::MessageWindows(GetParam()) {}
};

// The first message stands centred on the screen, the one handed over next a step down and right of
// it: where the program puts them, not where the window manager would (the top left corner, over
// Tavrino's launcher bar).
TEST_P(MessageWindowPlace, AtTheProgramsPlaceUnderEveryWindowManager) {
  auto host = Start(Numbered(1));
  const QStringList first = WindowsOf(host->pid(), 1);
  ASSERT_EQ(first.size(), 1);
  const QRect area = WorkArea(x);
  EXPECT_TRUE(harness::WaitUntil(
      [&] { return x.clientArea(first[0]).topLeft() == msgwin::MessagePlace(area, x.size(first[0]), 0); }, 3000))
      << x.clientArea(first[0]).x() << "," << x.clientArea(first[0]).y();
  auto next = Start(Numbered(2));
  ASSERT_TRUE(next->waitForExit(kStartMs)) << "handed over";
  const QStringList both = WindowsOf(host->pid(), 2);
  ASSERT_EQ(both.size(), 2);
  const QString second = both.value(both.indexOf(first[0]) == 0 ? 1 : 0);
  EXPECT_TRUE(harness::WaitUntil(
      [&] { return x.clientArea(second).topLeft() == msgwin::MessagePlace(area, x.size(second), 1); }, 3000))
      << x.clientArea(second).x() << "," << x.clientArea(second).y();
  EXPECT_EQ(msgwin::MessagePlace(area, x.size(second), 1) - msgwin::MessagePlace(area, x.size(second), 0),
            QPoint(24, 24));
}

INSTANTIATE_TEST_SUITE_P(EveryWindowManager, MessageWindowPlace, ::testing::ValuesIn(harness::kEveryWindowManager),
                         [](const auto& info) { return harness::NameOf(info.param).toStdString(); });

}  // namespace
