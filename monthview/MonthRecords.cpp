/*
 * Builds, for the twelve months from today's month on, the lists of dated reminders (special days,
 * yearly, monthly and last-day-of-month records) that fall in each month, and picks rows within
 * those lists. BuildMonths makes the month buttons, reads each enabled kind's reminder file and
 * hands every record to a MonthFill method. That method decodes the key, drops the record in
 * months where its day does not exist or the vacation rule hides it, and appends a row keyed
 * "mmdd" plus the time. Each month's rows are then stable-sorted by that key, which ComingDayOf
 * relies on. The day mode filters the scheduler's records of one date by kind and renumbers them
 * for NextDueRow.
 */
#include "monthview/MonthRecords.h"

#include <QLocale>
#include <algorithm>

#include "records/ListFile.h"
#include "records/RecordKeys.h"
#include "scheduler/MessagePane.h"

namespace monthview {
namespace {

// Pads to at least two digits, e.g. 5 gives "05".
QString TwoDigits(int n) { return QString::number(n).rightJustified(2, '0'); }

// "dd/mm/yyyy": the year keeps its leading zeros, so the date is read back by position.
QString RowDate(const QString& dd, const MonthButton& b) { return dd + "/" + b.number + "/" + b.yearText; }

// A damaged key is skipped rather than listed on a day that does not exist.
bool DigitsKey(const QString& key, int length) {
  // True only when the first length characters are ASCII digits; a shorter key is false.
  return key.size() >= length &&
         std::all_of(key.begin(), key.begin() + length, [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Element k of the vacation flags says kind group k is left out on days of the vacation period.
bool Suppressed(const scheduler::DateRules& rules, int group, const QString& month, const QString& day) {
  // Group 0 is the master switch: without it no group is ever suppressed.
  return rules.vacationFlags.value(0) == "1" && rules.vacationFlags.value(group) == "1" &&
         scheduler::InVacationPeriod(month, day, rules);
}

// Collects rows per button index; buttons and rules are references, so the arrays passed in must
// outlive the fill.
struct MonthFill {
  const std::array<MonthButton, 12>& buttons;
  const scheduler::DateRules& rules;
  int months = 12;  // the buttons within the calendar, which come first
  MonthLists lists;

  void Add(int j, int n, const QString& sortKey, const QString& kindName, const QString& field,
           const QString& date) {
    // n is the record's 1-based position in its file, not in the month.
    lists[j].append({n, sortKey, kindName, field, date});
  }

  void SpecialDay(int n, const QString& key, const QString& field) {
    if (!DigitsKey(key, 12)) return;
    // For key "202406151030" the date is "15/06/2024" and the sort key "06151030"; only a button
    // whose year and month match gets it.
    const QString date = key.mid(6, 2) + "/" + key.mid(4, 2) + "/" + key.left(4);
    for (int j = 0; j < months; ++j)
      if (key.left(6) == buttons[j].yearText + buttons[j].number)
        Add(j, n, key.mid(4, 8), "Special day", field, date);
  }

  void EachYear(int n, const QString& key, const QString& field) {
    if (!DigitsKey(key, 8)) return;
    // Key layout is mmdd then hhmm, so key.left(8) already sorts as mmddhhmm.
    const QString mm = key.left(2), dd = key.mid(2, 2);
    if (Suppressed(rules, 3, mm, dd)) return;
    for (int j = 0; j < months; ++j)
      if (mm == buttons[j].number) Add(j, n, key.left(8), "Each year", field, RowDate(dd, buttons[j]));
  }

  void EachMonth(int n, const QString& key, const QString& field) {
    if (!DigitsKey(key, 6)) return;
    // Key is ddhhmm; day 31 is skipped in June, since that month has only 30 days.
    const int day = key.left(2).toInt();
    if (day < 1) return;
    for (int j = 0; j < months; ++j) {
      const MonthButton& b = buttons[j];
      if (scheduler::DaysInMonth(b.month, b.year).toInt() < day) continue;
      if (Suppressed(rules, 4, b.number, key.left(2))) continue;
      // Prefixing the month number gives the same mmddhhmm sort layout as the other kinds.
      Add(j, n, b.number + key.left(6), "Each month", field, RowDate(key.left(2), b));
    }
  }

  void LastDay(int n, const QString& key, const QString& field) {
    if (!DigitsKey(key, 6)) return;
    // Key is an offset from the month's last day then hhmm: offset 1 in February 2024 gives day 29
    // - 1 = 28.
    const int offset = key.left(2).toInt();
    const QString kindName = scheduler::KindNameOf(records::LDOfMonth, offset);
    for (int j = 0; j < months; ++j) {
      const MonthButton& b = buttons[j];
      const int day = scheduler::DaysInMonth(b.month, b.year).toInt() - offset;
      if (day < 1) continue;
      const QString dd = TwoDigits(day);
      if (Suppressed(rules, 5, b.number, dd)) continue;
      Add(j, n, b.number + dd + key.mid(2, 4), kindName, field, RowDate(dd, b));
    }
  }
};

}  // namespace

std::array<MonthButton, 12> MonthButtons(const QDate& today) {
  std::array<MonthButton, 12> buttons;
  const QDate first(today.year(), today.month(), 1);
  const QLocale english(QLocale::English);
  for (int i = 0; i < 12; ++i) {
    const QDate month = first.addMonths(i);
    // Year 10000 has no four-digit key: no record can fall in it.
    if (!month.isValid() || month > scheduler::LastKeyDate()) break;
    buttons[i] = {month.month(), month.year(), english.standaloneMonthName(month.month()), TwoDigits(month.month()),
                  scheduler::DateKey(month).left(4)};
  }
  return buttons;
}

QString DayOfRow(const MonthRow& row) { return QString::number(row.date.left(2).toInt()); }
QString YearOfRow(const MonthRow& row) { return row.date.mid(6, 4); }

MonthLists BuildMonths(const QString& folder, const QDate& today, const MonthKindFlags& monthKinds,
                       const scheduler::DateRules& rules) {
  const auto buttons = MonthButtons(today);
  // Only buttons within the calendar are filled; MonthFill assumes they are the leading ones.
  const int months = int(std::count_if(buttons.begin(), buttons.end(), [](const MonthButton& b) { return b.InCalendar(); }));
  MonthFill fill{buttons, rules, months, {}};
  for (int kind = records::SpecialDay; kind <= records::LDOfMonth; ++kind) {
    if (monthKinds[kind - records::SpecialDay] != 1) continue;
    const auto list = records::ReadListFile(records::ListFilePath(folder, kind, records::ListVariant::Reminder));
    // Every record of the file counts for its position, as in the day mode and the other viewers;
    // one whose time is no clock time is listed nowhere, as there.
    const int timeAt = records::MessageTimeKeyLayout(kind).timeAt;
    for (int r = 0; r < list.size(); ++r) {
      const records::RawRecord& record = list[r];
      // The time is read at the kind's own position in the key, so one test serves all four
      // layouts.
      if (!records::IsClockTime(QStringView(record.key).mid(timeAt, 4))) continue;
      switch (kind) {
        case records::SpecialDay: fill.SpecialDay(r + 1, record.key, record.field); break;
        case records::EachYear: fill.EachYear(r + 1, record.key, record.field); break;
        case records::EachMonth: fill.EachMonth(r + 1, record.key, record.field); break;
        default: fill.LastDay(r + 1, record.key, record.field); break;
      }
    }
  }
  for (auto& rows : fill.lists)
    std::stable_sort(rows.begin(), rows.end(), [](const MonthRow& a, const MonthRow& b) { return a.sortKey < b.sortKey; });
  return fill.lists;
}

ComingDay ComingDayOf(const QList<MonthRow>& rows, const QString& clockKey) {
  ComingDay coming;
  // Both keys start with mmdd; the first row not before today's mmdd gives the coming day, found
  // in key order.
  const int today = clockKey.left(4).toInt();
  const auto at = std::find_if(rows.begin(), rows.end(), [&](const MonthRow& r) { return r.sortKey.left(4).toInt() >= today; });
  if (at == rows.end()) return coming;
  const QString day = at->sortKey.mid(2, 2);
  for (int i = 0; i < rows.size(); ++i)
    if (rows[i].sortKey.mid(2, 2) == day) coming.marked.append(i);
  // If every row of that day is before the clock, the day's last row is shown.
  coming.shown = coming.marked.last();
  for (int i : coming.marked)
    if (rows[i].sortKey >= clockKey) {
      coming.shown = i;
      break;
    }
  return coming;
}

int WeekdayOfDate(const QString& date) {
  const QStringList parts = date.trimmed().split('/');
  // Returns 0 unless there are three parts, the month and year are valid and the day is at least
  // 1.
  if (parts.size() != 3) return 0;
  const QDate first(parts[2].toInt(), parts[1].toInt(), 1);
  const int day = parts[0].toInt();
  if (!first.isValid() || day < 1) return 0;
  return scheduler::WeekdayNumber(first.addDays(day - 1));
}

QString WeekdayName(int weekday) {
  static const char* names[] = {"sunday", "monday", "tusday", "wensday", "thusday", "friday", "saturday"};
  // Weekday 1 is Sunday, as in WeekdayNumber; anything outside 1..7 gives an empty name.
  return weekday >= 1 && weekday <= 7 ? names[weekday - 1] : QString();
}

QString MonthCountLine(int count) {
  // No line for zero or one message.
  return count < 2 ? QString() : QString::number(count) + " messages about the selected day!";
}

scheduler::DayRecords DayModeRecords(const QString& folder, const scheduler::RuleDay& picked,
                                     const DayKindFlags& dayKinds, const scheduler::DateRules& rules) {
  scheduler::DateRules noCalendarFilters = rules;
  // The day mode shows every kind regardless of the calendar's hide settings.
  noCalendarFilters.hidee = noCalendarFilters.hidew = 0;
  scheduler::DayRecords day = scheduler::RecordsOfDate(folder, picked, noCalendarFilters, scheduler::Source::Reminder,
                                                       scheduler::DateUse::Today);
  auto box = [](const QString& kindName) {
    static const QStringList dated = {"Special day", "Each year", "Each month"};
    if (kindName == "Everyday") return 4;
    if (kindName.startsWith("LD of month")) return 3;
    const int at = int(dated.indexOf(kindName));
    // Boxes: 0 special day, 1 each year, 2 each month, 3 last day, 4 everyday, 5 the weekday
    // kinds.
    return at >= 0 ? at : 5;
  };
  day.rows.removeIf([&](const scheduler::DayRow& row) { return dayKinds[box(row.kindName)] != 1; });
  for (int i = 0; i < day.rows.size(); ++i) day.rows[i].n = i + 1;
  // A last time of "09:05" gives 905.
  day.lastTime = day.rows.isEmpty() ? 0 : QString(day.rows.last().time.left(5)).remove(':').toInt();
  return day;
}

int NextDueRow(const QList<scheduler::DayRow>& rows, const QString& clock, int lastDueRow) {
  // The rows are sorted by time: those not before the clock are the tail of the list.
  const auto notBefore = std::lower_bound(rows.begin(), rows.end(), clock,
                                          [](const scheduler::DayRow& row, const QString& c) { return row.time < c; });
  // Returns a 1-based row: with times 08:00, 09:00, 10:00, clock "09:00" and lastDueRow 0, the
  // index is 1 and r is 2; past the last row it gives 0.
  const int r = std::max({lastDueRow, 0, static_cast<int>(notBefore - rows.begin())}) + 1;
  return r <= rows.size() ? r : 0;
}

}  // namespace monthview
