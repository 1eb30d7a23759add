// Which records apply to a date: weekends, vacation, month ends, picked-date filters, order.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "records/ListFile.h"
#include "scheduler/DateRecords.h"

using namespace scheduler;

namespace {

// Writes a list file with the same helpers the store uses and fails the test if the write fails.
void Write(const QString& folder, int kind, records::ListVariant variant, const QList<records::RawRecord>& rows) {
  ASSERT_TRUE(records::WriteListFile(records::ListFilePath(folder, kind, variant), records::JoinList(rows)));
}

// One record per kind, each easy to recognise by its kind name.
class DateRecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    using records::ListVariant;
    const QString f = dir.path();
    // The "xyz11" field is no message, so it never shows among the rows.
    Write(f, 0, ListVariant::Action, {{"07:0007:00", "shm11every day"}, {"07:3007:30", "xyz11not a message"}});
    for (int kind = 1; kind <= 7; ++kind) Write(f, kind, ListVariant::Action, {{"08:0008:00", "shm11weekly"}});
    Write(f, 8, ListVariant::Action, {{"20241225090009:00", "shm11special"}});
    // The 29 February record shows only in a leap year, as the last cases below check.
    Write(f, 9, ListVariant::Action, {{"1225100010:00", "shm11christmas"}, {"0229100010:00", "shm11leap"}});
    Write(f, 10, ListVariant::Action, {{"05110011:00", "shm11fifth"}});
    // Kind 11 holds one record for the month's last day and one for three days before it; the
    // names below call them "LD of month" and "LD of month -3".
    Write(f, 11, ListVariant::Action, {{"30120012:0000", "shm11last"}, {"27123012:3003", "shm11three before"}});
  }

  // Gives the kind name of each row in the order RecordsOfDate returns them.
  QStringList Kinds(const QDate& date, const DateRules& rules, DateUse use = DateUse::Today) {
    QStringList names;
    for (const auto& row : RecordsOfDate(dir.path(), date, rules, Source::Action, use).rows) names << row.kindName;
    return names;
  }

  QTemporaryDir dir;
};

DateRules Vacation(QString startMonth, QString startDay, QString endMonth, QString endDay, QStringList flags) {
  DateRules r;
  r.startMonth = startMonth;
  r.startDay = startDay;
  r.endMonth = endMonth;
  r.endDay = endDay;
  r.vacationFlags = flags;
  return r;
}

// Six "1" flags; the switched-off case below turns only the first to "0", which is enough to
// ignore the whole period.
const QStringList kAllFlags{"1", "1", "1", "1", "1", "1"};

}  // namespace

TEST_F(DateRecordsTest, KindsThatApplyOnADate) {
  DateRules plain;
  DateRules weekend;
  // With these weekend days the Saturday case drops Everyday but keeps Saturday, and the Friday
  // stays a plain weekday.
  weekend.weekendDays = {7, 1, 0};
  // Months in these rules count from 0, as the VacationPeriod cases show, so "11" to "0" runs from
  // 20 December to 10 January across the year end.
  const DateRules winter = Vacation("11", "20", "0", "10", kAllFlags);
  const DateRules allYear = Vacation("3", "3", "3", "3", kAllFlags);
  const DateRules switchedOff = Vacation("11", "20", "0", "10", {"0", "1", "1", "1", "1", "1"});
  struct Case {
    const char* what;
    QDate date;
    DateRules rules;
    QStringList kinds;
  } cases[] = {
      {"a plain Wednesday", {2024, 12, 25}, plain, {"Everyday", "Wednesday", "Special day", "Each year"}},
      {"a weekend day keeps its own list", {2024, 12, 28}, weekend, {"Saturday", "LD of month -3"}},
      {"a weekday outside the weekend", {2024, 12, 27}, weekend, {"Everyday", "Friday"}},
      {"no weekend days at all", {2024, 12, 29}, plain, {"Everyday", "Sunday"}},
      {"vacation over the year end, December", {2024, 12, 25}, winter, {"Special day"}},
      {"vacation over the year end, January", {2025, 1, 5}, winter, {}},
      {"after the vacation", {2025, 1, 15}, winter, {"Everyday", "Wednesday"}},
      {"the fifth after the vacation", {2025, 2, 5}, winter, {"Everyday", "Wednesday", "Each month"}},
      {"start equal to end covers the year", {2024, 12, 25}, allYear, {"Special day"}},
      {"vacation switched off", {2024, 12, 25}, switchedOff, {"Everyday", "Wednesday", "Special day", "Each year"}},
      {"LD 00 on 28 February 2023", {2023, 2, 28}, plain, {"Everyday", "Tuesday", "LD of month"}},
      {"LD 00 on 29 February 2024", {2024, 2, 29}, plain, {"Everyday", "Thursday", "Each year", "LD of month"}},
      {"LD 00 on 31 March", {2024, 3, 31}, plain, {"Everyday", "Sunday", "LD of month"}},
      {"LD 03 on 27 April", {2024, 4, 27}, plain, {"Everyday", "Saturday", "LD of month -3"}},
      {"LD 03 on 28 May", {2024, 5, 28}, plain, {"Everyday", "Tuesday", "LD of month -3"}},
      {"no 29 February in 2023", {2023, 3, 1}, plain, {"Everyday", "Wednesday"}},
  };
  // LD -3 falls three days before the month's last: 31 - 3 = 28 for December and May, 30 - 3 = 27
  // for April; inside a vacation only the special day survives.
  for (const auto& c : cases) EXPECT_EQ(Kinds(c.date, c.rules), c.kinds) << c.what;
}

