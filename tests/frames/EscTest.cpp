// Esc on the real programs under openbox, pressed and released on the keyboard as a person does:
// the Esc that closes a pop-up (a menu, a drop-down list, a copy menu, a calendar's month list or
// year box, a chooser) closes that pop-up alone, and an Esc pressed in the window then closes it.
#include <gtest/gtest.h>

#include <QDateTime>
#include <functional>
#include <ostream>
#include <vector>

#include "common/DefaultSettings.h"
#include "tests/support/Harness.h"
#include "tests/support/Launcher.h"
#include "tests/support/XSession.h"

namespace {
using harness::Program;
using harness::ProgramFolder;
using harness::WaitUntil;
using harness::XSession;

// A Friday in March: the calendars show "March 2024", and the record of 23:59 is still to come.
const QDateTime kMoment(QDate(2024, 3, 15), QTime(10, 0));

// A click in the window's client area, in pixels.
struct Click {
  int x, y;
  int button = 1;
};

struct PopUp {
  const char* name;
  std::vector<Click> clicks;  // what the user does to open it
  bool ownWindow = true;      // a window of its own, else a change inside the window (the year box)
  bool retry = false;         // open only once the program is ready for it: the clicks are repeated
};

struct Window {
  const char* name;
  const char* program;
  const char* title;            // in the caption of the window whose Esc is tried (Calmoro's is typed)
  std::vector<PopUp> popUps;    // the first is a window of its own
  Click quiet;                  // where a click does nothing but close a pop-up
  bool ends;                    // Esc in the window ends the program, else it only hides the window
};

void PrintTo(const Window& w, std::ostream* out) { *out << w.name; }

const PopUp kMenu{"the menu", {{20, 8}}};
// The message box fills once the program has loaded its day, maybe after the window shows.
const PopUp kCopyMenu{"the message box's copy menu", {{300, 130, 3}}, true, true};
const PopUp kMonthList{"the month list", {{100, 11}}};
const PopUp kYearBox{"the year box", {{144, 11}}, false};
const Click kBottom{700, 490};
const Click kBelowTheMonth{120, 155};

const Window kWindows[] = {
    {"Editor", "Editor", "   EDITOR",
     {kMenu, {"an hour's drop-down list", {{167, 22}}}, {"the date picker's calendar", {{731, 61}}}}, kBottom, true},
    {"Calmoro", "Calmoro", "Calmoro", {kMenu}, kBottom, true},
    {"Notebook", "Notebook", "   REMINDER", {kMenu, kCopyMenu}, kBottom, true},
    {"NotebookCalendar", "Notebook", "Calendar", {kMonthList, kYearBox}, kBelowTheMonth, true},
    {"Actions", "Tavrino", "   ACTIONS", {kMenu, {"the Pause menu", {{653, 24}}}, kCopyMenu}, kBottom, false},
    {"TavrinoCalendar", "Tavrino", "Calendar", {kMonthList, kYearBox}, kBelowTheMonth, false},
    // The copy menu of the slide's message, or of the pane's once the show is over and a row clicked.
    {"Vistrel", "Vistrel", "   SLIDE SHOW", {{"the message box's copy menu", {{199, 232}, {300, 130, 3}}, true, true}}, kBottom,
     true},
    {"Set", "Set", "Settings",
     {{"a drop-down list", {{505, 116}}}, {"another drop-down list", {{239, 288}}}, {"the colour chooser", {{219, 74}}}},
     {100, 440}, true},
};

class EscOnScreen : public ::testing::TestWithParam<Window> {
 protected:
  void SetUp() override {
    if (harness::FakeTimeLibrary().isEmpty()) GTEST_SKIP() << "faketime is not installed";
    if (!x.usable()) GTEST_SKIP() << x.why().toStdString();
    ASSERT_TRUE(x.failure().isEmpty()) << x.failure().toStdString();
    for (const char* p : {"m", "m2"}) folder.replaceWithRecorder(p);
    // The first-run settings; the main windows at 100, 100 px, the calendar at 900, 200 px, clear of
    // them; the launcher bar at 23, 15 px; the slide show on the screen, one second a slide; the
    // Editor on the Special day, with its date picker.
    QByteArray ini = "[Settings]\r\n";
    const QList<std::pair<QByteArray, QByteArray>> changed = {
        {"fsrebig", "0"},  {"lpo", "1500"},     {"tpo", "1500"},    {"lpo2", "13500"},  {"tpo2", "3000"},
        {"fmenul", "345"}, {"fmenut", "225"},   {"vsshappear", "1"}, {"interval2", "1"}, {"startspe", "1"}};
    for (const auto& d : common::DefaultSettings()) {
      QByteArray value = d.value;
      for (const auto& [key, v] : changed)
        if (key == d.key) value = v;
      ini += QByteArray(d.key) + "=" + value + "\r\n";
    }
    folder.writeFile("Brovik_Studio.INI", ini);
    // One record today at 23:59, for the message boxes: the viewers' list and Tavrino's.
    folder.writeFile("list0r.rdf", "23:59*%*00Copy me*%*\r\n");
    folder.writeFile("list0.rdf", "23:5923:59*%*shm00Copy me*%*\r\n");
  }

