#include "platform/clock.h"

#include <time.h>

#include <optional>

namespace platform {
namespace {
std::optional<QDateTime>& Pinned() {
  static std::optional<QDateTime> moment;
  return moment;
}
}  // namespace

QDateTime Now() { return Pinned() ? *Pinned() : QDateTime::currentDateTime(); }

qint64 NowMSecs() { return Pinned() ? Pinned()->toMSecsSinceEpoch() : QDateTime::currentMSecsSinceEpoch(); }

void SetClock(const QDateTime& moment) { Pinned() = moment; }

void AdvanceClock(qint64 milliseconds) {
  Pinned() = Now().addMSecs(milliseconds);
}

void ReleaseClock() { Pinned().reset(); }

void SetClockZone(const QByteArray& zone) {
  // Local time follows TZ, which the C library reads again at tzset() and Qt before each conversion.
  static const std::optional<QByteArray> own =
      qEnvironmentVariableIsSet("TZ") ? std::optional(qgetenv("TZ")) : std::nullopt;
  if (!zone.isEmpty()) qputenv("TZ", zone);
  else if (own) qputenv("TZ", *own);
  else qunsetenv("TZ");
  tzset();
}

}  // namespace platform
