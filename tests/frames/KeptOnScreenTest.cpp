// Every window that comes back to a saved place, on a screen smaller than the window and on a large
// one with every place saved far past its bottom right corner: the frame, title bar first, stands
// where the user can take it, and a close never saves a place that would not show it. A window
// larger than a small screen fits it whole, its content scrolling.
#include <gtest/gtest.h>

#include <QMap>
#include <QRect>
#include <functional>
#include <optional>
#include <ostream>
#include <tuple>

#include "common/DefaultSettings.h"
#include "tests/support/FolderOnScreen.h"
#include "tests/support/Harness.h"
#include "tests/support/Launcher.h"
#include "tests/support/XSession.h"

namespace {
using harness::Program;
using harness::ProgramFolder;
using harness::WaitUntil;
using harness::XSession;

struct Window {
  std::function<bool(const QString& title)> is;
  const char* left = nullptr;  // the keys of its saved place, none for a window that saves none
  const char* top = nullptr;
};

struct Case {
  const char* program;
  QList<Window> windows;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.program; }

bool Titled(const QString& title, const char* name) { return title == name; }

QRect Frame(const XSession& x, const QString& window) { return harness::OuterFrame(x, window); }

// Where a window restored at a place past the bottom right corner belongs: at the right edge and
// 40 px (600 twips) above the bottom where it fits, at the left or top edge where it does not.
QPoint Expected(const QRect& frame, const QSize& screen) {
  const int right = screen.width() - frame.width(), bottom = screen.height() - 40 - frame.height();
  return {std::max(0, right), std::max(0, bottom)};
}

// Closed as the user closes it: Tavrino's Actions window by Esc, the others by a close request (the
// close box's handler); the places are saved then.
void CloseSaving(const XSession& x, ProgramFolder& folder, Program& program, bool tavrino, const QString& main) {
  if (tavrino) {
    folder.writeSettings({{"DIS", "1"}, {"ssact", "1"}});
    x.tool("xdotool", {"windowactivate", "--sync", main});
    x.tool("xdotool", {"key", "Escape"});
    ASSERT_TRUE(WaitUntil([&] { return folder.setting("tpo2") != "?"; }, 15000)) << "Esc saved no places";
  } else {
    ASSERT_TRUE(program.waitUntilReady());
    program.terminate();
    ASSERT_TRUE(program.waitForExit(10000));
  }
}

using harness::OthersRecorded;
QByteArray Settings(const QMap<QByteArray, QByteArray>& changed) { return harness::SettingsWith(changed); }

// The compact layout (506 px high, the taller one), the slide show's window on the screen, nothing
// fired meanwhile.
QMap<QByteArray, QByteArray> Quiet() { return {{"fsrebig", "0"}, {"vsshappear", "1"}, {"ssact", "1"}}; }

class KeptOnScreen : public ::testing::TestWithParam<Case> {};

TEST_P(KeptOnScreen, EveryFrameWithItsTitleBarOnTheScreenAndEverySavedPlaceToo) {
  const Case& c = GetParam();
  for (const QSize screen : {QSize(640, 480), QSize(1280, 800)}) {
    SCOPED_TRACE(testing::Message() << screen.width() << "x" << screen.height());
    XSession x(screen);
    if (!x.usable()) GTEST_SKIP() << x.why().toStdString();
    ASSERT_TRUE(x.failure().isEmpty()) << x.failure().toStdString();
    ProgramFolder folder;
    OthersRecorded(folder, c.program);
    // Every place far past the bottom right corner.
    QMap<QByteArray, QByteArray> changed = Quiet();
    for (const char* key : {"lpo", "tpo", "lpo2", "tpo2", "lpo3", "tpo3"}) changed[key] = "99999";
    folder.writeFile("Brovik_Studio.INI", Settings(changed));

    const bool tavrino = QString(c.program) == "Tavrino";
    Program program(folder, c.program, std::nullopt, x.environment());
    if (tavrino) {
      ASSERT_FALSE(harness::OpenActions(x, program).isEmpty()) << "no Actions window";
    }
    QStringList ids;
    for (const Window& w : c.windows) {
      const QString id = x.waitForWindow(program.pid(), w.is, 20000);
      ASSERT_FALSE(id.isEmpty()) << "a window did not show; " << (program.running() ? "runs" : "ended");
      ids << id;
      EXPECT_TRUE(WaitUntil([&] { return Frame(x, id).topLeft() == Expected(Frame(x, id), screen); }, 5000))
          << x.property(id, "WM_NAME").toStdString() << ": frame at " << Frame(x, id).x() << "," << Frame(x, id).y()
          << ", " << Frame(x, id).width() << "x" << Frame(x, id).height();
    }

    // Dragged partly off the top left corner (the window manager lets a program's own request do
    // that), then closed: what is saved shows the title bar at the next start.
    for (int i = 0; i < ids.size(); ++i) {
      if (!c.windows[i].left) continue;
      x.tool("xdotool", {"windowmove", ids[i], "-100", "-60"});
      EXPECT_TRUE(WaitUntil([&] { return Frame(x, ids[i]).y() < 0; }, 3000)) << "not moved off the screen";
    }
    ASSERT_NO_FATAL_FAILURE(CloseSaving(x, folder, program, tavrino, ids[0]));
    for (const Window& w : c.windows) {
      if (!w.left) continue;
      SCOPED_TRACE(w.left);
      EXPECT_GE(folder.setting(w.left).toInt(), 0);
      EXPECT_GE(folder.setting(w.top).toInt(), 0);
    }
  }
}

const Case kEveryProgram[] = {
    Case{"Editor", {{[](const QString& t) { return Titled(t, "   EDITOR"); }, "lpo", "tpo"}}},
    Case{"Calmoro",
         {{[](const QString& t) { return Titled(t, "Kind of records"); }, "lpo3", "tpo3"},
          {[](const QString& t) { return t != "Kind of records"; }, "lpo", "tpo"}}},  // its caption is typed
    Case{"Notebook",
         {{[](const QString& t) { return Titled(t, "   REMINDER"); }, "lpo", "tpo"},
          {[](const QString& t) { return Titled(t, "Calendar"); }, "lpo2", "tpo2"}}},
    Case{"Vistrel", {{[](const QString& t) { return Titled(t, "   SLIDE SHOW"); }}}},
    Case{"Tavrino",
         {{[](const QString& t) { return Titled(t, "   ACTIONS"); }, "lpo", "tpo"},
          {[](const QString& t) { return Titled(t, "Calendar"); }, "lpo2", "tpo2"}}}};

INSTANTIATE_TEST_SUITE_P(EveryProgram, KeptOnScreen, ::testing::ValuesIn(kEveryProgram),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.program); });

