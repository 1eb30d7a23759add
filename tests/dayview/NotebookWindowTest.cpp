// Notebook's main window: today's timeline, the due record with the clock, a new day, the message
// pane, the column box, damaged settings and the closing.
#include <QApplication>
#include <QClipboard>
#include <QScrollBar>

#include "dayview/CopyMenu.h"
#include "dayview/cal.h"
#include "platform/clocknotice.h"
#include "settings/Selection2.h"
#include "tests/dayview/NotebookFixture.h"
#include "tests/support/HugeText.h"
#include "tests/support/Reachable.h"
#include "tests/support/SettingsHeld.h"

namespace {

class NotebookWindow : public NotebookFixture {};

TEST_F(NotebookWindow, ShowsTodaysTimelineAndFollowsTheClockMinute) {
  WriteList(0, "10:15*%*00First*%*10:15*%*00Second*%*11:00*%*00Third\r\nline\r\n*%*");
  WriteList(6, "09:00*%*00Saturday, already past*%*");
  notebook::frmMain& f = Open(false);
  EXPECT_EQ(f.List[1]->topLevelItemCount(), 0) << "nothing before the start-up timer";
  EXPECT_EQ(f.Label[4]->text(), "No records in list.");
  f.Timer2_Tick();
  // A tag on each row that a refill would lose.
  for (int i = 0; i < f.List[1]->topLevelItemCount(); ++i) f.List[1]->topLevelItem(i)->setData(1, Qt::UserRole, i);
  auto tags = [&f] {
    QList<int> rows;
    for (int i = 0; i < f.List[1]->topLevelItemCount(); ++i) rows << f.List[1]->topLevelItem(i)->data(1, Qt::UserRole).toInt();
    return rows;
  };
  EXPECT_FALSE(f.Timer2.isActive());
  EXPECT_EQ(Column(f.List[1], 3), QStringList({"09:00| Saturday, already past", "10:15| First", "10:15| Second",
                                                "11:00| Third line "}));
  EXPECT_EQ(Column(f.List[1], 2), QStringList({"Saturday", "Everyday", "Everyday", "Everyday"}));
  EXPECT_EQ(Selected(f.List[1]), QList<int>({1, 2}));
  EXPECT_EQ(f.Label[1]->text(), "10:15");
  EXPECT_EQ(f.Label[4]->text(), "");
  EXPECT_EQ(f.Label[11]->text(), "2 MESSAGES about this time!!!");
  EXPECT_FALSE(f.Text[0]->isHidden());
  EXPECT_EQ(f.Text[0]->toPlainText(), "First");
  EXPECT_EQ(f.Label[13]->text(), "10:15");

  Tick(Moment("10:15:30"));
  EXPECT_EQ(f.L0->text(), "10:15");
  EXPECT_EQ(f.Label[1]->text(), "10:15") << "due through its whole minute";
  Tick(Moment("10:16:00"));
  EXPECT_EQ(f.Label[1]->text(), "11:00");
  EXPECT_EQ(Selected(f.List[1]), QList<int>{3});
  EXPECT_EQ(Icons(f.List[1]), QList<int>({7, 7, 7, 6}));
  EXPECT_EQ(f.Text[0]->toPlainText(), "Third\nline");
  EXPECT_EQ(f.Label[11]->text(), "");
  Tick(Moment("11:01:00"));
  EXPECT_EQ(f.Label[4]->text(), "All Times from the list are Over.");
  EXPECT_TRUE(f.Text[0]->isHidden());
  EXPECT_TRUE(f.Label[13]->isHidden());
  EXPECT_TRUE(Selected(f.List[1]).isEmpty());
  EXPECT_EQ(tags(), QList<int>({0, 1, 2, 3})) << "the clock moves the marks, it never refills the timeline";
}

// Each advance of the due record brings its row into view, never the row that was due at the load
// (once the first rows, after midnight), and leaves the rows alone while the user reads others.
TEST_F(NotebookWindow, TheTimelineFollowsTheDueRowUnlessTheUserScrolledAway) {
  QByteArray day;  // every ten minutes of the day: 144 rows
  for (int minute = 0; minute < 24 * 60; minute += 10)
    day += QTime(minute / 60, minute % 60).toString("hh:mm").toUtf8() + "*%*00At " + QByteArray::number(minute) + "*%*";
  WriteList(0, day);
  platform::SetClock(Moment("00:00:10"));
  notebook::frmMain& f = Open();
  QTreeWidget* timeline = f.List[1];
  auto inView = [timeline](int row) {
    return timeline->viewport()->rect().intersects(timeline->visualItemRect(timeline->topLevelItem(row)));
  };
  ASSERT_EQ(Selected(timeline), QList<int>{0});
  ASSERT_TRUE(inView(0));
  ASSERT_FALSE(inView(73));
  Tick(Moment("12:01:00"));
  ASSERT_EQ(Selected(timeline), QList<int>{73});
  EXPECT_TRUE(inView(73)) << "the 12:10 row";
  Tick(Moment("12:11:00"));
  EXPECT_TRUE(inView(74));

  timeline->verticalScrollBar()->setValue(0);  // the user goes back to the morning
  Tick(Moment("13:01:00"));
  ASSERT_EQ(Selected(timeline), QList<int>{79});
  EXPECT_EQ(timeline->verticalScrollBar()->value(), 0);
  EXPECT_FALSE(inView(79));

  timeline->scrollToItem(timeline->topLevelItem(79));  // and back to the due row
  Tick(Moment("15:01:00"));
  EXPECT_TRUE(inView(91)) << "followed again";
}

TEST_F(NotebookWindow, ANewDayLoadsItsOwnRecordsAndReopensTheCalendar) {
  WriteSettings({{"lpo2", "1500"}, {"tpo2", "1800"}});
  WriteList(6, "09:00*%*00Saturday only*%*");
  WriteList(7, "08:00*%*00Sunday only*%*");
  notebook::frmMain& f = Open();
  ASSERT_EQ(Column(f.List[1], 3), QStringList{"09:00| Saturday only"});
  f.Calendar->move(0, 0);
  Tick(Moment("23:59:58"));
  Tick(Moment("00:00:00", QDate(2024, 3, 17)));
  EXPECT_EQ(f.Label[2]->text(), "1");
  EXPECT_EQ(f.Label[3]->text(), "20240317");
  EXPECT_EQ(Column(f.List[1], 3), QStringList{"08:00| Sunday only"});
  EXPECT_EQ(f.Label[1]->text(), "08:00");
  EXPECT_EQ(f.Calendar->MonthView1->selectedDate(), QDate(2024, 3, 17));
  EXPECT_EQ(f.Calendar->pos(), QPoint(100, 120)) << "placed again from lpo2 and tpo2";

  // The date set to another weekday outside midnight: the clock, asleep until the next minute, takes
  // the set at once, and the weekday test starts the new day.
  auto* notice = f.Timer1.findChild<platform::ClockSetNotice*>();
  ASSERT_TRUE(notice && f.Timer1.isActive());
  platform::SetClock(Moment("12:00:30", QDate(2024, 3, 16)));
  emit notice->ClockSet();
  EXPECT_EQ(Column(f.List[1], 3), QStringList{"09:00| Saturday only"});
  EXPECT_EQ(f.L0->text(), "12:00");
  EXPECT_EQ(f.Timer1.interval(), 30'000);
}

TEST_F(NotebookWindow, ANewDayWhileTheDayListIsShownLoadsTheCalendarsDateAndTypesTheCaption) {
  WriteList(0, "09:00*%*00Every day*%*");
  notebook::frmMain& f = Open();
  ClickRow(f.List[1], 0);
  ASSERT_TRUE(f.List[1]->isHidden());
  Tick(Moment("00:00:00", QDate(2024, 3, 17)));
  EXPECT_EQ(f.PickedDayMode, -1);
  EXPECT_FALSE(f.List[2]->isHidden());
  EXPECT_EQ(Column(f.List[2], 3), QStringList{"09:00| Every day"});
  EXPECT_EQ(f.List[1]->topLevelItemCount(), 1) << "the timeline is rebuilt while hidden";
  EXPECT_EQ(f.Calendar->windowTitle(), "");
  for (int i = 0; i < 30 && f.Timer3.isActive(); ++i) f.Timer3_Tick();
  EXPECT_EQ(f.Calendar->windowTitle(), "((Today: 17:03:2024))");
  QTest::mouseClick(f.btn[2], Qt::LeftButton);
  EXPECT_EQ(f.Calendar->windowTitle(), "Calendar");
}

TEST_F(NotebookWindow, ATimelineClickOpensThePaneWithEveryRecordOfThatTime) {
  WriteList(0, "10:15*%*00First*%*11:00*%*00Second\r\nline\r\n\r\n*%*11:00*%*00Third*%*");
  notebook::frmMain& f = Open();
  ClickRow(f.List[1], 1);
  EXPECT_TRUE(f.List[1]->isHidden());
  EXPECT_FALSE(f.List[2]->isHidden());
  EXPECT_FALSE(f.Frame1->isHidden());
  EXPECT_EQ(f.PickedDayMode, 0);
  EXPECT_EQ(Selected(f.List[2]), QList<int>({1, 2}));
  EXPECT_EQ(Icons(f.List[2]), QList<int>({7, 1, 7}));
  EXPECT_EQ(f.Text[1]->toPlainText(), "Second\nline");
  EXPECT_EQ(f.Label[14]->text(), "11:00");
  EXPECT_EQ(f.Label[6]->text(), "");
  EXPECT_EQ(f.Label[12]->text(), "2 MESSAGES about this time!!!");
  EXPECT_TRUE(f.Label[11]->isHidden());
  EXPECT_EQ(Selected(f.List[1]), QList<int>{0}) << "the timeline keeps the due record";

  // A key in the day list follows the selection; a time of its own has no count line.
  f.List[2]->setFocus();
  QTest::keyClick(f.List[2], Qt::Key_Home);
  EXPECT_EQ(f.Text[1]->toPlainText(), "First");
  EXPECT_EQ(f.Label[12]->text(), "");

  // The due record advancing meanwhile shows the timeline's count line again.
  Tick(Moment("10:16:00"));
  EXPECT_FALSE(f.Label[11]->isHidden());

  const int calendarLeft = f.Calendar->x();  // the calendar is placed anew after the save
  QTest::mouseClick(f.btn[2], Qt::LeftButton);
  EXPECT_FALSE(f.List[1]->isHidden());
  EXPECT_TRUE(f.List[2]->isHidden());
  EXPECT_EQ(f.List[2]->topLevelItemCount(), 0);
  EXPECT_TRUE(f.Frame1->isHidden());
  EXPECT_EQ(Selected(f.List[1]), QList<int>({1, 2}));
  EXPECT_EQ(f.Label[11]->text(), "2 MESSAGES about this time!!!");
  EXPECT_EQ(folder->setting("lpo2"), QString::number(calendarLeft * 15)) << "the button saved the positions";
}

TEST_F(NotebookWindow, ARightClickOnThePaneBoxCopiesItsText) {
  WriteList(0, "10:15*%*00Copy me\r\nplease*%*");
  notebook::frmMain& f = Open();
  ClickRow(f.List[1], 0);
  QTest::mouseClick(f.Text[1]->viewport(), Qt::RightButton);
  EXPECT_EQ(f.Copy->CopySource, 1);
  f.Copy->mfile->hide();
  f.Copy->mcopyall->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), "Copy me\nplease");
}

