// A message comes to the front without taking the keys from the window the user types in.
#include <gtest/gtest.h>

#include "tests/msgwin/MessageLines.h"
#include "tests/msgwin/OnScreen.h"

using msgwin_tests::kStartMs;
using msgwin_tests::Line;
using msgwin_tests::TypingWindow;

namespace {

using MessageWindowFocus = msgwin_tests::MessageWindows;

// The keys a user types into the Editor while Vistrel's slide show sends its messages, under each
// window manager our users run. Each slide's window took the keyboard: of 27 keys typed, most went
// to message windows. Now every key reaches the Editor, and each message shows in front of it.
class MessageWindowTyping : public msgwin_tests::MessageWindows,
                            public ::testing::WithParamInterface<harness::WindowManager> {
 protected:
  MessageWindowTyping() : MessageWindows(GetParam()) {}
};

TEST_P(MessageWindowTyping, KeysTypedIntoTheEditorWhileTheSlideShowSendsMessagesAllReachIt) {
  folder.writeSettings({{"DIS", "1"}, {"vsshappear", "2"}, {"interval2", "1"}, {"beeps3", "0"}, {"vclose2", "0"},
                        {"lpo", "1500"}, {"tpo", "1500"}});
  QByteArray records;
  for (int i = 0; i < 12; ++i) records += QString("07:%1*%*00Slide %2*%*").arg(i, 2, 10, QChar('0')).arg(i).toUtf8();
  folder.writeFile("list0r.rdf", records + "\r\n");
  harness::Program editor(folder, "Editor", std::nullopt, Environment() << "SUITE_MSGBOX_LOG=" + folder.file("boxes"));
  const QString window = x.waitForWindow(editor.pid(), "   EDITOR", kStartMs);
  ASSERT_FALSE(window.isEmpty()) << "no Editor: " << editor.output().toStdString();
  auto click = [&](const QStringList& at) {  // the message box, "Add", " Stand by "
    x.tool("xdotool", QStringList{"mousemove", "--window", window} + at + QStringList{"click", "1"});
  };
  click({"376", "116"});
  ASSERT_TRUE(harness::WaitUntil([&] { return ActiveWindow() == window; }, kStartMs))
      << ActiveWindow().toStdString() << " is active, not the Editor's " << window.toStdString();
  harness::Program vistrel(folder, "Vistrel", std::nullopt, Environment());
  ASSERT_TRUE(harness::WaitUntil([&] { return !platform::ProcessesRunning(folder.file("m2")).empty(); }, kStartMs))
      << "the show sends its first slide";
  x.tool("xdotool", {"windowactivate", "--sync", window});  // the user goes back to typing
  ASSERT_EQ(ActiveWindow().toStdString(), window.toStdString());

  const QString keys = "abcdefghijklmnopqrstuvwxyz0";
  const int before = int(MessagesOnScreen().size());
  x.tool("xdotool", {"type", "--delay", "350", keys});
  EXPECT_EQ(ActiveWindow().toStdString(), window.toStdString());
  const QStringList messages = MessagesOnScreen();
  EXPECT_GE(messages.size() - before, 3) << "slides came while the user typed; m2 running: "
                                         << platform::ProcessesRunning(folder.file("m2")).size();
  const QStringList stacking = x.stacking();
  for (const QString& m : messages)
    EXPECT_GT(stacking.indexOf(m), stacking.indexOf(window)) << m.toStdString() << " shows in front";
  EXPECT_TRUE(x.managerRunning());

  // What reached the Editor is the record it saves, once the messages are gone: a busy window
  // manager may still show one where the clicks go.
  EndMessages();
  ASSERT_TRUE(harness::WaitUntil([&] { return x.stacking().value(x.stacking().size() - 1) == window; }, 10000))
      << "stacking " << x.stacking().join(' ').toStdString() << ", Editor " << window.toStdString();
  click({"64", "427"});
  click({"603", "433"});
  EXPECT_TRUE(editor.waitForExit(20000)) << "the Editor did not save and close: " << folder.readFile("boxes").toStdString();
  EXPECT_TRUE(folder.readFile("list0.rdf").contains(keys.toUtf8())) << folder.readFile("list0.rdf").toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryWindowManager, MessageWindowTyping, ::testing::ValuesIn(harness::kEveryWindowManager),
                         [](const auto& info) { return harness::NameOf(info.param).toStdString(); });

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
