// The real Tavrino in a temporary program folder: start-up, firing at the minute, its ways out.
#include <gtest/gtest.h>

#include <QThread>

#include "tests/support/Harness.h"

namespace {
using harness::Program;
using harness::ProgramFolder;
using harness::WaitUntil;

QDateTime Moment(const QString& hhmmss) { return QDateTime(QDate(2024, 3, 16), QTime::fromString(hhmmss, "hh:mm:ss")); }

class TavrinoProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    if (harness::FakeTimeLibrary().isEmpty()) GTEST_SKIP() << "faketime is not installed";
    for (const char* p : {"m", "m2", "Editor", "Set", "Halvane"}) folder.replaceWithRecorder(p);
  }
  ProgramFolder folder;
};

TEST_F(TavrinoProcess, MissingRunStateStartsStoppedAndFiresNothing) {
  folder.writeSettings({{"DIS", "1"}, {"ediset", "2"}});
  folder.writeFile("list0.rdf", "10:0010:00*%*shm00Not while stopped*%*\r\n");
  Program tavrino(folder, "Tavrino", Moment("10:00:20"));
  ASSERT_TRUE(WaitUntil([&] { return folder.setting("ssact") == "1"; }, 20000)) << "a loaded machine may take seconds to start the program";
  EXPECT_EQ(folder.setting("ediset"), "0");
  QThread::msleep(300);
  EXPECT_FALSE(folder.exists("m.rdf"));
  EXPECT_TRUE(folder.started().isEmpty());
  EXPECT_TRUE(tavrino.running());
}

TEST_F(TavrinoProcess, ARecordOfTheNextMinuteFiresAtThatMinute) {
  folder.writeSettings({{"DIS", "1"}, {"ssact", "0"}});
  folder.writeFile("list0.rdf", "10:0110:05*%*shm00Stand up*%*\r\n");
  // Eight seconds of margin: a loaded machine may take seconds to start the program, and a
  // start that ends after the minute began would test a different path.
  Program tavrino(folder, "Tavrino", Moment("10:00:52"));
  QThread::msleep(1000);
  EXPECT_FALSE(folder.exists("m.rdf")) << "nothing before its minute";
  ASSERT_TRUE(WaitUntil([&] { return folder.started().contains("m2") || folder.started().contains("m"); }, 20000));
  QString line = QString::fromUtf8(folder.readFile("m.rdf"));
  ASSERT_TRUE(line.endsWith("\r\n"));
  line.chop(2);
  const QStringList fields = line.split("*%*");
  ASSERT_EQ(fields.size(), 14);
  EXPECT_EQ(fields[0], "10:05");
  EXPECT_EQ(fields[13], "Stand up");
}

TEST_F(TavrinoProcess, SigtermEndsItThroughItsNormalExit) {
  folder.writeSettings({{"DIS", "1"}, {"ssact", "1"}});
  Program tavrino(folder, "Tavrino", Moment("10:00:20"));
  ASSERT_TRUE(tavrino.waitUntilReady());
  QThread::msleep(700);  // past the start timer, so the run state has been written
  tavrino.terminate();
  ASSERT_TRUE(tavrino.waitForExit(5000));
  EXPECT_EQ(tavrino.exitCode(), 0);
  EXPECT_EQ(folder.setting("ssact"), "1") << "a stop survives the restart";
}

}  // namespace
