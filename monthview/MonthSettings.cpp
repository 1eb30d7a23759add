/*
 * Reads the month window's display keys, takes one changed group of day rules at a time into the
 * applied copy, and works out the tall layout from the screen height. TakeDayChoice returns after
 * the first group that differs. Calling it again and again therefore takes the weekend days, then
 * the vacation dates, then the flags, until it returns None.
 */
#include "monthview/MonthSettings.h"

#include "common/INIFunctions.h"

namespace monthview {

MonthLook ReadMonthLook() {
  MonthLook look;
  look.shared = settings::ReadViewLook();
  look.fromList = ReadIni("vfrom2") == "1";
  return look;
}

DayChoiceChange TakeDayChoice(scheduler::DateRules& applied, const scheduler::DateRules& current) {
  if (applied.weekendDays != current.weekendDays) {
    applied.weekendDays = current.weekendDays;
    return DayChoiceChange::Weekend;
  }
  if (applied.startDay != current.startDay || applied.endDay != current.endDay ||
      applied.startMonth != current.startMonth || applied.endMonth != current.endMonth) {
    applied.startDay = current.startDay;
    applied.endDay = current.endDay;
    applied.startMonth = current.startMonth;
    applied.endMonth = current.endMonth;
    return DayChoiceChange::Dates;
  }
  if (applied.vacationFlags != current.vacationFlags) {
    applied.vacationFlags = current.vacationFlags;
    return DayChoiceChange::Flags;
  }
  return DayChoiceChange::None;
}

MonthLayout MonthLayoutFor(bool tall, int screenHeightTwips) {
  MonthLayout layout;
  if (!tall) return layout;
  layout.keepTop = false;
  // Example: a screen of 15360 twips gives a window of 14760 and a list of 14760 − (3240 + 855 +
  // 450) = 10215. The shape is 13480, the buttons sit at 3240 + 10215 = 13455 and the check box at
  // 13905.
  layout.windowHeight = screenHeightTwips - 600;
  layout.listHeight = layout.windowHeight - (kListTop + 855 + 450);
  layout.shapeHeight = layout.windowHeight - 1280;
  layout.roundedShape = false;
  layout.btnTop = kListTop + layout.listHeight;
  layout.checkTop = layout.btnTop + 450;
  layout.countTop = layout.btnTop;
  return layout;
}

}  // namespace monthview
