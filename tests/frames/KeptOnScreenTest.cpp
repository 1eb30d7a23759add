// Every window that comes back to a saved place, on a screen smaller than the window and on a large
// one with every place saved far past its bottom right corner: the frame, title bar first, stands
// where the user can take it, and a close never saves a place that would not show it. A window
// larger than a small screen fits it whole, its content scrolling.
#include <gtest/gtest.h>

#include <QRect>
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

// The outer frame on the screen, title bar included.
QRect Frame(const XSession& x, const QString& window) {
  const QStringList e = x.property(window, "_NET_FRAME_EXTENTS").split(',');  // left, right, top, bottom
  auto at = [&e](int i) { return e.value(i).trimmed().toInt(); };
  const QSize client = x.size(window);
  return {x.framePlace(window), QSize(client.width() + at(0) + at(1), client.height() + at(2) + at(3))};
}

// Where a window restored at a place past the bottom right corner belongs: at the right edge and
// 40 px (600 twips) above the bottom where it fits, at the left or top edge where it does not.
QPoint Expected(const QRect& frame, const QSize& screen) {
  const int right = screen.width() - frame.width(), bottom = screen.height() - 40 - frame.height();
  return {std::max(0, right), std::max(0, bottom)};
}

class KeptOnScreen : public ::testing::TestWithParam<Case> {};

TEST_P(KeptOnScreen, EveryFrameWithItsTitleBarOnTheScreenAndEverySavedPlaceToo) {
  const Case& c = GetParam();
  for (const QSize screen : {QSize(640, 480), QSize(1280, 800)}) {
    SCOPED_TRACE(testing::Message() << screen.width() << "x" << screen.height());
    XSession x(screen);
    if (!x.usable()) GTEST_SKIP() << x.why().toStdString();
    ASSERT_TRUE(x.failure().isEmpty()) << x.failure().toStdString();
    ProgramFolder folder;
    for (const char* p : {"Editor", "Set", "Notebook", "Calmoro", "Vistrel"})
      if (QString(p) != c.program) folder.replaceWithRecorder(p);
    QByteArray ini = "[Settings]\r\n";
    for (const auto& d : common::DefaultSettings()) {
      QByteArray value = d.value;
      const QByteArray key = d.key;
      if (key == "fsrebig") value = "0";       // the compact layout: 506 px high, the taller one
      if (key == "vsshappear") value = "1";    // the slide show's window on the screen
      if (key == "ssact") value = "1";         // nothing fires meanwhile
      if (QList<QByteArray>{"lpo", "tpo", "lpo2", "tpo2", "lpo3", "tpo3"}.contains(key)) value = "99999";
      ini += key + "=" + value + "\r\n";
    }
    folder.writeFile("Brovik_Studio.INI", ini);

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
    if (tavrino) {
      folder.writeSettings({{"DIS", "1"}, {"ssact", "1"}});
      x.tool("xdotool", {"windowactivate", "--sync", ids[0]});
      x.tool("xdotool", {"key", "Escape"});
      ASSERT_TRUE(WaitUntil([&] { return folder.setting("tpo2") != "?"; }, 5000)) << "Esc saved no places";
    } else {
      ASSERT_TRUE(program.waitUntilReady());
      program.terminate();
      ASSERT_TRUE(program.waitForExit(10000));
    }
    for (const Window& w : c.windows) {
      if (!w.left) continue;
      SCOPED_TRACE(w.left);
      EXPECT_GE(folder.setting(w.left).toInt(), 0);
      EXPECT_GE(folder.setting(w.top).toInt(), 0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryProgram, KeptOnScreen,
    ::testing::Values(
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
              {[](const QString& t) { return Titled(t, "Calendar"); }, "lpo2", "tpo2"}}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.program); });

// A small screen as users have one: its size in pixels and what the desktop sets for Qt.
struct SmallScreen {
  const char* name;
  QSize size;
  QStringList environment;
};

void PrintTo(const SmallScreen& s, std::ostream* out) { *out << s.name; }

const SmallScreen kSmallScreens[] = {{"vga", {640, 480}, {}},
                                     {"scaled", {1280, 800}, {"QT_SCALE_FACTOR=2"}},
                                     {"largefonts", {800, 600}, {"QT_FONT_DPI=144"}}};

class FitsSmallScreen : public ::testing::TestWithParam<std::tuple<SmallScreen, const char*>> {};

// Set's dialog, Calmoro and Vistrel stood off the right and the bottom of such a screen, Save,
// Cancel, Okey and the last tabs out of reach: now the whole frame stands on it.
TEST_P(FitsSmallScreen, TheWholeFrameStandsOnTheScreen) {
  const auto& [screen, program] = GetParam();
  XSession x(screen.size);
  if (!x.usable()) GTEST_SKIP() << x.why().toStdString();
  ASSERT_TRUE(x.failure().isEmpty()) << x.failure().toStdString();
  ProgramFolder folder;
  folder.replaceWithRecorder("Editor");
  QByteArray ini = "[Settings]\r\n";
  for (const auto& d : common::DefaultSettings()) {
    QByteArray value = d.value;
    if (QByteArray(d.key) == "vsshappear") value = "1";  // the slide show's window on the screen
    if (QByteArray(d.key) == "ssact") value = "1";
    ini += QByteArray(d.key) + "=" + value + "\r\n";
  }
  folder.writeFile("Brovik_Studio.INI", ini);
  Program p(folder, program, std::nullopt, x.environment() + screen.environment);
  const QString id = x.waitForWindow(
      p.pid(), [&](const QString& t) { return !t.isEmpty() && t != "Kind of records" && !t.startsWith("Qt "); },
      20000);
  ASSERT_FALSE(id.isEmpty()) << "no window; " << (p.running() ? "runs" : "ended");
  const QRect on(QPoint(), screen.size);
  EXPECT_TRUE(WaitUntil([&] { return on.contains(Frame(x, id)); }, 5000))
      << "frame at " << Frame(x, id).x() << "," << Frame(x, id).y() << ", " << Frame(x, id).width() << "x"
      << Frame(x, id).height();
}

INSTANTIATE_TEST_SUITE_P(SmallScreens, FitsSmallScreen,
                         ::testing::Combine(::testing::ValuesIn(kSmallScreens),
                                            ::testing::Values("Set", "Calmoro", "Vistrel")),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param);
                         });

}  // namespace
