#include "monthview/MonthSettings.h"

#include "common/DefaultSettings.h"
#include "common/INIFunctions.h"
#include "common/Settings.h"

namespace monthview {

MonthLook ReadMonthLook() {
  MonthLook look;
  look.shared = editor::ReadEditorLook();
  look.fromList = ReadIni("vfrom2") == "1";
  return look;
}

scheduler::DateRules ReadDayChoice() {
  using common::SettingText;
  scheduler::DateRules rules;
  rules.weekendDays = {common::SettingInt("w1"), common::SettingInt("w2"), common::SettingInt("w3")};
  rules.vacationFlags = SettingText("chch").split(',');
  if (rules.vacationFlags.size() < 6) rules.vacationFlags = common::DefaultOf("chch").split(',');
  rules.startDay = SettingText("dd(0)");
  rules.endDay = SettingText("dd(1)");
  rules.startMonth = SettingText("mm(0)");
  rules.endMonth = SettingText("mm(1)");
  return rules;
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
