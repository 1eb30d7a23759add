// The vacation period's month and day boxes and the chch switch, without widgets.
#pragma once
#include <QString>
#include <QStringList>
#include <array>

namespace settings {

const QStringList& MonthNames();  // "January" .. "December"

// Days listed for a month index (0 January): February always 29; 0 for any other index.
int VacationMonthDays(int monthIndex);

// What FillVacationDays puts into a day box: "1" .. the month's days, and the text: the chosen
// day when it is listed, else the month's last day.
struct DayBox {
  QStringList items;
  QString text;
};
DayBox VacationDays(const QString& monthIndex, const QString& chosenDay);

// The month index a box's text names exactly, or `previous` when it names none.
QString MonthIndexOf(const QString& boxText, const QString& previous);

// chch read back: six "0"/"1" places; anything else gives the first-run default.
std::array<bool, 6> VacationFromChch(const QString& chch);
QString ChchText(const std::array<bool, 6>& places);
bool AnyKindGroupTicked(const std::array<bool, 6>& places);

}  // namespace settings
