// The action key, message-time key, action field and message field of every record kind.
#pragma once
#include <QString>
#include <QStringView>
#include <optional>

namespace records {

// The parts a key is made of. Which date parts count depends on the kind:
// Special day year, month and day; Each year month and day; Each month day; LD of month daysBefore.
struct KeyParts {
  int actionHour = 0;
  int actionMinute = 0;
  int messageHour = 0;
  int messageMinute = 0;
  int year = 0;
  int month = 0;
  int day = 0;
  int daysBefore = 0;  // LL: 0 (the month's last day) to 10
  bool operator==(const KeyParts&) const = default;
};

// Characters of the action key of a kind: 10, 17, 13, 11 or 13; 0 for a kind outside 0..11.
int ActionKeyLength(int kind);

// Where a key of the kinds 8..11 holds the part a date is matched on (yyyymmdd, mmdd, dd or the
// days before the month's end) and where its time begins: "hhmmHH:MM" in an action key, "HHMM" in
// a message-time key. Kinds 0..7 have no date part: their keys begin with the time.
struct KeyLayout {
  int dateAt = 0;
  int dateLength = 0;
  int timeAt = 0;
};
KeyLayout ActionKeyLayout(int kind);
KeyLayout MessageTimeKeyLayout(int kind);

// A time of day as keys hold it, "HH:MM" or "HHMM": hour 00..23, minute 00..59, ASCII digits. A
// record whose time is none fires never: every viewer leaves it out by this one test.
bool IsClockTime(QStringView time);

// The action key, or nothing when a part is out of its range or the kind is unknown.
std::optional<QString> MakeActionKey(int kind, const KeyParts& parts);

// The parts of an action key; nothing when the key does not follow the kind's layout
// (length, digits, colons, ranges, SS = 30 - LL).
std::optional<KeyParts> ParseActionKey(int kind, const QString& key);

// The reminder file's key made from an action key; nothing when the action key is malformed.
std::optional<QString> MessageTimeKey(int kind, const QString& actionKey);

// The action code every record carries and the two flag characters the Editor writes.
inline const QString kActionCode = "shm";
inline const QString kFlags = "11";

// "shm" + "11" + text.
QString MakeActionField(const QString& messageText);
// True when the field begins with the action code.
bool IsShownMessage(const QString& actionField);
// The action field from its 4th character: the flags and the text.
QString MessageField(const QString& actionField);
// The message text of an action field: from its 6th character.
QString MessageText(const QString& actionField);

// Today's date as yyyymmdd, from the suite's clock.
QString TodayKey();

}  // namespace records
