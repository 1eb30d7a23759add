// Today's records of the day view and the due record that follows the clock minute.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "dayview/TodayTimeline.h"

namespace {
using dayview::RowIcon;
using dayview::TodayTimeline;

// 16 March 2024 is a Saturday, so list 6, Saturday's weekly list, belongs to this day.
const QDate kSaturday(2024, 3, 16);

// An ordinary minute of the day: the minute passed is the minute shown.
scheduler::ClockMinute Minute(const QString& hhmm) {
  const QTime time = QTime::fromString(hhmm, "hh:mm");
  // The time is in milliseconds since midnight: "10:15" gives (10*60+15)*60000 = 36,900,000. The
  // same text fills all three captions.
  return {(time.hour() * 60 + time.minute()) * 60000LL, hhmm, hhmm, hhmm, kSaturday};
}

// Each test writes list files into the temporary folder, sets rules, and loads them into the one
// timeline t.
class Today : public ::testing::Test {
 protected:
  void Write(int kind, const QByteArray& records) {
    // Files are named list<kind>r.rdf, and a CRLF follows the records. A failed open ends only
    // this helper, not the test.
    QFile f(QDir(dir.path()).filePath(QString("list%1r.rdf").arg(kind)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(records + "\r\n");
  }
  // Loads at the clock caption `clock`, with the clock reference of a window loaded at that minute.
  void Load(const QString& clock, const QDate& date = kSaturday) {
    // The clock reference is set before the load, so the load knows the minute the window stands
    // at.
    t.SetClockReference(Minute(clock).at);
    t.LoadTodayRecords(dir.path(), date, rules, clock);
  }
  QList<int> Icons() const {
    QList<int> icons;
    for (const auto& r : t.Timeline()) icons << static_cast<int>(r.icon);
    return icons;
  }
  // These are the rows' numbers n, which count from 1, not list indices.
  QList<int> Selected() const {
    QList<int> rows;
    for (const auto& r : t.Timeline())
      if (r.selected) rows << r.n;
    return rows;
  }

  QTemporaryDir dir;
  scheduler::DateRules rules;
  TodayTimeline t;
};

TEST_F(Today, ReadsTheMessageTimeFilesOfTodaySortedAndFolded) {
  // The records are out of order. Runs of blanks and line breaks in a message fold into single
  // blanks in the row: "Two\r\nlines  with   blanks\r\n\r\n" becomes "Two lines with blanks " with
  // one trailing blank.
  Write(0, "12:00*%*00Lunch*%*08:30*%*00Two\r\nlines  with   blanks\r\n\r\n*%*");
  Write(6, "09:15*%*01Saturday list*%*");               // Saturday's weekly list
  Write(1, "09:00*%*00Monday list*%*");                 // not today
  // Only the record dated the 16th belongs to today; the one for the 17th is left out.
  Write(8, "202403160945*%*00Special*%*202403170900*%*00Tomorrow*%*");
  Write(11, "151000*%*00Fifteen before the end*%*");   // 31 - 15 = the 16th
  rules.hidee = 1;  // the calendar filters never touch today
  rules.hidew = 1;
  Load("07:00");
  QStringList shown;
  for (const auto& r : t.Timeline()) shown << QString("%1 %2 %3 %4").arg(r.n).arg(r.time, r.kindName, r.message);
  EXPECT_EQ(shown, QStringList({"1 08:30 Everyday 08:30| Two lines with blanks ",
                                "2 09:15 Saturday 09:15| Saturday list",
                                "3 09:45 Special day 09:45| Special",
                                "4 10:00 LD of month -15 10:00| Fifteen before the end",
                                "5 12:00 Everyday 12:00| Lunch"}));
  // Saturday gives "7", counting Sunday as 1. LastTodayTime is the last row's hhmm as a number,
  // 12:00 giving 1200.
  EXPECT_EQ(t.WeekdayLabel(), "7");
  EXPECT_EQ(t.DateKeyLabel(), "20240316");
  EXPECT_EQ(t.LastTodayTime(), 1200);
  EXPECT_EQ(t.BoxText(), "Two\r\nlines  with   blanks") << "the box keeps inner line breaks, drops the trailing ones";
  EXPECT_EQ(t.BoxTime(), "08:30");
}

TEST_F(Today, WeekendAndVacationLeaveEverydayOutButNeverASpecialDay) {
  Write(0, "08:00*%*00Every day*%*");
  Write(8, "202403160900*%*00Special*%*");
  const struct {
    std::array<int, 3> weekend;
    QStringList flags;
    int rows;
  } cases[] = {{{0, 0, 0}, {"0", "0", "0", "0", "0", "0"}, 2},
               {{1, 7, 0}, {"0", "0", "0", "0", "0", "0"}, 1},
               {{0, 0, 0}, {"1", "1", "1", "1", "1", "1"}, 1}};
  for (const auto& c : cases) {
    // The weekend {1,7,0} holds 7, Saturday, so the Everyday record is left out. All vacation
    // flags set does the same. The Special record stays in every case.
    rules.weekendDays = c.weekend;
    rules.vacationFlags = c.flags;
    rules.startMonth = rules.endMonth = "2";  // start equal to end: every day lies in the period
    rules.startDay = rules.endDay = "1";
    // A fresh timeline is used each round, since a second load without a reload changes nothing.
    TodayTimeline fresh;
    fresh.LoadTodayRecords(dir.path(), kSaturday, rules, "07:00");
    EXPECT_EQ(fresh.TodayList().size(), c.rows) << c.weekend[1] << c.flags.join(",").toStdString();
  }
}

TEST_F(Today, TheDueRecordStaysThroughItsMinuteAndAdvancesAfterIt) {
  Write(0, "10:15*%*00First*%*10:15*%*00Second*%*11:00*%*00Third*%*12:00*%*00Last*%*");
  Load("10:00");
  // At 10:00 the first time not before the clock is 10:15. Both 10:15 rows are due together, hence
  // the count line.
  EXPECT_EQ(t.DueTime(), "10:15");
  EXPECT_EQ(Selected(), QList<int>({1, 2}));
  EXPECT_EQ(Icons(), QList<int>({6, 6, 0, 0})) << "a rebuild gives other times no icon";
  EXPECT_EQ(t.CountLine(), "2 MESSAGES about this time!!!");
  EXPECT_EQ(t.BoxText(), "First");
  EXPECT_EQ(t.Status(), "");

  EXPECT_EQ(t.MinuteTick(Minute("10:15"), QTime(10, 15)), TodayTimeline::Tick::Nothing) << "due through its whole minute";
  EXPECT_EQ(t.DueTime(), "10:15");

  // At 10:16 the search moves to the first time not before the clock, 11:00, which is row 3 alone,
  // so no count line.
  EXPECT_EQ(t.MinuteTick(Minute("10:16"), QTime(10, 16)), TodayTimeline::Tick::Advanced);
  EXPECT_EQ(t.DueTime(), "11:00");
  EXPECT_EQ(Icons(), QList<int>({7, 7, 6, 7}));
  EXPECT_EQ(Selected(), QList<int>{3});
  EXPECT_EQ(t.CountLine(), "");
  EXPECT_EQ(t.BoxText(), "Third");

  // 12:01 is past the last time, 12:00, so the day is all over and the box hides.
  EXPECT_EQ(t.MinuteTick(Minute("12:01"), QTime(12, 1)), TodayTimeline::Tick::Advanced);
  EXPECT_EQ(t.Status(), dayview::kAllOver);
  EXPECT_FALSE(t.BoxVisible());
  EXPECT_EQ(t.DueTime(), "12:00") << "after the last time, the last row's time";
  EXPECT_TRUE(Selected().isEmpty());
  EXPECT_EQ(t.MinuteTick(Minute("13:00"), QTime(13, 0)), TodayTimeline::Tick::Nothing) << "all over stays over";

  // The clock set back: the search starts again at the first row not before the new clock.
  EXPECT_EQ(t.MinuteTick(Minute("10:30"), QTime(10, 30)), TodayTimeline::Tick::Advanced);
  // From 10:30 the first row not before it is the 11:00 row again.
  EXPECT_EQ(t.DueTime(), "11:00");
  EXPECT_TRUE(t.BoxVisible());
  EXPECT_EQ(t.Status(), "");
}

TEST_F(Today, EdgesOfTheDay) {
  Write(0, "09:00*%*00Morning*%*10:00*%*00Now*%*");
  {
    SCOPED_TRACE("a record of the current minute is due at load");
    // A record at the very minute of the load is already due and still pending.
    Load("10:00");
    EXPECT_EQ(t.DueTime(), "10:00");
    EXPECT_TRUE(t.DuePending());
  }
  {
    SCOPED_TRACE("started after the last time");
    TodayTimeline late;
    // Loaded at 18:00, after the last time, 10:00, so no row gets an icon.
    late.LoadTodayRecords(dir.path(), kSaturday, rules, "18:00");
    EXPECT_EQ(late.Status(), dayview::kAllOver);
    EXPECT_FALSE(late.BoxVisible());
    for (const auto& r : late.Timeline()) EXPECT_EQ(r.icon, RowIcon::None);
  }
  {
    SCOPED_TRACE("the first seconds of midnight start a new day, whatever the list");
    TodayTimeline empty;
    // 00:00:01 still counts as the start of the new day; 00:01:00 does not.
    EXPECT_EQ(empty.MinuteTick(Minute("00:00"), QTime(0, 0, 1)), TodayTimeline::Tick::NewDay);
    EXPECT_EQ(empty.MinuteTick(Minute("00:01"), QTime(0, 1, 0)), TodayTimeline::Tick::Nothing) << "no rows, no advance";
    EXPECT_FALSE(empty.BeginNewDay()) << "never loaded: only the timeline is emptied";
    EXPECT_EQ(empty.Status(), dayview::kNoRecords);
  }
  {
    SCOPED_TRACE("a second load without a reload changes nothing");
    Write(0, "09:30*%*00Added later*%*");
    // An already loaded timeline refuses the load and keeps its two rows. ReloadToday reads the
    // rewritten file, one row at 09:30, which is due from a 09:00 clock.
    EXPECT_FALSE(t.LoadTodayRecords(dir.path(), kSaturday, rules, "10:00"));
    EXPECT_EQ(t.TodayList().size(), 2);
    t.ReloadToday(dir.path(), kSaturday, rules, "09:00");
    ASSERT_EQ(t.TodayList().size(), 1);
    EXPECT_EQ(t.DueTime(), "09:30");
  }
}

TEST_F(Today, DamagedListFilesGiveNoRowsAndNoCrash) {
  // Each file is damaged in another way: bytes with no time, a time that is not digits, a short
  // record, and a day that is not a number.
  Write(0, "\xff\xfe*%*garbage*%*ab:cd*%*00Bad time*%**%*");
  Write(10, "1*%*");
  Write(11, "xx1000*%*00Not a number*%*");
  Load("07:00");
  EXPECT_TRUE(t.TodayList().isEmpty());
  EXPECT_EQ(t.Status(), dayview::kNoRecords);
  EXPECT_EQ(t.MinuteTick(Minute("07:01"), QTime(7, 1)), TodayTimeline::Tick::Nothing);
}


// The window refills only when told the lists were replaced and otherwise touches the rows named.
TEST_F(Today, AMoveOfTheDueRowNamesOnlyTheRowsWhoseMarksChanged) {
  QByteArray records = "08:00*%*00a*%*08:00*%*00b*%*08:05*%*00c*%*";
  // Three early rows and thirty at 09:10 to 09:39 make 33 rows.
  for (int i = 0; i < 30; ++i) records += "09:" + QByteArray::number(10 + i) + "*%*00later*%*";
  Write(0, records);
  Load("07:00");
  // The first take after a load reports that the lists were replaced. Taking empties the changes,
  // so the quiet minute after names nothing.
  scheduler::EngineChanges changes = t.TakeChanges();
  EXPECT_TRUE(changes.lists);
  EXPECT_EQ(t.MinuteTick(Minute("07:30"), QTime(7, 30)), TodayTimeline::Tick::Nothing);
  changes = t.TakeChanges();
  EXPECT_FALSE(changes.lists || changes.selection || !changes.rows.isEmpty()) << "a quiet minute names nothing";

  // The first move marks each row the load left without an image; the second touches two rows:
  // the one the due mark leaves and the one it comes to.
  EXPECT_EQ(t.MinuteTick(Minute("08:01"), QTime(8, 1)), TodayTimeline::Tick::Advanced);
  changes = t.TakeChanges();
  EXPECT_FALSE(changes.lists);
  // All 33 rows are named, because the load left every row without an image.
  EXPECT_EQ(changes.rows.size(), 33);
  EXPECT_EQ(t.MinuteTick(Minute("08:06"), QTime(8, 6)), TodayTimeline::Tick::Advanced);
  changes = t.TakeChanges();
  std::sort(changes.rows.begin(), changes.rows.end());
  // At 08:06 the due mark leaves row 3 (08:05) for row 4 (09:10). The rows are sorted first
  // because the order they are named in is not fixed.
  EXPECT_EQ(changes.rows, (QList<int>{3, 4}));
  EXPECT_TRUE(changes.selection);
  EXPECT_EQ(Selected(), QList<int>{4});
  EXPECT_EQ(Icons().mid(0, 5), (QList<int>{7, 7, 7, 6, 7}));
}

}  // namespace
