// A window the program placed stands at its place under every window manager, also when a notice of
// another place reached it while the window manager was still taking it in, and it then grew and
// was placed again.
#include <gtest/gtest.h>

#include <QProcess>
#include <QThread>

#include "tests/support/Harness.h"
#include "tests/support/XSession.h"

namespace {

class PlacedOnScreen : public ::testing::TestWithParam<harness::WindowManager> {
 protected:
  void SetUp() override {
    if (!x.usable()) GTEST_SKIP() << x.why().toStdString();
    ASSERT_TRUE(x.failure().isEmpty()) << x.failure().toStdString();
  }
  void TearDown() override {
    host.kill();
    host.waitForFinished(5000);
  }
  harness::XSession x{GetParam()};
  QProcess host;
};

TEST_P(PlacedOnScreen, KeepsItsPlaceAfterAStaleNoticeAndAResize) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  harness::AddEnvironment(env, x.environment());
  host.setProcessEnvironment(env);
  host.start(PLACE_HOST, {});
  ASSERT_TRUE(host.waitForStarted(5000));
  const QString window = x.waitForWindow(host.processId(), "Placed", 60000);
  ASSERT_FALSE(window.isEmpty());
  ASSERT_TRUE(harness::WaitUntil([&] { return x.size(window).height() > 200; }, 20000)) << "it never grew";
  QThread::msleep(1000);  // what the window manager still does with the requests
  EXPECT_EQ(x.framePlace(window), QPoint(200, 200));
}

INSTANTIATE_TEST_SUITE_P(WindowManager, PlacedOnScreen, ::testing::ValuesIn(harness::kEveryWindowManager),
                         [](const auto& info) { return harness::NameOf(info.param).toStdString(); });

}  // namespace
