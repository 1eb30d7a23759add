// Rules of entering a record: day check, message cleaning, new keys and quick offsets.
#include "editor/RecordEntry.h"

#include <QRegularExpression>
#include <array>

#include "records/RecordKeys.h"

namespace editor {
namespace {

// Only spaces are removed; tabs and line breaks stay, unlike QString::trimmed.
QString TrimBlanks(const QString& text) {
  qsizetype from = 0, to = text.size();
  while (from < to && text[from] == ' ') ++from;
  while (to > from && text[to - 1] == ' ') --to;
  return text.mid(from, to - from);
}

QString TrimTrailingBlanks(QString text) {
  while (text.endsWith(' ')) text.chop(1);
  return text;
}

bool OneOrTwoDigits(const QString& text) {
  // The anchors and the limit of two digits reject "+5", "5.", " 5" and "123".
  static const QRegularExpression digits("^[0-9]{1,2}$");
  return digits.match(text).hasMatch();
}

// rightJustified pads but never cuts: 7 gives "07", and 123 stays "123".
QString TwoDigits(int n) { return QString::number(n).rightJustified(2, '0'); }

}  // namespace

const QStringList& MonthNames() {
  static const QStringList names = {"January", "February", "March",     "April",   "May",      "June",
                                    "July",    "August",   "September", "October", "November", "December"};
  return names;
}

std::optional<QString> ReadMonthNumber(const QString& monthName) {
  const qsizetype at = MonthNames().indexOf(monthName);
  if (at < 0) return std::nullopt;
  // The index is 0-based, so "March" at 2 gives "03".
  return TwoDigits(int(at) + 1);
}

DayCheck ValidateDay(const QString& dayBox, const QString& kindName, const QString& monthName) {
  // The month lengths are fixed, with February at 28.
  static const std::array<int, 12> lastDay = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  DayCheck check{TrimBlanks(dayBox), {}};
  // A single digit is padded, "5" to "05"; "0" is left as it is, so the next test refuses it.
  if (check.day.size() == 1 && OneOrTwoDigits(check.day) && check.day != "0") check.day.prepend('0');

  if (check.day.isEmpty() || check.day == "0" || check.day == "00") {
    check.refusal = "Please enter the day of the month.";
  } else if (!OneOrTwoDigits(check.day)) {
    check.refusal = "You didn't write a number.";
  } else if (kindName == "Each month") {
    if (check.day.toInt() > 31) check.refusal = "Please enter a number from 1 to 31";
  } else if (const qsizetype m = MonthNames().indexOf(monthName); m >= 0 && check.day.toInt() > lastDay[m]) {
    const QString verb = monthName == "October" ? " is only " : " has only ";
    check.refusal = monthName + verb + QString::number(lastDay[m]) + " days";
  }
  return check;
}

QString TrimMessageEnd(QString text) {
  // Only called when the text ends with CR LF, so the two chopped characters are that pair.
  text.chop(2);
  return TrimTrailingBlanks(text);
}

QString CleanMessage(QString text) {
  // Removing one ending can uncover another, so passes repeat until nothing changes: "ab *%" loses
  // "*%" in the first pass and its blank in the second, giving "ab".
  while (true) {
    const QString before = text;
    while (text.contains("*%*")) text.remove("*%*");
    text = TrimTrailingBlanks(text);
    while (text.endsWith("\r\n")) text = TrimMessageEnd(text);
    if (text.endsWith("*%")) text.chop(2);
    if (text == before) return text;
  }
}

bool ActionAfterMessage(const QString& hour, const QString& minute, const QString& hour2,
                        const QString& minute2) {
  // Every part has two digits, so the text order matches the time order: "0930" > "0915".
  return hour + minute > hour2 + minute2;
}

QString NewRecordKey(const Entry& e) {
  records::KeyParts parts;
  parts.actionHour = e.hour.toInt();
  parts.actionMinute = e.minute.toInt();
  parts.messageHour = e.hour2.toInt();
  parts.messageMinute = e.minute2.toInt();
  parts.year = e.date.year();
  // Year always comes from the date, but month and day come from it only for Special day (kind 8).
  parts.month = e.kind == 8 ? e.date.month() : e.monthNumber.toInt();
  parts.day = e.kind == 8 ? e.date.day() : e.day.toInt();
  parts.daysBefore = e.daysBefore;
  return records::MakeActionKey(e.kind, parts).value_or(QString());
}

std::pair<QString, QString> ApplyQuickOffset(const QString& hour2, const QString& minute2, int minutes) {
  constexpr int kDay = 24 * 60;
  // C++ % keeps the sign of the left operand, so adding kDay and taking % again brings any result
  // into 0..1439. For 00:05 less 15: -10 % 1440 is -10, plus 1440 is 1430, giving 23:50.
  const int at = ((hour2.toInt() * 60 + minute2.toInt() - minutes) % kDay + kDay) % kDay;
  return {TwoDigits(at / 60), TwoDigits(at % 60)};
}

QString QuickOffsetCaption(const QString& minutes) {
  const QString caption = "-" + minutes;
  // Zero shows as "0", never "-0".
  return caption == "-0" ? "0" : caption;
}

std::optional<int> QuickOffsetMinutes(const QString& caption) {
  bool ok = false;
  const int value = caption.trimmed().toInt(&ok);
  if (!ok) return std::nullopt;
  // The sign is flipped, so "-15" gives 15 and a caption without a sign gives a negative count.
  return -value;
}

}  // namespace editor
