// The twelve months of dated records, the day mode's records and the rules that pick rows.
#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include "monthview/MonthRecords.h"
#include "monthview/MonthSettings.h"

namespace {
using monthview::MonthRow;

// Each test gets its own empty temporary folder, which the destructor of `dir` removes. Tests
// write list files into it and build months from it with `rules`, which a test may change between
// calls.
class ListFolder : public ::testing::Test {
 protected:
  // Writes one list file named from the kind number, e.g. kind 8 gives "list8r.rdf". Records are
  // key and field pairs, each closed by "*%*". If the open fails, the ASSERT leaves only this
  // helper, so the test goes on and fails later.
  void Write(int kind, const QByteArray& bytes) {
    QFile f(dir.filePath("list" + QByteArray::number(kind) + "r.rdf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // The default flags turn on all four dated kinds. `rules` is read at each call, so a change a
  // test makes to it shows in the next build.
  monthview::MonthLists Months(const QDate& today, monthview::MonthKindFlags kinds = {1, 1, 1, 1}) {
    return monthview::BuildMonths(dir.path(), today, kinds, rules);
  }
  // "dd/mm/yyyy kind" of every row of a month, in list order.
  static QStringList Dates(const QList<MonthRow>& rows) {
    QStringList out;
    for (const MonthRow& r : rows) out << r.date + " " + r.kindName;
    return out;
  }
  // Removed with its files when the fixture is destroyed.
  QTemporaryDir dir;
  // Starts from the default rules, which the vacation and day-mode tests then change.
  scheduler::DateRules rules;
};

// Button 0 is the month of `today`, and the next eleven follow across the year's end. December
// 2026 leads to January 2027, whose number is padded to "01", and the last button is November
// 2027.
TEST_F(ListFolder, ButtonsRunTwelveMonthsFromTheCurrentOneIntoNextYear) {
  const auto buttons = monthview::MonthButtons(QDate(2026, 12, 10));
  EXPECT_EQ(buttons[0].name, "December");
  EXPECT_EQ(buttons[0].year, 2026);
  EXPECT_EQ(buttons[1].name, "January");
  EXPECT_EQ(buttons[1].number, "01");
  EXPECT_EQ(buttons[1].year, 2027);
  EXPECT_EQ(buttons[11].name, "November");
  EXPECT_EQ(buttons[11].year, 2027);
}

// Each kind has its own key form. Kind 8 keys are yyyymmddhhmm and kind 9 keys are mmddhhmm. Kind
// 10 keys are ddhhmm. Kind 11 keys are nnhhmm, with nn days counted back from the month's last
// day, so "021400" in December falls on 31 - 2 = the 29th.
TEST_F(ListFolder, EachKindFallsInTheMonthsItsRuleGives) {
  Write(8, "202612010900*%*11first*%*202712050900*%*11a year on*%*202611300900*%*11past*%*\r\n");
  Write(9, "01150800*%*11january*%*12100700*%*11december*%*\r\n");
  Write(10, "311200*%*11thirty-one*%*291300*%*11twenty-nine*%*\r\n");
  Write(11, "021400*%*11two before*%*001500*%*11last day*%*\r\n");
  const auto months = Months(QDate(2026, 12, 10));

  // December 2026: the passed Special day still listed, Each year keeps this year.
  EXPECT_EQ(Dates(months[0]), QStringList({"01/12/2026 Special day", "10/12/2026 Each year", "29/12/2026 Each month",
                                           "29/12/2026 LD of month -2", "31/12/2026 Each month",
                                           "31/12/2026 LD of month"}));
  // January 2027: the Each year record dated with next year.
  EXPECT_EQ(months[1].first().date, "15/01/2027");
  // A row's sort key is mmddhhmm whatever its kind, which is why rows on one day sort by time,
  // e.g. the 29th's Each month at 13:00 comes before its LD record at 14:00.
  EXPECT_EQ(months[1].first().sortKey, "01150800");
  // February 2027: no 29th, no 31st; the LD record on the 26th.
  EXPECT_EQ(Dates(months[2]), QStringList({"26/02/2027 LD of month -2", "28/02/2027 LD of month"}));
  // April (30 days) has no 31st; the LD record two days before its end.
  EXPECT_EQ(Dates(months[4]), QStringList({"28/04/2027 LD of month -2", "29/04/2027 Each month",
                                           "30/04/2027 LD of month"}));
  // The Special day a year on is listed nowhere.
  for (const auto& rows : months)
    for (const MonthRow& r : rows) EXPECT_NE(r.field, "11a year on");
}

// The Editor keeps up to 1000 records of a kind; the month view lists every one of them.
TEST_F(ListFolder, AFullListOfAThousandIsListedToTheLastRecord) {
  // Every i gets its own time, hour i / 60 % 24 and minute i % 60. For example, i = 1000 gives
  // "1640". Because i / 60 never passes 16, no two records of a kind share a key.
  QByteArray special, monthly;
  for (int i = 1; i <= 1000; ++i) {
    const QByteArray time = QByteArray::number(i / 60 % 24).rightJustified(2, '0') +
                            QByteArray::number(i % 60).rightJustified(2, '0');
    special += "20260315" + time + "*%*11special " + QByteArray::number(i) + "*%*";
    monthly += "15" + time + "*%*11monthly " + QByteArray::number(i) + "*%*";
  }
  Write(8, special + "\r\n");
  Write(10, monthly + "\r\n");
  const auto months = Months(QDate(2026, 3, 1));
  // March holds 1000 Special day rows and 1000 Each month rows.
  ASSERT_EQ(months[0].size(), 2000);
  EXPECT_EQ(months[1].size(), 1000) << "Each month in April too";
  // Collecting n into a set checks that no Special day row was lost or merged with another.
  QSet<int> specials;
  for (const MonthRow& r : months[0])
    if (r.kindName == "Special day") specials.insert(r.n);
  EXPECT_EQ(specials.size(), 1000);
  EXPECT_TRUE(specials.contains(500) && specials.contains(1000));
}

// With no 29 February in 2027, the record has no day to fall on. 2028 is a leap year, so it shows
// there.
TEST_F(ListFolder, FebruaryTwentyNinthOnlyInALeapYear) {
  Write(10, "291300*%*11twenty-nine*%*\r\n");
  EXPECT_TRUE(Months(QDate(2027, 2, 1))[0].isEmpty());
  EXPECT_EQ(Months(QDate(2028, 2, 1))[0].size(), 1);
}

// The calendar runs from 1 January 0001 to 31 December 9999: a year keeps its four digits in every
// date, and no month follows December 9999.
TEST_F(ListFolder, TheFirstAndLastMonthsOfTheCalendarTakeTheRecordsOfTheirYears) {
  // The year keeps its four digits here too, as in "0001" and "0999".
  Write(8, "000101020800*%*11y0001a*%*000102150900*%*11y0001b*%*099912310700*%*11y0999*%*"
           "100001010600*%*11y1000*%*999901151100*%*11y9999a*%*999912311000*%*11y9999b*%*\r\n");
  Write(9, "01100800*%*11yearly*%*\r\n");
  struct Case {
    QDate today;
    int months;          // buttons that stand for a month
    QStringList listed;  // "button: dd/mm/yyyy kind" of every month in order
  };
  // From 15 December 0999, both that December and January 1000 are in range. From 31 December
  // 9999, only one button stands for a month, so the yearly 10 January record, whose next date
  // would be in year 10000, is listed nowhere.
  const Case cases[] = {
      {{1, 1, 1}, 12, {"0: 02/01/0001 Special day", "0: 10/01/0001 Each year", "1: 15/02/0001 Special day"}},
      {{999, 12, 15}, 12,
       {"0: 31/12/0999 Special day", "1: 01/01/1000 Special day", "1: 10/01/1000 Each year"}},
      {{9999, 1, 1}, 12,
       {"0: 10/01/9999 Each year", "0: 15/01/9999 Special day", "11: 31/12/9999 Special day"}},
      {{9999, 12, 31}, 1, {"0: 31/12/9999 Special day"}},
  };
  for (const Case& c : cases) {
    const auto buttons = monthview::MonthButtons(c.today);
    const auto months = Months(c.today);
    QStringList listed;
    for (int j = 0; j < 12; ++j) {
      // Buttons past December 9999 stand for no month and carry an empty name.
      EXPECT_EQ(buttons[j].InCalendar(), j < c.months) << j;
      if (!buttons[j].InCalendar()) EXPECT_EQ(buttons[j].name, "");
      for (const QString& row : Dates(months[j])) listed << QString::number(j) + ": " + row;
    }
    EXPECT_EQ(listed.join(" | ").toStdString(), c.listed.join(" | ").toStdString());
    // QDate's "yyyy" pads year 1 to "0001", which matches the year the row shows.
    EXPECT_EQ(monthview::YearOfRow(months[0].first()).toStdString(), c.today.toString("yyyy").toStdString());
  }
}

// The first flag is the master switch, and the fourth leaves out Each year records. With start
// month 11 and end month 0, the span runs over the year's end: 25 December and 3 January fall in
// it, 10 January does not. Special day and Each month rows stay on those days.
TEST_F(ListFolder, VacationLeavesOutOnlyTheFlaggedKindsOnItsDays) {
  Write(8, "202612250900*%*11special*%*\r\n");
  Write(9, "12250800*%*11yearly xmas*%*01030800*%*11yearly jan*%*01100800*%*11after*%*\r\n");
  Write(10, "251200*%*11monthly*%*\r\n");
  rules.vacationFlags = {"1", "0", "0", "1", "0", "0"};
  rules.startMonth = "11";
  rules.startDay = "20";
  rules.endMonth = "0";
  rules.endDay = "5";
  const auto months = Months(QDate(2026, 12, 1));
  EXPECT_EQ(Dates(months[0]), QStringList({"25/12/2026 Special day", "25/12/2026 Each month"}));
  EXPECT_EQ(Dates(months[1]), QStringList({"10/01/2027 Each year", "25/01/2027 Each month"}));

  rules.vacationFlags[0] = "0";  // the switch off: nothing left out
  // December lists its Special day, Each year and Each month rows again.
  EXPECT_EQ(Months(QDate(2026, 12, 1))[0].size(), 3);
  // The fifth flag leaves out Each month records.
  rules.vacationFlags = {"1", "0", "0", "0", "1", "0"};
  rules.endMonth = rules.startMonth;  // start equal to end: every day is a vacation day
  rules.endDay = rules.startDay;
  for (const auto& rows : Months(QDate(2026, 12, 1)))
    for (const MonthRow& r : rows) EXPECT_NE(r.kindName, "Each month");
}

// Kind 8 has an empty key, and kind 9 has a key with letters and a key too short. Of kind 9, only
// "12240800" survives, even though its file lacks the closing "\r\n". Day "00" of kind 10 and kind
// 11's bytes without separators add nothing.
TEST_F(ListFolder, KindsSwitchedOffAndDamagedFilesAddNothing) {
  Write(8, "*%*\r\n");
  Write(9, "12xx0800*%*11bad key*%*1224*%*11short*%*12240800*%*11good*%*");
  Write(10, "001200*%*11day zero*%*");
  Write(11, QByteArray("\xff\xfe garbage without separators"));
  auto months = Months(QDate(2026, 12, 1));
  EXPECT_EQ(Dates(months[0]), QStringList({"24/12/2026 Each year"}));
  // Switching off the second kind removes the only row that survived.
  months = Months(QDate(2026, 12, 1), {1, 0, 1, 1});
  EXPECT_TRUE(months[0].isEmpty());
}

// A record whose time is no clock time ("07:99", "25:00") fires never and is listed nowhere: the
// month mode drops it as its day mode and every other viewer do, so no count includes it.
TEST_F(ListFolder, DamagedTimesAreListedNeitherInTheMonthsNorInTheDayMode) {
  // A minute of 99 or 60, an hour of 24, 25 or 30, and a letter in the time each drop a record.
  // Only 09:00, 23:59, 00:00 and the kind 11 record at 10:00 remain.
  Write(8, "202612200799*%*11minute 99*%*202612202500*%*11hour 25*%*202612202400*%*11hour 24*%*"
           "2026122009x0*%*11letter*%*202612200900*%*11good special*%*\r\n");
  Write(9, "12200760*%*11minute 60*%*12202359*%*11last minute*%*\r\n");
  Write(10, "203000*%*11hour 30*%*200000*%*11midnight*%*\r\n");
  Write(11, "112599*%*11both*%*111000*%*11ten*%*\r\n");  // 31 - 11 = the 20th
  const monthview::MonthLists months = Months(QDate(2026, 12, 1));
  QStringList month;
  // The sort key's characters 4 to 7 are hhmm, e.g. "01150800" gives "08:00".
  for (const MonthRow& r : months[0]) month << r.sortKey.mid(4, 2) + ":" + r.sortKey.mid(6, 2);
  EXPECT_EQ(month.join(' ').toStdString(), "00:00 09:00 10:00 23:59");
  QStringList day;
  // The day mode, asked for the same date with every kind on, must give the same times in the same
  // order.
  for (const auto& r : monthview::DayModeRecords(dir.path(), {"20261220", 1}, {1, 1, 1, 1, 1, 1}, rules).rows)
    day << r.time;
  EXPECT_EQ(day.join(' ').toStdString(), month.join(' ').toStdString());
}

TEST(ComingDay, MarksTheFirstDayFromTodayAndShowsTheNextRecordOfIt) {
  // Each key is mmddhhmm and so is `clock`. Only the keys matter to ComingDayOf here.
  auto rows = [](QStringList keys) {
    QList<MonthRow> out;
    for (const QString& k : keys) out.append({0, k, "Special day", "11x", ""});
    return out;
  };
  struct Case {
    QStringList keys;
    QString clock;
    QList<int> marked;
    int shown;
  };
  // Every row on the first day from today on is marked. `shown` is the first marked row not before
  // the clock, or the day's last row once all are past, or -1 when nothing is marked.
  const Case cases[] = {
      {{"12030900", "12200800", "12201000"}, "12100930", {1, 2}, 1},             // a later day
      {{"12100800", "12101000", "12110900"}, "12100930", {0, 1}, 1},             // today, one still ahead
      {{"12100800", "12101000", "12110900"}, "12101200", {0, 1}, 1},             // today, all over: the last
      {{"12100800", "12101000"}, "12101000", {0, 1}, 1},                         // this very minute counts
      {{"12010800", "12050900"}, "12100930", {}, -1},                            // all before today
  };
  for (const Case& c : cases) {
    const auto coming = monthview::ComingDayOf(rows(c.keys), c.clock);
    EXPECT_EQ(coming.marked, c.marked) << c.clock.toStdString();
    EXPECT_EQ(coming.shown, c.shown) << c.clock.toStdString();
  }
}

TEST(MonthText, WeekdaysAndCountLine) {
  // 20 December 2026 is a Sunday, so Sunday counts as 1.
  EXPECT_EQ(monthview::WeekdayOfDate("20/12/2026"), 1);
  // Spaces around the date are ignored.
  EXPECT_EQ(monthview::WeekdayName(monthview::WeekdayOfDate(" 10/12/2026 ")), "thusday");
  // An impossible date rolls over into the next month. "no date" gives 0.
  EXPECT_EQ(monthview::WeekdayOfDate("29/02/2027"), monthview::WeekdayOfDate("01/03/2027"));
  EXPECT_EQ(monthview::WeekdayOfDate("no date"), 0);
  // A single message gets no count line.
  EXPECT_EQ(monthview::MonthCountLine(1), "");
  EXPECT_EQ(monthview::MonthCountLine(3), "3 messages about the selected day!");
}

TEST_F(ListFolder, DayModeTakesAllKindsOfTheDateLessTheKindsSwitchedOff) {
  // The 1 matches the weekday number of 20 December 2026, a Sunday, so the Monday record stays
  // out.
  const scheduler::RuleDay sunday{"20261220", 1};
  Write(0, "07:00*%*11every day*%*\r\n");
  Write(7, "08:00*%*11sunday*%*\r\n");
  Write(1, "08:30*%*11monday*%*\r\n");
  Write(8, "202612200900*%*11special*%*\r\n");
  Write(9, "12201000*%*11yearly*%*\r\n");
  Write(10, "201100*%*11monthly*%*\r\n");
  // The rows are numbered from 1 in time order across all kinds.
  Write(11, "111200*%*11eleven before*%*031300*%*11three before*%*\r\n");  // 31 - 11 = 20
  auto names = [](const scheduler::DayRecords& day) {
    QStringList out;
    for (const auto& r : day.rows) out << QString::number(r.n) + " " + r.time + " " + r.kindName;
    return out;
  };
  rules.hidee = rules.hidew = 1;  // calendar filters never count here
  EXPECT_EQ(names(monthview::DayModeRecords(dir.path(), sunday, {1, 1, 1, 1, 1, 1}, rules)),
            QStringList({"1 07:00 Everyday", "2 08:00 Sunday", "3 09:00 Special day", "4 10:00 Each year",
                         "5 11:00 Each month", "6 12:00 LD of month -11"}));
  // Turning kinds off drops their rows, and the remaining rows are numbered again from 1.
  EXPECT_EQ(names(monthview::DayModeRecords(dir.path(), sunday, {1, 0, 1, 0, 0, 0}, rules)),
            QStringList({"1 09:00 Special day", "2 11:00 Each month"}));

  // With every flag set and every day a vacation day, the Special day row is the only one left.
  rules.weekendDays = {1, 0, 0};  // Sunday is a weekend day: no Everyday records
  rules.vacationFlags = {"1", "1", "1", "1", "1", "1"};
  rules.endMonth = rules.startMonth;  // every day a vacation day
  rules.endDay = rules.startDay;
  EXPECT_EQ(names(monthview::DayModeRecords(dir.path(), sunday, {1, 1, 1, 1, 1, 1}, rules)),
            QStringList({"1 09:00 Special day"}));
  // A seven-digit date matches no day.
  EXPECT_TRUE(monthview::DayModeRecords(dir.path(), {"2026122", 1}, {1, 1, 1, 1, 1, 1}, rules).rows.isEmpty());
}

// The result counts rows from 1, and 0 means none is left. The third argument is the last row
// already due, so the search starts after it. For example, at 10:00 with row 2 taken, row 3 is
// next.
TEST(DueRow, FirstTimeNotBeforeTheClockAfterTheLastDueRow) {
  QList<scheduler::DayRow> rows;
  for (const char* t : {"09:00", "10:00", "10:00", "11:00"}) rows.append({0, t, "Everyday", "11x"});
  EXPECT_EQ(monthview::NextDueRow(rows, "10:00", 0), 2);
  EXPECT_EQ(monthview::NextDueRow(rows, "10:01", 0), 4);
  EXPECT_EQ(monthview::NextDueRow(rows, "10:00", 2), 3);
  EXPECT_EQ(monthview::NextDueRow(rows, "11:01", 0), 0);
}

// Each call copies one changed group from `current` into `applied`: the weekend first, then the
// dates, then the vacation flags. It reports None once they agree.
TEST(DayChoice, WeekendThenDatesThenFlagsAreTakenOneAtATime) {
  scheduler::DateRules applied, current;
  current.weekendDays = {7, 0, 0};
  current.endDay = "9";
  current.vacationFlags[4] = "1";
  using monthview::DayChoiceChange;
  EXPECT_EQ(monthview::TakeDayChoice(applied, current), DayChoiceChange::Weekend);
  EXPECT_EQ(applied.endDay, "3");  // the dates wait for the next run
  EXPECT_EQ(monthview::TakeDayChoice(applied, current), DayChoiceChange::Dates);
  EXPECT_EQ(monthview::TakeDayChoice(applied, current), DayChoiceChange::Flags);
  EXPECT_EQ(applied.vacationFlags, current.vacationFlags);
  EXPECT_EQ(monthview::TakeDayChoice(applied, current), DayChoiceChange::None);
}

// A tall layout makes the window 600 less than the screen, so 12000 gives 11400. The list then
// gets what the 3240 top, 855 and 450 rows leave: 6855. That puts the buttons at 10095 and the
// check box at 10545. A compact layout keeps 7600 and a rounded shape.
TEST(Layout, TallFillsTheScreenLessItsMarginCompactKeepsTheDesign) {
  const auto tall = monthview::MonthLayoutFor(true, 12000);
  EXPECT_FALSE(tall.keepTop);
  EXPECT_EQ(tall.windowHeight, 11400);
  EXPECT_EQ(tall.listHeight, 11400 - (3240 + 855 + 450));
  EXPECT_EQ(tall.btnTop, 3240 + tall.listHeight);
  EXPECT_EQ(tall.checkTop, tall.btnTop + 450);
  const auto compact = monthview::MonthLayoutFor(false, 12000);
  EXPECT_TRUE(compact.keepTop);
  EXPECT_EQ(compact.windowHeight, 7600);
  EXPECT_TRUE(compact.roundedShape);
}

}  // namespace
