#include "scheduler/DayClock.h"

#include <QTime>
#include <algorithm>

namespace scheduler {
namespace {

constexpr qint64 kMinute = 60000;
constexpr int kDayMinutes = 24 * 60;

qint64 OffsetAt(qint64 instant) { return QDateTime::fromMSecsSinceEpoch(instant).offsetFromUtc() * 1000LL; }

QString MinuteText(int minute) {
  return QString("%1:%2").arg(minute / 60, 2, 10, QChar('0')).arg(minute % 60, 2, 10, QChar('0'));
}

// -1 when the text is no minute of a day.
int MinuteOf(const QString& hhmm) {
  const QTime time = QTime::fromString(hhmm.left(5), "hh:mm");
  return time.isValid() ? time.hour() * 60 + time.minute() : -1;
}

}  // namespace

int MinuteNumber(const QString& hhmm) { return QString(hhmm).remove(':').toInt(); }

DayMinutes::DayMinutes(const QDate& day) : day_(day) {
  if (!day.isValid()) return;  // a day named by digits that no calendar has: every minute as shown
  start_ = day.startOfDay().toMSecsSinceEpoch();
  const qint64 end = day.endOfDay().toMSecsSinceEpoch();
  wall_ = QDateTime(day, QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
  before_ = OffsetAt(start_);
  after_ = OffsetAt(end);
  if (start_ != wall_ - before_) {
    // The day begins in a gap (the clocks go on at midnight): its first minutes pass at its start.
    change_ = start_;
    before_ = OffsetAt(start_ - 1);
    return;
  }
  if (before_ == after_) return;
  // Offsets change on the minute: find the first minute of the new one.
  qint64 lo = 1, hi = (end - start_) / kMinute + 1;
  while (lo < hi) {
    const qint64 mid = (lo + hi) / 2;
    if (OffsetAt(start_ + mid * kMinute) == after_) hi = mid;
    else lo = mid + 1;
  }
  change_ = start_ + lo * kMinute;
}

qint64 DayMinutes::PassedAt(int minute) const {
  const qint64 wall = wall_ + minute * kMinute;
  const qint64 before = wall - before_;
  if (!change_ || before < change_) return std::max(before, start_);
  // Past the change: the new offset, or the end of the gap for a minute the day skips.
  return std::max(wall - after_, change_);
}

ClockMinute DayMinutes::Minute(const QDateTime& now) const {
  ClockMinute m;
  m.at = now.toMSecsSinceEpoch() - now.time().second() * 1000 - now.time().msec();
  m.shown = now.toString("hh:mm");
  if (!change_ || now.date() != day_) {
    m.first = m.last = m.shown;
    return m;
  }
  // PassedAt grows with the minute: the minutes passed by `at` are the ones before the first later one.
  int first = 0, firstLater = 0;
  for (auto [result, later] : {std::pair{&first, false}, std::pair{&firstLater, true}}) {
    int lo = 0, hi = kDayMinutes;
    while (lo < hi) {
      const int mid = (lo + hi) / 2;
      const qint64 passed = PassedAt(mid);
      if (later ? passed > m.at : passed >= m.at) hi = mid;
      else lo = mid + 1;
    }
    *result = lo;
  }
  m.first = MinuteText(first);
  m.last = firstLater > 0 ? MinuteText(firstLater - 1) : QString();
  return m;
}

QString DayMinutes::PassesWith(const QString& time) const {
  if (!change_) return time;
  const int minute = MinuteOf(time);
  if (minute < 0) return time;
  const qint64 passed = PassedAt(minute);
  int last = minute;
  while (last + 1 < kDayMinutes && PassedAt(last + 1) == passed) ++last;
  return last == minute ? time : MinuteText(last);
}

ClockMinute DayClock::Read(const QDateTime& now) { return Of(now.date()).Minute(now); }

const DayMinutes& DayClock::Of(const QDate& day) {
  if (day_.Day() != day) day_ = DayMinutes(day);
  return day_;
}

}  // namespace scheduler
