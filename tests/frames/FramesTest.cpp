// The real programs under a real window manager (openbox on a private Xvfb): where frames stand,
// what the frames carry, and which windows stay on top.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>

#include "common/DefaultSettings.h"
#include "tests/support/Harness.h"
#include "tests/support/Launcher.h"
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

void Click(const XSession& x, int px, int py) {
  x.tool("xdotool", {"mousemove", QString::number(px), QString::number(py), "click", "1"});
}

// A private X server with openbox, and a program folder.
class RealX {
 protected:
  // False when the test cannot run here (the why is reported).
  bool usable() {
    if (!x.usable()) return false;
    EXPECT_TRUE(x.failure().isEmpty()) << x.failure().toStdString();
    return x.failure().isEmpty();
  }
  void click(int px, int py) { Click(x, px, py); }
  QString openActions(const Program& tavrino) { return harness::OpenActions(x, tavrino); }

  XSession x;
  ProgramFolder folder;
};

class Frames : public RealX, public ::testing::Test {
 protected:
  void SetUp() override {
    if (!usable()) GTEST_SKIP() << x.why().toStdString();
    for (const char* p : {"Editor", "Set", "Notebook", "Calmoro", "Vistrel"})
      folder.replaceWithRecorder(p);
  }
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

  // The launcher: borderless, and an ordinary window: the Actions window activated after it stands
  // above it, its "Menu" button and clock in view.
  EXPECT_EQ(x.property(launcher, "_NET_FRAME_EXTENTS").remove(' '), "0,0,0,0");
  EXPECT_FALSE(x.property(launcher, "_NET_WM_STATE").contains("_NET_WM_STATE_ABOVE"));
  x.tool("xdotool", {"windowactivate", "--sync", actions});
  ASSERT_TRUE(WaitUntil([&] {
    const QStringList order = x.stacking();
    return order.indexOf(actions) > order.indexOf(launcher);
  }, 5000)) << x.stacking().join(' ').toStdString();

  // Moved by the user and closed by Esc: the frame's place is saved, and it is where the window
  // comes back, although the window manager took its frame away while it was hidden.
  // xdotool moves the client area; the frame stands its extents above and left of it.
  const QStringList extents = x.property(actions, "_NET_FRAME_EXTENTS").split(',');
  x.tool("xdotool", {"windowmove", "--sync", actions, QString::number(300 + extents.value(0).trimmed().toInt()),
                     QString::number(10 + extents.value(2).trimmed().toInt())});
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

// The first showing after a start is kept on the screen with the height the layout of the settings
// gives the window, not the height it was designed with, on a large screen and a small one.
TEST(ActionsWindowFirstShowing, IsKeptOnTheScreenWithTheHeightItShows) {
  const struct {
    QSize screen;
    const char* tall;
    const char* tpo;
    int top;  // of the frame, pixels
  } cases[] = {{{1280, 800}, "1", "1500", 0},
               {{800, 600}, "1", "1500", 0},
               {{1280, 800}, "0", "9000", (12000 - 7600 / 15 * 15 - 600) / 15}};  // compact, 506 px high
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.width() << "x" << c.screen.height() << " fsrebig " << c.tall);
    XSession x(c.screen);
    if (!x.usable()) GTEST_SKIP() << x.why().toStdString();
    ASSERT_TRUE(x.failure().isEmpty()) << x.failure().toStdString();
    ProgramFolder folder;
    folder.writeSettings({{"DIS", "1"}, {"ssact", "1"}, {"fmenul", "345"}, {"fmenut", "225"}, {"fsrebig", c.tall},
                          {"lpo", "6000"}, {"tpo", c.tpo}});
    Program tavrino(folder, "Tavrino", std::nullopt, x.environment());
    const QString actions = harness::OpenActions(x, tavrino);
    ASSERT_FALSE(actions.isEmpty()) << "the launcher's Actions button opened nothing";
    EXPECT_TRUE(WaitUntil([&] { return x.framePlace(actions).y() == c.top; }, 5000))
        << "frame at " << x.framePlace(actions).y();
    const int titleBar = x.property(actions, "_NET_FRAME_EXTENTS").section(',', 2, 2).toInt();
    EXPECT_LE(x.framePlace(actions).y() + titleBar + x.size(actions).height(), c.screen.height());
  }
}

// Every main window started and closed ten times, each time with its frame where the last run left
// it: a window placed by its client area while its frame is saved creeps up by a title bar a run.
struct MainWindow {
  const char* program;
  std::function<bool(const QString& title)> isMain;
};

void PrintTo(const MainWindow& w, std::ostream* out) { *out << w.program; }

