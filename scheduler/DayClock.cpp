#include "scheduler/DayClock.h"

#include <QTime>
#include <algorithm>
#include <limits>

namespace scheduler {
namespace {

constexpr qint64 kSecond = 1000;
constexpr qint64 kMinute = 60 * kSecond;
constexpr qint64 kHour = 60 * kMinute;
constexpr qint64 kDay = 24 * kHour;
constexpr int kDayMinutes = 24 * 60;
// No zone changes its offset twice within half an hour, so a look every half hour finds each change.
constexpr qint64 kLook = 30 * kMinute;
// Local times lie from 14 hours before to 12 hours after the same time read as UTC.
constexpr qint64 kEast = 15 * kHour, kWest = 13 * kHour;

qint64 SystemOffsetAt(qint64 instant) { return QDateTime::fromMSecsSinceEpoch(instant).offsetFromUtc() * kSecond; }

qint64 WallOf(const QDate& day) { return QDateTime(day, QTime(0, 0), Qt::UTC).toMSecsSinceEpoch(); }

QString MinuteText(int minute) {
  return QString("%1:%2").arg(minute / 60, 2, 10, QChar('0')).arg(minute % 60, 2, 10, QChar('0'));
}

// -1 when the text is no minute of a day.
int MinuteOf(const QString& hhmm) {
  const QTime time = QTime::fromString(hhmm.left(5), "hh:mm");
  return time.isValid() ? time.hour() * 60 + time.minute() : -1;
}

void Append(Offsets& offsets, qint64 from, qint64 offset) {
  if (offsets.empty() || offsets.back().offset != offset) offsets.push_back({from, offset});
}

// The system zone's offsets over [from, to] (whole seconds), after those already in `offsets`.
void ReadSystemZone(qint64 from, qint64 to, Offsets& offsets) {
  qint64 offset = SystemOffsetAt(from);
  Append(offsets, from, offset);
  for (qint64 at = from; at < to;) {
    const qint64 next = std::min(at + kLook, to);
    const qint64 after = SystemOffsetAt(next);
    if (after != offset) {
      // The change lies after `lo` and no later than `hi`: its first second.
      qint64 lo = at, hi = next;
      while (hi - lo > kSecond) {
        const qint64 mid = lo + (hi - lo) / (2 * kSecond) * kSecond;
        if (SystemOffsetAt(mid) == offset) lo = mid;
        else hi = mid;
      }
      Append(offsets, hi, after);
      offset = after;
    }
    at = next;
  }
}

qint64 OffsetAt(const Offsets& offsets, qint64 instant) {
  const auto after = std::upper_bound(offsets.begin(), offsets.end(), instant,
                                      [](qint64 t, const OffsetSpan& span) { return t < span.from; });
  return after == offsets.begin() ? offsets.front().offset : std::prev(after)->offset;
}

}  // namespace

int MinuteNumber(const QString& hhmm) { return QString(hhmm).remove(':').toInt(); }

DayMinutes::DayMinutes(const QDate& day, std::shared_ptr<const Offsets> offsets)
    : day_(day), offsets_(std::move(offsets)) {
  // A day named by digits that no calendar has: every minute as shown.
  if (!day.isValid() || !offsets_ || offsets_->empty()) {
    offsets_.reset();
    return;
  }
  wall_ = WallOf(day);
  start_ = PassedAt(0);
  end_ = PassedAt(kDayMinutes);
  // A change at the day's first instant makes it begin in a gap: its first minutes pass together.
  oneOffset_ = std::none_of(offsets_->begin(), offsets_->end(),
                            [&](const OffsetSpan& span) { return span.from >= start_ && span.from < end_; });
}

qint64 DayMinutes::PassedAt(int minute) const {
  const qint64 wall = wall_ + minute * kMinute;
  if (!offsets_) return wall;
  const Offsets& spans = *offsets_;
  // Local time grows within a span: the first span that reaches the minute holds its first instant.
  for (size_t i = 0; i < spans.size(); ++i) {
    const qint64 at = i == 0 ? wall - spans[i].offset : std::max(spans[i].from, wall - spans[i].offset);
    if (i + 1 == spans.size() || at < spans[i + 1].from) return at;
  }
  return wall;
}

ClockMinute DayMinutes::Minute(const QDateTime& now) const {
  ClockMinute m;
  const qint64 ms = now.toMSecsSinceEpoch();
  m.at = ms - now.time().second() * kSecond - now.time().msec();
  m.shown = MinuteText(now.time().hour() * 60 + now.time().minute());
  m.day = day_.isValid() ? day_ : now.date();
  if (!offsets_ || (oneOffset_ && ms >= start_ && ms < end_)) {
    m.first = m.last = m.shown;
    return m;
  }
  // PassedAt grows with the minute: the first minute not passed before the minute began, and the
  // first one not yet passed now.
  auto firstWhere = [this](auto condition) {
    int lo = 0, hi = kDayMinutes;
    while (lo < hi) {
      const int mid = (lo + hi) / 2;
      if (condition(PassedAt(mid))) hi = mid;
      else lo = mid + 1;
    }
    return lo;
  };
  const int first = firstWhere([&](qint64 passed) { return passed >= m.at; });
  const int notYet = firstWhere([&](qint64 passed) { return passed > ms; });
  m.first = MinuteText(first);
  m.last = notYet > 0 ? MinuteText(notYet - 1) : QString();
  return m;
}

QString DayMinutes::PassesWith(const QString& time) const {
  if (!offsets_ || oneOffset_) return time;
  const int minute = MinuteOf(time);
  if (minute < 0) return time;
  const qint64 passed = PassedAt(minute);
  int last = minute;
  while (last + 1 < kDayMinutes && PassedAt(last + 1) == passed) ++last;
  return last == minute ? time : MinuteText(last);
}

bool DayClock::Covers(const QDate& day) const {
  const qint64 wall = WallOf(day);
  // The day's own instants and those of the next day's start.
  return offsets_ && from_ <= wall - kEast && to_ >= wall + kDay + kWest;
}

std::shared_ptr<const Offsets> DayClock::OffsetsOver(qint64 from, qint64 to) const {
  auto offsets = std::make_shared<Offsets>();
  // Before the zone was set anew, the offsets are those read while the old zone held.
  const qint64 systemFrom = changes_ > 0 ? std::max(changedAt_, from) : from;
  if (changes_ > 0) offsets->assign(before_.begin(), before_.end());
  if (systemFrom < to || offsets->empty()) ReadSystemZone(std::min(systemFrom, to), to, *offsets);
  offsets->front().from = std::numeric_limits<qint64>::min();
  return offsets;
}

void DayClock::Cover(const QDate& day) {
  if (!day.isValid() || Covers(day)) return;
  from_ = WallOf(day) - 2 * kDay;
  to_ = WallOf(day) + 3 * kDay;
  offsets_ = OffsetsOver(from_, to_);
  day_ = next_ = {};
}

void DayClock::ZoneChanged(qint64 at) {
  if (offsets_ && at >= from_ && at < to_) {
    before_.clear();
    for (const OffsetSpan& span : *offsets_)
      if (span.from < at) before_.push_back(span);
  }
  changedAt_ = at;
  ++changes_;
  day_ = next_ = {};
  if (offsets_) offsets_ = OffsetsOver(from_, to_);
}

bool DayClock::Agrees(const QDateTime& now) {
  Cover(now.date());
  const qint64 ms = now.toMSecsSinceEpoch();
  return !offsets_ || OffsetAt(*offsets_, ms) == now.offsetFromUtc() * kSecond;
}

DayMinutes DayClock::Of(const QDate& day) {
  if (!day.isValid()) return {};
  if (!offsets_) Cover(day);
  // A day far from the clock's (a picked one) is mapped on its own.
  if (!Covers(day)) return DayMinutes(day, OffsetsOver(WallOf(day) - 2 * kDay, WallOf(day) + 3 * kDay));
  if (day_.Day() == day) return day_;
  if (next_.Day() == day) return next_;
  next_ = day_;
  day_ = DayMinutes(day, offsets_);
  return day_;
}

ClockMinute DayClock::Read(const QDateTime& now) {
  const qint64 ms = now.toMSecsSinceEpoch();
  if (!Agrees(now)) ZoneChanged(ms);
  DayMinutes day = Of(now.date());
  // Set back across midnight, the zone shows yesterday's date again; the clock stays in today.
  for (int i = 0; i < 2 && day.Day().isValid() && day.End() <= ms; ++i) day = Of(day.Day().addDays(1));
  return day.Minute(now);
}

}  // namespace scheduler
