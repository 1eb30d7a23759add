// Test entry: a QApplication on the offscreen platform unless the caller chose another, with the
// fonts the programs use.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "platform/fonts.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  platform::UseDesignFonts();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
