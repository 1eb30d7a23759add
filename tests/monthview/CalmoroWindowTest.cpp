// Calmoro's main window in a temporary program folder, driven as a person would.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <memory>

#include "common/DrawnPicture.h"
#include "common/INIFunctions.h"
#include "common/ScreenFit.h"
#include "monthview/cal.h"
#include "monthview/frmMain.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/units.h"
#include "settings/Selection2.h"
#include "tests/support/Harness.h"
#include "tests/support/Reachable.h"
#include "tests/support/SettingsHeld.h"

namespace {
using monthview::frmMain;

class CalmoroWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    platform::SetProgramFolder(dir.path());
    common::SetSettingsFileFromProgramFolder();
    platform::SetProgramTitle("Calmoro");
    SetTime(QDateTime(QDate(2026, 12, 10), QTime(9, 30)));
    platform::SetMsgBoxAnswerer([this](const platform::MsgBoxCall& call) {
      boxes.push_back(call.text);
      return QMessageBox::Ok;
    });
    WriteIni("DIS", "1");
  }
  void TearDown() override {
    form.reset();
    platform::SetMsgBoxAnswerer({});
    platform::ReleaseClock();
  }

  // The window as Calmoro opens it: loaded, shown, first activation, start-up load.
  void Open() {
    form = std::make_unique<frmMain>();
    form->ShowWindows();
    form->Form_Activate();
    form->Timer2_Timer();
  }
  void Write(int kind, const QByteArray& bytes) {
    QFile f(dir.filePath("list" + QByteArray::number(kind) + "r.rdf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // Moves the clock and ticks the clock timer, as the next minute (or the clock set by hand) would.
  void SetTime(const QDateTime& moment) {
    platform::SetClock(moment);
    if (!form) return;
    QMetaObject::invokeMethod(form->Timer1, "timeout");
    EXPECT_EQ(form->L0->text(), moment.toString("hh:mm"));
  }

  QTreeWidget* Month() { return form->List[12]; }
  QTreeWidget* Day() { return form->dList[2]; }
  static int Icon(QTreeWidget* list, int row) { return list->topLevelItem(row)->data(0, Qt::UserRole).toInt(); }
  static QList<int> Selected(QTreeWidget* list) {
    QList<int> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      if (list->topLevelItem(i)->isSelected()) rows << i + 1;
    return rows;
  }
  static QStringList Column(QTreeWidget* list, int column) {
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) out << list->topLevelItem(i)->text(column);
    return out;
  }
  void ClickRow(QTreeWidget* list, int n) {
    const QRect place = list->visualItemRect(list->topLevelItem(n - 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
  }
  void Switch() { QTest::mousePress(form->Command3, Qt::LeftButton); }
  void ClickKind(int box) {
    QCheckBox* b = form->Kinds->Check1[box];
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(6, b->height() / 2));
  }
  QString Settings() {
    QFile f(dir.filePath("Brovik_Studio.INI"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }

  QTemporaryDir dir;
  std::unique_ptr<frmMain> form;
  QStringList boxes;
};

// December 2026, today the 10th (a Thursday) at 09:30.
const QByteArray kSpecial = "202612030800*%*11third*%*202612200700*%*11twentieth early*%*"
                            "202612200900*%*11twentieth  late\r\nsecond line \r\n\r\n*%*\r\n";

TEST_F(CalmoroWindow, StartShowsTheCurrentMonthPointingAtItsComingDay) {
  Write(8, kSpecial);
  Write(10, "151200*%*11fifteenth*%*\r\n");
  Open();
  EXPECT_EQ(form->butt[0]->text(), "December");
  EXPECT_EQ(form->butt[1]->text(), "January");
  EXPECT_EQ(Column(Month(), 2), QStringList({"3", "15", "20", "20"}));
  EXPECT_EQ(Column(Month(), 3), QStringList({"Special day", "Each month", "Special day", "Special day"}));
  EXPECT_EQ(Month()->topLevelItem(3)->text(5), "09:00| twentieth late second line ");
  // The 15th is the coming day: its one row is marked and shown.
  EXPECT_EQ(Icon(Month(), 1), 6);
  EXPECT_EQ(Icon(Month(), 2), 0);
  EXPECT_EQ(Selected(Month()), QList<int>({2}));
  EXPECT_EQ(form->Label[1]->text(), "12:00");
  EXPECT_EQ(form->Label[2]->text(), "tusday  15  December  2026");
  EXPECT_EQ(form->Text1->toPlainText(), "fifteenth");
  EXPECT_EQ(form->Label[7]->text(), "");
  EXPECT_FALSE(form->Command3->isHidden());
}

TEST_F(CalmoroWindow, ClickingARowSelectsItsDayAndOtherMonthsUseTheOtherColours) {
  Write(8, kSpecial);
  Write(9, "01050800*%*11yearly*%*\r\n");
  WriteIni("lbgc", "255");
  WriteIni("lbgc2", "65280");
  Open();
  ClickRow(Month(), 2);  // the early record of the 20th
  EXPECT_EQ(Selected(Month()), QList<int>({2, 3}));
  EXPECT_EQ(Icon(Month(), 1), 1);
  EXPECT_EQ(Icon(Month(), 2), 7);
  // Drawn as every other list draws the same meaning.
  EXPECT_EQ(Month()->topLevelItem(1)->icon(0).cacheKey(), common::RowPicture(1).cacheKey());
  EXPECT_EQ(Month()->topLevelItem(2)->icon(0).cacheKey(), common::RowPicture(7).cacheKey());
  EXPECT_EQ(form->Label[7]->text(), "2 messages about the selected day!");
  EXPECT_EQ(form->Label[1]->text(), "07:00");
  EXPECT_EQ(form->Label[2]->text(), "sunday  20  December  2026");
  EXPECT_EQ(form->Text1->toPlainText(), "twentieth early");
  EXPECT_EQ(form->Text1->palette().color(QPalette::Base), QColor(0, 255, 0));

  QTest::mouseClick(form->butt[1], Qt::LeftButton);
  EXPECT_EQ(Column(Month(), 5), QStringList({"08:00| yearly"}));
  EXPECT_TRUE(Selected(Month()).isEmpty());
  EXPECT_TRUE(form->Text1->isHidden());
  EXPECT_TRUE(form->Command3->isHidden());
  QTest::mouseClick(form->butt[0], Qt::LeftButton);
  EXPECT_EQ(form->Text1->palette().color(QPalette::Base), QColor(255, 0, 0));
  EXPECT_EQ(form->Label[1]->text(), "07:00");  // the 20th is the coming day again
}

TEST_F(CalmoroWindow, TheKindFilterOfTheMonthModeReloadsAllMonths) {
  Write(8, kSpecial);
  Write(10, "151200*%*11fifteenth*%*\r\n");
  Open();
  const QStringList december = Column(Month(), 5);
  ASSERT_TRUE(december.contains("12:00| fifteenth"));
  QTest::mouseClick(form->butt[2], Qt::LeftButton);
  ASSERT_EQ(Month()->topLevelItemCount(), 1);
  ClickKind(2);  // "Each Month" off
  EXPECT_EQ(form->MonthKinds, (monthview::MonthKindFlags{1, 1, 0, 1}));
  EXPECT_EQ(form->ChosenMonth, 2);
  EXPECT_EQ(Month()->topLevelItemCount(), 0);
  // The months not shown were reloaded too, each once.
  QTest::mouseClick(form->butt[0], Qt::LeftButton);
  QStringList withoutMonthly = december;
  withoutMonthly.removeAll("12:00| fifteenth");
  EXPECT_EQ(Column(Month(), 5), withoutMonthly);
  QTest::mouseClick(form->butt[1], Qt::LeftButton);
  EXPECT_EQ(Month()->topLevelItemCount(), 0);

  ClickKind(2);  // and on again
  EXPECT_EQ(Column(Month(), 5), QStringList{"12:00| fifteenth"});
  QTest::mouseClick(form->butt[0], Qt::LeftButton);
  EXPECT_EQ(Column(Month(), 5), december);
}

// The "Kind of records" window works from its first showing and the month buttons from the
// window's: whatever the user does before the start-up load, the load ends with the lists and the
// month that the same clicks give after it (a box unticked before it once doubled every month).
TEST_F(CalmoroWindow, ClicksBeforeTheStartUpLoadGiveTheListsOfTheSameClicksAfterIt) {
  Write(8, kSpecial);
  Write(10, "201000*%*11monthly twentieth*%*\r\n");  // the 20th of every month
  // The months as they show: a row's number is its place in the month shown.
  auto months = [this] {
    monthview::MonthLists m = form->Months;
    for (auto& rows : m)
      for (auto& row : rows) row.n = 0;
    return m;
  };
  struct Shown {
    monthview::MonthLists months;
    int chosen;
    QStringList rows;
    QString count;
  };
  auto shown = [&] { return Shown{months(), form->ChosenMonth, Column(Month(), 5), form->Label[7]->text()}; };
  const struct {
    const char* road;
    std::function<void()> act;
  } roads[] = {
      {"Each Month unticked", [this] { ClickKind(2); }},
      {"Each Month unticked and ticked again", [this] { ClickKind(2), ClickKind(2); }},
      {"February chosen", [this] { QTest::mouseClick(form->butt[2], Qt::LeftButton); }},
      {"February chosen, then Special unticked",
       [this] { QTest::mouseClick(form->butt[2], Qt::LeftButton), ClickKind(0); }},
  };
  for (const auto& r : roads) {
    SCOPED_TRACE(r.road);
    Open();
    r.act();
    const Shown after = shown();
    form.reset();
    form = std::make_unique<frmMain>();
    form->ShowWindows();
    form->Form_Activate();
    form->Timer2->stop();  // the start-up load comes when the test says
    r.act();
    form->Timer2_Timer();
    const Shown before = shown();
    EXPECT_EQ(before.months, after.months);
    EXPECT_EQ(before.chosen, after.chosen);
    EXPECT_EQ(before.rows, after.rows);
    EXPECT_EQ(before.count, after.count);
    EXPECT_FALSE(before.rows.isEmpty());
    form.reset();
  }
}

// Today, Thursday 10 December, at 09:30.
void WriteToday(const std::function<void(int, const QByteArray&)>& write) {
  write(0, "09:00*%*11every day*%*\r\n");
  write(4, "10:00*%*11thursday*%*11:00*%*11later*%*\r\n");
  write(8, "202612101000*%*11special\r\n*%*\r\n");
}

TEST_F(CalmoroWindow, DayModeOfTodayFollowsTheClockAndTheKindFilter) {
  WriteToday([this](int k, const QByteArray& b) { Write(k, b); });
  Open();
  ASSERT_EQ(form->Label[1]->text(), "10:00");  // the coming record of month 0 is today's
  Switch();
  EXPECT_EQ(form->Command3->text(), "< Month >");
  EXPECT_EQ(form->Label[9]->text(), "20261210");
  EXPECT_EQ(form->Label[8]->text(), "5");
  EXPECT_EQ(form->OtherDayMode, 0);
  EXPECT_EQ(Column(Day(), 2), QStringList({"Everyday", "Thursday", "Special day", "Thursday"}));
  EXPECT_EQ(Selected(Day()), QList<int>({2, 3}));
  EXPECT_EQ(Icon(Day(), 1), 6);
  EXPECT_EQ(Icon(Day(), 0), 0);
  EXPECT_EQ(form->Text[1]->toPlainText(), "thursday");
  EXPECT_EQ(form->Label[14]->text(), "10:00");
  EXPECT_EQ(form->Label77->text(), "2 MESSAGES about this time!!!");

  for (int i = 0; i < Day()->topLevelItemCount(); ++i) Day()->topLevelItem(i)->setData(1, Qt::UserRole, "kept");
  SetTime(QDateTime(QDate(2026, 12, 10), QTime(10, 1)));
  EXPECT_EQ(Selected(Day()), QList<int>({4}));
  EXPECT_EQ(form->Text[1]->toPlainText(), "later");
  EXPECT_EQ(Icon(Day(), 0), 7);
  EXPECT_EQ(Icon(Day(), 3), 6);
  for (int i = 0; i < Day()->topLevelItemCount(); ++i)
    EXPECT_EQ(Day()->topLevelItem(i)->data(1, Qt::UserRole), "kept") << "the clock repaints rows, it never refills";
  Day()->setCurrentItem(Day()->topLevelItem(0));
  form->dList_Click(2);
  ASSERT_EQ(Icon(Day(), 0), 1);
  SetTime(QDateTime(QDate(2026, 12, 10), QTime(11, 1)));
  EXPECT_EQ(Icon(Day(), 0), 7) << "after a click the next move marks every row again";
  EXPECT_TRUE(Selected(Day()).isEmpty());
  EXPECT_EQ(form->Label[10]->text(), "All Times from the list are Over.");
  EXPECT_TRUE(form->Text[1]->isHidden());

  ClickKind(5);  // "Weekly" off
  EXPECT_EQ(Column(Day(), 2), QStringList({"Everyday", "Special day"}));
  Switch();  // back to the month mode; box 6 ticked shows every kind at the next entry
  EXPECT_EQ(form->DayKinds, (monthview::DayKindFlags{1, 1, 1, 1, 1, 1}));
  EXPECT_TRUE(form->Kinds->Check1[5]->isHidden());
}

// The due mark of today's day list moves on once the due record's own time has passed, whichever
// record of the day the month mode showed before the switch.
TEST_F(CalmoroWindow, TodaysDueMarkFollowsTheDueRecordNotTheRecordTheMonthShowed) {
  Write(8, "202612101000*%*11ten*%*202612101200*%*11noon*%*\r\n");
  Write(0, "11:00*%*11eleven*%*\r\n");
  Open();
  ClickRow(Month(), 2);  // the month mode shows today's 12:00 record
  ASSERT_EQ(form->Label[1]->text(), "12:00");
  Switch();
  ASSERT_EQ(form->OtherDayMode, 0);
  ASSERT_EQ(Column(Day(), 1), QStringList({"10:00", "11:00", "12:00"}));
  ASSERT_EQ(Selected(Day()), QList<int>({1}));
  SetTime(QDateTime(QDate(2026, 12, 10), QTime(10, 1)));
  EXPECT_EQ(Selected(Day()), QList<int>({2})) << "10:00 is past: 11:00 is due, though the month showed 12:00";
  EXPECT_EQ(form->Text[1]->toPlainText(), "eleven");
  EXPECT_EQ(Icon(Day(), 1), 6);
}

TEST_F(CalmoroWindow, AnotherDayIsAStaticListThatTheClockLeavesAlone) {
  WriteToday([this](int k, const QByteArray& b) { Write(k, b); });
  Write(8, "202612110800*%*11friday special*%*\r\n");
  Write(0, "09:00*%*11every day*%*\r\n");
  Open();
  ASSERT_EQ(form->Label[2]->text(), "friday  11  December  2026");
  Switch();
  EXPECT_EQ(form->OtherDayMode, -1);
  EXPECT_EQ(Column(Day(), 3), QStringList({"08:00| friday special", "09:00| every day"}));
  EXPECT_TRUE(Selected(Day()).isEmpty());
  SetTime(QDateTime(QDate(2026, 12, 10), QTime(9, 31)));
  EXPECT_TRUE(Selected(Day()).isEmpty());
  ClickRow(Day(), 2);
  EXPECT_EQ(form->Text[1]->toPlainText(), "every day");
  EXPECT_EQ(Icon(Day(), 1), 1);
  EXPECT_EQ(Icon(Day(), 0), 7);
}

// A yearly 29 February is listed under February of a common year too; its day must list it as well,
// though that date does not exist: the day is named by its digits, as the month named it.
TEST_F(CalmoroWindow, AYearlyTwentyNinthOfFebruaryInACommonYearHasItsDay) {
  Write(9, "02290800*%*11leap day*%*\r\n");
  Write(0, "09:00*%*11every day*%*\r\n");
  WriteIni("w1", "0");
  Open();
  QTest::mouseClick(form->butt[2], Qt::LeftButton);
  ASSERT_EQ(form->butt[2]->text(), "February");
  ASSERT_EQ(Column(Month(), 5), QStringList({"08:00| leap day"}));
  ClickRow(Month(), 1);
  Switch();
  EXPECT_EQ(form->Label[9]->text(), "20270229");
  EXPECT_EQ(Column(Day(), 3), QStringList({"08:00| leap day", "09:00| every day"}));
}

// The calendar's first and last months: each date keeps its four-digit year in the rows, the date
// line and the day "> Date <" opens, and no month button goes past December 9999.
TEST_F(CalmoroWindow, TheCalendarsFirstAndLastMonthsShowTheirRecordsAndDays) {
  Write(8, "000101020800*%*11second of January*%*000102150900*%*11fifteenth of February*%*"
           "099912310700*%*11year 999*%*100001010600*%*11year 1000*%*999912311000*%*11last day*%*\r\n");
  Write(9, "01100800*%*11yearly tenth*%*\r\n");
  struct Case {
    QDate today;
    int months;  // month buttons that can be chosen
    QStringList dates;  // the month's rows, column "xxx"
    QString startLine;  // the date line of the coming record
    int row;            // the row then clicked
    QString dateLine;
    QString dayKey;
    QStringList dayRows;
    QStringList afterButton1;  // the rows after a click on the second month button
  };
  const Case cases[] = {
      {{1, 1, 1}, 12, {"02/01/0001", "10/01/0001"}, "tusday  2  January  0001", 2, "wensday  10  January  0001",
       "00010110", {"08:00| yearly tenth"}, {"15/02/0001"}},
      {{9999, 12, 20}, 1, {"31/12/9999"}, "friday  31  December  9999", 1, "friday  31  December  9999", "99991231",
       {"10:00| last day"}, {"31/12/9999"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
    form.reset();
    SetTime(QDateTime(c.today, QTime(9, 30)));
    Open();
    for (int i = 0; i < 12; ++i) {
      EXPECT_EQ(form->butt[i]->isEnabled(), i < c.months) << i;
      EXPECT_EQ(form->butt[i]->text().isEmpty(), i >= c.months) << i;
    }
    EXPECT_EQ(Column(Month(), 4), c.dates);
    EXPECT_EQ(form->Label[2]->text(), c.startLine);
    ClickRow(Month(), c.row);
    EXPECT_EQ(form->Label[2]->text(), c.dateLine);
    Switch();
    EXPECT_EQ(form->Label[9]->text(), c.dayKey);
    EXPECT_EQ(form->Label[11]->text(), c.dateLine);
    EXPECT_EQ(Column(Day(), 3), c.dayRows);
    Switch();
    QTest::mouseClick(form->butt[1], Qt::LeftButton);
    EXPECT_EQ(Column(Month(), 4), c.afterButton1);
  }
}

TEST_F(CalmoroWindow, ClosingWritesTheChangeSignalFirstAndFourPositions) {
  Open();
  form->move(300, 200);
  form->Kinds->move(90, 60);
  QTest::mouseClick(form->btn[1], Qt::LeftButton);  // "Okey"
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(form->Kinds->isVisible());
  EXPECT_EQ(ReadIni("ediset"), "3");
  EXPECT_EQ(ReadIni("lpo"), QString::number(platform::PixelsToTwips(form->x())));
  EXPECT_EQ(ReadIni("tpo"), QString::number(platform::PixelsToTwips(form->y())));
  EXPECT_EQ(ReadIni("lpo3"), "1350");
  EXPECT_EQ(ReadIni("tpo3"), "900");
  const QString file = Settings();
  EXPECT_LT(file.indexOf("ediset"), file.indexOf("lpo="));
  EXPECT_LT(file.indexOf("tpo="), file.indexOf("lpo3"));
}

// The window manager may frame the Kind-of-records window with a minimise button all the same;
// with no taskbar button, a window minimised alone would be out of reach. (Its close box: Frames.)
TEST_F(CalmoroWindow, TheKindWindowOutlivesAMinimiseOfItsOwn) {
  Open();
  monthview::cal* kinds = form->Kinds;
  kinds->setWindowState(Qt::WindowMinimized);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !kinds->isMinimized(); }, 5000)) << "a minimise of it alone is undone";
  EXPECT_TRUE(kinds->isVisible());

  form->setWindowState(Qt::WindowMinimized);  // the owner minimised takes it along
  kinds->setWindowState(Qt::WindowMinimized);
  QTest::qWait(50);
  EXPECT_TRUE(kinds->isMinimized());
  form->setWindowState(Qt::WindowNoState);
  kinds->setWindowState(Qt::WindowNoState);

  QTest::mouseClick(form->btn[1], Qt::LeftButton);  // "Okey" still closes both
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(kinds->isVisible());
}

// Another program stopped amid its settings write: the close waits for the file once, with the window
// going on meanwhile (its timers run, a click picks a row), and either writes the moment the file is
// free or says who kept it and what was lost.
TEST_F(CalmoroWindow, ACloseWhileAnotherProgramKeepsTheSettingsFileWaitsOnceWithTheWindowLive) {
  constexpr int kLimit = harness::SettingsHeld::kLimitMs;
  Write(8, kSpecial);
  for (const bool letsGo : {false, true}) {
    SCOPED_TRACE(letsGo ? "the other program lets go" : "the other program stays stopped");
    boxes.clear();
    Open();
    const QString before = Settings();
    harness::SettingsHeld held(dir.path());
    ASSERT_TRUE(held.Stopped());
    bool noticeShown = false;
    const harness::Waited w = harness::WaitLive(
        [&] { QTest::mouseClick(form->btn[1], Qt::LeftButton); }, [&] { return !form->isVisible(); }, 4 * kLimit, [&] {
          const auto* notice = form->findChild<QLabel*>("SettingsWait");
          noticeShown = notice && notice->isVisible();
          EXPECT_TRUE(form->isVisible() && form->isEnabled());
          ClickRow(Month(), 2);
          EXPECT_EQ(Month()->currentItem(), Month()->topLevelItem(1)) << "a click meanwhile is taken";
          if (letsGo) held.LetGo();
        });
    ASSERT_TRUE(w.ended);
    harness::ExpectStayedLive(w);
    EXPECT_TRUE(noticeShown) << "the window shows that it waits";
    EXPECT_FALSE(form->Kinds->isVisible());
    if (letsGo) {
      harness::ExpectEndedOnceFree(w);
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(ReadIni("ediset"), "3");
      EXPECT_NE(ReadIni("lpo3"), "?");
    } else {
      EXPECT_GE(w.ms, kLimit);
      EXPECT_LT(w.ms, 2 * kLimit) << "one wait for the whole close";
      EXPECT_EQ(Settings(), before);
      ASSERT_EQ(boxes.size(), 1);
      EXPECT_TRUE(boxes[0].contains(dir.filePath("Brovik_Studio.INI")));
      EXPECT_TRUE(boxes[0].contains("Another program is writing the settings file")) << boxes[0].toStdString();
      EXPECT_TRUE(boxes[0].endsWith(common::kPositionsNotSaved));
    }
  }
}

TEST_F(CalmoroWindow, ClosingKeepsAValueTavrinoHasNotReadYet) {
  WriteIni("ediset", "2");
  Open();
  form->close();
  EXPECT_EQ(ReadIni("ediset"), "2");
  EXPECT_NE(ReadIni("lpo3"), "?");
}

TEST_F(CalmoroWindow, MalformedSettingsTakeTheirDefaults) {
  for (const char* key : {"lpo", "tpo", "lpo3", "tpo3", "m2width", "lbgc", "w1", "lfsize"}) WriteIni(key, "abc");
  WriteIni("chch", "1");
  Write(10, "151200*%*11fifteenth*%*\r\n");
  Open();
  EXPECT_TRUE(form->Activated);
  EXPECT_EQ(form->VacationFlags.size(), 6);
  EXPECT_EQ(form->Text1->width(), platform::TwipsToPixels(5100));
  EXPECT_EQ(Month()->topLevelItemCount(), 1);
  // Numbers, yet beyond what a window can show: a box of no width, rows taller than the list.
  WriteIni("m2width", "-100");
  WriteIni("lfsize", "999");
  form->pAct();
  EXPECT_EQ(form->Text1->width(), platform::TwipsToPixels(5100));
  EXPECT_EQ(Month()->font().pointSizeF(), 12);
}

TEST_F(CalmoroWindow, ASavedWeekendChangeReloadsTheDayShown) {
  WriteToday([this](int k, const QByteArray& b) { Write(k, b); });
  Open();
  Switch();
  ASSERT_EQ(Column(Day(), 2).first(), "Everyday");
  WriteIni("w1", "5");  // Thursday becomes a weekend day
  WriteIni("lbgc", "255");
  form->pAct();
  EXPECT_EQ(Column(Day(), 2), QStringList({"Thursday", "Special day", "Thursday"}));
  EXPECT_TRUE(form->Text[1]->isHidden());
  EXPECT_TRUE(form->Label[14]->isHidden());
  EXPECT_TRUE(form->Text1->isHidden());  // the reloaded month's message box stays out of the day mode
  EXPECT_EQ(form->Applied.weekendDays[0], 5);
}

TEST_F(CalmoroWindow, FromListColumnByMouseWritesItsSetting) {
  WriteIni("vfrom2", "1");
  Open();
  ASSERT_TRUE(form->Check->isChecked());
  QTest::mouseClick(form->Check, Qt::LeftButton, Qt::NoModifier, QPoint(6, form->Check->height() / 2));
  EXPECT_EQ(ReadIni("vfrom2"), "0");
  EXPECT_EQ(Month()->columnWidth(3), platform::TwipsToPixels(15));
  EXPECT_EQ(Day()->columnWidth(3), platform::TwipsToPixels(9920));
  QTest::keyClick(form->Check, Qt::Key_Space);  // the keyboard changes the widths only
  EXPECT_EQ(Month()->columnWidth(3), platform::TwipsToPixels(2000));
  EXPECT_EQ(ReadIni("vfrom2"), "0");
}

TEST_F(CalmoroWindow, SettingsSaveShowsTheWindowBehindTheSweepAndAppliesLast) {
  WriteIni("textbh", "Now it is");
  WriteToday([this](int k, const QByteArray& b) { Write(k, b); });
  Open();
  form->mnuSett->trigger();
  ASSERT_TRUE(form->Selection2);
  EXPECT_TRUE(form->isHidden());
  form->Selection2->Save();
  EXPECT_EQ(ReadIni("ediset"), "1");
  EXPECT_EQ(ReadIni("textbh"), "Now it is");  // the speech texts go back unchanged
  EXPECT_TRUE(form->isVisible());
  EXPECT_FALSE(form->isEnabled());
  EXPECT_TRUE(form->prog1->isVisible());
  EXPECT_TRUE(form->Tp->isActive());
  EXPECT_EQ(form->SpeechTexts[0], "Now it is");
  for (int i = 0; i < 100; ++i) form->Tp_Timer();
  EXPECT_TRUE(form->isEnabled());
  EXPECT_TRUE(form->prog1->isHidden());
}

TEST_F(CalmoroWindow, CaptionIsTypedOnceAfterTheFirstActivation) {
  Open();
  EXPECT_TRUE(form->Timer3->isActive());
  const QString caption = " Calmoro will display checked records! ";
  for (int i = 0; i < caption.size(); ++i) form->Timer3_Timer();
  EXPECT_EQ(form->windowTitle(), caption);
  EXPECT_FALSE(form->Timer3->isActive());
  form->Form_Activate();
  EXPECT_FALSE(form->Timer3->isActive());
}

TEST_F(CalmoroWindow, MidnightWithTheCurrentMonthChosenRebuildsTheMonths) {
  Write(10, "011200*%*11first of the month*%*\r\n");
  for (int lateSeconds : {0, 2}) {  // the clock timer may see the new minute a little late
    SCOPED_TRACE(lateSeconds);
    form.reset();
    SetTime(QDateTime(QDate(2026, 12, 31), QTime(23, 59)));
    Open();
    boxes.clear();
    SetTime(QDateTime(QDate(2027, 1, 1), QTime(0, 0, lateSeconds)));
    EXPECT_EQ(boxes, QStringList({"The date is changed. Date will be refreshed if you click the button below."}));
    EXPECT_EQ(form->butt[0]->text(), "January");
    EXPECT_EQ(Column(Month(), 4), QStringList({"01/01/2027"}));
  }
}

// The day mode keeps its own date line over the midnight reload of the months, which brings the
// month's date line back at the same place.
TEST_F(CalmoroWindow, MidnightInDayModeKeepsTheDaysDateLineAlone) {
  Write(10, "011200*%*11first*%*311200*%*11thirty-first*%*\r\n");
  for (const QDate& last : {QDate(2026, 3, 31), QDate(2026, 12, 31)}) {
    SCOPED_TRACE(last.toString().toStdString());
    form.reset();
    SetTime(QDateTime(last, QTime(23, 59)));
    Open();
    Switch();
    ASSERT_EQ(form->Command3->text(), "< Month >");
    const QString dayLine = form->Label[11]->text();
    boxes.clear();
    SetTime(QDateTime(last.addDays(1), QTime(0, 0)));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(form->Label[2]->isHidden()) << "the month's date line over the day's";
    EXPECT_FALSE(form->Label[11]->isHidden());
    EXPECT_EQ(form->Label[11]->text(), dayLine);
    EXPECT_TRUE(form->Text1->isHidden());
    EXPECT_FALSE(form->Command3->isHidden());
    Switch();
    EXPECT_FALSE(form->Label[2]->isHidden());
    EXPECT_TRUE(form->Label[11]->isHidden());
    EXPECT_EQ(form->Label[4]->text(), last.addDays(1).toString("MMMM"));
  }
}

TEST_F(CalmoroWindow, AfterMidnightYesterdaysDayListNoLongerFollowsTheClock) {
  SetTime(QDateTime(QDate(2026, 12, 31), QTime(23, 57)));
  Write(0, "09:00*%*11morning*%*\r\n");
  Write(8, "202612312358*%*11late*%*\r\n");
  Open();
  Switch();
  ASSERT_EQ(form->OtherDayMode, 0);
  ASSERT_EQ(Selected(Day()), QList<int>({2}));
  SetTime(QDateTime(QDate(2026, 12, 31), QTime(23, 59)));
  ASSERT_EQ(form->Label[10]->text(), "All Times from the list are Over.");
  SetTime(QDateTime(QDate(2027, 1, 1), QTime(0, 0)));
  SetTime(QDateTime(QDate(2027, 1, 1), QTime(0, 1)));
  EXPECT_TRUE(Selected(Day()).isEmpty());  // the 09:00 of the 31st is not due on the 1st
  EXPECT_TRUE(form->Text[1]->isHidden());
}

// The Editor writes the change signal itself when it saves or closes; a "3" from Calmoro would end
// Tavrino's wait before that save, and the new records would not be loaded there today.
TEST_F(CalmoroWindow, AddEditStartsTheEditorAndLeavesTheSignalToItOrStaysOpenWhenItCannot) {
  for (bool editorThere : {true, false}) {
    SCOPED_TRACE(editorThere);
    QFile::remove(dir.filePath("Editor"));
    WriteIni("ediset", "0");
    boxes.clear();
    if (editorThere) {
      QFile editor(dir.filePath("Editor"));
      ASSERT_TRUE(editor.open(QIODevice::WriteOnly));
      editor.write("#!/bin/sh\necho Editor >> started.log\n");
      editor.close();
      editor.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    Open();
    QTest::mouseClick(form->btn[0], Qt::LeftButton);
    if (editorThere) {
      EXPECT_TRUE(harness::WaitUntil([this] { return QFile::exists(dir.filePath("started.log")); }, 3000));
      EXPECT_FALSE(form->isVisible());
      EXPECT_EQ(ReadIni("ediset"), "0");
      EXPECT_TRUE(boxes.isEmpty());
    } else {
      EXPECT_EQ(boxes, QStringList{"The program \"Editor\" could not be started."});
      EXPECT_TRUE(form->isVisible());
      EXPECT_EQ(ReadIni("ediset"), "0");
    }
  }
}

// The twelve month buttons stand in one row at 3000 twips, below the message box, whose bottom line
// is seen whole.
TEST_F(CalmoroWindow, MonthButtonsStandBelowTheMessageBox) {
  Open();
  for (QPushButton* b : form->butt) {
    EXPECT_EQ(b->y(), platform::TwipsToPixels(3000));
    EXPECT_LE(form->Text1->geometry().bottom(), b->geometry().top());
  }
}

}  // namespace

// On a screen smaller than the window (640 x 480, a scale factor of 2) the window takes the room
// there is, also after the settings change its layout, and Tab reaches every command, Okey among
// them, each in sight when it has the focus.
TEST_F(CalmoroWindow, OnAScreenSmallerThanTheWindowTabReachesEveryCommandInSight) {
  Open();
  const QSize room(620, 380);
  common::FitToRoom(form.get(), room);
  for (const char* tall : {"0", "1"}) {
    SCOPED_TRACE(tall);
    WriteIni("fsrebig", tall);
    form->pAct();  // its own fit has the test's screen, large enough
    support::ExpectFitsRoom(form.get(), room);
    support::ExpectEveryCommandInSight(form.get(), {"Okey"});
  }
}
