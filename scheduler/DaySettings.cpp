// Reading and comparing the day-choosing settings.
#include "scheduler/DaySettings.h"

#include "common/DefaultSettings.h"
#include "common/Settings.h"

namespace {
constexpr int kVacationFlagCount = 6;

QStringList VacationFlags() {
  QStringList flags = common::SettingText("chch").split(',');
  if (flags.size() < kVacationFlagCount) flags = common::DefaultOf("chch").split(',');
  return flags.mid(0, kVacationFlagCount);
}
}  // namespace

DaySettings ReadDaySettings() {
  DaySettings s;
  s.weekend = {common::SettingInt("w1"), common::SettingInt("w2"), common::SettingInt("w3")};
  s.dd0 = common::SettingText("dd(0)");
  s.dd1 = common::SettingText("dd(1)");
  s.mm0 = common::SettingText("mm(0)");
  s.mm1 = common::SettingText("mm(1)");
  s.vacationFlags = VacationFlags();
  return s;
}

bool SameDaySettings(const DaySettings& a, const DaySettings& b) {
  return a.weekend == b.weekend && a.dd0 == b.dd0 && a.dd1 == b.dd1 && a.mm0 == b.mm0 && a.mm1 == b.mm1 &&
         a.vacationFlags == b.vacationFlags;
}