class MainWindowFrames : public RealX, public ::testing::TestWithParam<MainWindow> {
 protected:
  void SetUp() override {
    if (!usable()) GTEST_SKIP() << x.why().toStdString();
  }
  // The first-run settings, compact layout, the shared main-window place at 3000, 3000 twips.
  void writeStartSettings() {
    QByteArray ini = "[Settings]\r\n";
    for (const auto& d : common::DefaultSettings()) {
      QByteArray value = d.value;
      const QByteArray key = d.key;
      if (key == "fsrebig") value = "0";
      if (key == "lpo" || key == "tpo") value = "3000";
      if (key == "vsshappear") value = "1";  // the slide show's window on the screen
      if (key == "fmenul") value = "345";
      if (key == "fmenut") value = "225";
      ini += key + "=" + value + "\r\n";
    }
    folder.writeFile("Brovik_Studio.INI", ini);
  }
  // A user's way to close: Esc hides the Actions window; the programs take SIGTERM as a close.
  void closeActions(const Program& tavrino, const QString& actions) {
    x.tool("xdotool", {"windowactivate", "--sync", actions});
    x.tool("xdotool", {"key", "Escape"});
    WaitUntil([&] { return x.waitForWindow(tavrino.pid(), "   ACTIONS", 0).isEmpty(); }, 5000);
  }
};

