// What Calmoro's settings apply routine takes from the settings file, how it decides that the shown
// records must be loaded again, and the compact and tall layouts of its window.
#pragma once
#include "settings/ViewLook.h"
#include "scheduler/DateRecords.h"

namespace monthview {

// The display keys the month window shares with the Editor's, and the "From the list" column.
struct MonthLook {
  settings::ViewLook shared;  // message box, list font and colours, window colour, fsrebig, chch, speech texts
  bool fromList = false;      // vfrom2 is "1"
};
MonthLook ReadMonthLook();

// What a comparison against the applied copy found, in the order the routine tests: the weekend
// days first, then the vacation dates, then the flags. Only the part found changed is taken into
// the applied copy, so a later run still sees the others.
enum class DayChoiceChange { None, Weekend, Dates, Flags };
DayChoiceChange TakeDayChoice(scheduler::DateRules& applied, const scheduler::DateRules& current);

// Places in twips.
constexpr int kWindowWidth = 11625;
constexpr int kListTop = 3240;

struct MonthLayout {
  bool keepTop = true;  // compact: the window's top stays where it is
  int windowHeight = 7600;
  int listHeight = 3255;
  int shapeHeight = 6375;
  bool roundedShape = true;
  int btnTop = 6500;    // "(Add  Edit)" and "Okey"
  int checkTop = 6840;  // "Show column: 'from list'"
  int countTop = 6540;  // the two count lines
};
// Tall takes the screen height less 600 twips and starts at the screen's top.
MonthLayout MonthLayoutFor(bool tall, int screenHeightTwips);

}  // namespace monthview
