// Making and taking apart the keys of every record kind; foreign or damaged keys are refused.
#include "records/RecordKeys.h"

#include "platform/clock.h"
#include "records/ListFile.h"

namespace records {
namespace {

// Pads to at least two digits: 5 becomes "05", while 123 stays "123".
QString Two(int n) { return QString::number(n).rightJustified(2, '0'); }

// The number of `count` ASCII digits at position `at`, or -1.
int Digits(const QString& s, int at, int count) {
  // The caller must keep at + count within the string; ParseActionKey checks the key's length
  // before any call. Any non-digit, a sign included, gives -1.
  int n = 0;
  for (int i = at; i < at + count; ++i) {
    const QChar c = s[i];
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c.unicode() - '0');
  }
  return n;
}

bool InRange(int n, int lo, int hi) { return n >= lo && n <= hi; }

bool TimesValid(const KeyParts& p) {
  return InRange(p.actionHour, 0, 23) && InRange(p.actionMinute, 0, 59) && InRange(p.messageHour, 0, 23) &&
         InRange(p.messageMinute, 0, 59);
}

bool PartsValid(int kind, const KeyParts& p) {
  // Kinds 0 to 7 check only their times. Each date part is checked against its own range alone.
  if (!TimesValid(p)) return false;
  switch (kind) {
    case SpecialDay: return InRange(p.year, 0, 9999) && InRange(p.month, 1, 12) && InRange(p.day, 1, 31);
    case EachYear: return InRange(p.month, 1, 12) && InRange(p.day, 1, 31);
    case EachMonth: return InRange(p.day, 1, 31);
    case LDOfMonth: return InRange(p.daysBefore, 0, 10);
    default: return true;
  }
}

// "HH:MM" at position at, into hour and minute.
bool ReadColonTime(const QString& key, int at, int* hour, int* minute) {
  // The colon at at + 2 is tested first. For example, "12:34" at 0 gives hour 12 and minute 34.
  if (key[at + 2] != ':') return false;
  *hour = Digits(key, at, 2);
  *minute = Digits(key, at + 3, 2);
  return *hour >= 0 && *minute >= 0;
}

bool ReadPlainTime(const QString& key, int at, int* hour, int* minute) {
  *hour = Digits(key, at, 2);
  *minute = Digits(key, at + 2, 2);
  return *hour >= 0 && *minute >= 0;
}

}  // namespace

// Lengths: weekly "HH:MMHH:MM" is 10. Special day is yyyymmdd (8) + hhmm (4) + HH:MM (5) = 17.
// Each year is 4 + 4 + 5 = 13. Each month is 2 + 4 + 5 = 11. LD of month is SS (2) + hhmm (4) +
// HH:MM (5) + LL (2) = 13.
int ActionKeyLength(int kind) {
  if (kind >= 0 && kind <= Sunday) return 10;
  switch (kind) {
    case SpecialDay: return 17;
    case EachYear: return 13;
    case EachMonth: return 11;
    case LDOfMonth: return 13;
    default: return 0;
  }
}

KeyLayout ActionKeyLayout(int kind) {
  switch (kind) {
    case SpecialDay: return {0, 8, 8};
    case EachYear: return {0, 4, 4};
    case EachMonth: return {0, 2, 2};
    // For LD of month, the part matched on is LL at the key's end (position 11), and the time
    // begins after SS, at 2.
    case LDOfMonth: return {11, 2, 2};
    default: return {};
  }
}

KeyLayout MessageTimeKeyLayout(int kind) {
  const KeyLayout action = ActionKeyLayout(kind);
  // A message-time key puts its date part first, so LD of month's LL moves to the front and the
  // time follows at dateLength.
  return {0, action.dateLength, action.dateLength};
}

bool IsClockTime(QStringView time) {
  const bool colon = time.size() == 5 && time[2] == u':';
  if (!colon && time.size() != 4) return false;
  auto twoDigits = [time](qsizetype at) {
    // A non-digit counts as -100, which drives the two-digit value negative and out of range:
    // "2a:00" gives 2*10 - 100 = -80. "24:00" fails on the hour.
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : -100; };
    return digit(time[at]) * 10 + digit(time[at + 1]);
  };
  return InRange(twoDigits(0), 0, 23) && InRange(twoDigits(colon ? 3 : 2), 0, 59);
}