TEST_P(MainWindowFrames, StandWhereTheyWereAfterTenStartsAndCloses) {
  const MainWindow& w = GetParam();
  writeStartSettings();
  const QPoint place(200, 200);
  const bool actions = QString(w.program) == "Tavrino";
  std::optional<Program> tavrino;
  if (actions) tavrino.emplace(folder, "Tavrino", std::nullopt, x.environment());
  for (int run = 1; run <= 10; ++run) {
    SCOPED_TRACE(testing::Message() << "run " << run);
    std::optional<Program> program;
    QString window;
    if (actions) {
      window = openActions(*tavrino);
    } else {
      program.emplace(folder, w.program, std::nullopt, x.environment());
      window = x.waitForWindow(program->pid(), w.isMain, 20000);
    }
    ASSERT_FALSE(window.isEmpty()) << "no window; " << (program && !program->running() ? "the program ended" : "");
    ASSERT_TRUE(WaitUntil([&] { return x.framePlace(window) == place; }, 5000))
        << "frame at " << x.framePlace(window).x() << "," << x.framePlace(window).y();
    if (actions) {
      closeActions(*tavrino, window);
    } else {
      ASSERT_TRUE(program->waitUntilReady());
      program->terminate();
      ASSERT_TRUE(program->waitForExit(10000));
    }
    ASSERT_EQ(folder.setting("lpo"), "3000");
    ASSERT_EQ(folder.setting("tpo"), "3000");
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryProgram, MainWindowFrames,
    ::testing::Values(MainWindow{"Tavrino", [](const QString& t) { return t == "   ACTIONS"; }},
                      MainWindow{"Editor", [](const QString& t) { return t == "   EDITOR"; }},
                      MainWindow{"Notebook", [](const QString& t) { return t == "   REMINDER"; }},
                      // its caption is typed while it shows
                      MainWindow{"Calmoro", [](const QString& t) { return t != "Kind of records"; }},
                      MainWindow{"Vistrel", [](const QString& t) { return t == "   SLIDE SHOW"; }}),
    [](const ::testing::TestParamInfo<MainWindow>& info) { return std::string(info.param.program); });

// openbox draws a close box and a minimise button on Calmoro's "Kind of records" window, which asks
// for none. Its close leaves the window where it was; minimised, it goes with Calmoro and comes back
// with it; and Calmoro still ends when asked.
// The real programs with the first-run settings.
class ProgramFrames : public RealX, public ::testing::Test {
 protected:
  void SetUp() override {
    if (!usable()) GTEST_SKIP() << x.why().toStdString();
    QByteArray ini = "[Settings]\r\n";
    for (const auto& d : common::DefaultSettings()) ini += QByteArray(d.key) + "=" + d.value + "\r\n";
    folder.writeFile("Brovik_Studio.INI", ini);
  }
};

TEST_F(ProgramFrames, KindOfRecordsWindowOutlivesTheWindowManagersCloseAndMinimise) {
  Program calmoro(folder, "Calmoro", std::nullopt, x.environment());
  const QString kinds = x.waitForWindow(calmoro.pid(), "Kind of records", 20000);
  ASSERT_FALSE(kinds.isEmpty()) << (calmoro.running() ? "runs" : "ended");
  const QString main = x.waitForWindow(calmoro.pid(), [](const QString& t) { return t != "Kind of records"; });
  ASSERT_FALSE(main.isEmpty());
  auto shown = [&](const QString& window) { return x.property(window, "WM_STATE").contains("Normal"); };
  ASSERT_TRUE(WaitUntil([&] { return shown(kinds); }, 5000));

  x.tool("xdotool", {"windowactivate", "--sync", kinds});
  x.tool("xdotool", {"key", "alt+F4"});
  EXPECT_FALSE(WaitUntil([&] { return !shown(kinds); }, 2000)) << "closed by the window manager";
  EXPECT_TRUE(calmoro.running());

  x.tool("xdotool", {"windowminimize", "--sync", kinds});
  ASSERT_TRUE(WaitUntil([&] { return !shown(main); }, 5000)) << "openbox minimises the owner with it";
  x.tool("xdotool", {"windowactivate", "--sync", main});
  EXPECT_TRUE(WaitUntil([&] { return shown(kinds); }, 5000)) << "back with Calmoro";

  ASSERT_TRUE(calmoro.waitUntilReady());
  calmoro.terminate();
  EXPECT_TRUE(calmoro.waitForExit(10000));
  EXPECT_NE(folder.setting("lpo3"), "?") << "closed as the program closes";
}

// The tall layout (the first-run one): the frame, title bar included, from the screen's top to 600
// twips (40 px) above its bottom.
TEST_F(ProgramFrames, NotebooksTallWindowEndsFortyPixelsAboveTheScreensBottom) {
  Program notebook(folder, "Notebook", std::nullopt, x.environment());
  const QString window = x.waitForWindow(notebook.pid(), "   REMINDER", 20000);
  ASSERT_FALSE(window.isEmpty()) << (notebook.running() ? "runs" : "ended");
  auto frameBottom = [&] {
    const int bottomEdge = x.property(window, "_NET_FRAME_EXTENTS").section(',', 3, 3).trimmed().toInt();
    return x.clientArea(window).bottom() + bottomEdge;
  };
  EXPECT_TRUE(WaitUntil([&] { return x.framePlace(window).y() == 0 && frameBottom() == 800 - 40 - 1; }, 5000))
      << "frame from " << x.framePlace(window).y() << " to " << frameBottom();
}

// The user opens the bar by its icon, goes back to the Actions window and clicks "Editor" once: the
// focus that the click brings the bar does not close the bar under the click.
TEST_F(Frames, LauncherButtonClickedFromTheActionsWindowWorksTheFirstTime) {
  folder.writeSettings({{"DIS", "1"}, {"ssact", "1"}, {"fmenul", "345"}, {"fmenut", "225"}, {"lpo", "6000"},
                        {"tpo", "3000"}});
  Program tavrino(folder, "Tavrino", std::nullopt, x.environment());
  const QString actions = openActions(tavrino);
  ASSERT_FALSE(actions.isEmpty());
  const QString launcher = x.waitForWindow(tavrino.pid(), "");
  auto width = [&] { return x.size(launcher).width(); };
  auto active = [&](const QString& window) {
    return WaitUntil([&] { return x.property("root", "_NET_ACTIVE_WINDOW").section('#', -1).trimmed() == window; });
  };
  // Coming to the bar without a click closes it.
  x.tool("xdotool", {"windowactivate", "--sync", launcher});
  ASSERT_TRUE(WaitUntil([&] { return width() == 585 / 15; }, 5000));
  x.tool("xdotool", {"windowactivate", "--sync", actions});
  ASSERT_TRUE(active(actions));
  click(23 + 19, 15 + 21);  // the icon: opened by it, the bar stays open
  ASSERT_TRUE(WaitUntil([&] { return width() == 4710 / 15; }, 5000));
  x.tool("xdotool", {"windowactivate", "--sync", actions});
  ASSERT_TRUE(active(actions));

  click(23 + 166 + 28, 15 + 21);  // "Editor"
  EXPECT_TRUE(WaitUntil([&] { return folder.started().contains("Editor"); }, 5000)) << "the click was lost";
}

// Opened at the right edge of the screen, the bar is pushed left by the window manager to show
// whole; closed, it is back where the user put it.
TEST_F(Frames, LauncherOpenedAtTheRightEdgeClosesWhereTheUserPutIt) {
  folder.writeSettings(
      {{"DIS", "1"}, {"ssact", "1"}, {"fmenul", QString::number((1280 - 39) * 15)}, {"fmenut", "225"}});
  Program tavrino(folder, "Tavrino", std::nullopt, x.environment());
  const QString launcher = x.waitForWindow(tavrino.pid(), "");
  ASSERT_FALSE(launcher.isEmpty());
  const QPoint place(1280 - 39, 15);
  ASSERT_TRUE(WaitUntil([&] { return x.framePlace(launcher) == place; }, 10000));
  auto clickIcon = [&] { click(x.framePlace(launcher).x() + 19, 15 + 21); };
  clickIcon();
  ASSERT_TRUE(WaitUntil([&] { return x.framePlace(launcher).x() + x.size(launcher).width() == 1280; }, 5000))
      << "open, whole on the screen";
  clickIcon();
  ASSERT_TRUE(WaitUntil([&] { return x.size(launcher).width() == 585 / 15; }, 5000));
  EXPECT_TRUE(WaitUntil([&] { return x.framePlace(launcher) == place; }, 5000))
      << "closed at " << x.framePlace(launcher).x();
  EXPECT_EQ(folder.setting("fmenul"), QString::number((1280 - 39) * 15));
}

TEST_F(Frames, MessageWindowStaysAboveANormalWindowActivatedAfterIt) {
  folder.writeSettings({{"DIS", "1"}, {"ssact", "1"}});
  // The window closes after 30 minutes: opening the Actions window on a loaded machine can take
  // longer than one.
  folder.writeFile("m.rdf",
                   "08:05*%*14*%*255*%*30*%*6000*%*1665*%*16711680*%*65280*%*0*%*11.25*%*Liberation Sans*%*True*%*False*%*"
                   "Call home\r\n");
  // What m2 keeps while it shows goes with the program folder.
  Program m2(folder, "m2", std::nullopt, x.environment() << "XDG_RUNTIME_DIR=" + folder.path());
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
  ASSERT_TRUE(order.contains(message)) << "the message window is still shown";
  EXPECT_GT(order.indexOf(message), order.indexOf(actions)) << order.join(' ').toStdString();
}

// Tavrino on a bare X server, its bar collapsed at its first-run place, 23, 15 pixels.
class LauncherWithoutWindowManager : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!x.ok()) GTEST_SKIP() << "no free X display";
    folder.writeSettings({{"DIS", "1"}, {"ssact", "1"}, {"fmenul", "345"}, {"fmenut", "225"}, {"lpo", "6000"},
                          {"tpo", "3000"}});
    tavrino.emplace(folder, "Tavrino", std::nullopt, x.environment());
    const std::optional<QString> window = x.windowOf(tavrino->pid());
    ASSERT_TRUE(window);
    launcher = *window;
    ASSERT_TRUE(WaitUntil([&] { return width() == 585 / 15; }, 10000)) << "collapsed at its place";
  }
  int width() const {
    const QString info = x.xdotool({"getwindowgeometry", launcher}).value_or("");
    return info.section("Geometry: ", 1).section('x', 0, 0).toInt();
  }
  void click(int px, int py) const { x.xdotool({"mousemove", QString::number(px), QString::number(py), "click", "1"}); }

  harness::XServer x;
  ProgramFolder folder;
  std::optional<Program> tavrino;
  QString launcher;
};

