#include "common/MinuteClock.h"

#include <QTimer>
#include <algorithm>

#include "platform/clock.h"
#include "platform/clocknotice.h"
#include "platform/filewatch.h"

namespace common {

int MsecsToNextMinute(const QDateTime& now) {
  const QTime time = now.time();
  return 60000 - (time.second() * 1000 + time.msec());
}

MinuteClock::MinuteClock(QTimer* timer, std::function<void()> tick)
    : QObject(timer), timer_(timer), tick_(std::move(tick)) {
  // A coarse timer may come up to a twentieth of its wait early: in the minute before the one it waits for.
  timer_->setTimerType(Qt::PreciseTimer);
  QObject::connect(timer_, &QTimer::timeout, this, &MinuteClock::Tick);
  clockSet_ = new platform::ClockSetNotice(this);
  QObject::connect(clockSet_, &platform::ClockSetNotice::ClockSet, this, &MinuteClock::Tick);
  // A new zone moves the local time without setting the clock.
  zone_ = new platform::FileWatch("/etc", "localtime", this);
  QObject::connect(zone_, &platform::FileWatch::Changed, this, &MinuteClock::Tick);
}

void MinuteClock::Start() { timer_->start(0); }

void MinuteClock::Tick() {
  if (!timer_->isActive()) return;
  tick_();
  // The tick may have stopped the timer (the window closed).
  if (timer_->isActive()) timer_->start(NextWait());
}

int MinuteClock::NextWait() const {
  const int wait = MsecsToNextMinute(platform::Now());
  // Where the kernel gives no word of a set clock, the clock is looked at every second.
  return clockSet_->Active() ? wait : std::min(wait, 1000);
}

}  // namespace common
