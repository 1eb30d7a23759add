// The real programs under a real window manager (openbox on a private Xvfb): where frames stand,
// what the frames carry, and which windows stay on top.
#include <gtest/gtest.h>

#include <QThread>

#include "tests/support/Harness.h"
#include "tests/support/XSession.h"

namespace {
using harness::Program;
using harness::ProgramFolder;
using harness::WaitUntil;
using harness::XSession;

// The Motif hints' function bits.
constexpr unsigned kMinimise = 8, kMaximise = 16, kClose = 32;

struct MotifHints {
  unsigned flags = 0, functions = 0, decorations = 0;
};

MotifHints Motif(const XSession& x, const QString& window) {
  const QStringList v = x.property(window, "_MOTIF_WM_HINTS").split(',');
  auto at = [&](int i) { return v.value(i).trimmed().toUInt(nullptr, 16); };
  return {at(0), at(1), at(2)};
}

bool HasFunction(const MotifHints& h, unsigned bit) { return !(h.flags & 1) || (h.functions & 1) || (h.functions & bit); }

class Frames : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!x.usable()) GTEST_SKIP() << x.why().toStdString();
    ASSERT_TRUE(x.failure().isEmpty()) << x.failure().toStdString();
    for (const char* p : {"Editor", "Set", "Notebook", "Calmoro", "Vistrel"})
      folder.replaceWithRecorder(p);
  }
  void click(int px, int py) {
    x.tool("xdotool", {"mousemove", QString::number(px), QString::number(py), "click", "1"});
  }
  // The launcher's "Actions" button, the bar expanded first by a click on its icon.
  QString openActions(const Program& tavrino) {
    const QString launcher = x.waitForWindow(tavrino.pid(), "");
    if (!WaitUntil([&] { return x.framePlace(launcher) == QPoint(23, 15); }, 5000)) return {};
    QString actions;
    for (int attempt = 0; attempt < 3 && actions.isEmpty(); ++attempt) {
      click(23 + 19, 15 + 21);
      QThread::msleep(500);
      click(23 + 271, 15 + 21);
      actions = x.waitForWindow(tavrino.pid(), "   ACTIONS", 4000);
    }
    return actions;
  }

  XSession x;
  ProgramFolder folder;
};

TEST_F(Frames, ActionsWindowFramePlacedAndSavedWithItsButtonsCalendarWithoutControlBox) {
  // Launcher at 23, 15 px; the Actions window's frame at 150, 0 px (no room below for a lower top).
  folder.writeSettings({{"DIS", "1"}, {"ssact", "1"}, {"fmenul", "345"}, {"fmenut", "225"}, {"lpo", "2250"},
                        {"tpo", "0"}, {"lpo2", "9000"}, {"tpo2", "3000"}});
  Program tavrino(folder, "Tavrino", std::nullopt, x.environment());
  const QString launcher = x.waitForWindow(tavrino.pid(), "");
  ASSERT_FALSE(launcher.isEmpty());
  const QString actions = openActions(tavrino);
  ASSERT_FALSE(actions.isEmpty()) << "the launcher's Actions button opened nothing";
  const QString calendar = x.waitForWindow(tavrino.pid(), "Calendar");
  ASSERT_FALSE(calendar.isEmpty());
  ASSERT_TRUE(WaitUntil([&] { return x.framePlace(actions) == QPoint(150, 0); }, 5000))
      << "frame at " << x.framePlace(actions).x() << "," << x.framePlace(actions).y();
  EXPECT_GT(x.property(actions, "_NET_FRAME_EXTENTS").section(',', 2, 2).toInt(), 0) << "a title bar";
  EXPECT_EQ(x.framePlace(calendar), QPoint(600, 200));

  const MotifHints a = Motif(x, actions);
  EXPECT_TRUE(HasFunction(a, kClose));
  EXPECT_FALSE(HasFunction(a, kMinimise));
  EXPECT_FALSE(HasFunction(a, kMaximise));
  EXPECT_FALSE(x.property(actions, "_NET_WM_ALLOWED_ACTIONS").contains("_NET_WM_ACTION_RESIZE")) << "fixed border";
  EXPECT_FALSE(x.property(actions, "_NET_WM_STATE").contains("SKIP_TASKBAR"));

  const MotifHints c = Motif(x, calendar);
  EXPECT_FALSE(HasFunction(c, kClose)) << "no control box";
  EXPECT_FALSE(HasFunction(c, kMinimise));
  EXPECT_FALSE(HasFunction(c, kMaximise));
  EXPECT_TRUE(x.property(calendar, "_NET_WM_STATE").contains("_NET_WM_STATE_SKIP_TASKBAR"));
  EXPECT_EQ(x.property(calendar, "WM_TRANSIENT_FOR").section('#', -1).trimmed(), actions);

  // The launcher: borderless and above the Actions window that was activated after it.
  EXPECT_EQ(x.property(launcher, "_NET_FRAME_EXTENTS").remove(' '), "0,0,0,0");
  EXPECT_TRUE(x.property(launcher, "_NET_WM_STATE").contains("_NET_WM_STATE_ABOVE"));
  x.tool("xdotool", {"windowactivate", "--sync", actions});
  const QStringList order = x.stacking();
  EXPECT_GT(order.indexOf(launcher), order.indexOf(actions));

  // Moved by the user and closed by Esc: the frame's place is saved, and it is where the window
  // comes back, although the window manager took its frame away while it was hidden.
  x.tool("xdotool", {"windowmove", "--sync", actions, "300", "10"});
  ASSERT_TRUE(WaitUntil([&] { return x.framePlace(actions) == QPoint(300, 10); }, 5000));
  // The keys are written one after the other: without them beforehand, the last one shows the end.
  folder.writeSettings({{"DIS", "1"}, {"ssact", "1"}, {"fmenul", "345"}, {"fmenut", "225"}});
  x.tool("xdotool", {"windowactivate", "--sync", actions});
  x.tool("xdotool", {"key", "Escape"});
  ASSERT_TRUE(WaitUntil([&] { return folder.setting("tpo2") != "?"; }, 5000));
  EXPECT_EQ(folder.setting("lpo"), "4500");
  EXPECT_EQ(folder.setting("tpo"), "150");
  EXPECT_EQ(folder.setting("lpo2"), "9000");
  EXPECT_EQ(folder.setting("tpo2"), "3000");
  ASSERT_TRUE(WaitUntil([&] { return x.waitForWindow(tavrino.pid(), "   ACTIONS", 0).isEmpty(); }, 5000));
  const QString again = openActions(tavrino);
  ASSERT_FALSE(again.isEmpty());
  EXPECT_TRUE(WaitUntil([&] { return x.framePlace(again) == QPoint(300, 0); }, 5000))
      << "frame at " << x.framePlace(again).x() << "," << x.framePlace(again).y();
}

