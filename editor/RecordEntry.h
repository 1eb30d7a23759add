// Rules of entering a record: the day check, the month number, the message cleaning, the key of a
// new record, the time rule and the quick offsets. No widgets.
#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace editor {

// "January" .. "December", the month box's items.
const QStringList& MonthNames();

// "01" .. "12" for a month name; nothing for any other text.
std::optional<QString> ReadMonthNumber(const QString& monthName);

struct DayCheck {
  QString day;      // the day box as it is to be written back (trimmed, a single digit padded)
  QString refusal;  // the message of the first failing test; empty when the day is accepted
  bool accepted() const { return refusal.isEmpty(); }
};

// The day box checked against the kind shown and the month chosen. Only one or two digits count as
// a number, so a sign or a decimal point never slips into a key.
DayCheck ValidateDay(const QString& dayBox, const QString& kindName, const QString& monthName);

// Drops the last two characters (the trailing CR LF), then the trailing blanks.
QString TrimMessageEnd(QString text);

// The message as it is stored: no "*%*" anywhere, no trailing "*%" (it would join the separator
// written after it), no trailing blanks and no trailing CR LF. Blanks are spaces only.
QString CleanMessage(QString text);

// The time rule: the action time hhmm may not be later than the message time HHMM (text compare).
bool ActionAfterMessage(const QString& hour, const QString& minute, const QString& hour2,
                        const QString& minute2);

// What the entry controls hold, as texts of their boxes.
struct Entry {
  int kind = 0;
  QString hour, minute, hour2, minute2;  // "00".."23", "00".."59"
  QDate date;                            // Special day
  QString monthNumber;                   // Each year: "01".."12"
  QString day;                           // Each year, Each month: two digits
  int daysBefore = 0;                    // LD of month: 0..10
};

// The action key of the record the entry describes; empty when a part is outside its range.
QString NewRecordKey(const Entry& entry);

// The action time that lies the given minutes before the message time, as "hh" and "mm";
// a step back over midnight gives the previous day's hour (00:05 less 15 gives 23:50).
std::pair<QString, QString> ApplyQuickOffset(const QString& hour2, const QString& minute2, int minutes);

// The caption of a quick-offset button from its minutes: "-" and the minutes, "0" for zero.
QString QuickOffsetCaption(const QString& minutes);
// The minutes a caption stands for ("-15" gives 15); nothing when it is not a whole number.
std::optional<int> QuickOffsetMinutes(const QString& caption);

}  // namespace editor
