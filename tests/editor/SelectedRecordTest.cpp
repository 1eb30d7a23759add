// The rules of the selected record: the boxes a stored record fills, and the command checks.
#include <gtest/gtest.h>

#include "editor/SelectedRecord.h"

namespace {
using namespace editor;

struct EntryCase {
  int kind;
  const char* key;
  const char* times;  // hour minute hour2 minute2 joined
  const char* day;
  const char* monthName;
  const char* daysBefore;
  QDate date;
};

TEST(EntryTexts, EachKindIsCutByItsOwnLayout) {
  const EntryCase cases[] = {
      {1, "07:3008:00", "07300800", "", "", "", {}},
      {8, "20240305073008:00", "07300800", "", "", "", QDate(2024, 3, 5)},
      {8, "20240231073008:00", "07300800", "", "", "", {}},  // no calendar date: the picker is left alone
      {9, "0315073008:00", "07300800", "15", "March", "", {}},
      {9, "1315073008:00", "07300800", "15", "", "", {}},  // no month 13: the month box is left alone
      {10, "15073008:00", "07300800", "15", "", "", {}},
      {11, "30073008:0000", "07300800", "", "", "0", {}},
      {11, "23073008:0007", "07300800", "", "", "7", {}},
      {11, "20073008:0010", "07300800", "", "", "10", {}},
      {11, "19073008:0011", "07300800", "", "", "11", {}},  // taken whole; the offset box has no such item
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.key);
    const EntryTexts t = EntryTextsOf(c.kind, c.key, "shm11Call\r\nback");
    EXPECT_EQ(t.hour + t.minute + t.hour2 + t.minute2, c.times);
    EXPECT_EQ(t.message, "Call\r\nback");
    EXPECT_EQ(t.day, c.day);
    EXPECT_EQ(t.monthName, c.monthName);
    EXPECT_EQ(t.daysBefore, c.daysBefore);
    EXPECT_EQ(t.date.value_or(QDate()), c.date);
  }
}

TEST(EntryTexts, AShortKeyGivesEmptyTextsNotAFailure) {
  const EntryTexts t = EntryTextsOf(9, "03", "shm");
  EXPECT_TRUE(t.hour.isEmpty());
  EXPECT_TRUE(t.day.isEmpty());
  EXPECT_EQ(t.monthName, "March");
  EXPECT_TRUE(t.message.isEmpty());
}

TEST(CommandRefusal, ChecksSelectionBeforeTheTimeRule) {
  const QString nothing = "Nothing is selected!", late = "The ActionTime can't be over the MessageTime!";
  struct Case {
    int command, rows;
    bool selected, actionLate;
    QString want;
  } cases[] = {
      {AddToList, 0, false, false, ""},
      {AddToList, 0, false, true, late},
      {DeleteSelected, 0, false, false, nothing},
      {DeleteSelected, 3, false, false, nothing},
      {DeleteSelected, 3, true, true, ""},  // deleting does not look at the times
      {ChangeSelected, 0, true, true, nothing},
      {ChangeSelected, 3, false, true, nothing},
      {ChangeSelected, 3, true, true, late},
      {ChangeSelected, 3, true, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.command << " rows " << c.rows << " selected " << c.selected);
    EXPECT_EQ(CommandRefusal(c.command, c.rows, c.selected, c.actionLate).value_or(""), c.want);
  }
}

}  // namespace
