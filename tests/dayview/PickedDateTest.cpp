// The records of a date picked in Notebook's calendar window, with the calendar filters.
#include "tests/dayview/NotebookFixture.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QLabel>

#include "dayview/CalendarDateBox.h"

namespace {

class PickedDate : public NotebookFixture {
 protected:
  notebook::frmMain& Pick(const QDate& date) {
    form->Calendar->MonthView1->setSelectedDate(date);
    return *form;
  }
};

// Each case writes its settings before Open, so the filters are read when the form loads; the
// form.reset at the end of the loop lets the next Open start again from the new settings. The
// expected rows stand in time order, whichever list file they came from, and the Special record at
// 08:00 is in every case.
TEST_F(PickedDate, ShowsTheDatesRecordsWithTheCalendarFilters) {
  // Friday 2024-03-22: Everyday records, the Friday list (kind 5) and a Special day.
  WriteList(0, "09:00*%*00Every day*%*");
  WriteList(5, "11:00*%*00Friday meeting*%*");
  WriteList(8, "202403220800*%*00Special*%*");
  // The three strings are written to the settings file as they stand. In the cases, hidee drops
  // the Everyday record, hidew drops the Friday list, and w1 of 6 drops the Everyday record as
  // hidee does.
  const struct {
    const char* hidee;
    const char* hidew;
    const char* w1;
    QStringList shown;
  } cases[] = {{"0", "0", "0", {"08:00| Special", "09:00| Every day", "11:00| Friday meeting"}},
               {"1", "0", "0", {"08:00| Special", "11:00| Friday meeting"}},
               {"0", "1", "0", {"08:00| Special", "09:00| Every day"}},
               {"1", "1", "0", {"08:00| Special"}},
               {"0", "0", "6", {"08:00| Special", "11:00| Friday meeting"}}};
  for (const auto& c : cases) {
    // The trace joins the three flags, so the w1 case reads "006".
    SCOPED_TRACE(testing::Message() << c.hidee << c.hidew << c.w1);
    WriteSettings({{"hidee", c.hidee}, {"hidew", c.hidew}, {"w1", c.w1}});
    Open();
    notebook::frmMain& f = Pick(QDate(2024, 3, 22));
    EXPECT_EQ(Column(f.List[2], 3), c.shown);
    EXPECT_EQ(f.PickedDayMode, -1);
    // Whatever the filters, a pick leaves the timeline list hidden and the pane frame shown. No
    // message text opens until a row is clicked.
    EXPECT_TRUE(f.List[1]->isHidden());
    EXPECT_FALSE(f.Frame1->isHidden()) << "the pane holds only \" Back to TimeLine\"";
    EXPECT_TRUE(f.Text[1]->isHidden());
    EXPECT_EQ(f.Label[6]->text(), "");
    form.reset();
  }
}

TEST_F(PickedDate, ASpecialDayShowsInAVacationThatCoversEveryDate) {
  // The vacation flags are all set, and the start month and day equal the end, which puts every
  // date inside the period.
  WriteSettings({{"chch", "1,1,1,1,1,1"}, {"mm(0)", "4"}, {"dd(0)", "7"}, {"mm(1)", "4"}, {"dd(1)", "7"}});
  WriteList(0, "09:00*%*00Every day*%*");
  WriteList(9, "03220900*%*00Each year*%*");
  WriteList(8, "202403221000*%*00Special*%*");
  Open();
  // Only the Special record shows. The vacation leaves out the every-day list (0) and the yearly
  // list (9), but not list 8.
  EXPECT_EQ(Column(Pick(QDate(2024, 3, 22)).List[2], 3), QStringList{"10:00| Special"});
}

TEST_F(PickedDate, ARowOpensInThePaneWithItsTimeFellows) {
  // The Monthly text ends in blank lines, which the pane drops: Text[1] shows "Monthly" alone.
  WriteList(10, "220900*%*00Monthly\r\n\r\n*%*220900*%*00Also at nine*%*221200*%*00Noon*%*");
  // The 08:00 record of this list sorts first, ahead of the three rows of the 22nd.
  WriteList(11, "090800*%*00Nine before the end*%*");  // 31 - 9 = the 22nd
  notebook::frmMain& f = Open();
  Pick(QDate(2024, 3, 22));
  // This is an ASSERT because the row indices below rest on this order: the last-day record first,
  // then 09:00 twice, then 12:00.
  ASSERT_EQ(Column(f.List[2], 2), QStringList({"LD of month -9", "Each month", "Each month", "Each month"}));
  // Clicking row 1 (Monthly, 09:00) opens it in the pane and selects every row of the same time,
  // rows 1 and 2. The count line names both.
  ClickRow(f.List[2], 1);
  EXPECT_EQ(f.Text[1]->toPlainText(), "Monthly");
  EXPECT_FALSE(f.Text[1]->isHidden());
  EXPECT_EQ(f.Label[14]->text(), "09:00");
  EXPECT_EQ(Selected(f.List[2]), QList<int>({1, 2}));
  EXPECT_EQ(Icons(f.List[2]), QList<int>({7, 1, 7, 7}));
  EXPECT_EQ(f.Label[12]->text(), "2 MESSAGES about this time!!!");
  // Row 3 is alone at 12:00, so the count line is cleared rather than counting one.
  ClickRow(f.List[2], 3);
  EXPECT_EQ(f.Text[1]->toPlainText(), "Noon");
  EXPECT_EQ(f.Label[12]->text(), "");
}

TEST_F(PickedDate, ADateWithoutRecordsAndTheWayBack) {
  WriteList(0, "10:15*%*00Today*%*");
  notebook::frmMain& f = Open();
  // hidee is turned on only after the form loaded, and pActiv runs again. Today's Everyday record
  // still stays due below, as the calendar filters act on picked dates only.
  WriteSettings({{"hidee", "1"}});
  f.pActiv();
  Pick(QDate(2024, 3, 29));
  // 29 March is a Friday with no Friday list written, and hidee is on, so nothing is left to show.
  EXPECT_EQ(f.List[2]->topLevelItemCount(), 0);
  EXPECT_FALSE(f.Frame1->isHidden());
  // List_Click on an empty list must neither fail nor change the pane.
  f.List_Click(2);  // nothing to click: nothing happens
  // btn[2] is the pane's way back to the timeline, which shows again with its first row selected.
  QTest::mouseClick(f.btn[2], Qt::LeftButton);
  EXPECT_EQ(f.Calendar->MonthView1->selectedDate(), QDate(2024, 3, 16)) << "the calendar is back on today";
  EXPECT_FALSE(f.List[1]->isHidden());
  EXPECT_EQ(Selected(f.List[1]), QList<int>{0});
  EXPECT_EQ(f.Label[1]->text(), "10:15") << "today's due record is untouched by the picked day";
  EXPECT_FALSE(f.Label[13]->isHidden());
}

// Digits typed into the calendar's days pick the date they spell, day first as the suite writes
// dates, or are refused and the calendar keeps its date. Qt's own box read the month as a name:
// "0" gave 1 January 0001, "2922023" 29 December 2023, "28021900" 25 November 4714 BC.
TEST_F(PickedDate, TypedDigitsPickTheDateTheySpellOrNone) {
  notebook::frmMain& f = Open();
  QCalendarWidget* calendar = f.Calendar->MonthView1;
  // The day grid is the calendar's QAbstractItemView child. Keys are sent there, where the user
  // types.
  QWidget* days = calendar->findChild<QAbstractItemView*>();
  ASSERT_TRUE(days);
  // Every case starts from 16 March, so a refused entry shows as the calendar still on that date.
  const QDate shown(2024, 3, 16);
  const struct {
    const char* typed;
    // Entries with no year, like "2802", or with the day alone, like "5", take what is missing
    // from the shown date, 2024 and March. "2922023" has seven digits and is refused, as are 29
    // February 2023 and 31 April.
    QDate picked;  // null: refused
  } cases[] = {{"20032024", {2024, 3, 20}}, {"28021900", {1900, 2, 28}}, {"31129999", {9999, 12, 31}},
               {"01010001", {1, 1, 1}},     {"29022024", {2024, 2, 29}}, {"2802", {2024, 2, 28}},
               {"5", {2024, 3, 5}},         {"20.3.2024", {2024, 3, 20}}, {"0", {}},
               {"2922023", {}},             {"29022023", {}},             {"31042024", {}},
               {"00000000", {}},            {"1313", {}},                 {"15/03/24", {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    calendar->setSelectedDate(shown);
    // A taken date writes yyyyMMdd into Label[9], so the marker still being there shows a refused
    // entry reached nothing.
    f.Label[9]->setText("untouched");
    days->setFocus();
    QTest::keyClicks(days, c.typed);
    QTest::keyClick(days, Qt::Key_Return);
    // A null date in a case means refused, so the calendar must still show the date it started on.
    const QDate expected = c.picked.isNull() ? shown : c.picked;
    // The dates are compared as ISO strings so a failure prints readable dates.
    EXPECT_EQ(calendar->selectedDate().toString(Qt::ISODate).toStdString(), expected.toString(Qt::ISODate).toStdString());
    EXPECT_EQ(f.Label[9]->text().toStdString(), c.picked.isNull() ? "untouched" : c.picked.toString("yyyyMMdd").toStdString());
  }
}

// The box at work: Backspace takes a key back, a pause takes the date as Enter does, Esc closes the
// box and leaves the calendar and Notebook as they were.
TEST_F(PickedDate, TheDateBoxTakesBackAKeyTakesAPauseAndEsc) {
  notebook::frmMain& f = Open();
  QCalendarWidget* calendar = f.Calendar->MonthView1;
  QWidget* days = calendar->findChild<QAbstractItemView*>();
  // The box is found by its object name and read as a QLabel.
  QWidget* box = calendar->findChild<QWidget*>("DateBox");
  ASSERT_TRUE(days && box);
  days->setFocus();
  QTest::keyClicks(days, "2103");
  EXPECT_TRUE(box->isVisibleTo(calendar));
  EXPECT_EQ(static_cast<QLabel*>(box)->text(), "21/03");
  // Backspace takes back the "3", so "42025" follows "210". That spells "21042025", shown as
  // 21/04/2025.
  QTest::keyClick(days, Qt::Key_Backspace);
  QTest::keyClicks(days, "42025");
  EXPECT_EQ(static_cast<QLabel*>(box)->text(), "21/04/2025");
  // No Enter is sent: the date must be taken after the pause alone.
  EXPECT_TRUE(QTest::qWaitFor([&] { return calendar->selectedDate() == QDate(2025, 4, 21); }, 5000));
  EXPECT_FALSE(box->isVisibleTo(calendar));
  EXPECT_EQ(f.Label[9]->text(), "20250421");

  QTest::keyClicks(days, "01012000");
  QTest::keyClick(days, Qt::Key_Escape);
  EXPECT_FALSE(box->isVisibleTo(calendar));
  // Waiting past kTakeAfterMs shows that the "01012000" dropped by Esc is not taken late by the
  // pause.
  QTest::qWait(dayview::CalendarDateBox::kTakeAfterMs + 300);
  EXPECT_EQ(calendar->selectedDate(), QDate(2025, 4, 21));
  EXPECT_TRUE(f.isVisible()) << "the Esc that closed the box closes no window";
}

}  // namespace
