// The dated records of twelve months from the current one, the records of one day of every kind
// filtered by kind, and the small rules the month and day displays pick rows by.
#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <array>

#include "scheduler/DateRecords.h"

namespace monthview {

// One month button: button 0 is the current month, button i the i-th month after it. The months
// end with the calendar's last, December 9999: a button past it stands for no month.
struct MonthButton {
  int month = 0;      // 1..12; 0 past the calendar's end
  int year = 0;
  QString name;       // "January" .. "December"
  QString number;     // "01" .. "12"
  QString yearText;   // four digits, as keys and dates write it: "0001" .. "9999"
  bool InCalendar() const { return month != 0; }
};
std::array<MonthButton, 12> MonthButtons(const QDate& today);

// One row of a month list: a dated record on the day it falls in that month.
struct MonthRow {
  int n = 0;         // its position in its list file plus 1
  QString sortKey;   // MMDDHHMM: day in this month and message time
  QString kindName;  // "Special day", "Each year", "Each month", "LD of month" / "LD of month -L"
  QString field;     // the message field as read: two flag characters, then the text
  QString date;      // dd/mm/yyyy, the year of four digits
  bool operator==(const MonthRow&) const = default;
};
// The day of a row's date without its leading zero, and its year, as the date line shows them.
QString DayOfRow(const MonthRow& row);
QString YearOfRow(const MonthRow& row);
using MonthLists = std::array<QList<MonthRow>, 12>;

// Which dated kinds are shown: 0 Special day, 1 Each year, 2 Each month, 3 LD of month.
using MonthKindFlags = std::array<int, 4>;

// The twelve month lists from the message-time files of kinds 8 to 11 in the folder, each ordered by
// day and then message time. Only the vacation dates and flags of the rules count here.
MonthLists BuildMonths(const QString& folder, const QDate& today, const MonthKindFlags& monthKinds,
                       const scheduler::DateRules& rules);

// Month 0's pointer at what comes next, for the clock key "mmddhhmm": the coming day is the first
// row dated today or later; marked are its rows (0-based); shown is the first marked row not before
// the clock key, else the last marked one; -1 when no row lies today or later.
struct ComingDay {
  QList<int> marked;
  int shown = -1;
};
ComingDay ComingDayOf(const QList<MonthRow>& rows, const QString& clockKey);

// The weekday of a "dd/mm/yyyy" date, 1 (Sunday) .. 7; a day past the end of its month counts on
// into the next month. 0 when the text is no date.
int WeekdayOfDate(const QString& date);
// "sunday", "monday", "tusday", "wensday", "thusday", "friday", "saturday" for 1..7.
QString WeekdayName(int weekday);

// "N messages about the selected day!" for two or more, else empty.
QString MonthCountLine(int count);

// Which kinds the day mode shows: 0 Special, 1 Each Year, 2 Each Month, 3 Last Day of Month,
// 4 Everyday, 5 the weekday lists.
using DayKindFlags = std::array<int, 6>;

// Every record of all twelve message-time files that applies to the date by the records-of-a-date
// rule (no calendar filters), less the kinds switched off; sorted by time, numbered 1..n. The day is
// its digits and weekday as the month showed them (29 February of a common year included); a day
// whose digits are not eight has no records.
scheduler::DayRecords DayModeRecords(const QString& folder, const scheduler::RuleDay& day,
                                     const DayKindFlags& dayKinds, const scheduler::DateRules& rules);

// The first row (1-based) after lastDueRow whose time is not before the clock "hh:mm"; 0 for none.
int NextDueRow(const QList<scheduler::DayRow>& rows, const QString& clock, int lastDueRow);

}  // namespace monthview