TEST_F(NotebookWindow, TheColumnBoxSetsTheWidthsAndOnlyTheMouseWritesTheKey) {
  WriteSettings({{"vfrom1", "0"}});
  notebook::frmMain& f = Open();
  EXPECT_FALSE(f.Check->isChecked());
  EXPECT_EQ(f.List[1]->columnWidth(2), 1) << "hidden by a width of 1, not removed";
  EXPECT_EQ(f.List[1]->columnWidth(3), 9450 / 15);
  QTest::mouseClick(f.Check, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(f.List[2]->columnWidth(2), 2000 / 15);
  EXPECT_EQ(f.List[2]->columnWidth(3), 7450 / 15);
  EXPECT_EQ(folder->setting("vfrom1"), "1");
}

// The window's height is its frame's, title bar included (the offscreen frame is 2 px all round).
TEST_F(NotebookWindow, LayoutFollowsFsrebigAndStaysOnTheScreen) {
  // The offscreen screen is 12000 twips high.
  WriteSettings({{"fsrebig", "1"}, {"tpo", "3000"}});
  notebook::frmMain& tall = Open();
  EXPECT_EQ(tall.frameGeometry().top(), 0);
  EXPECT_EQ(tall.frameGeometry().height(), (12000 - 600) / 15) << "ends 600 twips above the screen's bottom";
  EXPECT_EQ(tall.List[1]->height(), (12000 - 600 - 4305) / 15);
  EXPECT_LE(tall.Check->geometry().bottom(), tall.height()) << "the lowest control in the client area";
  form.reset();
  WriteSettings({{"fsrebig", "0"}, {"tpo", "9000"}, {"lpo", "-500"}});
  notebook::frmMain& compact = Open();
  EXPECT_EQ(compact.frameGeometry().height(), 7600 / 15);
  EXPECT_LE(compact.Check->geometry().bottom(), compact.height());
  EXPECT_EQ(compact.x(), 0);
  EXPECT_EQ(compact.y() * 15, 12000 - compact.frameGeometry().height() * 15 - 600) << "moved up to keep 600 twips free";
}

// On a screen smaller than the window (640 x 480, a scale factor of 2) the window takes the room
// there is, in either layout, and Tab reaches every command, each in sight when it has the focus:
// Tab moves on from the due message's box too.
TEST_F(NotebookWindow, OnAScreenSmallerThanTheWindowTabReachesEveryCommandInSight) {
  const QSize room(620, 380);
  for (const char* tall : {"0", "1"}) {
    SCOPED_TRACE(tall);
    WriteSettings({{"fsrebig", tall}});
    WriteList(0, "10:15*%*00Later*%*");
    notebook::frmMain& f = Open();
    ASSERT_FALSE(f.Text[0]->isHidden());
    support::ExpectFitsRoom(&f, room);
    support::ExpectEveryCommandInSight(&f, {"Menu"});
    EXPECT_EQ(f.Text[0]->toPlainText().toStdString(), "Later") << "Tab was typed into the message";
    form.reset();
  }
}

// A message of megabytes on one line as today's due record: the window opens and draws its rows at
// once, the row showing the start of the message, the due-message box and then the pane the whole
// of it; neither box lays out more than it shows (laid out whole, 5 MB took seconds and the 21 MB
// of the report minutes, deaf to a close).
TEST_F(NotebookWindow, AHugeDueMessageShowsWholeInItsBoxAndThePane) {
  platform::SetClock(Moment("10:15:10"));
  const QString huge = hugetext::OneLine(5'000'000);
  WriteList(0, "10:15*%*00" + huge.toUtf8() + "*%*10:20*%*00Short one*%*");
  notebook::frmMain& f = Open();
  f.grab();
  ASSERT_EQ(f.List[1]->topLevelItemCount(), 2);
  QStyleOptionViewItem option;
  option.initFrom(f.List[1]);
  const QModelIndex row = f.List[1]->model()->index(0, 3);
  EXPECT_LT(f.List[1]->itemDelegate()->sizeHint(option, row).width(), 100000) << "measured from its start";
  ASSERT_TRUE(f.Text[0]->isVisible());
  EXPECT_EQ(f.Text[0]->toPlainText(), huge);
  EXPECT_LT(hugetext::LaidOut(f.Text[0]->document()), hugetext::kInView);
  ClickRow(f.List[1], 0);
  f.grab();
  ASSERT_TRUE(f.Text[1]->isVisible());
  EXPECT_EQ(f.Text[1]->toPlainText(), huge);
  EXPECT_LT(hugetext::LaidOut(f.Text[1]->document()), hugetext::kInView);
}

TEST_F(NotebookWindow, MalformedSettingsTakeTheirDefaults) {
  WriteSettings({{"w1", "Sunday"}, {"lpo", "left"}, {"m2width", "?"}, {"chch", "1,1"}, {"lbgc", "-5"},
                 {"fsrebig", "<missing>"}, {"dd(0)", "<missing>"}});
  WriteList(0, "10:15*%*00Still shown*%*");
  notebook::frmMain& f = Open();
  EXPECT_EQ(Column(f.List[1], 3), QStringList{"10:15| Still shown"});
  EXPECT_EQ(f.Text[0]->width(), 5100 / 15);
}

TEST_F(NotebookWindow, ASavedWeekendChangeReloadsTodayAndASecondApplyDoesNot) {
  WriteList(0, "10:15*%*00Every day*%*10:15*%*00Also every day*%*");
  notebook::frmMain& f = Open();
  ASSERT_EQ(f.Label[11]->text(), "2 MESSAGES about this time!!!");
  WriteIni("w1", "7");  // Saturday is a weekend day now
  f.pActiv();
  EXPECT_EQ(f.List[1]->topLevelItemCount(), 0);
  EXPECT_EQ(f.Label[11]->text(), "") << "no count line under a day without records";
  EXPECT_EQ(f.Label[4]->text(), "");
  EXPECT_TRUE(f.Text[0]->isHidden());
  WriteIni("w1", "0");
  WriteIni("lbgc", "255");
  f.pActiv();
  EXPECT_EQ(f.List[1]->topLevelItemCount(), 2);
  WriteList(0, "10:20*%*00Changed on disk*%*");
  f.pActiv();
  EXPECT_EQ(Column(f.List[1], 3), QStringList({"10:15| Every day", "10:15| Also every day"}))
      << "nothing day-choosing changed";
}

// ---- closing ----

TEST_F(NotebookWindow, ClosingWritesTheViewClosedSignalOnlyOverNothingPending) {
  const struct {
    const char* before;
    const char* after;
  } cases[] = {{"0", "3"}, {"<missing>", "3"}, {"3", "3"}, {"1", "1"}, {"2", "2"}, {"4", "4"}, {"5", "5"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    WriteSettings({{"ediset", c.before}});
    Open().close();
    EXPECT_EQ(folder->setting("ediset"), c.after);
    form.reset();
  }
}

TEST_F(NotebookWindow, OkeyAndTheCloseBoxSaveThePositionsOnce) {
  WriteSettings({{"fsrebig", "0"}});
  notebook::frmMain& f = Open();
  f.move(30, 150);
  f.Calendar->move(60, 75);
  QTest::mouseClick(f.btn[1], Qt::LeftButton);
  EXPECT_EQ(folder->setting("lpo"), "450");
  EXPECT_EQ(folder->setting("tpo"), "2250");
  EXPECT_EQ(folder->setting("lpo2"), "900");
  EXPECT_EQ(folder->setting("tpo2"), "1125");
  EXPECT_EQ(f.PositionsSaved, "1");
  form.reset();

  notebook::frmMain& g = Open();
  EXPECT_EQ(g.pos(), QPoint(30, 150)) << "the next run opens where the last one closed";
  EXPECT_EQ(g.Calendar->pos(), QPoint(60, 75));
  g.move(20, 45);
  g.close();
  EXPECT_EQ(folder->setting("lpo"), "300");
  EXPECT_EQ(folder->setting("ediset"), "3");
}

// Closed on a full disk, Notebook leaves the settings file as it was, byte for byte, and says once
// what was lost.
TEST_F(NotebookWindow, ClosedOnAFullDiskLeavesTheSettingsAsTheyWereAndSaysSoOnce) {
  notebook::frmMain& f = Open();
  f.move(20, 45);
  const QByteArray stored = folder->readFile("Brovik_Studio.INI");
  {
    const harness::FileSizeLimit full(256);
    f.close();
  }
  EXPECT_EQ(folder->readFile("Brovik_Studio.INI"), stored);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].startsWith("The settings file could not be written:\n" + SettingsFile));
  EXPECT_TRUE(boxes[0].endsWith(common::kPositionsNotSaved));
}

