// The real Calmoro in a temporary program folder.
#include <gtest/gtest.h>

#include <QThread>

#include "tests/support/Harness.h"

namespace {

TEST(CalmoroProgram, SigtermClosesItWithTheChangeSignalAndPositions) {
  harness::ProgramFolder folder;
  folder.writeSettings({{"DIS", "1"}, {"ediset", "0"}, {"lpo", "x"}, {"w1", "??"}});
  const QByteArray list = "202612030800*%*11third*%*\r\n";
  folder.writeFile("list8r.rdf", list);
  folder.writeFile("list10r.rdf", "*%*");  // damaged: no line end
  harness::Program calmoro(folder, "Calmoro", QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
  ASSERT_TRUE(calmoro.waitUntilReady());
  QThread::msleep(700);  // past the start-up load
  ASSERT_TRUE(calmoro.running());
  calmoro.terminate();
  ASSERT_TRUE(calmoro.waitForExit());
  EXPECT_EQ(folder.setting("ediset"), "3");
  // Each of the four position keys must parse as an integer after exit, so the "x" given to "lpo"
  // has been replaced.
  for (const char* key : {"lpo", "tpo", "lpo3", "tpo3"}) {
    bool number = false;
    folder.setting(key).toInt(&number);
    EXPECT_TRUE(number) << key;
  }
  // The records file must read back byte for byte as written.
  EXPECT_EQ(folder.readFile("list8r.rdf"), list);
  // The damaged list10r.rdf must not have led to a message box.
  EXPECT_TRUE(folder.messageBoxes().isEmpty());
}

}  // namespace
