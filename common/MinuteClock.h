// The timer of a clock that shows "hh:mm". What it shows changes once a minute, so the timer wakes
// at the start of each minute of the wall clock, and at once when the clock is set (by hand, by a
// time server, on waking from sleep) or the system's zone changes; never in between.
#pragma once
#include <QDateTime>
#include <QObject>
#include <functional>

class QTimer;

namespace platform {
class ClockSetNotice;
class FileWatch;
}  // namespace platform

namespace common {

// Milliseconds from `now` to the start of its next minute: 1 .. 60000.
int MsecsToNextMinute(const QDateTime& now);

class MinuteClock : public QObject {
 public:
  // Drives `timer`, a clock timer of a form: each of its ticks runs `tick`, then waits for the next
  // minute. A tick while the timer is stopped (a notice of a set clock) runs nothing.
  MinuteClock(QTimer* timer, std::function<void()> tick);
  // The first tick comes as soon as the program waits for events, then one at each minute.
  void Start();

 private:
  void Tick();
  int NextWait() const;

  QTimer* timer_;
  std::function<void()> tick_;
  platform::ClockSetNotice* clockSet_;
  platform::FileWatch* zone_;
};

}  // namespace common