// Another program stopped amid its settings write: "Okey" waits for the file once, the window going
// on meanwhile, then says who kept the file and what was lost, and the program ends.
TEST_F(NotebookWindow, OkeyWhileAnotherProgramKeepsTheSettingsFileWaitsOnceWithTheWindowLive) {
  constexpr int kLimit = harness::SettingsHeld::kLimitMs;
  notebook::frmMain& f = Open();
  bool ended = false;
  f.OnEnded = [&] { ended = true; };
  const QByteArray stored = folder->readFile("Brovik_Studio.INI");
  harness::SettingsHeld held(folder->path());
  ASSERT_TRUE(held.Stopped());
  const harness::Waited w = harness::WaitLive(
      [&] { QTest::mouseClick(f.btn[1], Qt::LeftButton); }, [&] { return ended; }, 4 * kLimit, [&] {
        EXPECT_TRUE(f.isVisible() && f.isEnabled());
        EXPECT_FALSE(ended);
      });
  ASSERT_TRUE(w.ended);
  harness::ExpectStayedLive(w);
  EXPECT_GE(w.ms, kLimit);
  EXPECT_LT(w.ms, 2 * kLimit) << "one wait for the whole close";
  EXPECT_EQ(folder->readFile("Brovik_Studio.INI"), stored);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].contains(SettingsFile));
  EXPECT_TRUE(boxes[0].contains("Another program is writing the settings file")) << boxes[0].toStdString();
  EXPECT_TRUE(boxes[0].endsWith(common::kPositionsNotSaved));
}

