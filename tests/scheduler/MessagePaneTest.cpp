// A message as the lists, the message boxes and the pane show it.
#include <gtest/gtest.h>

#include "common/RowText.h"
#include "scheduler/MessagePane.h"

namespace {
using scheduler::PaneMessage;

struct Shown {
  const char* field;
  const char* shown;
};

TEST(PaneMessage, DropsTheLineBreaksThatEndTheMessageOnly) {
  const Shown cases[] = {
      {"shm00Call Anna", "Call Anna"},
      {"shm00Call Anna\r\n\r\n", "Call Anna"},
      {"shm00Call Anna  \r\n \r\n  ", "Call Anna  \r\n \r\n  "},  // blanks after the last break: no break ends it
      {"shm00Call Anna  \r\n   \r\n", "Call Anna"},
      {"shm00Call Anna   ", "Call Anna   "},
      {"shm00First\r\nSecond\r\n", "First\r\nSecond"},
      {"shm00\r\n", ""},
      {"shm", ""},
      {"shm00Call Anna\n", "Call Anna\n"},  // only CR LF is a line break of a message
      {"shm00Call Anna\r", "Call Anna\r"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PaneMessage(QString(c.field)), c.shown) << c.field;
    // The message boxes of the other views read the message field, without "shm", by the same rule.
    EXPECT_EQ(scheduler::BoxMessage(QString(c.field).mid(3)), c.shown) << c.field;
  }
}

TEST(PaneMessage, FoldedOntoOneLineForTheLists) {
  const Shown cases[] = {
      {"11Call  the\r\ndentist   \r\n\r\n", "Call the dentist "},
      {"11a\nb\rc", "a b c"},
      {"11", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(scheduler::FoldedMessage(QString(c.field)), c.shown) << c.field;
}

// A long message is folded only as far as a row shows it, and the row starts as the whole message
// folded would: whatever stands where the folding stops.
TEST(PaneMessage, ALongMessageIsFoldedOnlyAsFarAsARowShowsIt) {
  const int row = common::kRowCharacters;
  const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // two UTF-16 units
  const struct {
    const char* what;
    QString message;
  } cases[] = {
      {"plain", QString(5 * row, 'a')},
      {"breaks across the first fold", QString(row - 1, 'a') + QString(3 * row, ' ') + "\r\n" + QString(row, 'b')},
      {"a line break cut by the first fold", QString(2 * row - 1, 'x') + "\r\n" + QString(row, 'y')},
      {"blanks longer than every fold", QString(200 * row, ' ') + "\r\n  \r\n" + QString(2 * row, 'z')},
      {"a character cut at the row's end", QString(row - 1, 'a') + emoji + QString(row, 'b')},
      {"lines of one letter", QString("q\r\n").repeated(3 * row)},
  };
  for (const auto& c : cases) {
    const QString whole = scheduler::FoldedText(c.message);
    const QString shown = scheduler::FoldedMessage("11" + c.message);
    EXPECT_EQ(shown, common::RowStart(whole)) << c.what;
    EXPECT_LE(shown.size(), row) << c.what;
  }
  EXPECT_EQ(scheduler::FoldedMessage("11" + QString(10'000'000, 'a')).size(), row) << "ten million characters";
}

}  // namespace