  QString find(const Program& program, const Window& w) const {
    if (QString(w.program) == "Tavrino" && harness::OpenActions(x, program).isEmpty()) return {};
    const QString title = w.title;
    return x.waitForWindow(program.pid(), [&](const QString& t) { return t.contains(title); }, 20000);
  }

  void click(const QString& window, const Click& c) const {
    x.tool("xdotool", {"mousemove", "--window", window, QString::number(c.x), QString::number(c.y), "click",
                       QString::number(c.button)});
  }
  // The mouse over the quiet spot, so no control shows its hover.
  void park(const QString& window, const Click& quiet) const {
    x.tool("xdotool", {"mousemove", "--window", window, QString::number(quiet.x), QString::number(quiet.y)});
  }
  QString pixels(const QString& window) const { return x.tool("import", {"-window", window, "-format", "%#", "info:"}); }
  // Esc held for 80 ms, sent to the window with the keyboard focus.
  void pressEsc() const { x.tool("xdotool", {"keydown", "Escape", "sleep", "0.08", "keyup", "Escape"}); }

  // The program's windows beyond the ones it showed before any pop-up.
  QStringList popUps(qint64 pid, const QStringList& shown) const {
    QStringList more;
    for (const QString& w : x.visibleWindows(pid))
      if (!shown.contains(w)) more << w;
    return more;
  }

  // Opens the pop-up; false when it did not show. The window answers events in the order they
  // come, so a pop-up that shows also tells that the Esc before it was handled.
  bool open(qint64 pid, const QStringList& shown, const QString& window, const Window& w, const PopUp& p) const {
    if (p.ownWindow) {
      for (int attempt = 0; attempt < (p.retry ? 10 : 1); ++attempt) {
        for (const Click& c : p.clicks) click(window, c);
        if (WaitUntil([&] { return !popUps(pid, shown).isEmpty(); }, p.retry ? 3000 : 10000)) return true;
      }
      return false;
    }
    park(window, w.quiet);
    const QString before = pixels(window);
    for (const Click& c : p.clicks) click(window, c);
    park(window, w.quiet);
    return WaitUntil([&] { return pixels(window) != before; }, 10000);
  }

  XSession x;
  ProgramFolder folder;
};

TEST_P(EscOnScreen, ClosesThePopUpAloneThenTheWindow) {
  const Window& w = GetParam();
  Program program(folder, w.program, kMoment, x.environment());
  const QString window = find(program, w);
  ASSERT_FALSE(window.isEmpty()) << "the window did not show";
  const QStringList shown = x.visibleWindows(program.pid());
  const qint64 pid = program.pid();

  // Each pop-up in turn, then the first again: its showing tells that the last Esc was handled.
  std::vector<PopUp> turns = w.popUps;
  turns.push_back(w.popUps.front());
  const char* before = "nothing";
  for (const PopUp& p : turns) {
    SCOPED_TRACE(p.name);
    const bool opened = open(pid, shown, window, w, p);
    for (const QString& s : shown)
      ASSERT_TRUE(x.mapped(s)) << "the Esc that closed " << before << " closed " << x.property(s, "WM_NAME").toStdString();
    ASSERT_TRUE(opened) << "it did not open";
    if (&p == &turns.back()) break;
    pressEsc();
    if (p.ownWindow) {
      ASSERT_TRUE(WaitUntil([&] { return popUps(pid, shown).isEmpty(); }, 10000)) << "it stayed";
    }
    before = p.name;
  }
  click(window, w.quiet);
  ASSERT_TRUE(WaitUntil([&] { return popUps(pid, shown).isEmpty(); }, 10000));

  pressEsc();
  EXPECT_TRUE(WaitUntil([&] { return !x.mapped(window); }, 10000)) << "Esc in the window left it open";
  if (w.ends) {
    EXPECT_TRUE(program.waitForExit(10000));
  } else {
    // The Actions window and the calendar hide together; the launcher bar stays.
    for (const QString& s : shown) {
      const QString title = x.property(s, "WM_NAME");
      const bool hides = title.contains("ACTIONS") || title.contains("Calendar");
      EXPECT_TRUE(WaitUntil([&] { return x.mapped(s) != hides; }, 10000)) << title.toStdString();
    }
    EXPECT_TRUE(program.running());
  }
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, EscOnScreen, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<Window>& info) { return std::string(info.param.name); });

}  // namespace
