// Comparing the day-choosing settings against the applied snapshot.
#include "scheduler/DaySettings.h"

bool SameDayChoice(const scheduler::DateRules& a, const scheduler::DateRules& b) {
  return a.weekendDays == b.weekendDays && a.startDay == b.startDay && a.endDay == b.endDay &&
         a.startMonth == b.startMonth && a.endMonth == b.endMonth && a.vacationFlags == b.vacationFlags;
}