TEST_F(NotebookWindow, AddEditStartsTheEditorAndLeavesTheChangeSignalToIt) {
  // Tavrino, waiting since it started Notebook, must go on waiting for the Editor's save ("2"):
  // a "3" from Notebook would end that wait before the save.
  WriteSettings({{"ediset", "0"}});
  int ended = 0;
  notebook::frmMain& f = Open();
  f.OnEnded = [&] { ++ended; };
  f.move(30, 150);
  QTest::mouseClick(f.btn[0], Qt::LeftButton);
  ASSERT_TRUE(harness::WaitUntil([&] { return folder->started().contains("Editor"); }, 3000));
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(folder->setting("ediset"), "0");
  EXPECT_EQ(folder->setting("lpo"), "450") << "the positions are saved as on every way out";
}

TEST_F(NotebookWindow, AnEditorThatCannotStartLeavesNotebookOpen) {
  QFile::remove(folder->file("Editor"));
  int ended = 0;
  notebook::frmMain& f = Open();
  f.OnEnded = [&] { ++ended; };
  QTest::mouseClick(f.btn[0], Qt::LeftButton);
  EXPECT_EQ(boxes, QStringList{"The program \"Editor\" could not be started."});
  EXPECT_EQ(ended, 0);
}

TEST_F(NotebookWindow, TheMenuItemsAndExit) {
  int ended = 0;
  notebook::frmMain& f = Open();
  f.OnEnded = [&] { ++ended; };
  QStringList captions;
  for (const QAction* a : f.mnuMenu->actions()) captions << a->text();
  const QString blanks(25, ' ');
  EXPECT_EQ(captions, QStringList({"Activate when Windows start", "Settings", "About", "Help" + blanks + "(F1)", "",
                                   "Exit" + blanks + "(esc)"}));
  f.move(30, 150);
  f.mnuExit->trigger();
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(folder->setting("ediset"), "3");
  EXPECT_EQ(folder->setting("lpo"), "450") << "closed without a button: the close saves the positions";
}

