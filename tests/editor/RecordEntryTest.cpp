// The rules of entering a record: day check, message cleaning, keys and quick offsets.
#include <gtest/gtest.h>

#include "editor/EditorLook.h"
#include "editor/RecordEntry.h"

namespace {
using namespace editor;

// One row of the day check: the text typed in the day box, the record kind, and the chosen month.
// The last two fields are what the check must give back.
struct DayCase {
  const char* box;
  const char* kind;
  const char* month;
  const char* day;      // the day box afterwards
  const char* refusal;  // "" when accepted
};

class DayCheckTest : public ::testing::TestWithParam<DayCase> {};

// Both the refusal and the day text are compared. Accepted one-digit days come back padded to two
// digits (" 7" gives "07", "5" gives "05"). Refused text comes back exactly as typed.
TEST_P(DayCheckTest, GivesTheFirstFailingMessage) {
  const DayCase& c = GetParam();
  const DayCheck check = ValidateDay(c.box, c.kind, c.month);
  EXPECT_EQ(check.refusal, c.refusal);
  EXPECT_EQ(check.day, c.day);
}

// Empty, "0" and "00" all ask for the day. Any character other than a digit is not a number,
// including a sign or a point ("-5", "+5", "1."). "Each month" checks only the 1 to 31 range, so
// "31" with April passes. "Each year" checks the chosen month's length, with February counted as
// 28 days, and "32" in October gets the month's own message rather than the range one. "Everyday"
// accepts "45" because it never checks the day.
INSTANTIATE_TEST_SUITE_P(
    Cases, DayCheckTest,
    ::testing::Values(DayCase{" 7", "Each year", "March", "07", ""},
                      DayCase{"5", "Each year", "March", "05", ""},
                      DayCase{"", "Each month", "", "", "Please enter the day of the month."},
                      DayCase{"0", "Each month", "", "0", "Please enter the day of the month."},
                      DayCase{"00", "Each year", "May", "00", "Please enter the day of the month."},
                      DayCase{"ab", "Each month", "", "ab", "You didn't write a number."},
                      DayCase{"7x", "Each month", "", "7x", "You didn't write a number."},
                      DayCase{"x", "Each month", "", "x", "You didn't write a number."},
                      DayCase{"-5", "Each year", "May", "-5", "You didn't write a number."},
                      DayCase{"1.", "Each year", "May", "1.", "You didn't write a number."},
                      DayCase{"+5", "Each month", "", "+5", "You didn't write a number."},
                      DayCase{"31", "Each month", "April", "31", ""},
                      DayCase{"32", "Each month", "", "32", "Please enter a number from 1 to 31"},
                      DayCase{"31", "Each year", "April", "31", "April has only 30 days"},
                      DayCase{"29", "Each year", "February", "29", "February has only 28 days"},
                      DayCase{"32", "Each year", "October", "32", "October is only 31 days"},
                      DayCase{"31", "Each year", "December", "31", ""},
                      DayCase{"45", "Everyday", "", "45", ""}));

// Only month names written in English map to a number. Other text, such as "Juni", gives nullopt
// rather than an error.
TEST(MonthNumber, NamesGiveTwoDigitsAndOtherTextNothing) {
  EXPECT_EQ(ReadMonthNumber("January"), "01");
  EXPECT_EQ(ReadMonthNumber("December"), "12");
  EXPECT_EQ(ReadMonthNumber("Juni"), std::nullopt);
}

// Trailing spaces and CR LF are cut, but leading spaces, inner CR LF and a trailing tab are kept.
// "*%*" is removed until none is left: "a**%*%*b" becomes "a*%*b", then "ab". After trimming, a
// trailing "*%" is also cut.
TEST(CleanMessage, StripsWhatWouldBreakTheListFiles) {
  const std::pair<QString, QString> cases[] = {
      {"  Call  \r\n\r\n  ", "  Call"},
      {"ab*%*cd", "abcd"},
      {"a**%*%*b", "ab"},  // removal repeats until no separator is left
      {"*%* \r\n*%*  ", ""},
      {"Call*%", "Call"},  // would read back as "Call" plus a false separator
      {"Call*% \r\n", "Call"},
      {"Call*%*%", "Call%"},  // the separator goes first
      {"line1\r\nline2", "line1\r\nline2"},
      {"tab\t", "tab\t"},
  };
  // The input is streamed on failure, so the failing case can be told apart from the others.
  for (const auto& [in, out] : cases) EXPECT_EQ(CleanMessage(in), out) << in.toStdString();
}

// The arguments are the action hour and minute, then the message hour and minute. Equal times are
// allowed, and only a strictly later action time returns true.
TEST(TimeRule, OnlyALaterActionTimeIsRefused) {
  EXPECT_FALSE(ActionAfterMessage("08", "00", "08", "00"));
  EXPECT_TRUE(ActionAfterMessage("08", "01", "08", "00"));
  EXPECT_FALSE(ActionAfterMessage("07", "59", "08", "00"));
}

// In every key the action time loses its colon ("0745") and the message time keeps it ("08:00").
// Kinds 0 and 3 use just these two times. Kind 8 puts yyyyMMdd first, kind 9 puts the month then
// the day, and kind 10 puts the day. Kind 11 puts 30 minus daysBefore first and daysBefore last as
// two digits: 10 days gives "20" and "10".
TEST(NewRecordKey, EveryKindWithActionTime0745AndMessageTime0800) {
  auto entry = [](int kind) { return Entry{kind, "07", "45", "08", "00", QDate(2025, 12, 24), "03", "05", 0}; };
  EXPECT_EQ(NewRecordKey(entry(0)), "07:4508:00");
  EXPECT_EQ(NewRecordKey(entry(3)), "07:4508:00");
  EXPECT_EQ(NewRecordKey(entry(8)), "20251224074508:00");
  EXPECT_EQ(NewRecordKey(entry(9)), "0305074508:00");
  Entry month = entry(10);
  month.day = "31";
  EXPECT_EQ(NewRecordKey(month), "31074508:00");
  Entry last = entry(11);
  EXPECT_EQ(NewRecordKey(last), "30074508:0000");
  last.daysBefore = 10;
  EXPECT_EQ(NewRecordKey(last), "20074508:0010");
}

// The minutes are subtracted from the given time and wrap past midnight: 00:05 minus 15 gives
// 23:50, and 00:00 minus 60 gives 23:00. An offset of 0 leaves the time as it is.
TEST(QuickOffset, StepsBackFromTheMessageTime) {
  struct Case {
    const char *hour, *minute;
    int minutes;
    const char *wantHour, *wantMinute;
  } cases[] = {{"08", "10", 0, "08", "10"},  {"08", "10", 15, "07", "55"}, {"08", "10", 10, "08", "00"},
               {"08", "10", 60, "07", "10"}, {"00", "05", 15, "23", "50"}, {"00", "00", 60, "23", "00"}};
  for (const Case& c : cases) {
    const auto [h, m] = ApplyQuickOffset(c.hour, c.minute, c.minutes);
    EXPECT_EQ(h + ":" + m, QString(c.wantHour) + ":" + c.wantMinute) << c.hour << ":" << c.minute << " - " << c.minutes;
  }
}

// A caption gets a leading minus unless it is "0". Reading a caption back gives the positive
// minute count, or nullopt when the text after the minus is not a number.
TEST(QuickOffset, CaptionsAndTheMinutesReadBack) {
  EXPECT_EQ(QuickOffsetCaption("0"), "0");
  EXPECT_EQ(QuickOffsetCaption("5"), "-5");
  EXPECT_EQ(QuickOffsetMinutes("-15"), 15);
  EXPECT_EQ(QuickOffsetMinutes("0"), 0);
  EXPECT_EQ(QuickOffsetMinutes("-x"), std::nullopt);
}

// In both layouts the second button row sits 100 below the first. In the tall layout that row
// follows directly under the list, at kListTop plus the list height.
TEST(Layout, CompactAndTall) {
  const EditorLayout compact = LayoutFor(false, 11520);
  EXPECT_TRUE(compact.keepTop);
  EXPECT_EQ(compact.windowHeight, 7600);
  EXPECT_EQ(compact.listHeight, 3255);
  EXPECT_EQ(compact.shapeHeight, 6375);
  EXPECT_TRUE(compact.roundedShape);
  EXPECT_EQ(compact.btnTop, 6240);
  EXPECT_EQ(compact.btnnTop, 6340);

  const EditorLayout tall = LayoutFor(true, 11520);
  EXPECT_FALSE(tall.keepTop);
  EXPECT_EQ(tall.windowTop, 0);
  EXPECT_EQ(tall.windowHeight, 10920);
  EXPECT_EQ(tall.listHeight, 6915);
  EXPECT_EQ(tall.shapeHeight, 9640);
  EXPECT_FALSE(tall.roundedShape);
  EXPECT_EQ(tall.btnTop, kListTop + 6915);
  EXPECT_EQ(tall.btnnTop, kListTop + 6915 + 100);

  EXPECT_EQ(CentredLeft(kWindowWidth, 5100), 3097);
}

}  // namespace
