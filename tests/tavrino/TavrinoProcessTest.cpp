// The real Tavrino in a temporary program folder: start-up, firing at the minute, its ways out.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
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

// The real program on the night Berlin's clocks go from 02:00 to 03:00, its clock twenty times as fast
// (a minute is three seconds: a loaded machine may hold a tick back for more than one):
// each of the five records is shown once, those of the skipped hour as the clock passes it. (Which
// message each window was started for is the in-process table's to check: on a clock this fast a
// started script may read the message file only after the next message replaced it.)
TEST_F(TavrinoProcess, OnTheSpringNightEveryRecordIsShownOnce) {
  folder.writeSettings({{"DIS", "1"}, {"ssact", "0"}, {"interval1", "5"}});
  folder.writeFile("list0.rdf", "01:5901:59*%*shm00before*%*02:0002:00*%*shm00skipped first*%*"
                                "02:3002:30*%*shm00skipped*%*03:0003:00*%*shm00first after*%*"
                                "03:0103:01*%*shm00after*%*\r\n");
  // 01:56 in Berlin: three minutes of its clock to start on a loaded machine.
  const QDateTime start(QDate(2024, 3, 31), QTime(0, 56, 0), Qt::UTC);
  Program tavrino(folder, "Tavrino", start,
                  {"TZ=Europe/Berlin", "FAKETIME=@" + QString::number(start.toSecsSinceEpoch()) + " x20"});
  EXPECT_TRUE(WaitUntil([&] { return folder.started().size() >= 5; }, 60000)) << folder.started().size();
  QThread::msleep(3000);  // a minute more of its clock: nothing more comes
  EXPECT_EQ(folder.started().size(), 5);
  EXPECT_TRUE(folder.readFile("m.rdf").endsWith("*%*after\r\n"));
  EXPECT_TRUE(tavrino.running());
}

// Nothing due today: unseen, the clock sleeps. A save that adds a record for a later minute (here
// written as the Editor writes it) is shown at that minute, its clock twenty times as fast.
TEST_F(TavrinoProcess, ARecordSavedForALaterMinuteWhileTheClockSleepsIsShownAtItsMinute) {
  folder.writeSettings({{"DIS", "1"}, {"ssact", "0"}, {"ediset", "0"}});
  const QDateTime start(QDate(2024, 3, 16), QTime(10, 0, 0), Qt::UTC);
  Program tavrino(folder, "Tavrino", start,
                  {"TZ=UTC", "FAKETIME=@" + QString::number(start.toSecsSinceEpoch()) + " x20"});
  ASSERT_TRUE(tavrino.waitUntilReady());
  QThread::msleep(500);  // past the start timer's load of the empty day
  folder.writeFile("list0.rdf", "10:0310:03*%*shm00Call mum*%*\r\n");
  folder.writeSettings({{"DIS", "1"}, {"ssact", "0"}, {"ediset", "2"}});
  ASSERT_TRUE(WaitUntil([&] { return folder.setting("ediset") == "0"; }, 20000)) << "the save was heard";
  EXPECT_FALSE(folder.exists("m.rdf")) << "nothing before its minute";
  // Three minutes of its clock are nine seconds; a clock asleep until the hour would take three minutes.
  ASSERT_TRUE(WaitUntil([&] { return !folder.started().isEmpty(); }, 45000)) << "not shown at its minute";
  EXPECT_TRUE(folder.readFile("m.rdf").endsWith("*%*Call mum\r\n"));
}

// The program folder renamed while Tavrino runs, its executable with it: the next record is handed
// to the message window of the folder where it is now, through the message file there.
TEST_F(TavrinoProcess, AfterItsFolderIsRenamedTheNextRecordIsShownFromThere) {
  folder.writeSettings({{"DIS", "1"}, {"ssact", "0"}});
  folder.writeFile("list0.rdf", "10:0110:05*%*shm00Stand up*%*\r\n");
  // Twenty seconds for a loaded machine to start the program before its record's minute.
  Program tavrino(folder, "Tavrino", Moment("10:00:40"));
  ASSERT_TRUE(tavrino.waitUntilReady());
  ASSERT_TRUE(folder.started().isEmpty()) << "fired before the rename: the machine was too slow";
  folder.rename(folder.path() + "-renamed");
  ASSERT_TRUE(WaitUntil([&] { return !folder.started().isEmpty(); }, 40000)) << "not shown";
  EXPECT_TRUE(folder.readFile("m.rdf").endsWith("*%*Stand up\r\n"));
  EXPECT_TRUE(tavrino.running());
}

// Where the program folder is gone, nothing can show a reminder: Tavrino says so once, and runs on.
TEST_F(TavrinoProcess, WhereItsFolderIsGoneItSaysOnceThatRemindersCannotBeShown) {
  QTemporaryDir elsewhere;
  const QString boxes = elsewhere.filePath("msgbox.log");
  folder.writeSettings({{"DIS", "1"}, {"ssact", "0"}, {"interval1", "1"}});
  folder.writeFile("list0.rdf", "10:0310:03*%*shm00First*%*10:0410:04*%*shm00Second*%*\r\n");
  // Its clock ten times as fast: the records come 18 and 24 seconds after the start.
  const QDateTime start(QDate(2024, 3, 16), QTime(10, 0, 0), Qt::UTC);
  Program tavrino(folder, "Tavrino", start,
                  {"TZ=UTC", "FAKETIME=@" + QString::number(start.toSecsSinceEpoch()) + " x10",
                   "SUITE_MSGBOX_LOG=" + boxes});
  ASSERT_TRUE(tavrino.waitUntilReady());
  QThread::msleep(1500);  // past the start timer's load of today, fifteen seconds of its clock
  ASSERT_TRUE(QDir(folder.path()).removeRecursively());
  ASSERT_TRUE(WaitUntil([&] { return QFile::exists(boxes); }, 40000)) << "no word";
  QThread::msleep(9000);  // past the second record
  QFile log(boxes);
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QStringList said = QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
  EXPECT_TRUE(said[0].contains("Reminders cannot be shown")) << said[0].toStdString();
  EXPECT_TRUE(said[0].contains(folder.path())) << said[0].toStdString();
  EXPECT_TRUE(tavrino.running());
}

TEST_F(TavrinoProcess, SigtermEndsItThroughItsNormalExit) {
  folder.writeSettings({{"DIS", "1"}, {"ssact", "1"}});
  Program tavrino(folder, "Tavrino", Moment("10:00:20"));
  ASSERT_TRUE(tavrino.waitUntilReady());
  QThread::msleep(700);  // past the start timer, so the run state has been written
  tavrino.terminate();
  ASSERT_TRUE(tavrino.waitForExit());
  EXPECT_EQ(tavrino.exitCode(), 0);
  EXPECT_EQ(folder.setting("ssact"), "1") << "a stop survives the restart";
}

}  // namespace
