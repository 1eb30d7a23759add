/*
 * Picks the records that apply to one yyyymmdd key from the list files in a folder. RecordsOfDate
 * checks the key and hands it to a DateLoad. Its constructor works out from the vacation rules
 * which groups of kinds are suppressed. Run then reads each kind's list file in a fixed order,
 * splits every record's key into a date part and a time, and keeps the rows whose date part
 * matches. Finish sorts and numbers the kept rows.
 */
#include "scheduler/DateRecords.h"

#include <algorithm>

#include "records/ListFile.h"
#include "records/RecordKeys.h"

namespace scheduler {
namespace {

// Month index times 100 plus day, so index 2 and day 15 give 215, and any day of a later month
// outranks every day of an earlier one.
int PeriodPoint(const QString& monthIndex, const QString& day) {
  return monthIndex.trimmed().toInt() * 100 + day.trimmed().toInt();
}

bool AllDigits(const QString& text) {
  return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// What the key of one record says: the date part to test and the "Time" text.
struct KeyParts {
  bool valid = false;
  QString datePart;  // yyyymmdd, mmdd, dd or the LD offset; empty for kinds 0..7
  QString time;
};

// Relies on the kinds being declared in order, with SpecialDay through LDOfMonth the ones whose
// keys carry a date part.
bool Dated(int kind) { return kind >= records::SpecialDay && kind <= records::LDOfMonth; }

// A key longer than its kind's layout is read by the layout; the rest is passed over.
KeyParts ActionKeyParts(int kind, const QString& key) {
  // An undated action key is read as its first ten characters. A dated one takes a 2-character and
  // a 7-character slice around an inserted colon, which also gives ten characters.
  if (!Dated(kind)) return {key.size() >= 10, {}, key.left(10)};
  const records::KeyLayout at = records::ActionKeyLayout(kind);
  return {key.size() >= records::ActionKeyLength(kind), key.mid(at.dateAt, at.dateLength),
          key.mid(at.timeAt, 2) + ":" + key.mid(at.timeAt + 2, 7)};
}

KeyParts ReminderKeyParts(int kind, const QString& key) {
  // The undated reminder layout skips the key's third character and puts a colon in its place.
  if (!Dated(kind)) return {key.size() >= 5, {}, key.left(2) + ":" + key.mid(3, 2)};
  const records::KeyLayout at = records::MessageTimeKeyLayout(kind);
  return {key.size() >= at.timeAt + 4, key.mid(at.dateAt, at.dateLength),
          key.mid(at.timeAt, 2) + ":" + key.mid(at.timeAt + 2, 2)};
}

// A damaged key whose times are no clock times would make a row that never fires but stays due.
// The action lists' "Time" holds the action time "hh:mm" and then the message time "HH:MM".
bool WellFormedTime(QStringView time) {
  if (time.size() == 10) return records::IsClockTime(time.left(5)) && records::IsClockTime(time.mid(5));
  return time.size() == 5 && records::IsClockTime(time);
}

// The weekly kind of a weekday number: Monday (2) is kind 1 .. Sunday (1) is kind 7.
int WeeklyKind(int weekday) { return weekday == 1 ? records::Sunday : weekday - 1; }

class DateLoad {
 public:
  DateLoad(const RuleDay& day, const DateRules& rules, Source source, DateUse use)
      : weekday_(day.weekday), rules_(rules), source_(source), use_(use), key_(day.key) {
    // Flag 0 switches the vacation rule on. While the key falls in the period, flags 1..5 suppress
    // Everyday, weekly, each-year, each-month and LD-of-month records, in that order.
    const bool vacationOn = rules.vacationFlags.value(0) == "1";
    const bool inVacation = vacationOn && InVacationPeriod(key_.mid(4, 2), key_.mid(6, 2), rules);
    for (int group = 1; group <= 5; ++group)
      suppressed_[group] = inVacation && rules.vacationFlags.value(group) == "1";
  }

  DayRecords Run(const QString& folder) {
    const auto& weekend = rules_.weekendDays;
    const bool weekendDay = std::find(weekend.begin(), weekend.end(), weekday_) != weekend.end();
    const bool picked = use_ == DateUse::Picked;
    // Everyday records are also left out on any of the weekend days w1..w3, and SpecialDay records
    // are never suppressed. The read order matters because rows of equal time keep it after the
    // stable sort.
    if (!weekendDay && !suppressed_[1] && !(picked && rules_.hidee == 1)) Read(folder, records::Everyday);
    if (!suppressed_[2] && !(picked && rules_.hidew == 1)) Read(folder, WeeklyKind(weekday_));
    Read(folder, records::SpecialDay);
    if (!suppressed_[3]) Read(folder, records::EachYear);
    if (!suppressed_[4]) Read(folder, records::EachMonth);
    if (!suppressed_[5]) {
      // Set before LDOfMonth is read, because Applies counts the offset back from it. A month
      // outside 1..12 gives 0 days, so no LD row can match.
      daysInMonth_ = DaysInMonth(key_.mid(4, 2).toInt(), key_.left(4).toInt()).toInt();
      Read(folder, records::LDOfMonth);
    }
    return Finish();
  }

 private:
  void Read(const QString& folder, int kind) {
    const auto variant = source_ == Source::Action ? records::ListVariant::Action : records::ListVariant::Reminder;
    for (const auto& record : records::ReadListFile(records::ListFilePath(folder, kind, variant))) {
      // Action lists keep only fields starting with shm.
      if (source_ == Source::Action && !record.field.startsWith("shm")) continue;
      const KeyParts parts = source_ == Source::Action ? ActionKeyParts(kind, record.key)
                                                       : ReminderKeyParts(kind, record.key);
      if (!parts.valid || !WellFormedTime(parts.time)) continue;
      int ldOffset = 0;
      // Only the LDOfMonth case sets ldOffset, so other kinds keep 0 and get their plain kind
      // name.
      if (!Applies(kind, parts.datePart, &ldOffset)) continue;
      rows_.append({0, parts.time, KindNameOf(kind, ldOffset), record.field});
    }
  }

  bool Applies(int kind, const QString& datePart, int* ldOffset) const {
    switch (kind) {
      // Each dated kind compares a tail of the key: the whole yyyymmdd, then mmdd, then dd.
      // Everyday and weekly kinds always apply, since the choice of file already decided them.
      case records::SpecialDay: return datePart == key_;
      case records::EachYear: return datePart == key_.mid(4, 4);
      case records::EachMonth: return datePart == key_.right(2);
      case records::LDOfMonth: {
        if (!AllDigits(datePart)) return false;
        *ldOffset = datePart.toInt();
        // For key 20240228, February has 29 days, so offset 1 gives day 28, written "28" to match
        // the key's dd. Offset 0 means the last day, and an offset at or past the month's length
        // matches nothing.
        const int day = daysInMonth_ - *ldOffset;
        return day > 0 && QString::number(day).rightJustified(2, '0') == key_.right(2);
      }
      default: return true;
    }
  }

  DayRecords Finish() {
    // Times compare as text, which is chronological for zero-padded hh:mm. Action rows sort by the
    // action time first, then by the message time.
    std::stable_sort(rows_.begin(), rows_.end(), [](const DayRow& a, const DayRow& b) { return a.time < b.time; });
    for (int i = 0; i < rows_.size(); ++i) rows_[i].n = i + 1;
    DayRecords result{rows_, 0};
    // Only the first hh:mm counts: "21:30" becomes 2130.
    if (!rows_.isEmpty()) result.lastTime = QString(rows_.last().time.left(5)).remove(':').toInt();
    return result;
  }

  int weekday_;
  // Held by reference, so a DateLoad must not outlive its rules; RecordsOfDate only ever uses it
  // as a temporary.
  const DateRules& rules_;
  Source source_;
  DateUse use_;
  QString key_;
  // Indexed by group 1..5; entry 0 is unused.
  bool suppressed_[6] = {};
  int daysInMonth_ = 0;
  QList<DayRow> rows_;
};

}  // namespace

bool InVacationPeriod(const QString& month, const QString& day, const DateRules& rules) {
  // The month arrives as 1..12 and is shifted to the stored 0..11 index, so month "03", day "15"
  // gives 215. A start after the end spans the year's end, and an equal start and end put every
  // day in the period.
  const int at = (month.trimmed().toInt() - 1) * 100 + day.trimmed().toInt();
  const int start = PeriodPoint(rules.startMonth, rules.startDay);
  const int end = PeriodPoint(rules.endMonth, rules.endDay);
  if (start < end) return start <= at && at <= end;
  if (start > end) return at >= start || at <= end;
  return true;
}

QString DaysInMonth(int month, int year) {
  if (month < 1 || month > 12) return {};
  return QString::number(QDate(year, month, 1).daysInMonth());
}

// Qt counts Monday as 1 and Sunday as 7; the modulo turns Sunday into 1 and Monday into 2.
int WeekdayNumber(const QDate& date) { return date.dayOfWeek() % 7 + 1; }

QString DateKey(const QDate& date) { return date.toString("yyyyMMdd"); }

QDate FirstKeyDate() { return QDate(1, 1, 1); }

QDate LastKeyDate() { return QDate(9999, 12, 31); }

QString KindNameOf(int kind, int ldOffset) {
  // KindNames is indexed by kind, so every kind passed in needs an entry there.
  if (kind == records::LDOfMonth && ldOffset != 0) return "LD of month -" + QString::number(ldOffset);
  return records::KindNames().at(kind);
}

DayRecords RecordsOfDate(const QString& folder, const QDate& date, const DateRules& rules, Source source,
                         DateUse use) {
  return RecordsOfDate(folder, RuleDay{DateKey(date), WeekdayNumber(date)}, rules, source, use);
}

DayRecords RecordsOfDate(const QString& folder, const RuleDay& day, const DateRules& rules, Source source,
                         DateUse use) {
  // A key that is not eight digits returns no rows and lastTime 0 without reading the folder.
  if (day.key.size() != 8 || !AllDigits(day.key)) return {};
  return DateLoad(day, rules, source, use).Run(folder);
}

}  // namespace scheduler