TEST_F(Frames, MessageWindowStaysAboveANormalWindowActivatedAfterIt) {
  folder.writeSettings({{"DIS", "1"}, {"ssact", "1"}});
  folder.writeFile("m.rdf",
                   "08:05*%*14*%*255*%*1*%*6000*%*1665*%*16711680*%*65280*%*0*%*11.25*%*Liberation Sans*%*True*%*False*%*"
                   "Call home\r\n");
  Program m2(folder, "m2", std::nullopt, x.environment());
  const QString message = x.waitForWindow(m2.pid(), "");
  ASSERT_FALSE(message.isEmpty()) << "m2 " << (m2.running() ? "runs" : "ended") << ": " << m2.output().toStdString();
  EXPECT_EQ(x.property(message, "_NET_FRAME_EXTENTS").remove(' '), "0,0,0,0") << "borderless";

  folder.writeSettings({{"DIS", "1"}, {"ssact", "1"}, {"lpo", "0"}, {"tpo", "0"}});
  Program tavrino(folder, "Tavrino", std::nullopt, x.environment());
  ASSERT_FALSE(x.waitForWindow(tavrino.pid(), "").isEmpty());
  const QString actions = openActions(tavrino);
  ASSERT_FALSE(actions.isEmpty());
  x.tool("xdotool", {"windowactivate", "--sync", actions});
  const QStringList order = x.stacking();
  EXPECT_GT(order.indexOf(message), order.indexOf(actions)) << order.join(' ').toStdString();
}

TEST_F(Frames, WelcomeAndHintWindowsStayBorderlessAndOnTop) {
  folder.replaceWithRecorder("Tavrino");
  Program halvane(folder, "Halvane", std::nullopt, x.environment());
  const QString welcome = x.waitForWindow(halvane.pid(), "");
  ASSERT_FALSE(welcome.isEmpty()) << (halvane.running() ? "runs" : "ended") << halvane.output().toStdString();
  const QString hint = x.waitForWindow(halvane.pid(), "Form1", 20000);
  ASSERT_FALSE(hint.isEmpty());
  for (const QString& window : {welcome, hint}) {
    EXPECT_EQ(x.property(window, "_NET_FRAME_EXTENTS").remove(' '), "0,0,0,0") << "borderless";
    const QString state = x.property(window, "_NET_WM_STATE");
    EXPECT_TRUE(state.contains("_NET_WM_STATE_ABOVE")) << state.toStdString();
    EXPECT_TRUE(state.contains("_NET_WM_STATE_SKIP_TASKBAR")) << state.toStdString();
  }
}

}  // namespace