class SavedPlaces : public ::testing::TestWithParam<std::tuple<Case, harness::WindowManager>> {};

// Where each saved window of the program stands: the first a little off the top left corner, the
// other well apart from it, both on a screen that holds them whole.
QPoint SavedPlace(int window) { return window == 0 ? QPoint(100, 150) : QPoint(900, 300); }

// Quiet settings with each window of the program at its SavedPlace.
QMap<QByteArray, QByteArray> WithSavedPlaces(const Case& c) {
  QMap<QByteArray, QByteArray> changed = Quiet();
  for (int i = 0; i < c.windows.size(); ++i)
    if (c.windows[i].left) {
      changed[c.windows[i].left] = QByteArray::number(SavedPlace(i).x() * 15);
      changed[c.windows[i].top] = QByteArray::number(SavedPlace(i).y() * 15);
    }
  return changed;
}

// Under every window manager, with a frame or without, each window comes back three times where it
// was closed: a place read or saved with the wrong frame would creep on at each start.
TEST_P(SavedPlaces, EveryWindowComesBackWhereItWasClosedStartAfterStart) {
  const auto& [c, manager] = GetParam();
  XSession x(QSize(1920, 1200), manager);
  if (!x.usable()) GTEST_SKIP() << x.why().toStdString();
  ASSERT_TRUE(x.failure().isEmpty()) << x.failure().toStdString();
  ProgramFolder folder;
  OthersRecorded(folder, c.program);
  QMap<QByteArray, QByteArray> changed = WithSavedPlaces(c);
  folder.writeFile("Brovik_Studio.INI", Settings(changed));
  const bool tavrino = QString(c.program) == "Tavrino";
  for (int start = 1; start <= 3; ++start) {
    SCOPED_TRACE(testing::Message() << "start " << start);
    Program program(folder, c.program, std::nullopt, x.environment());
    if (tavrino) {
      ASSERT_FALSE(harness::OpenActions(x, program).isEmpty()) << "no Actions window";
    }
    QString main;
    for (int i = 0; i < c.windows.size(); ++i) {
      const QString id = x.waitForWindow(program.pid(), c.windows[i].is, 20000);
      ASSERT_FALSE(id.isEmpty()) << "a window did not show";
      if (i == 0) main = id;
      if (!c.windows[i].left) continue;
      EXPECT_TRUE(WaitUntil([&] { return Frame(x, id).topLeft() == SavedPlace(i); }, 5000))
          << c.windows[i].left << ": frame at " << Frame(x, id).x() << "," << Frame(x, id).y();
    }
    ASSERT_NO_FATAL_FAILURE(CloseSaving(x, folder, program, tavrino, main));
    for (int i = 0; i < c.windows.size(); ++i) {
      if (!c.windows[i].left) continue;
      EXPECT_EQ(folder.setting(c.windows[i].left).toInt(), SavedPlace(i).x() * 15) << c.windows[i].left;
      EXPECT_EQ(folder.setting(c.windows[i].top).toInt(), SavedPlace(i).y() * 15) << c.windows[i].top;
      changed[c.windows[i].left] = folder.setting(c.windows[i].left).toUtf8();
      changed[c.windows[i].top] = folder.setting(c.windows[i].top).toUtf8();
    }
    if (tavrino) {
      program.terminate();
      ASSERT_TRUE(program.waitForExit(10000));  // a second Tavrino would end at once
      folder.writeFile("Brovik_Studio.INI", Settings(changed));  // the rest that its close left out
    }
    ASSERT_TRUE(x.managerRunning());
  }
}

