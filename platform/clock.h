// The one clock every subsystem asks for the date and time; tests set it.
#pragma once
#include <QByteArray>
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

// Tests let the clock stand in a time zone (a name such as "Europe/Berlin"): local times are that
// zone's until an empty name gives the process its own zone back. Set it before making the local
// moments the test pins.
void SetClockZone(const QByteArray& zone);

}  // namespace platform
