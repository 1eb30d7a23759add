// The real Editor in a temporary program folder.
#include <gtest/gtest.h>

#include <QThread>

#include "tests/support/Harness.h"

namespace {

TEST(EditorProgram, BrokenPositionKeepsItRunningAndClosingLeavesTheListsAlone) {
  harness::ProgramFolder folder;
  folder.writeSettings({{"DIS", "1"}, {"ediset", "0"}, {"tpo", "high"}});
  const QByteArray list = "07:3008:00*%*shm11Call*%*\r\n";
  folder.writeFile("list0.rdf", list);
  harness::Program editor(folder, "Editor");
  ASSERT_TRUE(editor.waitUntilReady());  // a loaded machine may take longer than the load's half second to start it
  QThread::msleep(900);                   // usually past the start-up load; the lists stay alone either way
  editor.terminate();
  ASSERT_TRUE(editor.waitForExit());
  EXPECT_EQ(folder.setting("ediset"), "3");
  EXPECT_EQ(folder.setting("lpo"), "0");
  EXPECT_EQ(folder.setting("tpo"), "0");
  EXPECT_EQ(folder.readFile("list0.rdf"), list);
  EXPECT_FALSE(folder.exists("list0r.rdf"));
  EXPECT_TRUE(folder.messageBoxes().isEmpty());
}

}  // namespace
