// The date that keys typed into the calendar spell.
#pragma once
#include <QDate>
#include <QString>
#include <optional>

namespace dayview {

// Day, month and year in the order the suite writes dates (dd/mm/yyyy): two digits close the day
// and the month, four the year, and a separator ("/", ".", "-" or a blank) closes a part early, so
// "20032024" and "20.3.2024" are both 20 March 2024. A month or a year left out is that of
// `shown`, the month the calendar shows. Nothing where the keys spell no date between `first` and
// `last`: a day or a month of 0, a day the month lacks, a year of fewer than four digits, more
// parts than three, anything but digits and separators.
std::optional<QDate> TypedDate(const QString& typed, const QDate& shown, const QDate& first, const QDate& last);

// The keys as the box shows them: the parts closed so far joined by "/".
QString TypedDateText(const QString& typed);

// The keys a typed date is made of: the digits 0 to 9 and the separators.
bool IsDateDigit(QChar c);
bool IsDateSeparator(QChar c);

}  // namespace dayview
