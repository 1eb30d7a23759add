// Reading the day-choosing settings and comparing them against the applied snapshot.
#include "scheduler/DaySettings.h"

#include "common/DefaultSettings.h"
#include "common/Settings.h"

namespace scheduler {

DateRules ReadDateRules() {
  using common::SettingInt;
  using common::SettingText;
  DateRules d;
  d.weekendDays = {SettingInt("w1"), SettingInt("w2"), SettingInt("w3")};
  d.hidee = SettingInt("hidee");
  d.hidew = SettingInt("hidew");
  // The flags are positional: 0 is the vacation switch and 1..5 are the suppressed groups. A list
  // of fewer than six fields is replaced whole by the default rather than padded.
  d.vacationFlags = SettingText("chch").split(',');
  if (d.vacationFlags.size() < 6) d.vacationFlags = common::DefaultOf("chch").split(',');
  d.startDay = SettingText("dd(0)");
  d.endDay = SettingText("dd(1)");
  d.startMonth = SettingText("mm(0)");
  d.endMonth = SettingText("mm(1)");
  return d;
}

}  // namespace scheduler

// Weekend days compare position by position, so w1=1, w2=7 and w1=7, w2=1 count as a change even
// though they name the same days.
bool SameDayChoice(const scheduler::DateRules& a, const scheduler::DateRules& b) {
  return a.weekendDays == b.weekendDays && a.startDay == b.startDay && a.endDay == b.endDay &&
         a.startMonth == b.startMonth && a.endMonth == b.endMonth && a.vacationFlags == b.vacationFlags;
}
