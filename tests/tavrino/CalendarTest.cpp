// The calendar window and the copy menu of the message boxes.
#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "dayview/CopyMenu.h"
#include "dayview/cal.h"
#include "tavrino/TavrinoState.h"
#include "tests/tavrino/TavrinoFixture.h"

namespace {

class Calendar : public TavrinoFixture {};

// Picking a date fills List[2] with that day's records and hides the timeline List[1]. Label[8]
// holds the weekday counted from Sunday as 1, so Friday 22 March gives 6 and Sunday 24 gives 1.
// Label[9] holds the date as yyyyMMdd.
TEST_F(Calendar, APickedDateBecomesThePickedDay) {
  WriteEveryday({{"09:00", "09:00", "Every day"}});
  frmMain& f = Open();
  f.Calendar->MonthView1->setSelectedDate(QDate(2024, 3, 22));  // a Friday
  EXPECT_EQ(f.Label[8]->text(), "6");
  EXPECT_EQ(f.Label[9]->text(), "20240322");
  EXPECT_EQ(PickedDayMode, -1);
  EXPECT_TRUE(f.List[1]->isHidden());
  EXPECT_FALSE(f.List[2]->isHidden());
  EXPECT_EQ(f.List[3]->topLevelItemCount(), 1);
  EXPECT_EQ(f.List[2]->topLevelItemCount(), 1);
  f.Calendar->MonthView1->setSelectedDate(QDate(2024, 3, 24));  // a Sunday
  EXPECT_EQ(f.Label[8]->text(), "1");
  EXPECT_EQ(f.List[2]->topLevelItemCount(), 1) << "the lists are emptied before each pick";
}

TEST_F(Calendar, OpensOnTodaySizedToItsCalendar) {
  frmMain& f = Open();
  EXPECT_EQ(f.Calendar->MonthView1->selectedDate(), QDate(2024, 3, 16));
  // 100/15 is 6 in integer division, so the window is 6 pixels wider than its month view.
  EXPECT_EQ(f.Calendar->width(), f.Calendar->MonthView1->width() + 100 / 15);
  EXPECT_EQ(f.Calendar->windowTitle(), "Calendar");
}

class CopyMenuTest : public TavrinoFixture {};

// Copy needs a selection in the box the menu was opened on, and Copy All needs text there; box 1
// is empty, so both are off.
TEST_F(CopyMenuTest, ItemsFollowTheBoxClickedLast) {
  frmMain& f = Open();
  f.Text[0]->setPlainText("first line\nsecond line");
  f.Text[1]->setPlainText(QString());
  f.Copy->OpenOn(1, {});
  EXPECT_FALSE(f.Copy->mcopy->isEnabled());
  EXPECT_FALSE(f.Copy->mcopyall->isEnabled());
  f.Copy->mfile->hide();
  f.Copy->OpenOn(0, {});
  EXPECT_FALSE(f.Copy->mcopy->isEnabled());
  EXPECT_TRUE(f.Copy->mcopyall->isEnabled());
  f.Copy->mcopyall->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), "first line\nsecond line");
  EXPECT_EQ(f.Text[0]->textCursor().position(), 0);
  QTextCursor c = f.Text[0]->textCursor();
  // Positions 6 to 10 of "first line" select "line", which Copy puts on the clipboard and leaves
  // selected in the box.
  c.setPosition(6);
  c.setPosition(10, QTextCursor::KeepAnchor);
  f.Text[0]->setTextCursor(c);
  f.Copy->mfile->hide();
  f.Copy->OpenOn(0, {});
  ASSERT_TRUE(f.Copy->mcopy->isEnabled());
  f.Copy->mcopy->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), "line");
  EXPECT_EQ(f.Text[0]->textCursor().selectedText(), "line");
  f.Copy->mfile->hide();
}

}  // namespace