TEST_F(DateRecordsTest, PickedDateFiltersLeaveTodayAlone) {
  DateRules rules;
  // hidee hides Everyday and hidew the weekday list, but only for a picked date; today's list
  // stays whole.
  rules.hidee = 1;
  const QDate date(2024, 12, 25);
  EXPECT_EQ(Kinds(date, rules, DateUse::Picked), (QStringList{"Wednesday", "Special day", "Each year"}));
  EXPECT_EQ(Kinds(date, rules, DateUse::Today), (QStringList{"Everyday", "Wednesday", "Special day", "Each year"}));
  rules.hidee = 0;
  rules.hidew = 1;
  EXPECT_EQ(Kinds(date, rules, DateUse::Picked), (QStringList{"Everyday", "Special day", "Each year"}));
}

TEST_F(DateRecordsTest, RowsCarryTimeKindAndFieldAsStored) {
  const auto result = RecordsOfDate(dir.path(), {2024, 4, 27}, {}, Source::Action, DateUse::Today);
  ASSERT_EQ(result.rows.size(), 3);
  EXPECT_EQ(result.rows[0], (DayRow{1, "07:0007:00", "Everyday", "shm11every day"}));
  EXPECT_EQ(result.rows[2], (DayRow{3, "12:3012:30", "LD of month -3", "shm11three before"}));
  // lastTime is the first time of the last row as a number: 12:30 gives 1230.
  EXPECT_EQ(result.lastTime, 1230);
}

TEST(DateRecordsOrder, SortedByTimeAndNumbered) {
  QTemporaryDir dir;
  Write(dir.path(), 0, records::ListVariant::Action,
        {{"10:0010:30", "shm11c"}, {"09:5510:00", "shm11a"}, {"10:0010:05", "shm11b\r\nsecond line"}});
  const auto result = RecordsOfDate(dir.path(), {2024, 1, 3}, {}, Source::Action, DateUse::Today);
  QStringList order;
  for (const auto& row : result.rows) order << QString::number(row.n) + " " + row.time;
  // Rows with equal first times keep the order of their second times, and n numbers them from 1
  // after sorting.
  EXPECT_EQ(order, (QStringList{"1 09:5510:00", "2 10:0010:05", "3 10:0010:30"}));
  EXPECT_EQ(result.rows[1].field, "shm11b\r\nsecond line");
  // The last row runs 10:00 to 10:30, yet lastTime is 1000, so it follows the first time.
  EXPECT_EQ(result.lastTime, 1000);
}

TEST(DateRecordsOrder, MessageTimeFilesFollowTheSameRule) {
  QTemporaryDir dir;
  using records::ListVariant;
  Write(dir.path(), 0, ListVariant::Reminder, {{"08:00", "11breakfast"}});
  Write(dir.path(), 6, ListVariant::Reminder, {{"07:15", "11saturday"}});
  Write(dir.path(), 8, ListVariant::Reminder, {{"202404270630", "11special"}, {"202404280630", "11tomorrow"}});
  Write(dir.path(), 11, ListVariant::Reminder, {{"031200", "11three before"}, {"001300", "11last"}});
  DateRules weekend;
  weekend.weekendDays = {7, 0, 0};
  // 27 April 2024 is a Saturday and a weekend day here, so Everyday's breakfast is left out; the
  // 28th's special day and the "00" last-day record do not apply, while "03" gives 30 - 3 = 27.
  const auto result = RecordsOfDate(dir.path(), {2024, 4, 27}, weekend, Source::Reminder, DateUse::Today);
  QStringList rows;
  for (const auto& row : result.rows) rows << row.time + " " + row.kindName + " " + row.field;
  EXPECT_EQ(rows, (QStringList{"06:30 Special day 11special", "07:15 Saturday 11saturday",
                               "12:00 LD of month -3 11three before"}));
}

