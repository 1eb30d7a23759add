// The date that keys typed into the calendar spell.
#include <gtest/gtest.h>

#include "dayview/TypedDate.h"

namespace {

TEST(TypedDate, DayMonthYearWithTheShownMonthForWhatIsLeftOut) {
  // The shown month, March 2024, fills in what is left out. first and last bound the dates
  // accepted.
  const QDate shown(2024, 3, 1), first(1, 1, 1), last(9999, 12, 31);
  // The text column shows how the box echoes the keys: ".", "-" and " " become "/", and eight bare
  // digits split as 2/2/4. A two-digit or three-digit year, a doubled separator or a letter gives
  // no date.
  const struct {
    const char* typed;
    QDate date;  // null: no date
    const char* text;
  } cases[] = {
      {"7", {2024, 3, 7}, "7"},
      {"07", {2024, 3, 7}, "07"},
      {"0703", {2024, 3, 7}, "07/03"},
      {"7/3", {2024, 3, 7}, "7/3"},
      {"07/03/2025", {2025, 3, 7}, "07/03/2025"},
      {"7.3.2025", {2025, 3, 7}, "7/3/2025"},
      {"7-3-2025", {2025, 3, 7}, "7/3/2025"},
      {"7 3 2025", {2025, 3, 7}, "7/3/2025"},
      {"07032025", {2025, 3, 7}, "07/03/2025"},
      {"31", {2024, 3, 31}, "31"},
      {"30022024", {}, "30/02/2024"},
      {"07/3/25", {}, "07/3/25"},
      {"0703202", {}, "07/03/202"},
      {"070320251", {}, "07/03/2025/1"},
      {"/7", {}, "/7"},
      {"7//3", {}, "7//3"},
      {"7a", {}, "7a"},
      {"00", {}, "00"},
      {"", {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::optional<QDate> date = dayview::TypedDate(c.typed, shown, first, last);
    EXPECT_EQ(date.value_or(QDate()), c.date);
    EXPECT_EQ(dayview::TypedDateText(c.typed), c.text);
  }
  // Dates outside the first and last bounds are refused even though they exist.
  EXPECT_FALSE(dayview::TypedDate("01012000", shown, QDate(2000, 1, 2), last)) << "before the first date";
  EXPECT_FALSE(dayview::TypedDate("02012000", shown, first, QDate(2000, 1, 1))) << "after the last date";
  // With February 2023 shown, "29" names a day that month lacks.
  EXPECT_EQ(dayview::TypedDate("29", QDate(2023, 2, 1), first, last), std::nullopt) << "February of a common year";
}

}  // namespace
