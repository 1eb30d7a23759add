// Under a real window manager a message box opens above the window it speaks for, top-most or not,
// and takes the keyboard: Enter typed to the focused window answers it.
#include <gtest/gtest.h>

#include <QProcess>

#include "tests/support/Harness.h"
#include "tests/support/XSession.h"

namespace {
using harness::WaitUntil;
using harness::XSession;

QString ActiveWindow(const XSession& x) { return x.property("root", "_NET_ACTIVE_WINDOW").section('#', -1).trimmed(); }

class MessageBoxInFront : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (!x.usable()) GTEST_SKIP() << x.why().toStdString();
    ASSERT_TRUE(x.failure().isEmpty()) << x.failure().toStdString();
  }
  XSession x;
};

TEST_P(MessageBoxInFront, OnTopOfTheStackingOrderAndEnterAnswersIt) {
  QProcess host;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("SUITE_MSGBOX_LOG");  // a real box
  for (const QString& kv : x.environment()) env.insert(kv.section('=', 0, 0), kv.section('=', 1));
  host.setProcessEnvironment(env);
  host.setProcessChannelMode(QProcess::MergedChannels);
  host.start(MSGBOX_HOST, {GetParam()});
  ASSERT_TRUE(host.waitForStarted(5000));

  // A window manager starved by a loaded machine may map a new window only after many seconds.
  const QString box = x.waitForWindow(host.processId(), "Box", 60000);
  ASSERT_FALSE(box.isEmpty()) << (host.state() == QProcess::NotRunning ? "ended: " : "no box: ")
                              << host.readAll().toStdString() << x.environment().join(' ').toStdString()
                              << ", screen " << x.tool("xdotool", {"getdisplaygeometry"}).toStdString()
                              << ", windows " << x.tool("xdotool", {"search", "--onlyvisible", "--name", "."}).toStdString();
  EXPECT_TRUE(WaitUntil([&] { return x.stacking().value(x.stacking().size() - 1) == box; }, 5000))
      << "stacking " << x.stacking().join(' ').toStdString() << ", box " << box.toStdString();
  EXPECT_TRUE(WaitUntil([&] { return ActiveWindow(x) == box; }, 5000)) << "active " << ActiveWindow(x).toStdString();

  x.tool("xdotool", {"key", "Return"});
  EXPECT_TRUE(host.waitForFinished(5000)) << "Enter did not answer the box";
  EXPECT_TRUE(host.readAll().contains("answer Yes"));
  if (host.state() != QProcess::NotRunning) {
    host.kill();
    host.waitForFinished(3000);
  }
}

INSTANTIATE_TEST_SUITE_P(Hosts, MessageBoxInFront, ::testing::Values("main", "dialog", "borderless", "none"));

}  // namespace
