// A message comes to the front without taking the keys from the window the user types in.
#include <gtest/gtest.h>

#include "tests/msgwin/MessageLines.h"
#include "tests/msgwin/OnScreen.h"

using msgwin_tests::kStartMs;
using msgwin_tests::Line;
using msgwin_tests::TypingWindow;

namespace {

using MessageWindowFocus = msgwin_tests::MessageWindows;

// While Vistrel's slide show runs, each slide's window took the keyboard: of 27 keys typed, most went
// to message windows. Now every key reaches the window typed in, and each message shows in front of it.
TEST_F(MessageWindowFocus, TypingGoesOnWhileTheSlideShowSendsMessages) {
  folder.writeSettings({{"DIS", "1"}, {"vsshappear", "2"}, {"interval2", "1"}, {"beeps3", "0"}, {"vclose2", "0"}});
  QByteArray records;
  for (int i = 0; i < 12; ++i) records += QString("07:%1*%*00Slide %2*%*").arg(i, 2, 10, QChar('0')).arg(i).toUtf8();
  folder.writeFile("list0r.rdf", records + "\r\n");
  TypingWindow typing(x.display());
  ASSERT_TRUE(harness::WaitUntil([&] { return ActiveWindow() == typing.id(); }, kStartMs));
  harness::Program vistrel(folder, "Vistrel", std::nullopt, Environment());
  ASSERT_TRUE(harness::WaitUntil([&] { return !platform::ProcessesRunning(folder.file("m2")).empty(); }, kStartMs))
      << "the show sends its first slide";
  x.tool("xdotool", {"windowactivate", "--sync", typing.id()});  // the user goes back to typing
  ASSERT_EQ(ActiveWindow().toStdString(), typing.id().toStdString());

  const QString keys = "abcdefghijklmnopqrstuvwxyz0";
  const int before = int(MessagesOnScreen().size());
  x.tool("xdotool", {"type", "--delay", "350", keys});
  EXPECT_TRUE(harness::WaitUntil([&] { return typing.Keys() == keys.size(); }, 3000))
      << typing.Keys() << " of " << keys.size() << " keys reached the window typed in";
  EXPECT_EQ(ActiveWindow().toStdString(), typing.id().toStdString());

  const QStringList messages = MessagesOnScreen();
  EXPECT_GE(messages.size() - before, 3) << "slides came while the user typed";
  const QStringList stacking = x.stacking();
  for (const QString& m : messages)
    EXPECT_GT(stacking.indexOf(m), stacking.indexOf(typing.id())) << m.toStdString() << " shows in front";
}

// A click on a message gives it the keyboard; a click on its scroll bar scrolls and leaves it on
// screen, and Esc then closes it.
TEST_F(MessageWindowFocus, AClickGivesAMessageTheKeyboardAndEscClosesIt) {
  TypingWindow typing(x.display());
  ASSERT_TRUE(harness::WaitUntil([&] { return ActiveWindow() == typing.id(); }, kStartMs));
  auto m = Start(Line(QStringList(60, "a long message line").join("\r\n"), "0"), "m");
  const QStringList shown = WindowsOf(m->pid(), 1);
  ASSERT_EQ(shown.size(), 1);
  const QString window = shown[0];
  EXPECT_EQ(ActiveWindow().toStdString(), typing.id().toStdString()) << "the message leaves the keyboard where it was";
  const QSize size = x.size(window);
  x.tool("xdotool", {"mousemove", "--window", window, QString::number(size.width() - 10),
                     QString::number(size.height() - 20), "click", "1"});
  EXPECT_TRUE(harness::WaitUntil([&] { return ActiveWindow() == window; })) << "the click gives it the keyboard";
  EXPECT_TRUE(m->running()) << "a click on the scroll bar scrolls";
  x.tool("xdotool", {"key", "Escape"});
  EXPECT_TRUE(m->waitForExit(5000)) << "Esc closes it";
}

}  // namespace
