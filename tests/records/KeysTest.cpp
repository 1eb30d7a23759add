// The key layouts of every record kind: making, taking apart, the message-time key, and refusal of bad keys.
#include <gtest/gtest.h>

#include "records/ListFile.h"
#include "records/RecordKeys.h"

using namespace records;

namespace {

// One table row: the record kind, its key parts, the action key they make, and the message-time
// key taken from that action key.
struct KeyCase {
  int kind;
  KeyParts parts;
  QString actionKey;
  QString messageKey;
};

// Parts with action time 07:30 and message time 08:00; the message-time keys below keep only the
// second pair.
KeyParts At0730For0800() { return {7, 30, 8, 0}; }
// Sets the date fields on a copy. daysBefore defaults to 0, so the parsed parts of the other kinds
// still compare equal.
KeyParts With(KeyParts p, int year, int month, int day, int daysBefore = 0) {
  p.year = year, p.month = month, p.day = day, p.daysBefore = daysBefore;
  return p;
}

TEST(RecordKeys, EveryKindMakesParsesAndGivesItsMessageTimeKey) {
  const KeyParts t = At0730For0800();
  // In LDOfMonth keys the leading two digits are 30 minus the last two: LL 03 gives "27", LL 10
  // gives "20". The message-time key keeps a kind's date part and drops the action time. For
  // example, "20240315073008:00" gives "202403150800".
  const KeyCase cases[] = {
      {Everyday, t, "07:3008:00", "08:00"},
      {Monday, t, "07:3008:00", "08:00"},
      {Sunday, {23, 59, 23, 59}, "23:5923:59", "23:59"},
      {SpecialDay, With(t, 2024, 3, 15), "20240315073008:00", "202403150800"},
      {EachYear, With(t, 0, 3, 15), "0315073008:00", "03150800"},
      {EachMonth, With(t, 0, 0, 15), "15073008:00", "150800"},
      {LDOfMonth, With(t, 0, 0, 0, 0), "30073008:0000", "000800"},
      {LDOfMonth, With(t, 0, 0, 0, 3), "27073008:0003", "030800"},
      {LDOfMonth, With(t, 0, 0, 0, 10), "20073008:0010", "100800"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.actionKey.toStdString());
    EXPECT_EQ(MakeActionKey(c.kind, c.parts), c.actionKey);
    // The key length is fixed per kind, so the length must match the made key exactly.
    EXPECT_EQ(ActionKeyLength(c.kind), c.actionKey.size());
    // Parsing must return the same parts, including the zero year and month of kinds that carry no
    // date.
    EXPECT_EQ(ParseActionKey(c.kind, c.actionKey), c.parts);
    EXPECT_EQ(MessageTimeKey(c.kind, c.actionKey), c.messageKey);
  }
}

// LL 10 makes "20…" and LL 0 makes "30…", so plain string comparison puts 10 first.
TEST(RecordKeys, TextOrderIsCalendarOrder) {
  // LD of month: further from the month's end first.
  EXPECT_LT(*MakeActionKey(LDOfMonth, With(At0730For0800(), 0, 0, 0, 10)),
            *MakeActionKey(LDOfMonth, With(At0730For0800(), 0, 0, 0, 0)));
  // The date leads the SpecialDay key, so 23:00 on the 14th sorts before 00:00 on the 15th.
  EXPECT_LT(*MakeActionKey(SpecialDay, With({23, 0, 23, 0}, 2024, 3, 14)),
            *MakeActionKey(SpecialDay, With({0, 0, 0, 0}, 2024, 3, 15)));
}

TEST(RecordKeys, MalformedKeysAreRefused) {
  // Each key breaks one rule: length, ASCII digits only, a colon at the fixed place, hour below
  // 24, minute below 60, month 01–12, day in range, or SS = 30 − LL. Kinds 12 and −1 are out of
  // range too.
  const std::pair<int, QString> bad[] = {
      {Everyday, ""},
      {Everyday, "07:3008:0"},
      {Everyday, "07:3008:000"},
      {Everyday, "0a:3008:00"},
      {Everyday, "07-3008:00"},
      {Everyday, "24:0008:00"},
      {Everyday, "07:6008:00"},
      {Everyday, " 7:3008:00"},
      {Everyday, QString::fromUtf8("07:3008:0\u0661")},  // a digit, but not an ASCII one
      {SpecialDay, "20241315073008:00"},
      {SpecialDay, "2024031507300800:"},
      {SpecialDay, "2024O315073008:00"},
      {EachYear, "0015073008:00"},
      {EachMonth, "32073008:00"},
      {EachMonth, "15073008000"},
      {LDOfMonth, "29073008:0000"},  // SS must be 30 - LL
      {LDOfMonth, "19073008:0011"},
      {12, "07:3008:00"},
      {-1, "07:3008:00"},
  };
  for (const auto& [kind, key] : bad) {
    SCOPED_TRACE(key.toStdString());
    EXPECT_FALSE(ParseActionKey(kind, key));
    EXPECT_FALSE(MessageTimeKey(kind, key));
  }
}

// The one test every viewer leaves a record out by.
TEST(RecordKeys, ClockTimesWithOrWithoutTheirColon) {
  // Two hour digits 00–23, an optional colon, then two minute digits 00–59.
  for (const char* time : {"00:00", "23:59", "09:05", "0000", "2359", "1200"})
    EXPECT_TRUE(IsClockTime(QString(time))) << time;
  for (const char* time : {"24:00", "25:00", "07:60", "07:99", "2400", "0799", "7:00", "07.00", "07:0", "0:000",
                           "07:00 ", "x7:00", "-1:00", "", "123", "12345", "\u0661\u0662:00"})
    EXPECT_FALSE(IsClockTime(QString::fromUtf8(time))) << time;
}

// Parts out of range give an empty result, never a clamped key: hour 24, message minute 60, month
// 13, an EachMonth day of 0, LL 11, kind 12.
TEST(RecordKeys, PartsOutOfRangeMakeNoKey) {
  EXPECT_FALSE(MakeActionKey(Everyday, {24, 0, 8, 0}));
  EXPECT_FALSE(MakeActionKey(Everyday, {7, 30, 8, 60}));
  EXPECT_FALSE(MakeActionKey(SpecialDay, With(At0730For0800(), 2024, 13, 1)));
  EXPECT_FALSE(MakeActionKey(EachMonth, With(At0730For0800(), 0, 0, 0)));
  EXPECT_FALSE(MakeActionKey(LDOfMonth, With(At0730For0800(), 0, 0, 0, 11)));
  EXPECT_FALSE(MakeActionKey(12, At0730For0800()));
}

TEST(RecordKeys, FieldsCarryCodeFlagsAndText) {
  // A field is the code "shm", then "11", then the text. MessageField drops the first 3 characters
  // and MessageText drops 5, so a field shorter than that gives empty text.
  const QString field = MakeActionField("Call home");
  EXPECT_EQ(field, "shm11Call home");
  EXPECT_TRUE(IsShownMessage(field));
  EXPECT_FALSE(IsShownMessage("xyz11Call home"));
  EXPECT_EQ(MessageField(field), "11Call home");
  EXPECT_EQ(MessageText(field), "Call home");
  EXPECT_EQ(MessageText("sh"), "");
}

}  // namespace