std::optional<QString> MakeActionKey(int kind, const KeyParts& p) {
  if (ActionKeyLength(kind) == 0 || !PartsValid(kind, p)) return std::nullopt;
  const QString message = Two(p.messageHour) + ":" + Two(p.messageMinute);
  const QString action = Two(p.actionHour) + Two(p.actionMinute);
  switch (kind) {
    case SpecialDay:
      // For example, Each year with month 3, day 7, action 06:05 and message 06:00 gives "0307" +
      // "0605" + "06:00" = "0307060506:00", 13 characters.
      return QString::number(p.year).rightJustified(4, '0') + Two(p.month) + Two(p.day) + action + message;
    case EachYear: return Two(p.month) + Two(p.day) + action + message;
    case EachMonth: return Two(p.day) + action + message;
    // With daysBefore 2, this gives "28" + "0605" + "06:00" + "02" = "28060506:0002"; SS is 30 -
    // LL.
    case LDOfMonth: return Two(30 - p.daysBefore) + action + message + Two(p.daysBefore);
    default: return Two(p.actionHour) + ":" + Two(p.actionMinute) + message;
  }
}

std::optional<KeyParts> ParseActionKey(int kind, const QString& key) {
  const int length = ActionKeyLength(kind);
  // The length check comes first, so every Digits call below stays inside the key.
  if (length == 0 || key.size() != length) return std::nullopt;
  KeyParts p;
  bool ok = true;
  if (kind <= Sunday) {
    ok = ReadColonTime(key, 0, &p.actionHour, &p.actionMinute) &&
         ReadColonTime(key, 5, &p.messageHour, &p.messageMinute);
  } else {
    const int at = ActionKeyLayout(kind).timeAt;
    ok = ReadPlainTime(key, at, &p.actionHour, &p.actionMinute) &&
         ReadColonTime(key, at + 4, &p.messageHour, &p.messageMinute);
    if (kind == SpecialDay) {
      p.year = Digits(key, 0, 4);
      p.month = Digits(key, 4, 2);
      p.day = Digits(key, 6, 2);
    } else if (kind == EachYear) {
      p.month = Digits(key, 0, 2);
      p.day = Digits(key, 2, 2);
    } else if (kind == EachMonth) {
      p.day = Digits(key, 0, 2);
    } else {
      p.daysBefore = Digits(key, 11, 2);
      // SS must equal 30 - LL: "28…02" passes, while "28…03" fails. A non-digit LL gives -1, which
      // PartsValid rejects even if SS happens to read 31.
      ok = ok && Digits(key, 0, 2) == 30 - p.daysBefore;
    }
  }
  // A non-digit date part read as -1 fails its range here.
  if (!ok || !PartsValid(kind, p)) return std::nullopt;
  return p;
}

std::optional<QString> MessageTimeKey(int kind, const QString& actionKey) {
  const auto p = ParseActionKey(kind, actionKey);
  if (!p) return std::nullopt;
  // For weekly kinds, this is the message time "HH:MM" at characters 5 to 9, colon kept.
  if (kind <= Sunday) return actionKey.mid(5, 5);
  const KeyLayout layout = ActionKeyLayout(kind);
  // The colon is dropped. "0307060506:00" (Each year) gives "03070600", and "28060506:0002" (LD of
  // month) gives "020600".
  return actionKey.mid(layout.dateAt, layout.dateLength) + Two(p->messageHour) + Two(p->messageMinute);
}

QString MakeActionField(const QString& messageText) { return kActionCode + kFlags + messageText; }
bool IsShownMessage(const QString& actionField) { return actionField.startsWith(kActionCode); }
// For example, "shm11Hello" gives "11Hello" here, and "Hello" from MessageText.
QString MessageField(const QString& actionField) { return actionField.mid(3); }
QString MessageText(const QString& actionField) { return actionField.mid(5); }

// The yyyyMMdd text compares in date order against the first eight characters of a Special day
// key.
QString TodayKey() { return platform::Now().date().toString("yyyyMMdd"); }

}  // namespace records
