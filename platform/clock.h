// The one clock every subsystem asks for the date and time; tests set it.
#pragma once
#include <QDateTime>

namespace platform {

// The current local date and time (seconds included).
QDateTime Now();
// The same moment as milliseconds since the epoch, without the cost of reading the local time.
qint64 NowMSecs();

// Tests pin the clock to a moment; it then stands still until set again or released.
void SetClock(const QDateTime& moment);
void AdvanceClock(qint64 milliseconds);
void ReleaseClock();

}  // namespace platform
