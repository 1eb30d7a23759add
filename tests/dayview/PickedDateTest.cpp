// The records of a date picked in Notebook's calendar window, with the calendar filters.
#include "tests/dayview/NotebookFixture.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QRegularExpression>

namespace {

class PickedDate : public NotebookFixture {
 protected:
  notebook::frmMain& Pick(const QDate& date) {
    form->Calendar->MonthView1->setSelectedDate(date);
    return *form;
  }
};

TEST_F(PickedDate, ShowsTheDatesRecordsWithTheCalendarFilters) {
  // Friday 2024-03-22: Everyday records, the Friday list (kind 5) and a Special day.
  WriteList(0, "09:00*%*00Every day*%*");
  WriteList(5, "11:00*%*00Friday meeting*%*");
  WriteList(8, "202403220800*%*00Special*%*");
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
    SCOPED_TRACE(testing::Message() << c.hidee << c.hidew << c.w1);
    WriteSettings({{"hidee", c.hidee}, {"hidew", c.hidew}, {"w1", c.w1}});
    Open();
    notebook::frmMain& f = Pick(QDate(2024, 3, 22));
    EXPECT_EQ(Column(f.List[2], 3), c.shown);
    EXPECT_EQ(f.PickedDayMode, -1);
    EXPECT_TRUE(f.List[1]->isHidden());
    EXPECT_FALSE(f.Frame1->isHidden()) << "the pane holds only \" Back to TimeLine\"";
    EXPECT_TRUE(f.Text[1]->isHidden());
    EXPECT_EQ(f.Label[6]->text(), "");
    form.reset();
  }
}

TEST_F(PickedDate, ASpecialDayShowsInAVacationThatCoversEveryDate) {
  WriteSettings({{"chch", "1,1,1,1,1,1"}, {"mm(0)", "4"}, {"dd(0)", "7"}, {"mm(1)", "4"}, {"dd(1)", "7"}});
  WriteList(0, "09:00*%*00Every day*%*");
  WriteList(9, "03220900*%*00Each year*%*");
  WriteList(8, "202403221000*%*00Special*%*");
  Open();
  EXPECT_EQ(Column(Pick(QDate(2024, 3, 22)).List[2], 3), QStringList{"10:00| Special"});
}

TEST_F(PickedDate, ARowOpensInThePaneWithItsTimeFellows) {
  WriteList(10, "220900*%*00Monthly\r\n\r\n*%*220900*%*00Also at nine*%*221200*%*00Noon*%*");
  WriteList(11, "090800*%*00Nine before the end*%*");  // 31 - 9 = the 22nd
  notebook::frmMain& f = Open();
  Pick(QDate(2024, 3, 22));
  ASSERT_EQ(Column(f.List[2], 2), QStringList({"LD of month -9", "Each month", "Each month", "Each month"}));
  ClickRow(f.List[2], 1);
  EXPECT_EQ(f.Text[1]->toPlainText(), "Monthly");
  EXPECT_FALSE(f.Text[1]->isHidden());
  EXPECT_EQ(f.Label[14]->text(), "09:00");
  EXPECT_EQ(Selected(f.List[2]), QList<int>({1, 2}));
  EXPECT_EQ(Icons(f.List[2]), QList<int>({7, 1, 7, 7}));
  EXPECT_EQ(f.Label[12]->text(), "2 MESSAGES about this time!!!");
  ClickRow(f.List[2], 3);
  EXPECT_EQ(f.Text[1]->toPlainText(), "Noon");
  EXPECT_EQ(f.Label[12]->text(), "");
}

TEST_F(PickedDate, ADateWithoutRecordsAndTheWayBack) {
  WriteList(0, "10:15*%*00Today*%*");
  notebook::frmMain& f = Open();
  WriteSettings({{"hidee", "1"}});
  f.pActiv();
  Pick(QDate(2024, 3, 29));
  EXPECT_EQ(f.List[2]->topLevelItemCount(), 0);
  EXPECT_FALSE(f.Frame1->isHidden());
  f.List_Click(2);  // nothing to click: nothing happens
  QTest::mouseClick(f.btn[2], Qt::LeftButton);
  EXPECT_EQ(f.Calendar->MonthView1->selectedDate(), QDate(2024, 3, 16)) << "the calendar is back on today";
  EXPECT_FALSE(f.List[1]->isHidden());
  EXPECT_EQ(Selected(f.List[1]), QList<int>{0});
  EXPECT_EQ(f.Label[1]->text(), "10:15") << "today's due record is untouched by the picked day";
  EXPECT_FALSE(f.Label[13]->isHidden());
}

// A date typed into the calendar (the keys go to its date editor) stays among the dates whose key
// is eight digits, the dates a list file can name; "28021900" once landed on 25 November 4714 BC.
TEST_F(PickedDate, ATypedDateStaysAmongTheDatesAListFileCanName) {
  notebook::frmMain& f = Open();
  QCalendarWidget* calendar = f.Calendar->MonthView1;
  EXPECT_EQ(calendar->minimumDate(), QDate(1, 1, 1));
  EXPECT_EQ(calendar->maximumDate(), QDate(9999, 12, 31));
  QWidget* days = calendar->findChild<QAbstractItemView*>();
  ASSERT_TRUE(days);
  days->setFocus();
  for (const char* typed : {"28021900", "2802", "31129999", "01010001"}) {
    SCOPED_TRACE(typed);
    calendar->setSelectedDate(QDate(2024, 3, 16));
    QTest::keyClicks(days, typed);
    QTest::keyClick(days, Qt::Key_Return);
    const QDate picked = calendar->selectedDate();
    EXPECT_TRUE(picked.isValid() && picked.year() >= 1 && picked.year() <= 9999) << picked.year();
    EXPECT_TRUE(QRegularExpression("^\\d{8}$").match(f.Label[9]->text()).hasMatch()) << f.Label[9]->text().toStdString();
  }
}

}  // namespace