INSTANTIATE_TEST_SUITE_P(EveryWindowManager, SavedPlaces,
                         ::testing::Combine(::testing::ValuesIn(kEveryProgram),
                                            ::testing::ValuesIn(harness::kEveryWindowManager)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).program) + "_" +
                                  harness::NameOf(std::get<1>(info.param)).toStdString();
                         });

class OnWayland : public ::testing::TestWithParam<Case> {};

// On Weston, the program with its windows at their SavedPlace, started as a login entry starts it
// (WAYLAND_DISPLAY and DISPLAY set, no platform named) and `named` besides, then closed: every
// place saved is as before. Where it takes X11, its windows show as X windows.
void ClosedOnWeston(const Case& c, const QStringList& named = {}) {
  XSession x(QSize(1920, 1200), harness::WindowManager::Weston);
  if (!x.usable()) GTEST_SKIP() << x.why().toStdString();
  ASSERT_TRUE(x.failure().isEmpty()) << x.failure().toStdString();
  ProgramFolder folder;
  OthersRecorded(folder, c.program);
  folder.writeFile("Brovik_Studio.INI", Settings(WithSavedPlaces(c)));
  Program program(folder, c.program, std::nullopt, x.environment() + named);
  QStringList ids;
  for (const Window& w : c.windows) {
    if (!named.isEmpty()) break;
    ids << x.waitForWindow(program.pid(), w.is, 20000);
    ASSERT_FALSE(ids.last().isEmpty()) << "a window did not show on X; " << program.output().toStdString();
  }
  ASSERT_NO_FATAL_FAILURE(CloseSaving(x, folder, program, false, ids.value(0)));
  for (int i = 0; i < c.windows.size(); ++i) {
    if (!c.windows[i].left) continue;
    EXPECT_EQ(folder.setting(c.windows[i].left).toInt(), SavedPlace(i).x() * 15) << c.windows[i].left;
    EXPECT_EQ(folder.setting(c.windows[i].top).toInt(), SavedPlace(i).y() * 15) << c.windows[i].top;
  }
}

// Each program runs on X11, where a program places its windows, and a close saves the places the
// program gave its windows, never the 0 that the Wayland platform tells of every window.
TEST_P(OnWayland, EveryProgramRunsOnXWaylandAndKeepsItsPlaces) { ClosedOnWeston(GetParam()); }

