// The picked day as the screen shows it, under Mutter (a compositing manager; a user saw a row of the
// day before stay in the day list there) and under openbox: after the pane was opened from the
// timeline by the keyboard and the minute turned, a date with fewer records shows its rows and
// nothing of the rows the day list showed before.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QRect>
#include <QThread>
#include <cstdlib>

#include "tests/support/FolderOnScreen.h"
#include "tests/support/Harness.h"
#include "tests/support/XSession.h"

namespace {
using harness::WaitUntil;
using harness::WindowManager;

// The day list's place in the client area (240 and 3000 twips), the columns "N" and "Time" across,
// and a height below which the list of the first-run layout shows only its background.
constexpr int kListLeft = 16, kListTop = 200;
constexpr int kStripWidth = 120, kStripHeight = 170;
// A point of " Back to TimeLine" (the pane at 120, 720 twips, the button 8520 twips in) that shows its
// yellow face, and one of the pane's message box, which shows the pane's grey once the box is hidden.
constexpr QPoint kBackButton(582, 73), kPaneBox(300, 100);
const QColor kPaneGrey(192, 192, 192);

// Friday 15 March holds five records, the last "23:59 Last one" from the Friday list; Saturday
// 16 March only the four of every day.
constexpr char kEveryday[] = "08:00*%*00Morning walk*%*10:00*%*00Coffee break*%*12:00*%*00Lunch*%*15:00*%*00Call home*%*\r\n";
constexpr char kFriday[] = "23:59*%*00Last one*%*\r\n";

bool Yellow(const QColor& c) { return c.red() > 200 && c.green() > 200 && c.blue() < c.red() - 40; }

bool Near(const QColor& a, const QColor& b, int by) {
  return std::abs(a.red() - b.red()) <= by && std::abs(a.green() - b.green()) <= by &&
         std::abs(a.blue() - b.blue()) <= by;
}

// The lines of the list as the screen shows them: the runs of pixel rows of the strip that hold
// anything but the list's own background (the header is the first, each row of text one more).
int LinesShown(const QImage& screen, const QRect& client) {
  if (screen.isNull()) return -1;
  const QRect strip(client.topLeft() + QPoint(kListLeft + 3, kListTop), QSize(kStripWidth, kStripHeight));
  const QColor background = screen.pixelColor(strip.left(), strip.bottom());
  int lines = 0;
  bool inLine = false;
  for (int y = strip.top(); y < strip.bottom(); ++y) {
    bool inked = false;
    for (int x = strip.left(); x <= strip.right() && !inked; ++x)
      inked = !Near(screen.pixelColor(x, y), background, 24);
    if (inked && !inLine) ++lines;
    inLine = inked;
  }
  return lines;
}

class PickedDayOnScreen : public ::testing::TestWithParam<WindowManager> {
 protected:
  // The screen kept for whoever reads a failure.
  std::string Saved(const QImage& screen, const char* when) const {
    const QString path =
        QDir::temp().filePath(QString("picked-day-%1-%2.png").arg(harness::NameOf(GetParam()), when));
    screen.save(path);
    return path.toStdString();
  }
};

TEST_P(PickedDayOnScreen, AFewerRecordsDateLeavesNoRowOfTheDayShownBefore) {
  if (harness::FakeTimeLibrary().isEmpty()) GTEST_SKIP() << "faketime is not installed";
  harness::XSession x({1280, 800}, GetParam());
  if (!x.usable()) GTEST_SKIP() << x.why().toStdString();
  ASSERT_TRUE(x.failure().isEmpty()) << x.failure().toStdString();
  harness::ProgramFolder folder;
  harness::OthersRecorded(folder, "Notebook");
  folder.writeFile("Brovik_Studio.INI", harness::SettingsWith({}));
  folder.writeFile("list0r.rdf", kEveryday);
  folder.writeFile("list5r.rdf", kFriday);

  // The clock runs on from here: the pane opens in this minute.
  const QDateTime start(QDate(2024, 3, 15), QTime(9, 58, 45));
  QElapsedTimer since;
  since.start();
  harness::Program notebook(folder, "Notebook", start, x.environment());
  const QString main = x.waitForWindow(notebook.pid(), "   REMINDER");
  ASSERT_FALSE(main.isEmpty()) << "no window; " << (notebook.running() ? "runs" : "ended");
  const QString calendar = x.waitForWindow(notebook.pid(), "Calendar");
  ASSERT_FALSE(calendar.isEmpty());
  ASSERT_TRUE(notebook.waitUntilReady());
  const QRect client = x.clientArea(main);
  ASSERT_TRUE(WaitUntil([&] { return LinesShown(x.screen(), client) == 6; }, 20000))
      << "the timeline's header and five rows; " << LinesShown(x.screen(), client) << " lines, "
      << Saved(x.screen(), "timeline");

  // The user's keys: Tab to the timeline opens it in the pane's day list.
  x.tool("xdotool", {"windowactivate", "--sync", main});
  x.tool("xdotool", QStringList{"key", "--delay", "150"} + QStringList(8, "Tab"));
  ASSERT_TRUE(WaitUntil([&] { return Yellow(x.screen().pixelColor(client.topLeft() + kBackButton)); }, 10000))
      << "the pane is open; " << Saved(x.screen(), "pane");
  ASSERT_EQ(LinesShown(x.screen(), client), 6) << "the day list holds the five rows; " << Saved(x.screen(), "pane");

  // The minute turns to 09:59 while the pane is open.
  const qint64 nextMinute = 16'000;
  if (since.elapsed() < nextMinute) QThread::msleep(static_cast<unsigned long>(nextMinute - since.elapsed()));

  // To the calendar window (Alt+F6 is Mutter's key for the next window of the program), and the
  // next day.
  if (GetParam() == WindowManager::Mutter) x.tool("xdotool", {"key", "alt+F6"});
  else x.tool("xdotool", {"windowactivate", "--sync", calendar});
  const auto active = [&] { return x.property("root", "_NET_ACTIVE_WINDOW").section('#', -1).section(',', 0, 0).trimmed(); };
  ASSERT_TRUE(WaitUntil([&] { return active() == calendar; }, 10000))
      << "the calendar window has the keys, not " << active().toStdString();
  x.tool("xdotool", {"key", "Right"});

  // The pane's message box is gone once the date is picked; the list then shows its header and the
  // four rows of Saturday.
  ASSERT_TRUE(WaitUntil([&] { return Near(x.screen().pixelColor(client.topLeft() + kPaneBox), kPaneGrey, 8); }, 10000))
      << Saved(x.screen(), "picked");
  int lines = 0;
  EXPECT_TRUE(WaitUntil([&] { return (lines = LinesShown(x.screen(), client)) == 5; }, 5000))
      << lines << " lines; " << Saved(x.screen(), "picked");
  EXPECT_TRUE(x.managerRunning());
}

INSTANTIATE_TEST_SUITE_P(Managers, PickedDayOnScreen, ::testing::Values(WindowManager::Mutter, WindowManager::Openbox),
                         [](const auto& info) { return harness::NameOf(info.param).toStdString(); });

}  // namespace
