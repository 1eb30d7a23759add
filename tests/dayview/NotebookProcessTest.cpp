// The real Notebook in a temporary program folder: its start and its ways out.
#include <gtest/gtest.h>

#include "tests/support/Harness.h"

namespace {
using harness::Program;
using harness::ProgramFolder;

QDateTime Moment(const QString& hhmmss) { return QDateTime(QDate(2024, 3, 16), QTime::fromString(hhmmss, "hh:mm:ss")); }

TEST(NotebookProcess, EndsWithoutTheFirstRunMarker) {
  ProgramFolder folder;
  folder.writeSettings({{"ediset", "0"}});
  Program notebook(folder, "Notebook");
  ASSERT_TRUE(notebook.waitForExit());
  EXPECT_EQ(folder.setting("ediset"), "0") << "no window, no close signal";
}

TEST(NotebookProcess, SigtermClosesItAsTheCloseBoxDoes) {
  if (harness::FakeTimeLibrary().isEmpty()) GTEST_SKIP() << "faketime is not installed";
  ProgramFolder folder;
  folder.writeSettings({{"DIS", "1"}, {"ediset", "0"}, {"w1", "broken"}});
  folder.writeFile("list0r.rdf", "10:15*%*00Hello*%*\r\n");
  Program notebook(folder, "Notebook", Moment("10:00:20"));
  ASSERT_TRUE(notebook.waitUntilReady());
  EXPECT_TRUE(notebook.running());
  notebook.terminate();
  ASSERT_TRUE(notebook.waitForExit());
  EXPECT_EQ(notebook.exitCode(), 0);
  EXPECT_EQ(folder.setting("ediset"), "3");
  EXPECT_NE(folder.setting("lpo"), "?") << "the positions are saved";
  EXPECT_NE(folder.setting("tpo2"), "?");
}

}  // namespace