// The Esc that ends the calendar's year box is that box's, however the press and release fall.
TEST_F(NotebookWindow, EscClosesFromTheWindowAndTheCalendarOnlyAfterItsOwnPress) {
  for (bool fromCalendar : {false, true}) {
    SCOPED_TRACE(fromCalendar);
    WriteSettings({{"ediset", "0"}});
    int ended = 0;
    notebook::frmMain& f = Open();
    f.OnEnded = [&] { ++ended; };
    QWidget* target = fromCalendar ? static_cast<QWidget*>(f.Calendar->MonthView1) : f.List[1];
    QTest::keyRelease(target, Qt::Key_Escape);
    EXPECT_EQ(ended, 0) << "the window closes only after its own press";
    QTest::mouseClick(f.Calendar->MonthView1->findChild<QWidget*>("qt_calendar_yearbutton"), Qt::LeftButton);
    QWidget* year = f.Calendar->MonthView1->findChild<QWidget*>("qt_calendar_yearedit");
    ASSERT_TRUE(year->isVisible());
    QTest::keyClick(year, Qt::Key_Escape);
    EXPECT_FALSE(year->isVisible());
    EXPECT_EQ(ended, 0) << "the year box took the Esc";
    QTest::keyClick(target, Qt::Key_Escape);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(folder->setting("ediset"), "3");
    form.reset();
  }
}

}  // namespace

