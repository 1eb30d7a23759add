// Which records apply to a date: the one rule that Tavrino, Notebook, Calmoro and Vistrel share.
#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace scheduler {

// The settings the rule needs, as the caller applied them (never read behind the caller's back).
struct DateRules {
  std::array<int, 3> weekendDays{0, 0, 0};  // w1, w2, w3: 0 none, else 1 (Sunday) .. 7
  QStringList vacationFlags{"0", "0", "0", "0", "0", "0"};  // chch split at ","
  QString startMonth = "0", startDay = "1";  // mm(0), dd(0): month index 0..11, day 1..31
  QString endMonth = "0", endDay = "3";      // mm(1), dd(1)
  int hidee = 0;                             // picked dates only: 1 leaves out Everyday records
  int hidew = 0;                             // picked dates only: 1 leaves out weekly records
};

// The vacation period test; month "01".."12" (or "1"), day of one or two digits.
bool InVacationPeriod(const QString& month, const QString& day, const DateRules& rules);

// "28".."31" for month 1..12 of the year; "" for any other month.
QString DaysInMonth(int month, int year);

// Which of the two list files of each kind a load reads.
enum class Source {
  Action,    // "listN.rdf": action keys, "shm" fields, "Time" = hh:mmHH:MM
  Reminder,  // "listNr.rdf": message-time keys, message fields, "Time" = HH:MM
};

// Today's records, or a date picked in a calendar (only then do hidee and hidew count).
enum class DateUse { Today, Picked };

// One row of a today list or picked-day list.
struct DayRow {
  int n = 0;         // "N ": 1..n after sorting
  QString time;      // "Time"
  QString kindName;  // "From the list"
  QString field;     // "the PC will": the field exactly as stored
  bool operator==(const DayRow&) const = default;
};

struct DayRecords {
  QList<DayRow> rows;     // sorted by time (equal times keep file order), numbered 1..n
  int lastTime = 0;       // hhmm of the last row's first time; 0 when there are no rows
};

// 1 = Sunday .. 7 = Saturday.
int WeekdayNumber(const QDate& date);
// The eight digits yyyymmdd.
QString DateKey(const QDate& date);
// The first and the last date whose key is eight digits: the dates a list file can name, and the
// only ones whose records can be read (there is no year 0; year 10000 would take a fifth digit).
QDate FirstKeyDate();
QDate LastKeyDate();

// A day as the rule compares it: its digits and its weekday. A day named by text, as Calmoro's day
// mode names it, need not be a calendar date: a yearly 29 February has its day in a common year.
struct RuleDay {
  QString key;      // yyyymmdd
  int weekday = 0;  // 1 (Sunday) .. 7
};

// The records of the date from the list files in the folder.
DayRecords RecordsOfDate(const QString& folder, const QDate& date, const DateRules& rules, Source source,
                         DateUse use);
// The same for a day named by its digits; a key that is not eight digits has no records.
DayRecords RecordsOfDate(const QString& folder, const RuleDay& day, const DateRules& rules, Source source,
                         DateUse use);

// The kind name of a row: "LD of month" for offset 0, else "LD of month -" and the offset.
QString KindNameOf(int kind, int ldOffset = 0);

}  // namespace scheduler