// Where the user names the Wayland platform all the same, no window can tell its place: a close
// keeps the places saved before, where it saved 0 for each.
TEST(OnWayland, WhereTheUserNamesWaylandACloseKeepsThePlacesSavedBefore) {
  ClosedOnWeston(kEveryProgram[2], {"QT_QPA_PLATFORM=wayland"});  // Notebook and its calendar
}

INSTANTIATE_TEST_SUITE_P(Weston, OnWayland, ::testing::ValuesIn(kEveryProgram, kEveryProgram + 4),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.program); });

// A small screen as users have one: its size in pixels and what the desktop sets for Qt.
struct SmallScreen {
  const char* name;
  QSize size;
  QStringList environment;
  qreal scale = 1;  // Qt's pixels to the screen's (large fonts enlarge them too)
};

void PrintTo(const SmallScreen& s, std::ostream* out) { *out << s.name; }

const SmallScreen kSmallScreens[] = {{"vga", {640, 480}, {}},
                                     {"scaled", {1280, 800}, {"QT_SCALE_FACTOR=2"}, 2},
                                     {"largefonts", {800, 600}, {"QT_FONT_DPI=144"}, 1.5}};

class FitsSmallScreen
    : public ::testing::TestWithParam<std::tuple<SmallScreen, const char*, harness::WindowManager>> {};

// The program's main window (Tavrino's the Actions window, which its launcher bar opens).
QString MainWindow(const XSession& x, const Program& p, const char* program, qreal scale) {
  if (QString(program) == "Tavrino") return harness::OpenActions(x, p, scale);
  return x.waitForWindow(
      p.pid(),
      [](const QString& t) {
        return !t.isEmpty() && t != "Kind of records" && t != "Calendar" && !t.startsWith("Qt ");
      },
      20000);
}

// Set's dialog, Calmoro, Vistrel, the Editor, Notebook and Tavrino's Actions window stood off the
// right and the bottom of such a screen, Save, Cancel, Okey, " Stand by " and the last tabs out of
// reach: now the whole frame stands on it, under window managers that tell the frame before the
// window shows and under those that tell it only after (Mutter's title bar is 37 px, KWin's 41).
TEST_P(FitsSmallScreen, TheWholeFrameStandsOnTheScreen) {
  const auto& [screen, program, manager] = GetParam();
  XSession x(screen.size, manager);
  if (!x.usable()) GTEST_SKIP() << x.why().toStdString();
  ASSERT_TRUE(x.failure().isEmpty()) << x.failure().toStdString();
  ProgramFolder folder;
  OthersRecorded(folder, program);
  QByteArray ini = "[Settings]\r\n";
  for (const auto& d : common::DefaultSettings()) {
    QByteArray value = d.value;
    if (QByteArray(d.key) == "vsshappear") value = "1";  // the slide show's window on the screen
    if (QByteArray(d.key) == "ssact") value = "1";
    ini += QByteArray(d.key) + "=" + value + "\r\n";
  }
  folder.writeFile("Brovik_Studio.INI", ini);
  Program p(folder, program, std::nullopt, x.environment() + screen.environment);
  const QString id = MainWindow(x, p, program, screen.scale);
  ASSERT_FALSE(id.isEmpty()) << "no window; " << (p.running() ? "runs" : "ended");
  const QRect on(QPoint(), screen.size);
  EXPECT_TRUE(WaitUntil([&] { return on.contains(Frame(x, id)); }, 5000))
      << "frame at " << Frame(x, id).x() << "," << Frame(x, id).y() << ", " << Frame(x, id).width() << "x"
      << Frame(x, id).height();
}

INSTANTIATE_TEST_SUITE_P(SmallScreens, FitsSmallScreen,
                         ::testing::Combine(::testing::ValuesIn(kSmallScreens),
                                            ::testing::Values("Set", "Calmoro", "Vistrel", "Editor", "Notebook",
                                                              "Tavrino"),
                                            ::testing::Values(harness::WindowManager::Openbox,
                                                              harness::WindowManager::Mutter,
                                                              harness::WindowManager::KWinDecorated)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param) + "_" +
                                  harness::NameOf(std::get<2>(info.param)).toStdString();
                         });

}  // namespace
