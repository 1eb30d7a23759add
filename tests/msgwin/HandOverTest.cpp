// A host of the message windows that hangs holds back no message.
#include <gtest/gtest.h>
#include <signal.h>

#include <QSet>
#include <QTest>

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

}  // namespace
