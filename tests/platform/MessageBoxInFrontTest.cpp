// Under every window manager a message box opens above the window it speaks for, top-most or not,
// and above a message window of "m2" that stands on screen, and takes the keyboard: Enter typed to
// the focused window answers it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <memory>
#include <ostream>
#include <tuple>

#include "tests/support/Harness.h"
#include "tests/support/XSession.h"

namespace {
using harness::WaitUntil;
using harness::XSession;

// xfwm4 gives a second value after the window.
QString ActiveWindow(const XSession& x) {
  return x.property("root", "_NET_ACTIVE_WINDOW").section('#', -1).section(',', 0, 0).trimmed();
}

struct Host {
  const char* name;
  const char* kind;  // the argument of the host program
  bool underAMessage;  // a message window of "m2" shows in the middle of the screen before the box
};

void PrintTo(const Host& h, std::ostream* os) { *os << h.name; }

class MessageBoxInFront : public ::testing::TestWithParam<std::tuple<Host, harness::WindowManager>> {
 protected:
  void SetUp() override {
    if (!x.usable()) GTEST_SKIP() << x.why().toStdString();
    ASSERT_TRUE(x.failure().isEmpty()) << x.failure().toStdString();
  }
  // A wide message that stays until it is closed, standing where the screen's middle is; "m2" keeps
  // what it shows in a runtime folder of the program folder's own.
  QString ShowMessage() {
    folder.writeFile("m.rdf", "08:05*%*14*%*255*%*0*%*15000*%*4500*%*16711680*%*65280*%*0*%*20*%*DejaVu Sans*%*"
                              "False*%*False*%*A message over the middle of the screen\r\n");
    QDir().mkdir(folder.file("run"));
    QFile::setPermissions(folder.file("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    message = std::make_unique<harness::Program>(folder, "m2", std::nullopt,
                                                 x.environment() << "XDG_RUNTIME_DIR=" + folder.file("run"));
    QStringList windows;
    WaitUntil([&] { return !(windows = x.visibleWindows(message->pid())).isEmpty(); }, 60000);
    return windows.value(0);
  }

  XSession x{std::get<1>(GetParam())};
  harness::ProgramFolder folder;
  std::unique_ptr<harness::Program> message;
};

TEST_P(MessageBoxInFront, OnTopOfTheStackingOrderAndEnterAnswersIt) {
  const Host& kind = std::get<0>(GetParam());
  if (kind.underAMessage) {
    ASSERT_FALSE(ShowMessage().isEmpty()) << "no message: " << message->output().toStdString();
  }
  QProcess host;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("SUITE_MSGBOX_LOG");  // a real box
  harness::AddEnvironment(env, x.environment());
  host.setProcessEnvironment(env);
  host.setProcessChannelMode(QProcess::MergedChannels);
  host.start(MSGBOX_HOST, {kind.kind});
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

INSTANTIATE_TEST_SUITE_P(Hosts, MessageBoxInFront,
                         ::testing::Combine(::testing::Values(Host{"main", "main", false},
                                                              Host{"dialog", "dialog", false},
                                                              Host{"borderless", "borderless", false},
                                                              Host{"none", "none", false},
                                                              Host{"under_a_message", "plain", true}),
                                            ::testing::ValuesIn(harness::kEveryWindowManager)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  harness::NameOf(std::get<1>(info.param)).toStdString();
                         });

}  // namespace
