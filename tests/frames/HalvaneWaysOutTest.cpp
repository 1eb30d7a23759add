// Halvane under a real window manager: the box that says Tavrino is missing stands in front of the
// top-most welcome window and ends the program once answered; Alt+F4 on its borderless windows
// takes each window's own way out.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QFileInfo>

#include "tests/support/Harness.h"
#include "tests/support/XSession.h"

namespace {
using harness::Program;
using harness::ProgramFolder;
using harness::WaitUntil;
using harness::XSession;

class HalvaneWaysOut : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!x.usable()) GTEST_SKIP() << x.why().toStdString();
    ASSERT_TRUE(x.failure().isEmpty()) << x.failure().toStdString();
  }
  void closeByWindowManager(const QString& window) {
    x.tool("xdotool", {"windowactivate", "--sync", window});
    x.tool("xdotool", {"key", "alt+F4"});
  }

  XSession x;
  ProgramFolder folder;
};

TEST_F(HalvaneWaysOut, MissingTavrinoIsToldInFrontOfTheWelcomeAndEndsIt) {
  QFile::remove(folder.file("Tavrino"));
  Program halvane(folder, "Halvane", std::nullopt, x.environment() << "SUITE_MSGBOX_LOG=");
  const QString welcome = x.waitForWindow(halvane.pid(), "", 60000);
  ASSERT_FALSE(welcome.isEmpty());
  const QString box = x.waitForWindow(halvane.pid(), "Halvane", 30000);  // at 60 %
  ASSERT_FALSE(box.isEmpty());
  EXPECT_TRUE(WaitUntil([&] { return x.stacking().value(x.stacking().size() - 1) == box; }, 5000))
      << x.stacking().join(' ').toStdString() << ", box " << box.toStdString();
  EXPECT_TRUE(x.property(box, "_NET_WM_STATE").contains("_NET_WM_STATE_ABOVE"));
  // Over the middle of the welcome window, as the X server has the two windows (the box's title bar
  // and the welcome's hidden frame aside).
  const QPoint boxMiddle = x.clientArea(box).center(), welcomeMiddle = x.clientArea(welcome).center();
  EXPECT_LE((boxMiddle - welcomeMiddle).manhattanLength(), 20)
      << "box at " << boxMiddle.x() << "," << boxMiddle.y() << ", welcome at " << welcomeMiddle.x() << ","
      << welcomeMiddle.y();
  EXPECT_TRUE(WaitUntil([&] { return x.property("root", "_NET_ACTIVE_WINDOW").section('#', -1).trimmed() == box; }));

  x.tool("xdotool", {"key", "Return"});
  EXPECT_TRUE(halvane.waitForExit(10000)) << "the answer ends Halvane";
  EXPECT_EQ(folder.setting("DIS"), "1") << "the defaults stay written";
}

TEST_F(HalvaneWaysOut, AltF4LeavesTheWelcomeToItsFadeAndEndsTheHintWindowAsOkeyDoes) {
  folder.replaceWithRecorder("Tavrino");
  Program halvane(folder, "Halvane", std::nullopt, x.environment());
  const QString welcome = x.waitForWindow(halvane.pid(), "", 60000);
  ASSERT_FALSE(welcome.isEmpty());
  closeByWindowManager(welcome);  // before 60 %
  const QString hint = x.waitForWindow(halvane.pid(), "Form1", 30000);
  ASSERT_FALSE(hint.isEmpty()) << (halvane.running() ? "running" : "ended");
  EXPECT_EQ(folder.started(), QStringList{"Tavrino"});

  // "Okey" is there once the welcome window has faded out.
  ASSERT_TRUE(WaitUntil([&] { return x.waitForWindow(halvane.pid(), "", 0).isEmpty(); }, 15000));
  closeByWindowManager(hint);
  EXPECT_TRUE(halvane.waitForExit(10000)) << "Alt+F4 on the hint window ends Halvane";
  EXPECT_EQ(folder.started(), QStringList{"Tavrino"});
}

// Halvane's first run as a new user meets it, under each window manager our users run: the welcome,
// then Tavrino's launcher, which comes up while the welcome runs and has the keys; the hint that
// follows takes them, and Enter is its "Okey".
class HalvaneFirstRun : public ::testing::TestWithParam<harness::WindowManager> {
 protected:
  void SetUp() override {
    if (!x.usable()) GTEST_SKIP() << x.why().toStdString();
    ASSERT_TRUE(x.failure().isEmpty()) << x.failure().toStdString();
  }
  // xfwm4 writes a second value after the window.
  QString activeWindow() const {
    return x.property("root", "_NET_ACTIVE_WINDOW").section('#', -1).section(',', 0, 0).trimmed();
  }

  XSession x{GetParam()};
  ProgramFolder folder;
};

TEST_P(HalvaneFirstRun, ReachesTheHintThatHasTheKeysOverTavrinosLauncherAndEnterIsOkey) {
  Program halvane(folder, "Halvane", std::nullopt, x.environment());
  const QString hint = x.waitForWindow(halvane.pid(), "Form1", 60000);
  ASSERT_FALSE(hint.isEmpty()) << (halvane.running() ? "running" : "ended");
  EXPECT_TRUE(WaitUntil([&] { return activeWindow() == hint; }, 5000))
      << x.property("root", "_NET_ACTIVE_WINDOW").toStdString() << ", hint " << hint.toStdString();
  x.tool("xdotool", {"key", "Return"});
  EXPECT_TRUE(halvane.waitForExit(10000)) << "Enter on the hint ends Halvane";
  EXPECT_EQ(folder.setting("DIS"), "1") << "the first-run settings are written";
  EXPECT_TRUE(x.managerRunning());
  // The Tavrino it started stays; it goes with the test.
  for (const QString& pid : QDir("/proc").entryList(QDir::Dirs))
    if (QFileInfo("/proc/" + pid + "/exe").symLinkTarget() == folder.file("Tavrino")) ::kill(pid.toInt(), SIGTERM);
}

INSTANTIATE_TEST_SUITE_P(WindowManager, HalvaneFirstRun, ::testing::ValuesIn(harness::kEveryWindowManager),
                         [](const auto& info) { return harness::NameOf(info.param).toStdString(); });

}  // namespace