// Without a window manager the launcher gets the focus only from the click that opens it: that
// focus must not count as the bar's first activation, which would close it again at once.
TEST_F(LauncherWithoutWindowManager, FirstClickOnTheIconOpensTheBar) {
  click(42, 36);
  ASSERT_TRUE(WaitUntil([&] { return width() == 4710 / 15; }, 5000)) << "opened by the click";
  EXPECT_FALSE(WaitUntil([&] { return width() != 4710 / 15; }, 1500)) << "closed again by the focus";
}

// The same focus, coming from the Actions window, must not close the bar again either.
TEST_F(LauncherWithoutWindowManager, FirstClickOnTheIconAfterTheActionsWindowHadTheFocusOpensTheBar) {
  click(42, 36);
  ASSERT_TRUE(WaitUntil([&] { return width() == 4710 / 15; }, 5000));
  click(23 + 271, 36);  // "Actions"
  std::optional<QString> actions;
  ASSERT_TRUE(WaitUntil([&] {
    actions = x.xdotool({"search", "--onlyvisible", "--name", "ACTIONS"});
    return actions && !actions->isEmpty();
  }, 10000));
  auto focusActions = [&] {
    click(400 + 100, 200 + 55);  // its status line
    return WaitUntil([&] { return x.xdotool({"getwindowfocus"}) == *actions; }, 5000);
  };
  ASSERT_TRUE(focusActions());
  click(42, 36);  // closes the open bar
  ASSERT_TRUE(WaitUntil([&] { return width() == 585 / 15; }, 5000));
  ASSERT_TRUE(focusActions());

  click(42, 36);
  ASSERT_TRUE(WaitUntil([&] { return width() == 4710 / 15; }, 5000)) << "opened by the click";
  EXPECT_FALSE(WaitUntil([&] { return width() != 4710 / 15; }, 1500)) << "closed again by the focus";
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