namespace {

// The dialog goes with its host, as in the Editor and Calmoro: only its Cancel rewrites the message
// file, which a message window may be about to read.
TEST_F(NotebookWindow, ClosedWhileHiddenBehindTheSettingsItEndsAndLeavesTheMessageFile) {
  folder->writeFile("m.rdf", "a message on its way");
  notebook::frmMain& f = Open();
  int ended = 0;
  f.OnEnded = [&ended] { ++ended; };
  f.mnuSett->trigger();
  ASSERT_FALSE(f.isVisible());
  f.close();
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(folder->readFile("m.rdf"), "a message on its way");
  EXPECT_FALSE(f.isVisible() || f.Calendar->isVisible()) << "not shown again on its way out";
}

TEST_F(NotebookWindow, SettingsHideBothWindowsAndSaveBringsThemBackSwept) {
  WriteSettings({{"ediset", "0"}});
  notebook::frmMain& f = Open();
  f.mnuSett->trigger();
  ASSERT_NE(f.Selection2, nullptr);
  EXPECT_TRUE(f.Selection2->isVisible());
  EXPECT_FALSE(f.isVisible());
  EXPECT_FALSE(f.Calendar->isVisible());
  QTest::mouseClick(f.Selection2->btn[0], Qt::LeftButton);  // Save
  EXPECT_EQ(ReadIni("ediset"), "1");
  EXPECT_TRUE(f.isVisible());
  EXPECT_TRUE(f.Calendar->isVisible());
  EXPECT_FALSE(f.isEnabled()) << "behind the progress sweep";
}

}  // namespace
