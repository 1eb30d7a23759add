// The moments at which the UTC offset changes, on the nights summer time begins or ends or where the
// system's time zone is set anew: every record fires once, a record of a skipped minute (or of a date
// skipped whole) as the clock passes the gap, a record of a repeated minute at its first passing only,
// a date already loaded is not loaded again, and nothing waiting in the buffer is dropped. A clock
// moved by hand on such a night still counts as one.
#include <gtest/gtest.h>

#include <QMap>
#include <QRegularExpression>

#include "EngineSupport.h"

using namespace enginetest;

namespace {

QDateTime Utc(const QString& text) {
  QDateTime moment = QDateTime::fromString(text, "yyyy-MM-dd hh:mm:ss.zzz");
  moment.setTimeSpec(Qt::UTC);
  return moment;
}

struct Dated {
  int kind;
  QString key;  // the action key
  QString message;
};

struct Night {
  const char* name;
  const char* zone;
  const char* start;  // UTC, as every moment of the table: a local time of the repeated hour is two
  const char* interval;
  QList<std::pair<QString, QString>> records;  // Everyday: local time, message
  QList<std::pair<QString, QString>> sends;    // message, when it goes out
  const char* until;
  const char* jumpAt = nullptr;  // the clock moved by hand, from ... to ...
  const char* jumpTo = nullptr;
  const char* changeAt = nullptr;  // the system's zone set anew, when and to which zone
  const char* changeTo = nullptr;
  bool told = true;  // the zone's watch tells of the change
  QList<Dated> dated = {};  // records of other kinds
};

// Berlin: 31 March 2024 02:00 CET becomes 03:00 CEST (at 01:00 UTC); 27 October 2024 03:00 CEST
// becomes 02:00 CET (at 01:00 UTC). Lord Howe, half an hour: 6 October 2024 02:00 (+10:30) becomes
// 02:30 (+11) at 15:30 UTC the day before; 7 April 2024 02:00 (+11) becomes 01:30 (+10:30) at 15:00
// UTC the day before.
const Night kNights[] = {
    {"Berlin, spring", "Europe/Berlin", "2024-03-31 00:56:30.000", "3",
     {{"01:58", "before"}, {"02:00", "skipped first"}, {"02:30", "skipped"}, {"03:00", "first after"}, {"03:01", "after"}},
     {{"before", "2024-03-31 00:58:00.000"}, {"skipped first", "2024-03-31 01:00:00.000"},
      {"skipped", "2024-03-31 01:00:03.000"}, {"first after", "2024-03-31 01:00:06.000"},
      {"after", "2024-03-31 01:01:00.000"}},
     "2024-03-31 01:05:00.000"},
    {"Berlin, spring, buffer", "Europe/Berlin", "2024-03-31 00:59:55.000", "5",
     {{"01:59", "waiting 1"}, {"01:59", "waiting 2"}, {"02:30", "skipped"}, {"03:00", "after"}},
     {{"waiting 1", "2024-03-31 00:59:55.250"}, {"waiting 2", "2024-03-31 01:00:00.250"},
      {"skipped", "2024-03-31 01:00:05.250"}, {"after", "2024-03-31 01:00:10.250"}},
     "2024-03-31 01:05:00.000"},
    {"Berlin, spring, asleep over the gap", "Europe/Berlin", "2024-03-31 00:48:30.000", "3",
     {{"01:50", "before"}, {"02:30", "skipped"}, {"03:00", "slept"}, {"03:30", "after"}},
     {{"before", "2024-03-31 00:50:00.000"}, {"after", "2024-03-31 01:30:00.000"}},
     "2024-03-31 01:35:00.000", "2024-03-31 00:55:00.000", "2024-03-31 01:20:00.000"},
    {"Berlin, autumn", "Europe/Berlin", "2024-10-26 23:48:30.000", "3",
     {{"01:50", "before"}, {"02:00", "repeated first"}, {"02:30", "repeated"}, {"02:59", "repeated last"},
      {"03:00", "first after"}, {"03:30", "after"}},
     {{"before", "2024-10-26 23:50:00.000"}, {"repeated first", "2024-10-27 00:00:00.000"},
      {"repeated", "2024-10-27 00:30:00.000"}, {"repeated last", "2024-10-27 00:59:00.000"},
      {"first after", "2024-10-27 02:00:00.000"}, {"after", "2024-10-27 02:30:00.000"}},
     "2024-10-27 02:35:00.000"},
    {"Berlin, autumn, buffer", "Europe/Berlin", "2024-10-27 00:59:55.000", "5",
     {{"02:59", "waiting 1"}, {"02:59", "waiting 2"}, {"03:00", "after"}},
     {{"waiting 1", "2024-10-27 00:59:55.250"}, {"waiting 2", "2024-10-27 01:00:00.250"},
      {"after", "2024-10-27 02:00:00.000"}},
     "2024-10-27 02:05:00.000"},
    {"Berlin, autumn, clock set back by hand", "Europe/Berlin", "2024-10-26 23:53:30.000", "3",
     {{"01:55", "before"}, {"02:30", "repeated"}, {"03:05", "after"}},
     {{"before", "2024-10-26 23:55:00.000"}, {"repeated", "2024-10-27 00:30:00.000"},
      {"after", "2024-10-27 02:05:00.000"}, {"before", "2024-10-26 23:55:00.000"},
      {"repeated", "2024-10-27 00:30:00.000"}},
     "2024-10-27 00:31:00.000", "2024-10-27 02:10:00.000", "2024-10-26 23:54:00.000"},
    {"Lord Howe, spring", "Australia/Lord_Howe", "2024-10-05 15:26:30.000", "3",
     {{"01:58", "before"}, {"02:00", "skipped first"}, {"02:15", "skipped"}, {"02:30", "first after"}, {"02:31", "after"}},
     {{"before", "2024-10-05 15:28:00.000"}, {"skipped first", "2024-10-05 15:30:00.000"},
      {"skipped", "2024-10-05 15:30:03.000"}, {"first after", "2024-10-05 15:30:06.000"},
      {"after", "2024-10-05 15:31:00.000"}},
     "2024-10-05 15:35:00.000"},
    {"Lord Howe, spring, buffer", "Australia/Lord_Howe", "2024-10-05 15:29:55.000", "5",
     {{"01:59", "waiting 1"}, {"01:59", "waiting 2"}, {"02:15", "skipped"}, {"02:30", "after"}},
     {{"waiting 1", "2024-10-05 15:29:55.250"}, {"waiting 2", "2024-10-05 15:30:00.250"},
      {"skipped", "2024-10-05 15:30:05.250"}, {"after", "2024-10-05 15:30:10.250"}},
     "2024-10-05 15:35:00.000"},
    {"Lord Howe, autumn", "Australia/Lord_Howe", "2024-04-06 14:18:30.000", "3",
     {{"01:20", "before"}, {"01:30", "repeated first"}, {"01:45", "repeated"}, {"01:59", "repeated last"},
      {"02:00", "first after"}, {"02:10", "after"}},
     {{"before", "2024-04-06 14:20:00.000"}, {"repeated first", "2024-04-06 14:30:00.000"},
      {"repeated", "2024-04-06 14:45:00.000"}, {"repeated last", "2024-04-06 14:59:00.000"},
      {"first after", "2024-04-06 15:30:00.000"}, {"after", "2024-04-06 15:40:00.000"}},
     "2024-04-06 15:45:00.000"},
    {"Lord Howe, autumn, buffer", "Australia/Lord_Howe", "2024-04-06 14:59:55.000", "5",
     {{"01:59", "waiting 1"}, {"01:59", "waiting 2"}, {"02:00", "after"}},
     {{"waiting 1", "2024-04-06 14:59:55.250"}, {"waiting 2", "2024-04-06 15:00:00.250"},
      {"after", "2024-04-06 15:30:00.000"}},
     "2024-04-06 15:35:00.000"},
    // Santiago changes at midnight: 8 September 2024 begins at 01:00 (04:00 UTC), and 6 April 2024
    // shows 23:00 to 23:59 twice before 7 April begins (at 04:00 UTC).
    {"Santiago, spring at midnight", "America/Santiago", "2024-09-08 03:57:30.000", "3",
     {{"23:58", "before"}, {"00:00", "skipped first"}, {"00:30", "skipped"}, {"01:00", "first after"}, {"01:01", "after"}},
     {{"before", "2024-09-08 03:58:00.000"}, {"skipped first", "2024-09-08 04:00:00.000"},
      {"skipped", "2024-09-08 04:00:03.000"}, {"first after", "2024-09-08 04:00:06.000"},
      {"after", "2024-09-08 04:01:00.000"}},
     "2024-09-08 04:05:00.000"},
    {"Santiago, autumn before midnight", "America/Santiago", "2024-04-07 01:58:30.000", "3",
     {{"22:59", "before"}, {"23:30", "repeated"}, {"23:59", "repeated last"}, {"00:00", "next day"}},
     {{"before", "2024-04-07 01:59:00.000"}, {"repeated", "2024-04-07 02:30:00.000"},
      {"repeated last", "2024-04-07 02:59:00.000"}, {"next day", "2024-04-07 04:00:00.000"}},
     "2024-04-07 04:05:00.000"},
    // Berlin (+2 in summer) to Moscow (+3) at 10:01:30: 10:02 to 11:01 are skipped.
    {"Berlin to Moscow", "Europe/Berlin", "2024-06-05 07:59:30.000", "3",
     {{"10:01", "before"}, {"10:02", "skipped first"}, {"10:30", "skipped"}, {"11:01", "skipped last"},
      {"11:02", "after"}},
     {{"before", "2024-06-05 08:01:00.000"}, {"skipped first", "2024-06-05 08:01:30.000"},
      {"skipped", "2024-06-05 08:01:33.000"}, {"skipped last", "2024-06-05 08:01:36.000"},
      {"after", "2024-06-05 08:02:00.000"}},
     "2024-06-05 08:05:00.000", nullptr, nullptr, "2024-06-05 08:01:30.000", "Europe/Moscow"},
    // The same unannounced: the clock's next minute sees it.
    {"Berlin to Moscow, untold", "Europe/Berlin", "2024-06-05 07:59:30.000", "3",
     {{"10:01", "before"}, {"10:02", "skipped first"}, {"10:30", "skipped"}, {"11:02", "skipped last"},
      {"11:03", "after"}},
     {{"before", "2024-06-05 08:01:00.000"}, {"skipped first", "2024-06-05 08:02:00.000"},
      {"skipped", "2024-06-05 08:02:03.000"}, {"skipped last", "2024-06-05 08:02:06.000"},
      {"after", "2024-06-05 08:03:00.000"}},
     "2024-06-05 08:05:00.000", nullptr, nullptr, "2024-06-05 08:01:30.000", "Europe/Moscow", false},
    // Kolkata (+5:30) to Kathmandu (+5:45) at Monday 23:59:30: Tuesday begins at 00:14:30.
    {"Kolkata to Kathmandu across midnight", "Asia/Kolkata", "2024-03-04 18:27:30.000", "3",
     {{"23:59", "before"}, {"00:00", "next day first"}, {"00:10", "next day"}, {"00:14", "next day last"},
      {"00:15", "after"}},
     {{"before", "2024-03-04 18:29:00.000"}, {"next day first", "2024-03-04 18:29:30.000"},
      {"next day", "2024-03-04 18:29:33.000"}, {"next day last", "2024-03-04 18:29:36.000"},
      {"after", "2024-03-04 18:30:00.000"}},
     "2024-03-04 18:33:00.000", nullptr, nullptr, "2024-03-04 18:29:30.000", "Asia/Kathmandu"},
    // Berlin to Moscow at 23:30:10 in summer: the rest of Monday and Tuesday's first half hour pass.
    {"Berlin to Moscow across midnight", "Europe/Berlin", "2024-06-03 21:28:30.000", "3",
     {{"23:30", "before"}, {"23:45", "skipped today"}, {"00:15", "skipped tomorrow"}, {"00:31", "after"}},
     {{"before", "2024-06-03 21:30:00.000"}, {"skipped today", "2024-06-03 21:30:10.050"},
      {"skipped tomorrow", "2024-06-03 21:30:13.050"}, {"after", "2024-06-03 21:31:00.000"}},
     "2024-06-03 21:33:00.000", nullptr, nullptr, "2024-06-03 21:30:10.000", "Europe/Moscow"},
    // Kathmandu to Kolkata at Tuesday 00:01:30: the clock reads Monday 23:46:30 again, and Monday
    // is not loaded again nor are 23:50 to 00:01 shown again.
    {"Kathmandu to Kolkata across midnight", "Asia/Kathmandu", "2024-03-04 18:04:30.000", "3",
     {{"23:50", "Monday"}, {"23:59", "Monday last"}, {"00:00", "Tuesday first"}, {"00:01", "Tuesday"},
      {"00:02", "after"}},
     {{"Monday", "2024-03-04 18:05:00.000"}, {"Monday last", "2024-03-04 18:14:00.000"},
      {"Tuesday first", "2024-03-04 18:15:00.000"}, {"Tuesday", "2024-03-04 18:16:00.000"},
      {"after", "2024-03-04 18:32:00.000"}},
     "2024-03-04 18:33:00.000", nullptr, nullptr, "2024-03-04 18:16:30.000", "Asia/Kolkata"},
    // UTC to Berlin at 00:58:30 UTC on 31 March 2024: 00:58 becomes 01:58, and at 01:00 UTC summer
    // time skips 02:00 to 02:59.
    {"UTC to Berlin on the spring night", "UTC", "2024-03-31 00:49:30.000", "3",
     {{"00:50", "before"}, {"01:30", "skipped by the zone"}, {"02:30", "skipped by summer time"},
      {"03:00", "first after"}, {"03:01", "after"}},
     {{"before", "2024-03-31 00:50:00.000"}, {"skipped by the zone", "2024-03-31 00:58:30.000"},
      {"skipped by summer time", "2024-03-31 01:00:00.000"}, {"first after", "2024-03-31 01:00:03.000"},
      {"after", "2024-03-31 01:01:00.000"}},
     "2024-03-31 01:05:00.000", nullptr, nullptr, "2024-03-31 00:58:30.000", "Europe/Berlin"},
    // Apia went from Thursday 29 December 2011 (-10) to Saturday 31 December (+14) at 10:00 UTC: the
    // 30th's records go out as the clock passes it, before those of the 31st.
    {"Apia skips a date", "Pacific/Apia", "2011-12-30 09:56:30.000", "3",
     {},
     {{"before", "2011-12-30 09:58:00.000"}, {"the 30th, each month", "2011-12-30 10:00:00.050"},
      {"the 30th", "2011-12-30 10:00:03.050"}, {"the 31st", "2011-12-30 10:00:06.050"},
      {"after", "2011-12-30 10:01:00.000"}},
     "2011-12-30 10:03:00.000", nullptr, nullptr, nullptr, nullptr, true,
     {{8, "20111229235823:58", "before"}, {8, "20111230120012:00", "the 30th"},
      {10, "30090009:00", "the 30th, each month"}, {8, "20111231000000:00", "the 31st"},
      {8, "20111231000100:01", "after"}}},
};

void PrintTo(const Night& night, std::ostream* out) { *out << night.name; }

class OffsetChange : public ::testing::TestWithParam<Night> {
 protected:
  void SetUp() override { platform::SetClockZone(GetParam().zone); }
  void TearDown() override { platform::SetClockZone({}); }
};

TEST_P(OffsetChange, EveryRecordFiresOnceAndNothingWaitingIsDropped) {
  const Night& night = GetParam();
  Sim sim(Utc(night.start).toLocalTime());
  sim.engine->ApplyInterval(night.interval);
  QList<records::RawRecord> rows;
  for (const auto& [time, message] : night.records) rows.append({time + time, "shm11" + message});
  sim.Everyday(rows);
  QMap<int, QList<records::RawRecord>> dated;
  for (const Dated& d : night.dated) dated[d.kind].append({d.key, "shm11" + d.message});
  for (auto it = dated.cbegin(); it != dated.cend(); ++it) sim.Kind(it.key(), it.value());
  sim.RunFor(200);
  sim.engine->LoadTodayRecords();
  if (night.jumpAt) {
    sim.RunUntil(Utc(night.jumpAt));
    sim.JumpTo(Utc(night.jumpTo).toLocalTime());
  }
  if (night.changeAt) {
    sim.RunUntil(Utc(night.changeAt));
    sim.ChangeZone(night.changeTo, night.told);
  }
  sim.RunUntil(Utc(night.until));

  QStringList expected;
  for (const auto& send : night.sends) expected << send.first;
  ASSERT_EQ(sim.SentMessages().join(" | ").toStdString(), expected.join(" | ").toStdString());
  for (int i = 0; i < sim.sent.size(); ++i) {
    const Sent& sent = sim.sent[i];
    const qint64 late = Utc(night.sends[i].second).msecsTo(sent.at);
    EXPECT_GE(late, 0) << "send " << i << ", " << night.sends[i].first.toStdString();
    EXPECT_LE(late, 250) << "send " << i << ", " << night.sends[i].first.toStdString();
    // The timeline marks the record as it goes out: due (image 6), or sent from the buffer (image 2);
    // a record of a day the clock passed into the next marks no row of that day.
    const QString row = sent.line[0] + "| " + sent.line[13];
    const bool dayPassed = sent.marked.isEmpty() && (night.changeAt || !night.dated.isEmpty());
    EXPECT_TRUE(sent.marked == row + " 6" || sent.marked == row + " 2" || dayPassed)
        << "send " << i << " marked " << sent.marked.toStdString();
  }
  EXPECT_EQ(sim.engine->BufferedCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(SummerTimeAndZonesSetAnew, OffsetChange, ::testing::ValuesIn(kNights),
                         [](const auto& info) {
                           QString name = info.param.name;
                           return name.replace(QRegularExpression("[^A-Za-z]"), "").toStdString();
                         });

}  // namespace