// The first and last days of the calendar are named with their year's leading zeros, as the keys
// hold them.
TEST(DateRecordsOrder, TheCalendarsFirstAndLastDaysFindTheirRecords) {
  QTemporaryDir dir;
  using records::ListVariant;
  Write(dir.path(), 8, ListVariant::Reminder,
        {{"000101010600", "11first"}, {"100001010700", "11year 1000"}, {"999912310800", "11last"}});
  Write(dir.path(), 9, ListVariant::Reminder, {{"12310900", "11yearly"}});
  Write(dir.path(), 11, ListVariant::Reminder, {{"001000", "11month end"}});
  auto fields = [&](const QDate& date) {
    QStringList out;
    for (const auto& row : RecordsOfDate(dir.path(), date, {}, Source::Reminder, DateUse::Picked).rows) out << row.field;
    return out.join(' ').toStdString();
  };
  EXPECT_EQ(fields(FirstKeyDate()), "11first");
  // The last day also gets the yearly 31 December record and the month-end record.
  EXPECT_EQ(fields(LastKeyDate()), "11last 11yearly 11month end");
}

TEST(DateRecordsOrder, DamagedKeysAndMissingFilesGiveNoRows) {
  QTemporaryDir dir;
  // Keys too short, a non-digit offset, letters and an inner blank are all dropped without any
  // error.
  Write(dir.path(), 11, records::ListVariant::Action, {{"30", "shm11short"}, {"27123012:30xx", "shm11bad offset"}});
  Write(dir.path(), 8, records::ListVariant::Action, {{"2024", "shm11short"}});
  Write(dir.path(), 0, records::ListVariant::Action,
        {{"1a:0010:00", "shm11letters"}, {"10:00 10:00", "shm11blank"}, {"10:0010:00", "shm11good"}});
  Write(dir.path(), 0, records::ListVariant::Reminder, {{"x8:00", "11letters"}, {"08:00", "11good"}});
  // Kinds with no file simply add nothing.
  const auto action = RecordsOfDate(dir.path(), {2024, 4, 27}, {}, Source::Action, DateUse::Today).rows;
  ASSERT_EQ(action.size(), 1);
  EXPECT_EQ(action[0].field, "shm11good");
  const auto reminder = RecordsOfDate(dir.path(), {2024, 4, 27}, {}, Source::Reminder, DateUse::Today).rows;
  ASSERT_EQ(reminder.size(), 1);
  EXPECT_EQ(reminder[0].field, "11good");
}

TEST(VacationPeriod, StartEndAndYearEnd) {
  const DateRules winter = Vacation("11", "20", "0", "10", kAllFlags);
  const DateRules spring = Vacation("2", "5", "3", "15", kAllFlags);
  const DateRules oneDay = Vacation("5", "1", "5", "1", kAllFlags);
  struct Case {
    DateRules rules;
    QString month, day;
    bool in;
  } cases[] = {
      {winter, "12", "20", true},  {winter, "12", "19", false}, {winter, "01", "10", true},
      {winter, "01", "11", false}, {winter, "1", "5", true},    {spring, "03", "5", true},
      {spring, "04", "15", true},  {spring, "04", "16", false}, {spring, "03", "04", false},
      {oneDay, "08", "17", true},
  };
  // With rule months counted from 0, winter runs 20 December to 10 January and spring 5 March to
  // 15 April; "1"/"5" without leading zeros still reads as 5 January, and start equal to end
  // covers every date.
  for (const auto& c : cases) EXPECT_EQ(InVacationPeriod(c.month, c.day, c.rules), c.in) << c.month.toStdString() << "/" << c.day.toStdString();
}

TEST(VacationPeriod, DaysInMonthByTheCalendar) {
  // DaysInMonth takes months from 1 and follows the leap rules, so 1900 is no leap year and 2000
  // is; months 0 and 13 give "".
  EXPECT_EQ(DaysInMonth(2, 2023), "28");
  EXPECT_EQ(DaysInMonth(2, 2024), "29");
  EXPECT_EQ(DaysInMonth(2, 1900), "28");
  EXPECT_EQ(DaysInMonth(2, 2000), "29");
  EXPECT_EQ(DaysInMonth(4, 2024), "30");
  EXPECT_EQ(DaysInMonth(12, 2024), "31");
  EXPECT_EQ(DaysInMonth(0, 2024), "");
  EXPECT_EQ(DaysInMonth(13, 2024), "");
}
