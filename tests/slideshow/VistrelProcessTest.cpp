// The real Vistrel in a temporary program folder: the first-run marker, a whole show with the
// message-window programs replaced by recorders, a missing window program, and SIGTERM.
#include <gtest/gtest.h>

#include <QFile>

#include "tests/support/Harness.h"

namespace {
using harness::Program;
using harness::ProgramFolder;
using harness::WaitUntil;

TEST(VistrelProcess, WithoutTheFirstRunMarkerItEndsWithoutAWindow) {
  ProgramFolder folder;
  folder.writeSettings({{"vsshappear", "1"}});
  Program vistrel(folder, "Vistrel");
  ASSERT_TRUE(vistrel.waitForExit());
  EXPECT_EQ(vistrel.exitCode(), 0);
  EXPECT_FALSE(folder.exists("m.rdf"));
}

TEST(VistrelProcess, AShowOffTheScreenSendsEverySlideAndEnds) {
  ProgramFolder folder;
  folder.replaceWithRecorder("m2");
  QFile::remove(folder.file("m"));  // a missing window program does not stop the show
  folder.writeSettings({{"DIS", "1"}, {"vsshappear", "0"}, {"interval2", "1"}, {"beeps3", "0"}});
  folder.writeFile("list0r.rdf", "07:00*%*00Short*%*08:00*%*00" + QByteArray(12, 'x').replace("x", "line\r\n") +
                                     "*%*09:00*%*00Last one*%*\r\n");
  Program vistrel(folder, "Vistrel");
  // A show of a few seconds; a busy machine may take as long again to start the program.
  ASSERT_TRUE(vistrel.waitForExit()) << "the show ends the program after its last slide";
  EXPECT_EQ(vistrel.exitCode(), 0);
  EXPECT_EQ(folder.started(), QStringList({"m2", "m2"}));
  EXPECT_TRUE(folder.readFile("m.rdf").startsWith("09:00*%*"));
  EXPECT_TRUE(folder.readFile("m.rdf").endsWith("*%*Last one\r\n"));
  EXPECT_EQ(folder.setting("ediset"), "?") << "the slide show writes no change signal";
}

// Off the screen a show with nothing to show would run unseen for ever, and every later start would
// end at once as a second instance: it ends, and the next start shows the records added since.
TEST(VistrelProcess, AShowOffTheScreenWithNoRecordsEndsAndTheNextStartShows) {
  ProgramFolder folder;
  folder.replaceWithRecorder("m2");
  folder.writeSettings({{"DIS", "1"}, {"vsshappear", "0"}, {"interval2", "1"}});
  {
    Program vistrel(folder, "Vistrel");
    ASSERT_TRUE(vistrel.waitForExit()) << "no slides: the show ends";
    EXPECT_EQ(vistrel.exitCode(), 0);
  }
  EXPECT_TRUE(folder.started().isEmpty());
  folder.writeFile("list0r.rdf", "07:00*%*00Tea*%*\r\n");
  Program vistrel(folder, "Vistrel");
  ASSERT_TRUE(vistrel.waitForExit());
  EXPECT_EQ(folder.started(), QStringList({"m2"}));
}

TEST(VistrelProcess, SigtermEndsItWhileItWaitsWithNoRecords) {
  ProgramFolder folder;
  folder.writeSettings({{"DIS", "1"}, {"vsshappear", "1"}});
  Program vistrel(folder, "Vistrel");
  ASSERT_TRUE(vistrel.waitUntilReady());
  EXPECT_TRUE(vistrel.running()) << "with nothing to show its window waits to be closed";
  vistrel.terminate();
  ASSERT_TRUE(vistrel.waitForExit());
  EXPECT_EQ(vistrel.exitCode(), 0);
  EXPECT_EQ(folder.setting("ediset"), "?");
  EXPECT_EQ(folder.setting("lpo"), "?") << "no position is written on closing";
}

}  // namespace
