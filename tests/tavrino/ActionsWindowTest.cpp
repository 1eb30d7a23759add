// The Actions window: start-up, settings, closing only hides, positions, programs that fail to start.
#include <QCloseEvent>
#include <QScopeGuard>
#include <QTest>

#include "common/DefaultSettings.h"
#include "common/INIFunctions.h"
#include "dayview/cal.h"
#include "platform/clock.h"
#include "platform/clocknotice.h"
#include "platform/filewatch.h"
#include "platform/units.h"
#include "tavrino/RowPictures.h"
#include "tavrino/TavrinoState.h"
#include "tavrino/TrayI.h"
#include "tavrino/frmTestOnly.h"
#include "tests/support/HugeText.h"
#include "tests/support/Reachable.h"
#include "tests/tavrino/TavrinoFixture.h"

namespace {

class StartUp : public TavrinoFixture {};

TEST_F(StartUp, StoredRunStateDecidesWhetherTheStartMinuteFires) {
  struct Case {
    QString ssact, written, actState;
    bool fires;
  } cases[] = {{"<missing>", "1", "1", false}, {"1", "1", "1", false}, {"yes", "1", "1", false}, {"0", "0", "0", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ssact.toStdString());
    folder->writeFile("m.rdf", {});
    QFile::remove(folder->file("m.rdf"));
    WriteSettings({{"ssact", c.ssact}});
    WriteEveryday({{"10:00", "10:05", "Call the office"}});
    frmMain& f = Open();
    EXPECT_EQ(Setting("ssact"), c.written);
    EXPECT_EQ(ActState, c.actState);
    EXPECT_EQ(f.btn[3]->text(), c.fires ? "Stop" : "Start");
    EXPECT_EQ(f.Label[15]->isHidden(), c.fires);
    EXPECT_EQ(f.Launcher->Shape[0]->isHidden(), c.fires);
    const QStringList fields = MessageFields();
    if (c.fires) {
      ASSERT_EQ(fields.size(), 14);
      EXPECT_EQ(fields[0], "10:05");
      EXPECT_EQ(fields[13], "Call the office");
    } else {
      EXPECT_TRUE(fields.isEmpty());
    }
    EXPECT_TRUE(f.isHidden());
    EXPECT_TRUE(f.Calendar->isHidden());
    EXPECT_TRUE(f.Launcher->isVisible());
    EXPECT_FALSE(f.Timer2.isActive());
    form.reset();
    ResetTavrinoState();
  }
}

// A message of megabytes on one line fires whole to the scrolling window, and the due-message box
// shows it whole, laying out only what it shows.
TEST_F(StartUp, AHugeMessageFiresWholeAndItsBoxShowsItAtOnce) {
  const QString huge = hugetext::OneLine(5'000'000);
  WriteSettings({{"ssact", "0"}});
  WriteEveryday({{"10:00", "10:05", huge}});
  frmMain& f = Open();
  EXPECT_TRUE(MessageFields().value(13) == huge);
  EXPECT_EQ(folder->started(), QStringList{"m"});
  f.ShowBoth();
  f.grab();
  ASSERT_TRUE(f.Text[0]->isVisible());
  EXPECT_TRUE(f.Text[0]->toPlainText() == huge);
  EXPECT_LT(hugetext::LaidOut(f.Text[0]->document()), hugetext::kInView);
}

TEST_F(StartUp, LoadResetsAnyWaitingChangeSignal) {
  for (QString value : {"2", "<missing>", "garbage", "0"}) {
    SCOPED_TRACE(value.toStdString());
    WriteSettings({{"ediset", value}});
    Open(false);
    EXPECT_EQ(Setting("ediset"), "0");
    form.reset();
  }
}

TEST_F(StartUp, MalformedSettingsNeverEndTavrino) {
  // Every key but the first-run marker holds a word where a number, colour or flag list belongs.
  std::vector<std::pair<QString, QString>> all;
  QByteArray text = "[Settings]\r\nDIS=1\r\n";
  for (const auto& d : common::DefaultSettings())
    if (QString(d.key) != "DIS") text += QByteArray(d.key) + "=nonsense\r\n";
  folder->writeFile("Brovik_Studio.INI", text);
  WriteEveryday({{"10:00", "10:00", "Still shown"}});
  frmMain& f = Open();
  f.pPosition();
  f.ReadChangeSignal();
  EXPECT_EQ(f.Engine().MessageInterval(), 2500);
  EXPECT_EQ(f.Engine().Settings().dates.vacationFlags, QStringList({"0", "0", "0", "0", "0", "0"}));
}

class Closing : public TavrinoFixture {};

TEST_F(Closing, EveryCloseOfTheVisibleWindowOnlyHidesAndSavesThePositions) {
  struct Case {
    const char* name;
    std::function<void(frmMain&)> close;
  } cases[] = {
      {"Esc", [](frmMain& f) { QTest::keyClick(f.List[1], Qt::Key_Escape); }},
      {"Okey", [](frmMain& f) { QTest::mouseClick(f.btn[1], Qt::LeftButton); }},
      {"Exit item", [](frmMain& f) { f.mnuExit->trigger(); }},
      {"close box", [](frmMain& f) { f.close(); }},
      {"Esc in the calendar", [](frmMain& f) { QTest::keyClick(f.Calendar->MonthView1, Qt::Key_Escape); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteSettings({{"lpo", "<missing>"}, {"tpo", "<missing>"}, {"lpo2", "<missing>"}, {"tpo2", "<missing>"}});
    frmMain& f = Open();
    QTest::mouseClick(f.Launcher->btnd[2], Qt::LeftButton);  // "Actions"
    ASSERT_TRUE(f.isVisible());
    c.close(f);
    EXPECT_TRUE(f.isHidden());
    EXPECT_TRUE(f.Calendar->isHidden());
    EXPECT_FALSE(f.Ended());
    EXPECT_EQ(HideOnClose, 0);
    for (const char* key : {"lpo", "tpo", "lpo2", "tpo2"}) EXPECT_NE(Setting(key), "?") << key;
    form.reset();
  }
}

// The Esc that closed the "Menu" or "Pause" pop-up, the copy menu or the calendar's month list was
// pressed there; its release alone hides nothing.
TEST_F(Closing, AnEscReleasedWithoutItsPressHidesNothing) {
  frmMain& f = Open();
  QTest::mouseClick(f.Launcher->btnd[2], Qt::LeftButton);  // "Actions"
  for (QWidget* target : {static_cast<QWidget*>(f.List[1]), static_cast<QWidget*>(f.Calendar->MonthView1)}) {
    QTest::keyRelease(target, Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.Calendar->isVisible());
  }
}

TEST_F(Closing, LauncherExitAndTheSessionEndLeaveThroughTheUnload) {
  frmMain& f = Open();
  bool ended = false;
  f.OnEnded = [&] { ended = true; };
  f.Tray->mPopExit->trigger();
  EXPECT_TRUE(ended);
  EXPECT_TRUE(f.Launcher->isHidden());
  EXPECT_FALSE(f.Timer1.isActive());

  // The desktop session ending while the window is shown (closing would only hide it).
  form.reset();
  frmMain& g = Open();
  QTest::mouseClick(g.Launcher->btnd[2], Qt::LeftButton);
  ASSERT_EQ(HideOnClose, -1);
  g.QuitTavrino();
  EXPECT_TRUE(g.Ended());
}

TEST_F(Closing, WindowsShownBySetsAnswerOnlyHideWhenClosed) {
  for (QString answer : {"4", "5"}) {
    SCOPED_TRACE(answer.toStdString());
    frmMain& f = Open();
    QTest::mouseClick(f.Launcher->btnd[2], Qt::LeftButton);  // "Actions"
    f.mnuSett->trigger();
    // While Set is open the user shows the window and closes it again: the flag is spent.
    QTest::mouseClick(f.Launcher->btnd[2], Qt::LeftButton);
    QTest::mouseClick(f.btn[1], Qt::LeftButton);
    ASSERT_EQ(HideOnClose, 0);
    Set("ediset", answer);
    ASSERT_TRUE(harness::WaitUntil([&] { return f.isVisible(); }, 5000));
    f.close();
    EXPECT_FALSE(f.Ended());
    EXPECT_TRUE(f.isHidden());
    form.reset();
    ResetTavrinoState();
  }
}

TEST_F(Closing, ACloseRequestWhileHiddenAndUnflaggedEndsTavrino) {
  frmMain& f = Open();
  ASSERT_EQ(HideOnClose, 0);
  f.close();
  EXPECT_TRUE(f.Ended());
}

class Positions : public TavrinoFixture {};

TEST_F(Positions, SavedPositionsBeyondTheScreenAreClampedOnRestore) {
  WriteSettings({{"lpo", "99000"}, {"tpo", "-500"}, {"lpo2", "-3"}, {"tpo2", "99000.5"}, {"fsrebig", "0"}});
  frmMain& f = Open();
  f.pPosition();
  const int screenW = platform::ScreenWidthTwips(), screenH = platform::ScreenHeightTwips();
  EXPECT_EQ(platform::PixelsToTwips(f.x()), screenW - platform::PixelsToTwips(f.width()));
  EXPECT_EQ(f.y(), 0);
  EXPECT_EQ(f.Calendar->x(), 0);
  EXPECT_EQ(platform::PixelsToTwips(f.Calendar->y()), screenH - platform::PixelsToTwips(f.Calendar->height()) - 600);
}

class StartingPrograms : public TavrinoFixture {};

TEST_F(StartingPrograms, AProgramThatFailsToStartIsReportedAndNothingWaitsForIt) {
  struct Case {
    const char* program;
    std::function<void(frmMain&)> use;
    bool waitsForSet;  // once started
  } cases[] = {{"Set", [](frmMain& f) { f.mnuSett->trigger(); }, true},
               {"Editor", [](frmMain& f) { QTest::mouseClick(f.btn[0], Qt::LeftButton); }, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    boxes.clear();
    frmMain& f = Open();
    QTest::mouseClick(f.Launcher->btnd[2], Qt::LeftButton);
    QFile::remove(folder->file(c.program));
    c.use(f);
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.value(0).contains(c.program));
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.WaitsForSet());

    folder->replaceWithRecorder(c.program);
    c.use(f);
    EXPECT_TRUE(f.isHidden());
    EXPECT_TRUE(f.Calendar->isHidden());
    EXPECT_EQ(f.WaitsForSet(), c.waitsForSet);
    EXPECT_TRUE(harness::WaitUntil([&] { return folder->started().contains(c.program); }));
    form.reset();
  }
}

class FromListColumn : public TavrinoFixture {};

TEST_F(FromListColumn, OnlyTheMouseWritesTheSetting) {
  frmMain& f = Open();
  QTest::mouseClick(f.Launcher->btnd[2], Qt::LeftButton);
  ASSERT_TRUE(f.Check->isChecked());
  f.Check->setFocus();
  QTest::keyClick(f.Check, Qt::Key_Space);
  QCoreApplication::processEvents();
  EXPECT_FALSE(f.Check->isChecked());
  EXPECT_EQ(f.List[1]->columnWidth(2), 1);
  EXPECT_EQ(Setting("vfrom4"), "1");
  QTest::mouseClick(f.Check, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(Setting("vfrom4"), "1");
  QTest::mouseClick(f.Check, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(Setting("vfrom4"), "0");
  EXPECT_EQ(f.List[2]->columnWidth(3), platform::TwipsToPixels(7790));
}

class Sweep : public TavrinoFixture {};

TEST_F(Sweep, RunsOnceThroughAHundredTicksThenHides) {
  frmMain& f = Open();
  f.prog1->show();
  f.Tp.start();
  for (int i = 0; i < 99; ++i) f.Tp_Tick();
  EXPECT_TRUE(f.Tp.isActive());
  f.Tp_Tick();
  EXPECT_FALSE(f.Tp.isActive());
  EXPECT_TRUE(f.prog1->isHidden());
  EXPECT_EQ(f.prog1->value(), 0);
}

class Layout : public TavrinoFixture {};

TEST_F(Layout, TallLayoutFillsTheScreenHeight) {
  WriteSettings({{"fsrebig", "1"}});
  frmMain& f = Open();
  const int height = platform::ScreenHeightTwips() - 600;
  EXPECT_EQ(platform::PixelsToTwips(f.height()), platform::PixelsToTwips(platform::TwipsToPixels(height)));
  EXPECT_EQ(f.List[1]->height(), platform::TwipsToPixels(height - 4305));
  EXPECT_EQ(f.btn[0]->y(), platform::TwipsToPixels(3000 + height - 4305));
}

// The layout centres the due message box; its time label stands over its left edge, in either layout
// and whichever record is due.
TEST_F(Layout, TheDueMessageTimeStandsOverItsBox) {
  for (const char* tall : {"0", "1"}) {
    SCOPED_TRACE(tall);
    WriteSettings({{"fsrebig", tall}});
    WriteEveryday({{"11:00", "11:05", "Later"}});
    frmMain& f = Open();
    ASSERT_FALSE(f.Text[0]->isHidden());
    EXPECT_FALSE(f.Label[13]->isHidden());
    EXPECT_EQ(f.Label[13]->text(), "11:05");
    EXPECT_GT(f.Text[0]->x(), platform::TwipsToPixels(1000)) << "the box is centred, away from the edge";
    EXPECT_EQ(f.Label[13]->x(), f.Text[0]->x());
    form.reset();
  }
}

// Set's Save gives the message boxes a new width, so a new place: the times over them follow at
// once, the due record's and the one of the pane, which the timeline shows again as it stands.
TEST_F(Layout, TheMessageTimesFollowTheirBoxesWhenSetSaves) {
  WriteEveryday({{"11:00", "11:05", "First"}, {"11:00", "11:10", "Second"}});
  frmMain& f = Open();
  QTest::mouseClick(f.Launcher->btnd[2], Qt::LeftButton);  // the Actions window in view
  const QRect second = f.List[1]->visualItemRect(f.List[1]->topLevelItem(1));
  QTest::mouseClick(f.List[1]->viewport(), Qt::LeftButton, {}, second.center());
  ASSERT_FALSE(f.Label[14]->isHidden()) << "the pane shows the second record";
  const int before = f.Text[0]->x();

  f.mnuSett->trigger();
  Set("m2width", "3000");
  Set("ediset", "4");
  ASSERT_TRUE(harness::WaitUntil([&] { return Setting("ediset") == "0"; }, 5000)) << "Tavrino heard Set's answer";
  ASSERT_NE(f.Text[0]->x(), before);
  EXPECT_EQ(f.Label[14]->x(), f.Text[1]->x());
  QTest::mouseClick(f.btn[2], Qt::LeftButton);  // " Back to TimeLine"
  ASSERT_FALSE(f.Label[13]->isHidden());
  EXPECT_EQ(f.Label[13]->x(), f.Text[0]->x());
}

// On a screen smaller than the window (640 x 480, a scale factor of 2) the window takes the room
// there is, in either layout, and Tab reaches every command, "Okey" among them, each in sight when it
// has the focus: Tab moves on from the due message's box too.
TEST_F(Layout, OnAScreenSmallerThanTheWindowTabReachesEveryCommandInSight) {
  const QSize room(620, 380);
  for (const char* tall : {"0", "1"}) {
    SCOPED_TRACE(tall);
    WriteSettings({{"fsrebig", tall}});
    WriteEveryday({{"11:00", "11:05", "Later"}});
    frmMain& f = Open();
    QTest::mouseClick(f.Launcher->btnd[2], Qt::LeftButton);  // the Actions window in view
    ASSERT_FALSE(f.Text[0]->isHidden());
    support::ExpectFitsRoom(&f, room);
    support::ExpectEveryCommandInSight(&f, {"Okey"});
    EXPECT_EQ(f.Text[0]->toPlainText().toStdString(), "Later") << "Tab was typed into the message";
    form.reset();
  }
}

// The timeline follows the engine without refilling: the clock keeps its rows, a move of the due row
// repaints the rows concerned, and only a reload replaces them.
class TimelineRows : public TavrinoFixture {
 protected:
  static QList<QTreeWidgetItem*> Items(QTreeWidget* list) {
    QList<QTreeWidgetItem*> items;
    for (int i = 0; i < list->topLevelItemCount(); ++i) items << list->topLevelItem(i);
    return items;
  }
  static QList<scheduler::RowIcon> Icons(QTreeWidget* list) {
    QList<scheduler::RowIcon> icons;
    for (QTreeWidgetItem* item : Items(list)) {
      scheduler::RowIcon found = scheduler::RowIcon::None;
      for (auto icon : {scheduler::RowIcon::Sent, scheduler::RowIcon::Due, scheduler::RowIcon::Other})
        if (!item->icon(0).isNull() && item->icon(0).cacheKey() == tavrino::RowPicture(icon).cacheKey()) found = icon;
      icons << found;
    }
    return icons;
  }
  static int SelectedRow(QTreeWidget* list) {
    const auto selected = list->selectedItems();
    return selected.size() == 1 ? list->indexOfTopLevelItem(selected.first()) : -1;
  }
};

TEST_F(TimelineRows, ClockKeepsTheRowsADueMoveRepaintsThemAReloadReplacesThem) {
  using scheduler::RowIcon;
  WriteSettings({{"ssact", "0"}});
  WriteEveryday({{"10:01", "10:01", "a"}, {"10:02", "10:02", "b"}, {"11:00", "11:00", "c"}});
  frmMain& f = Open();
  ASSERT_EQ(f.List[1]->topLevelItemCount(), 3);
  for (QTreeWidgetItem* item : Items(f.List[1])) item->setData(1, Qt::UserRole, "kept");  // a refill loses it
  EXPECT_EQ(Icons(f.List[1]), (QList<RowIcon>{RowIcon::Due, RowIcon::None, RowIcon::None}));
  EXPECT_EQ(SelectedRow(f.List[1]), 0);

  for (const char* moment : {"10:00:30", "10:00:50", "10:01:00"}) {
    platform::SetClock(Moment(moment));
    f.Timer1_Tick();
  }
  EXPECT_EQ(MessageFields().value(13), "a");
  f.poNext();  // the spacing timer's step
  for (QTreeWidgetItem* item : Items(f.List[1])) EXPECT_EQ(item->data(1, Qt::UserRole), "kept");
  EXPECT_EQ(Icons(f.List[1]), (QList<RowIcon>{RowIcon::Other, RowIcon::Due, RowIcon::Other}));
  EXPECT_EQ(SelectedRow(f.List[1]), 1);
  EXPECT_EQ(SelectedRow(f.HostList(0)), 1);

  WriteEveryday({{"10:30", "10:30", "new"}});
  f.StartNewDay();
  ASSERT_EQ(f.List[1]->topLevelItemCount(), 1);
  EXPECT_EQ(f.List[1]->topLevelItem(0)->text(3), "10:30| new");
  EXPECT_EQ(f.HostList(0)->topLevelItemCount(), 1);
  EXPECT_EQ(SelectedRow(f.List[1]), 0);
}

// Waiting costs a wakeup a minute, seen or unseen, and the minute is shown as it begins: a clock that
// moved without a word is seen within a minute. A clock set meanwhile is taken when the kernel tells
// of it, a new time zone of the system when its watch does; the window shown takes the minute it is.
TEST_F(TimelineRows, TheClockTimerWakesEachMinuteAndAtAClockSetOrANewZone) {
  WriteSettings({{"ssact", "0"}});
  WriteEveryday({{"10:30", "10:30", "Half past"}});
  frmMain& f = Open();
  ASSERT_TRUE(f.ClockNotice() && f.ClockNotice()->Active()) << "this kernel tells of a clock set";
  ASSERT_TRUE(f.isHidden());
  const auto intervalAt = [&](const QString& moment) {
    platform::SetClock(Moment(moment));
    f.Timer1_Tick();
    EXPECT_TRUE(f.Timer1.isActive());
    EXPECT_EQ(f.Timer1.timerType(), Qt::PreciseTimer) << "a coarse timer may tick before the minute";
    return f.Timer1.interval();
  };
  EXPECT_EQ(intervalAt("10:00:20"), 40'000) << "unseen too, the next minute";
  EXPECT_EQ(intervalAt("10:29:59"), 1'000);

  platform::SetClock(Moment("10:07:05"));
  QTest::mouseClick(f.Launcher->btnd[2], Qt::LeftButton);  // "Actions"
  ASSERT_TRUE(f.isVisible());
  EXPECT_EQ(f.L0->text(), "10:07") << "shown, the clock shows the minute it is";
  EXPECT_EQ(f.Timer1.interval(), 55'000);
  const struct { const char* moment; int interval; } shown[] = {
      {"10:08:59", 1'000}, {"10:09:20", 40'000}, {"10:10:00", 60'000}};
  for (const auto& c : shown) EXPECT_EQ(intervalAt(c.moment), c.interval) << c.moment;

  // Kolkata is five and a half hours east: its clock has passed 10:30 now, so the record goes out.
  ASSERT_TRUE(f.ZoneWatch() && f.ZoneWatch()->Active());
  const auto ownZone = qScopeGuard([] { platform::SetClockZone({}); });
  const qint64 at = Moment("10:10:30").toMSecsSinceEpoch();
  platform::SetClockZone("Asia/Kolkata");
  platform::SetClock(QDateTime::fromMSecsSinceEpoch(at));
  emit f.ZoneWatch()->Changed();
  EXPECT_EQ(f.L0->text(), "15:40") << "a new zone is taken at once";
  EXPECT_EQ(MessageFields().value(13), "Half past") << "its skipped minutes went out as it was set";
  platform::SetClockZone({});
  platform::SetClock(QDateTime::fromMSecsSinceEpoch(at));
  emit f.ZoneWatch()->Changed();
  EXPECT_EQ(f.L0->text(), "10:10");

  platform::SetClock(Moment("10:41:15"));
  emit f.ClockNotice()->ClockSet();
  EXPECT_EQ(f.L0->text(), "10:41");
  EXPECT_EQ(f.Timer1.interval(), 45'000);
  EXPECT_EQ(f.Engine().DueTime(), "99:99") << "10:30 passed while the clock jumped";
  f.close();  // hidden again, nothing more is due today
  EXPECT_EQ(intervalAt("10:42:00"), 60'000) << "still each minute";
}

// A save that adds a record for a later minute is heard whoever made it, and the clock wakes on
// at each minute.
TEST_F(TimelineRows, ASaveThatAddsALaterRecordIsShownAtItsMinute) {
  WriteSettings({{"ssact", "0"}, {"ediset", "0"}});
  frmMain& f = Open();
  ASSERT_TRUE(f.ClockNotice() && f.ClockNotice()->Active()) << "this kernel tells of a clock set";
  platform::SetClock(Moment("10:00:20"));
  f.Timer1_Tick();
  WriteEveryday({{"10:02", "10:02", "Call mum"}});
  Set("ediset", "2");
  ASSERT_TRUE(harness::WaitUntil([&] { return Setting("ediset") == "0"; }, 5000)) << "Tavrino heard the save";
  EXPECT_EQ(f.Engine().DueTime(), "10:02");
  EXPECT_EQ(f.Timer1.interval(), 40'000);
}

}  // namespace
