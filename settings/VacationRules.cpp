/*
 * Turns the vacation month and day boxes, and the comma-separated chch setting, into plain values.
 * Month names map to zero-based indices kept as text. An index gives the days to list and the day
 * to show. chch converts to six flags and back again.
 */
#include "settings/VacationRules.h"

#include "common/DefaultSettings.h"

namespace settings {

const QStringList& MonthNames() {
  // Built once, on the first call, and shared by every later call.
  static const QStringList names =
      QString("January,February,March,April,May,June,July,August,September,October,November,December").split(',');
  return names;
}

int VacationMonthDays(int monthIndex) {
  switch (monthIndex) {
    case 0: case 2: case 4: case 6: case 7: case 9: case 11: return 31;
    case 1: return 29;
    case 3: case 5: case 8: case 10: return 30;
    default: return 0;
  }
}

DayBox VacationDays(const QString& monthIndex, const QString& chosenDay) {
  DayBox box;
  // Text that is not a number converts to 0, so "abc" lists January's 31 days.
  const int days = VacationMonthDays(monthIndex.toInt());
  for (int d = 1; d <= days; ++d) {
    box.items << QString::number(d);
    // The match is on text, so "07" never matches "7" and falls back to the month's last day.
    if (box.items.last() == chosenDay) box.text = chosenDay;
  }
  // For example, day "31" with index "3" (April) is not listed, so the box shows "30". An index
  // outside 0..11 leaves both items and text empty.
  if (box.text.isEmpty() && !box.items.isEmpty()) box.text = box.items.last();
  return box;
}

QString MonthIndexOf(const QString& boxText, const QString& previous) {
  const qsizetype i = MonthNames().indexOf(boxText);
  // The match is exact and case-sensitive, so "january" keeps `previous`.
  return i < 0 ? previous : QString::number(i);
}

std::array<bool, 6> VacationFromChch(const QString& chch) {
  QStringList places = chch.split(',');
  const bool wellFormed =
      places.size() == 6 && std::all_of(places.begin(), places.end(), [](const QString& p) { return p == "0" || p == "1"; });
  // For example, five places, or a "2" among them, gives the default. A place the default lacks
  // reads as false.
  if (!wellFormed) places = common::DefaultOf("chch").split(',');
  std::array<bool, 6> flags{};
  for (int i = 0; i < 6; ++i) flags[i] = places.value(i) == "1";
  return flags;
}

QString ChchText(const std::array<bool, 6>& places) {
  QStringList texts;
  for (bool on : places) texts << (on ? "1" : "0");
  return texts.join(',');
}

bool AnyKindGroupTicked(const std::array<bool, 6>& places) {
  // Place 0 is skipped; only places 1 to 5 count.
  return std::any_of(places.begin() + 1, places.end(), [](bool on) { return on; });
}

}  // namespace settings
