// The clock minute as today's records see it. A change of the UTC offset skips local minutes or shows
// them twice, whether summer time brought it or the system's time zone was set anew, and neither is a
// move of the clock: what has passed is decided by instants and shown in local time. A local minute
// passes when the clock first reaches it; a minute the change skips passes as the clock passes the
// gap, and so does each minute of a date it skips whole. The day the clock is in is the last date
// whose first minute it has passed, so a zone set back across midnight does not bring yesterday back.
#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

namespace scheduler {

struct ClockMinute {
  qint64 at = 0;  // the minute's first instant, milliseconds since the epoch
  QString shown;  // "hh:mm", as the clock label shows it
  // The first minute of the day ("hh:mm") not passed before this one, "24:00" once the day is
  // over, and the last one passed by now. On an ordinary minute both are the minute shown.
  QString first, last;
  QDate day;  // the day the clock is in

  // A record of this time falls due in this minute.
  bool Due(QStringView time) const { return first <= time && time <= last; }
};

// The UTC offset from an instant on, both in milliseconds; a list of them in the order of time, the
// first reaching back without end.
struct OffsetSpan {
  qint64 from = 0;
  qint64 offset = 0;
};
using Offsets = std::vector<OffsetSpan>;

// How the local minutes of one day fall on the clock.
class DayMinutes {
 public:
  DayMinutes() = default;  // no day: every minute passes as it is shown
  DayMinutes(const QDate& day, std::shared_ptr<const Offsets> offsets);

  QDate Day() const { return day_; }
  // The instant at which the clock passes minute `minute` (0 to 1440, 1440 the next day's first) of
  // the day: the first instant whose local time is not before it.
  qint64 PassedAt(int minute) const;
  qint64 Start() const { return start_; }  // the first instant of the day
  qint64 End() const { return end_; }      // the first instant of the next day
  // The minute that holds `now`, a moment of this day.
  ClockMinute Minute(const QDateTime& now) const;
  // The last minute of the day ("hh:mm") that the clock passes together with `time`: `time` itself,
  // but for the minutes before a gap's end, which pass with the first minute after it.
  QString PassesWith(const QString& time) const;

 private:
  QDate day_;
  qint64 wall_ = 0;  // the day's midnight read as if it were UTC
  std::shared_ptr<const Offsets> offsets_;
  qint64 start_ = 0, end_ = 0;
  bool oneOffset_ = true;  // no change of offset from its start to its end
};

// Reads the clock minute. Keeps the offsets of the days around the clock's, as the system's zone
// gave them: before a change of that zone, the old zone's.
class DayClock {
 public:
  // A zone set anew unannounced shows here first, as an offset the clock did not expect: it is
  // taken as set anew now.
  ClockMinute Read(const QDateTime& now);
  DayMinutes Of(const QDate& day);
  // The system's zone was set anew at `at`: from then on the offsets are the new zone's. Every map
  // of minutes is made again.
  void ZoneChanged(qint64 at);
  // How often the zone was set anew so far.
  int ZoneChanges() const { return changes_; }

 private:
  bool Agrees(const QDateTime& now);
  // The offsets known over the days around `day`, kept while the clock is near it.
  void Cover(const QDate& day);
  bool Covers(const QDate& day) const;
  // The offsets over [from, to].
  std::shared_ptr<const Offsets> OffsetsOver(qint64 from, qint64 to) const;

  std::shared_ptr<const Offsets> offsets_;
  qint64 from_ = 0, to_ = 0;  // the instants the offsets were read over
  Offsets before_;            // what was known before the last change of the system's zone
  qint64 changedAt_ = 0;
  int changes_ = 0;
  DayMinutes day_, next_;  // the maps made last
};

// "hh:mm" as the number hhmm ("99:99" gives 9999).
int MinuteNumber(const QString& hhmm);

}  // namespace scheduler
