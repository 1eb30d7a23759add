// The message pane's text for one record.
#include <gtest/gtest.h>

#include "scheduler/MessagePane.h"

namespace {
using scheduler::PaneMessage;

TEST(PaneMessage, DropsTheLineBreaksThatEndTheMessageOnly) {
  const struct {
    const char* field;
    const char* shown;
  } cases[] = {
      {"shm00Call Anna", "Call Anna"},
      {"shm00Call Anna\r\n\r\n", "Call Anna"},
      {"shm00Call Anna  \r\n \r\n  ", "Call Anna  \r\n \r\n  "},  // blanks after the last break: no break ends it
      {"shm00Call Anna  \r\n   \r\n", "Call Anna"},
      {"shm00Call Anna   ", "Call Anna   "},
      {"shm00First\r\nSecond\r\n", "First\r\nSecond"},
      {"shm00\r\n", ""},
      {"shm", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PaneMessage(c.field), c.shown) << c.field;
}

}  // namespace
