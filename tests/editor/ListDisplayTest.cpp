// How each kind's records are cut into the visible list's columns.
#include <gtest/gtest.h>

#include "editor/ListDisplay.h"

namespace {
using namespace editor;

// Each key begins with its kind's date part, then the start time's four digits, then the end time;
// kind 11 adds a two-digit offset, shown as "- 3" for 03 and left off for 00. The message cell is
// the end time, "| " and the field after its five-character prefix.
TEST(CellsOf, EveryKindShowsItsTimeAndDate) {
  struct Case {
    int kind;
    const char* key;
    const char* date;
  } cases[] = {{0, "07:3008:00", ""},
               {8, "20240315073008:00", "15.03.2024"},
               {9, "0315073008:00", "15.03"},
               {10, "15073008:00", "15"},
               {11, "27073008:0003", "LD of month - 3"},
               {11, "20073008:0010", "LD of month - 10"},
               {11, "30073008:0000", "LD of month"}};
  for (const Case& c : cases) {
    const ShownCells cells = CellsOf(c.kind, c.key, "shm11Call");
    EXPECT_EQ(cells.time, "07:30") << c.key;
    EXPECT_EQ(cells.date, c.date) << c.key;
    EXPECT_EQ(cells.message, "08:00| Call") << c.key;
  }
}

TEST(CellsOf, FlattensTheMessageAndSurvivesAShortKey) {
  // Line breaks and runs of spaces each become one space, so the leading run before "three" still
  // leaves one.
  EXPECT_EQ(CellsOf(0, "07:3008:00", "shm11first\r\n\r\nsecond").message, "08:00| first second");
  EXPECT_EQ(CellsOf(0, "07:3008:00", "shm11   three").message, "08:00|  three");
  const ShownCells shortKey = CellsOf(8, "2024", "shm");
  EXPECT_EQ(shortKey.time, ":");
  EXPECT_EQ(shortKey.message, "| ");
}

TEST(PictureOf, OnlyWhatIsNewSinceTheLoadIsMarked) {
  struct Case {
    int mark, picture, after;
  } cases[] = {{0, 1, 1}, {1, 1, 1}, {2, 2, 2}, {4, 0, 4}, {6, 6, 6}, {3, 0, 3}};
  for (const Case& c : cases) {
    const ShownPicture shown = PictureOf(c.mark);
    EXPECT_EQ(shown.picture, c.picture) << c.mark;
    EXPECT_EQ(shown.markAfter, c.after) << c.mark;
  }
}

}  // namespace
