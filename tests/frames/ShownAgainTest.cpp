// Windows placed and sized by the frame the window manager really gives them, under every window
// manager: a tall window fills the screen to 40 px above its bottom with its title bar on it, start
// after start, and a main window hidden behind its settings dialog comes back where it stood, the
// dialog too, round trip after round trip.
#include <gtest/gtest.h>

#include <QMap>
#include <QRect>
#include <QThread>
#include <functional>
#include <optional>
#include <ostream>
#include <tuple>

#include "tests/support/FolderOnScreen.h"
#include "tests/support/Harness.h"
#include "tests/support/Launcher.h"
#include "tests/support/XSession.h"

namespace {
using harness::Program;
using harness::ProgramFolder;
using harness::WaitUntil;
using harness::WindowManager;
using harness::XSession;

constexpr QSize kScreen(1280, 800);

QRect Frame(const XSession& x, const QString& window) { return harness::OuterFrame(x, window); }

std::string Shown(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

using harness::OthersRecorded;
QByteArray Settings(const QMap<QByteArray, QByteArray>& changed) { return harness::SettingsWith(changed); }

std::string Name(WindowManager manager) { return harness::NameOf(manager).toStdString(); }

struct Tall {
  const char* program;
  std::function<bool(const QString& title)> isMain;
};

void PrintTo(const Tall& t, std::ostream* out) { *out << t.program; }

class TallLayout : public ::testing::TestWithParam<std::tuple<Tall, WindowManager>> {};

// KWin tells the frame it gives (Breeze's title bar is 41 px) only after the window maps, and not
// always at once: a height and a place decided by its estimate left the window 801 px high, its title
// bar above the screen. The first-run layout is the tall one.
TEST_P(TallLayout, EndsFortyPixelsAboveTheBottomWithItsTitleBarOnTheScreenStartAfterStart) {
  const auto& [tall, manager] = GetParam();
  XSession x(kScreen, manager);
  if (!x.usable()) GTEST_SKIP() << x.why().toStdString();
  ASSERT_TRUE(x.failure().isEmpty()) << x.failure().toStdString();
  ProgramFolder folder;
  OthersRecorded(folder, tall.program);
  folder.writeFile("Brovik_Studio.INI", Settings({{"ssact", "1"}}));
  const bool tavrino = QString(tall.program) == "Tavrino";
  const int starts = manager == WindowManager::KWinDecorated ? 10 : 2;
  for (int start = 1; start <= starts; ++start) {
    SCOPED_TRACE(testing::Message() << "start " << start);
    Program program(folder, tall.program, std::nullopt, x.environment());
    const QString id =
        tavrino ? harness::OpenActions(x, program) : x.waitForWindow(program.pid(), tall.isMain, 20000);
    ASSERT_FALSE(id.isEmpty()) << "no window; " << (program.running() ? "runs" : "ended");
    // The width is the program's; a frame still being drawn around it widens it meanwhile.
    EXPECT_TRUE(WaitUntil(
        [&] {
          const QRect frame = Frame(x, id);
          return frame.topLeft() == QPoint(0, 0) && frame.height() == kScreen.height() - 40;
        },
        5000))
        << "frame " << Shown(Frame(x, id));
    if (manager != WindowManager::KWin) {  // KWin without its decoration draws no frame
      EXPECT_GT(x.property(id, "_NET_FRAME_EXTENTS").section(',', 2, 2).toInt(), 0) << "a title bar";
    }
    program.terminate();
    ASSERT_TRUE(program.waitForExit(10000));
    ASSERT_TRUE(x.managerRunning());
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryWindowManager, TallLayout,
    ::testing::Combine(::testing::Values(Tall{"Editor", [](const QString& t) { return t == "   EDITOR"; }},
                                         // its caption is typed while it shows
                                         Tall{"Calmoro", [](const QString& t) { return t != "Kind of records"; }},
                                         Tall{"Tavrino", [](const QString& t) { return t == "   ACTIONS"; }}),
                       ::testing::ValuesIn(harness::kEveryWindowManager)),
    [](const auto& info) { return std::string(std::get<0>(info.param).program) + "_" + Name(std::get<1>(info.param)); });

struct Host {
  const char* program;
  std::function<bool(const QString& title)> isMain;
  QStringList menuKeys;  // from the "Menu" button to "Settings"
  bool calendar;         // Notebook's, hidden and shown with it
};

void PrintTo(const Host& h, std::ostream* out) { *out << h.program; }

class SettingsRoundTrip : public ::testing::TestWithParam<std::tuple<Host, WindowManager>> {};

// The commands of the settings dialog, in its client area.
constexpr QPoint kCancel(604, 442), kSave(690, 442);

// The main window at 200, 150 px, Notebook's calendar saved below the screen, so that it is kept
// on it, 40 px above the bottom by its frame; the compact layout.
TEST_P(SettingsRoundTrip, TheWindowsComeBackWhereTheyStoodAndTheDialogOpensWhereItOpened) {
  const auto& [host, manager] = GetParam();
  XSession x(kScreen, manager);
  if (!x.usable()) GTEST_SKIP() << x.why().toStdString();
  ASSERT_TRUE(x.failure().isEmpty()) << x.failure().toStdString();
  ProgramFolder folder;
  OthersRecorded(folder, host.program);
  const QPoint place(200, 150);
  folder.writeFile("Brovik_Studio.INI", Settings({{"ssact", "1"},
                                                  {"fsrebig", "0"},
                                                  {"lpo", QByteArray::number(place.x() * 15)},
                                                  {"tpo", QByteArray::number(place.y() * 15)},
                                                  {"lpo2", "13500"},
                                                  {"tpo2", "99999"}}));
  Program program(folder, host.program, std::nullopt, x.environment());
  const QString main = x.waitForWindow(program.pid(), host.isMain, 20000);
  ASSERT_FALSE(main.isEmpty()) << "no window; " << (program.running() ? "runs" : "ended");
  ASSERT_TRUE(program.waitUntilReady());
  const auto mainAt = [&] { return Frame(x, main).topLeft(); };
  ASSERT_TRUE(WaitUntil([&] { return mainAt() == place; }, 5000)) << "frame " << Shown(Frame(x, main));
  QString calendar;
  const auto calendarKept = [&] {
    const QRect f = Frame(x, calendar);
    return f.x() == 900 && f.bottom() + 1 == kScreen.height() - 40;
  };
  if (host.calendar) {
    calendar = x.waitForWindow(program.pid(), "Calendar", 10000);
    ASSERT_FALSE(calendar.isEmpty());
    EXPECT_TRUE(WaitUntil(calendarKept, 5000)) << "calendar " << Shown(Frame(x, calendar));
  }

  std::optional<QPoint> dialogAt;
  for (int trip = 1; trip <= 3; ++trip) {
    const bool save = trip == 2;
    SCOPED_TRACE(testing::Message() << "round trip " << trip << (save ? ", Save" : ", Cancel"));
    x.tool("xdotool", {"windowactivate", "--sync", main});
    x.tool("xdotool", {"mousemove", "--window", main, "15", "8", "click", "1"});  // "Menu"
    QThread::msleep(500);
    x.tool("xdotool", QStringList{"key", "--delay", "120"} + host.menuKeys);
    const QString dialog = x.waitForWindow(program.pid(), "Settings", 15000);
    ASSERT_FALSE(dialog.isEmpty()) << "no settings dialog";
    ASSERT_TRUE(WaitUntil([&] { return !x.mapped(main); }, 5000)) << "the main window stays";
    // Where it first opened, kept while the window manager takes it in.
    if (!dialogAt) {
      QThread::msleep(1000);
      dialogAt = Frame(x, dialog).topLeft();
    }
    EXPECT_TRUE(WaitUntil([&] { return Frame(x, dialog).topLeft() == *dialogAt; }, 5000))
        << "dialog " << Shown(Frame(x, dialog)) << ", first at " << dialogAt->x() << "," << dialogAt->y();
    const QPoint command = save ? kSave : kCancel;
    x.tool("xdotool", {"mousemove", "--window", dialog, QString::number(command.x()), QString::number(command.y()),
                       "click", "1"});
    ASSERT_TRUE(WaitUntil([&] { return x.mapped(main) && !x.mapped(dialog); }, 10000)) << "not back";
    EXPECT_TRUE(WaitUntil([&] { return mainAt() == place; }, 5000)) << "frame " << Shown(Frame(x, main));
    if (host.calendar) {
      EXPECT_TRUE(WaitUntil(calendarKept, 5000)) << "calendar " << Shown(Frame(x, calendar));
    }
    ASSERT_TRUE(x.managerRunning());
    if (save) QThread::msleep(5000);  // the window takes no input while the sweep after a Save runs
  }
  program.terminate();
  ASSERT_TRUE(program.waitForExit(10000));
  EXPECT_EQ(folder.setting("lpo").toInt(), place.x() * 15);
  EXPECT_EQ(folder.setting("tpo").toInt(), place.y() * 15);
  if (host.calendar) {
    EXPECT_EQ(folder.setting("lpo2").toInt(), 13500);
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryWindowManager, SettingsRoundTrip,
    ::testing::Combine(
        ::testing::Values(Host{"Editor", [](const QString& t) { return t == "   EDITOR"; },
                               {"Down", "Down", "Down", "Right", "Return"}, false},
                          Host{"Calmoro", [](const QString& t) { return t != "Kind of records" && !t.isEmpty(); },
                               {"Down", "Down", "Return"}, false},
                          Host{"Notebook", [](const QString& t) { return t == "   REMINDER"; },
                               {"Down", "Down", "Return"}, true}),
        ::testing::ValuesIn(harness::kEveryWindowManager)),
    [](const auto& info) { return std::string(std::get<0>(info.param).program) + "_" + Name(std::get<1>(info.param)); });

}  // namespace
