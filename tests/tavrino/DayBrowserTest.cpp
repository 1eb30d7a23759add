// The day browser: a timeline row in the message pane, the records of a picked date, " Back to
// TimeLine" and the typing of the calendar caption.
#include <QTest>

#include "dayview/cal.h"
#include "platform/clock.h"
#include "tavrino/TavrinoState.h"
#include "tavrino/frmTestOnly.h"
#include "tests/tavrino/TavrinoFixture.h"

namespace {

// Each test opens Tavrino through the fixture and reads the day browser's widgets directly:
// List[1] is the timeline, List[2] the list of a picked time or date, and Text[1] with the Label
// array make up the message pane.
class DayBrowser : public TavrinoFixture {
 protected:
  // The Actions window in view, as the launcher's "Actions" shows it.
  frmMain& OpenShown() {
    frmMain& f = Open();
    QTest::mouseClick(f.Launcher->btnd[2], Qt::LeftButton);
    return f;
  }
  static void ClickRow(QTreeWidget* list, int row) {
    // The click goes to the centre of the row's rectangle in the viewport, through the same mouse
    // handling as a user's click, rather than selecting the item in code.
    const QRect r = list->visualItemRect(list->topLevelItem(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
  }
  static QList<int> Selected(QTreeWidget* list) {
    QList<int> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      if (list->topLevelItem(i)->isSelected()) rows << i;
    return rows;
  }
  // The icon is the integer kept under Qt::UserRole in column 0 of each row.
  static QList<int> Icons(QTreeWidget* list) {
    QList<int> icons;
    for (int i = 0; i < list->topLevelItemCount(); ++i) icons << list->topLevelItem(i)->data(0, Qt::UserRole).toInt();
    return icons;
  }
  // Column 3 holds the message text with its time in front, as in "11:05| First".
  static QStringList Messages(QTreeWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i) texts << list->topLevelItem(i)->text(3);
    return texts;
  }
  // kind picks the file, so kind 5 writes list5.rdf; a line end is added after the records.
  void WriteList(int kind, const QByteArray& records) { folder->writeFile(QString("list%1.rdf").arg(kind), records + "\r\n"); }
};

// The first two records share the time 11:00 and the third has 12:00, so clicking row 1 selects
// both 11:00 rows in the pane and counts them in Label[12].
TEST_F(DayBrowser, TimelineRowShowsItsRecordAndTheOthersOfItsTimeInThePane) {
  WriteEveryday({{"11:00", "11:05", "First"}, {"11:00", "11:10", "Second\r\nline\r\n"}, {"12:00", "12:00", "Third"}});
  frmMain& f = OpenShown();
  ASSERT_EQ(f.List[1]->topLevelItemCount(), 3);
  ASSERT_EQ(Selected(f.List[1]), QList<int>{0}) << "the due record";

  ClickRow(f.List[1], 1);
  EXPECT_TRUE(f.List[1]->isHidden());
  EXPECT_FALSE(f.List[2]->isHidden());
  EXPECT_FALSE(f.Frame1->isHidden());
  EXPECT_EQ(PickedDayMode, 0);
  // Each CR LF in the list's text becomes one space, the trailing one included, while Text[1]
  // keeps the lines and drops the last line end.
  EXPECT_EQ(Messages(f.List[2]), QStringList({"11:05| First", "11:10| Second line ", "12:00| Third"}));
  EXPECT_EQ(Selected(f.List[2]), QList<int>({0, 1}));
  // The clicked row gets icon 1 and every other row 7, even the other 11:00 record.
  EXPECT_EQ(Icons(f.List[2]), QList<int>({7, 1, 7}));
  EXPECT_EQ(f.Label[6]->text(), "When the time is: 11:00 the computer will show a message:");
  // Label[14] shows the clicked record's second time, 11:10, not the 11:00 it shares with the
  // first record.
  EXPECT_EQ(f.Label[14]->text(), "11:10");
  EXPECT_FALSE(f.Label[14]->isHidden());
  EXPECT_EQ(f.Text[1]->toPlainText(), "Second\nline");
  EXPECT_EQ(f.Label[12]->text(), "2 MESSAGES about this time!!!");
  EXPECT_FALSE(f.Label[12]->isHidden());
  EXPECT_TRUE(f.Label[11]->isHidden());
  EXPECT_EQ(Selected(f.List[1]), QList<int>{0}) << "the timeline keeps the due record";

  // The arrow keys follow the selection; a time of its own has no count line.
  f.List[2]->setFocus();
  // End moves to row 2, the only 12:00 record, so the pane follows it and the count line hides.
  QTest::keyClick(f.List[2], Qt::Key_End);
  EXPECT_EQ(f.Label[6]->text(), "When the time is: 12:00 the computer will show a message:");
  EXPECT_EQ(f.Text[1]->toPlainText(), "Third");
  EXPECT_EQ(Selected(f.List[2]), QList<int>{2});
  EXPECT_TRUE(f.Label[12]->isHidden());
}

TEST_F(DayBrowser, PickedDateShowsItsRecordsWithTheCalendarFilters) {
  // Friday 2024-03-22: Everyday records and the Friday list (kind 5).
  WriteEveryday({{"09:00", "09:00", "Every day"}});
  WriteList(5, "11:0011:00*%*shm00Friday meeting*%*");
  // hidee drops the Everyday records and hidew drops the list of the date's weekday; with both set
  // the list is empty and no row is clicked.
  const struct {
    const char* hidee;
    const char* hidew;
    QStringList shown;
  } cases[] = {{"0", "0", {"09:00| Every day", "11:00| Friday meeting"}},
               {"1", "0", {"11:00| Friday meeting"}},
               {"0", "1", {"09:00| Every day"}},
               {"1", "1", {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hidee << c.hidew);
    WriteSettings({{"hidee", c.hidee}, {"hidew", c.hidew}});
    frmMain& f = OpenShown();
    f.Calendar->MonthView1->setSelectedDate(QDate(2024, 3, 22));
    EXPECT_EQ(Messages(f.List[2]), c.shown);
    EXPECT_EQ(PickedDayMode, -1);
    EXPECT_TRUE(f.List[1]->isHidden());
    EXPECT_FALSE(f.Frame1->isHidden()) << "the pane holds only \" Back to TimeLine\"";
    EXPECT_TRUE(f.Text[1]->isHidden());
    // Until a row is clicked, the pane shows no message and no time.
    EXPECT_EQ(f.Label[6]->text(), "");
    EXPECT_EQ(f.HostList(0)->topLevelItemCount(), 1) << "today's list keeps its records";
    if (!c.shown.isEmpty()) {
      const QString last = c.shown.last();
      ClickRow(f.List[2], c.shown.size() - 1);
      EXPECT_FALSE(f.Text[1]->isHidden());
      // The part of the clicked row's text after "| " is its message, and its first five
      // characters are its time.
      EXPECT_EQ(f.Text[1]->toPlainText(), last.section("| ", 1));
      EXPECT_EQ(f.Label[6]->text(), "When the time is: " + last.left(5) + " the computer will show a message:");
    }
    form.reset();
    // PickedDayMode is read as a global, not from the form, so it is reset with the other Tavrino
    // state before the next case.
    ResetTavrinoState();
  }
}

// The test goes from the timeline to a time's pane and then to 2 April. btn[2] must undo both,
// bringing back the timeline with its due record, today on the calendar and the calendar's own
// caption.
TEST_F(DayBrowser, BackToTimeLineReturnsToTheTimelineWithTheDueRecordUnchanged) {
  // lpo and lpo2 start absent; after the return, neither reads back as "?".
  WriteSettings({{"lpo", "<missing>"}, {"lpo2", "<missing>"}});
  WriteEveryday({{"11:00", "11:05", "First"}, {"12:00", "12:00", "Second"}});
  frmMain& f = OpenShown();
  const QString due = f.Label[1]->text();
  ASSERT_EQ(due, "11:00");
  ClickRow(f.List[1], 1);
  f.Calendar->MonthView1->setSelectedDate(QDate(2024, 4, 2));
  ASSERT_EQ(PickedDayMode, -1);

  QTest::mouseClick(f.btn[2], Qt::LeftButton);
  EXPECT_FALSE(f.List[1]->isHidden());
  EXPECT_TRUE(f.List[2]->isHidden());
  EXPECT_EQ(f.List[2]->topLevelItemCount(), 0);
  EXPECT_TRUE(f.Frame1->isHidden());
  EXPECT_TRUE(f.Label[12]->isHidden());
  EXPECT_FALSE(f.Label[11]->isHidden());
  EXPECT_EQ(Selected(f.List[1]), QList<int>{0});
  EXPECT_EQ(f.Label[1]->text(), due);
  EXPECT_EQ(f.Calendar->MonthView1->selectedDate(), QDate(2024, 3, 16)) << "the calendar is back on today";
  EXPECT_TRUE(f.Calendar->isVisible());
  EXPECT_EQ(f.Calendar->windowTitle(), "Calendar");
  EXPECT_EQ(f.windowTitle(), "   ACTIONS");
  for (const char* key : {"lpo", "lpo2"}) EXPECT_NE(Setting(key), "?") << key;
  EXPECT_EQ(PickedDayMode, -1) << "left to the next view change";
}

// A reload while a date is picked empties the calendar caption and starts Timer3 at 300 ms, and
// each tick types one more letter of the caption.
TEST_F(DayBrowser, ReloadInThePickedDayViewTypesTodayIntoTheCalendarCaption) {
  WriteEveryday({{"11:00", "11:00", "Today"}});
  frmMain& f = OpenShown();
  f.Calendar->MonthView1->setSelectedDate(QDate(2024, 3, 20));
  f.StartNewDay();
  ASSERT_TRUE(f.Timer3.isActive());
  EXPECT_EQ(f.Timer3.interval(), 300);
  f.Timer3.setInterval(3600000);  // the test ticks it; a real tick in between would type twice
  EXPECT_EQ(f.Calendar->windowTitle(), "");
  EXPECT_EQ(f.List[2]->topLevelItemCount(), 1) << "the picked date is loaded again";
  for (int i = 0; i < 3; ++i) f.Timer3_Tick();
  EXPECT_EQ(f.Calendar->windowTitle(), "Tod");

  // " Back to TimeLine" in the middle: the typing goes on after "Calendar", then starts afresh.
  QTest::mouseClick(f.btn[2], Qt::LeftButton);
  EXPECT_EQ(f.Calendar->windowTitle(), "Calendar");
  int ticks = 0;
  // The loop ends when Timer3 stops by itself at the end of the typing; the cap of 100 ticks keeps
  // a timer that never stops from hanging the test.
  while (f.Timer3.isActive() && ticks < 100) {
    f.Timer3_Tick();
    ++ticks;
  }
  EXPECT_EQ(ticks, 14 + 17);
  // The caption gives the date as day:month:year.
  EXPECT_EQ(f.Calendar->windowTitle(), "((Today: 16:03:2024))");
}

// The caption names the day that begins, not the one that ended: the clock crosses midnight while
// a picked date shows, and the minute tick finds the new day.
TEST_F(DayBrowser, MidnightInThePickedDayViewTypesTheNewDateIntoTheCalendarCaption) {
  // The clock starts one second before midnight, so the next setting of the clock crosses into 17
  // March.
  platform::SetClock(QDateTime(QDate(2024, 3, 16), QTime(23, 59, 59)));
  WriteEveryday({{"11:00", "11:00", "Every day"}});
  frmMain& f = OpenShown();
  f.Calendar->MonthView1->setSelectedDate(QDate(2024, 3, 20));
  ASSERT_EQ(f.List[2]->topLevelItemCount(), 1);

  platform::SetClock(QDateTime(QDate(2024, 3, 17), QTime(0, 0, 1)));
  // Timer1_Tick is called by hand in place of the timer, and it must start Timer3 once it finds
  // the new date.
  f.Timer1_Tick();
  ASSERT_TRUE(f.Timer3.isActive()) << "the new day was not seen";
  f.Timer3.setInterval(3600000);  // the test ticks it
  for (int ticks = 0; f.Timer3.isActive() && ticks < 100; ++ticks) f.Timer3_Tick();
  EXPECT_EQ(f.Calendar->windowTitle(), "((Today: 17:03:2024))");
}

}  // namespace
