// A message as the lists, the message boxes and the pane show it.
#include <gtest/gtest.h>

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
    EXPECT_EQ(PaneMessage(c.field), c.shown) << c.field;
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
  for (const auto& c : cases) EXPECT_EQ(scheduler::FoldedMessage(c.field), c.shown) << c.field;
}

}  // namespace
