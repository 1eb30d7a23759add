// The clock minute as today's records see it. A change of the zone's UTC offset skips local minutes
// (in spring) or shows them twice (in autumn), and neither is a move of the clock: what has passed is
// decided by instants and shown in local time. A local minute passes when the clock first reaches
// it; a minute the day skips passes as the clock passes the gap.
#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>

namespace scheduler {

struct ClockMinute {
  qint64 at = 0;  // the minute's first instant, milliseconds since the epoch
  QString shown;  // "hh:mm", as the clock label shows it
  // The first minute of the day ("hh:mm") not passed before this one, "24:00" once the day is
  // over, and the last one passed by it. On an ordinary minute both are the minute shown.
  QString first, last;

  // A record of this time falls due in this minute.
  bool Due(QStringView time) const { return first <= time && time <= last; }
};

// How the local minutes of one day fall on the clock.
class DayMinutes {
 public:
  DayMinutes() = default;  // no day: every minute passes as it is shown
  explicit DayMinutes(const QDate& day);

  QDate Day() const { return day_; }
  // The instant at which the clock passes minute `minute` (0 to 1439) of the day: the first instant
  // whose local time is not before it.
  qint64 PassedAt(int minute) const;
  // The minute that holds `now`, a moment of this day.
  ClockMinute Minute(const QDateTime& now) const;
  // The last minute of the day ("hh:mm") that the clock passes together with `time`: `time` itself,
  // but for the minutes before a gap's end, which pass with the first minute after it.
  QString PassesWith(const QString& time) const;

 private:
  QDate day_;
  qint64 start_ = 0;   // the day's first instant
  qint64 wall_ = 0;    // its midnight read as if it were UTC
  qint64 change_ = 0;  // the first instant of the day's second offset; 0 on a day of one offset
  qint64 before_ = 0, after_ = 0;  // the offsets in milliseconds
};

// Reads the clock minute; maps each day once, when the date changes.
class DayClock {
 public:
  ClockMinute Read(const QDateTime& now);
  const DayMinutes& Of(const QDate& day);

 private:
  DayMinutes day_;
};

// "hh:mm" as the number hhmm ("99:99" gives 9999).
int MinuteNumber(const QString& hhmm);

}  // namespace scheduler
