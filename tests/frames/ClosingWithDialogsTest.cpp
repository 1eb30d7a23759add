// The programs that show the settings dialog, under every window manager: the dialog's choosers and
// one of its own refusal boxes, closed, leave the dialog open and the window manager running, and a
// close request from outside (Tavrino's launcher, a logout) ends the program at once, whatever
// dialog or box it has open, after its closing handler has run.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>
#include <tuple>

#include "tests/support/Harness.h"
#include "tests/support/XSession.h"

namespace {
using harness::Program;
using harness::ProgramFolder;
using harness::WaitUntil;
using harness::XSession;

struct Host {
  const char* program;
  QStringList menuKeys;       // from the "Menu" button to the settings dialog; none for Set's own
  const char* boxTitle;       // the program's own title, carried by the dialog's OK boxes
  const char* keptWindow;     // a window besides the dialog that must outlive the box, "" for none
  bool boxOpenAtTheEnd;       // else the close request comes with the dialog alone
  const char* signal;         // the change signal the closing leaves
};

void PrintTo(const Host& h, std::ostream* os) { *os << h.program; }

class ClosingWithDialogs : public ::testing::TestWithParam<std::tuple<Host, harness::WindowManager>> {
 protected:
  void SetUp() override {
    if (!x.usable()) GTEST_SKIP() << x.why().toStdString();
    ASSERT_TRUE(x.failure().isEmpty()) << x.failure().toStdString();
  }
  QStringList titles(const Program& p) const {
    QStringList names;
    for (const QString& w : x.tool("xdotool", {"search", "--onlyvisible", "--pid", QString::number(p.pid())})
                                .split('\n', Qt::SkipEmptyParts))
      names << x.tool("xdotool", {"getwindowname", w}).trimmed();
    return names;
  }
  // The main window: the largest window of the program.
  QString mainWindow(const Program& p) const {
    QString best;
    int area = 0;
    WaitUntil(
        [&] {
          for (const QString& w : x.tool("xdotool", {"search", "--onlyvisible", "--pid", QString::number(p.pid())})
                                      .split('\n', Qt::SkipEmptyParts)) {
            const QString shape = x.tool("xdotool", {"getwindowgeometry", "--shell", w});
            const int width = shape.section("WIDTH=", 1).section('\n', 0, 0).toInt();
            const int height = shape.section("HEIGHT=", 1).section('\n', 0, 0).toInt();
            if (width * height > area) area = width * height, best = w;
          }
          return area > 200000;
        },
        60000);
    return best;
  }
  // A characters-per-line choice that the forms font, far too large, makes too wide.
  QString refuseALineLength(const Program& p, const QString& dialog) {
    x.tool("xdotool", {"mousemove", "--window", dialog, "505", "115", "click", "1"});
    QThread::msleep(600);
    x.tool("xdotool", {"key", "--delay", "150", "Down", "Return"});
    return x.waitForWindow(p.pid(), host().boxTitle, 15000);
  }
  // A chooser opened by the button at that place of the dialog, and closed with Esc.
  void openAndCancel(const Program& p, const QString& dialog, int px, int py, const QString& chooser) {
    SCOPED_TRACE(chooser.toStdString());
    x.tool("xdotool", {"mousemove", "--window", dialog, QString::number(px), QString::number(py), "click", "1"});
    ASSERT_FALSE(x.waitForWindow(p.pid(), chooser, 15000).isEmpty()) << titles(p).join('|').toStdString();
    x.tool("xdotool", {"key", "Escape"});
    ASSERT_TRUE(WaitUntil([&] { return !titles(p).contains(chooser); }, 5000)) << "Esc closes it";
    QThread::msleep(300);
    ASSERT_TRUE(x.managerRunning()) << "the window manager fell over";
    EXPECT_TRUE(titles(p).contains("Settings")) << titles(p).join('|').toStdString();
  }
  const Host& host() const { return std::get<0>(GetParam()); }

  XSession x{std::get<1>(GetParam())};
  ProgramFolder folder;
};

TEST_P(ClosingWithDialogs, ARefusalBoxKeepsTheDialogAndACloseRequestEndsTheProgram) {
  const Host& host = this->host();
  folder.writeSettings({{"DIS", "1"}, {"ediset", "0"}, {"m2fsize", "72"}, {"lpo", "0"}, {"tpo", "0"}});
  Program program(folder, host.program, std::nullopt, x.environment() << "SUITE_MSGBOX_LOG=");
  const QString main = mainWindow(program);
  ASSERT_FALSE(main.isEmpty()) << (program.running() ? "no main window: " : "ended: ")
                               << program.output().toStdString() << titles(program).join('|').toStdString();
  if (!host.menuKeys.isEmpty()) {
    x.tool("xdotool", {"windowactivate", "--sync", main});
    x.tool("xdotool", {"mousemove", "--window", main, "15", "8", "click", "1"});
    QThread::msleep(500);
    x.tool("xdotool", QStringList{"key", "--delay", "120"} + host.menuKeys);
  }
  const QString dialog = x.waitForWindow(program.pid(), "Settings", 15000);
  ASSERT_FALSE(dialog.isEmpty()) << titles(program).join('|').toStdString();

  openAndCancel(program, dialog, 219, 74, "Select Color");  // the form colour's swatch
  openAndCancel(program, dialog, 238, 201, "Select Font");  // the message font's button
  ASSERT_FALSE(refuseALineLength(program, dialog).isEmpty()) << "no refusal box";
  x.tool("xdotool", {"key", "Return"});
  ASSERT_TRUE(WaitUntil([&] { return !titles(program).contains(host.boxTitle); }, 5000)) << "Enter answers the box";
  QThread::msleep(500);  // what the box's end would set off
  ASSERT_TRUE(x.managerRunning()) << "the window manager fell over";
  EXPECT_TRUE(titles(program).contains("Settings")) << titles(program).join('|').toStdString();
  if (*host.keptWindow) EXPECT_TRUE(titles(program).contains(host.keptWindow)) << titles(program).join('|').toStdString();

  if (host.boxOpenAtTheEnd) ASSERT_FALSE(refuseALineLength(program, dialog).isEmpty()) << "no second refusal box";
  QElapsedTimer asked;
  asked.start();
  program.terminate();
  // Tavrino's launcher gives a program 5 s before it kills it: the end must come well before.
  EXPECT_TRUE(program.waitForExit(4000)) << "still running with " << titles(program).join('|').toStdString();
  EXPECT_LT(asked.elapsed(), 4000);
  EXPECT_EQ(folder.setting("ediset"), host.signal) << "the closing handler ran";
  EXPECT_TRUE(x.managerRunning()) << "the window manager fell over";
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, ClosingWithDialogs,
    ::testing::Combine(
        ::testing::Values(Host{"Editor", {"Down", "Down", "Down", "Right", "Return"}, "Editor", "", true, "3"},
                          Host{"Calmoro", {"Down", "Down", "Return"}, "Calmoro", "Kind of records", true, "3"},
                          Host{"Notebook", {"Down", "Down", "Return"}, "Reminder", "", false, "3"},
                          // Set ends on a close request as on Esc, writing nothing.
                          Host{"Set", {}, "Actions", "", true, "0"}),
        ::testing::ValuesIn(harness::kEveryWindowManager)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).program) + "_" + harness::NameOf(std::get<1>(info.param)).toStdString();
    });

}  // namespace
