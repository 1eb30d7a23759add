#include "platform/clock.h"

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

}  // namespace platform
