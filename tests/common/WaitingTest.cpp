// A viewer left open with its window shown costs nothing while it waits: once started (its lists
// loaded, its caption typed, its slide show over) it wakes only when what it shows can change, at the
// next minute. The real programs, in a temporary program folder, under a fixed clock.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>

#include "common/DefaultSettings.h"
#include "tests/support/Harness.h"

namespace {

// Records of today, 2024-03-28, and of its month, none of them due in the minutes the test runs.
void WriteDay(const harness::ProgramFolder& folder) {
  QByteArray settings = "[Settings]\r\n";
  for (const auto& d : common::DefaultSettings()) {
    QByteArray value = d.value;
    // Vistrel's window on the screen and no message window; its show over within seconds.
    if (QByteArray(d.key) == "vsshappear") value = "1";
    if (QByteArray(d.key) == "interval2") value = "1";
    settings += QByteArray(d.key) + "=" + value + "\r\n";
  }
  folder.writeFile("Brovik_Studio.INI", settings);
  QByteArray everyday, everydayTimes, special, specialTimes;
  for (const char* time : {"07:15", "12:30", "16:45", "21:00"}) {
    everyday += QByteArray(time) + time + "*%*shm11Every day at " + time + "*%*";
    everydayTimes += QByteArray(time) + "*%*11Every day at " + time + "*%*";
  }
  for (const char* day : {"20240328", "20240402", "20240415"}) {
    special += QByteArray(day) + "1800" + "18:00*%*shm11Special " + day + "*%*";
    specialTimes += QByteArray(day) + "1800*%*11Special " + day + "*%*";
  }
  folder.writeFile("list0.rdf", everyday + "\r\n");
  folder.writeFile("list0r.rdf", everydayTimes + "\r\n");
  folder.writeFile("list8.rdf", special + "\r\n");
  folder.writeFile("list8r.rdf", specialTimes + "\r\n");
}

class Waiting : public ::testing::TestWithParam<const char*> {};

TEST_P(Waiting, OnceStartedTheProgramSleepsUntilTheNextMinute) {
  if (harness::FakeTimeLibrary().isEmpty()) GTEST_SKIP() << "faketime is not installed";
  harness::ProgramFolder folder;
  WriteDay(folder);
  // Early in a minute: the next one is far off.
  harness::Program program(folder, GetParam(), QDateTime(QDate(2024, 3, 28), QTime(10, 0, 2)));
  ASSERT_TRUE(program.waitUntilReady());
  // What the start-up does (the lists loaded half a second in, a caption typed, a show of seven
  // slides a second apart) wakes it for a few seconds; a busy machine may stretch them. Then a quiet
  // stretch of seconds must come: a clock that polls never gives one.
  constexpr int kStretchMs = 4000, kQuiet = 2;
  QElapsedTimer waited;
  waited.start();
  qint64 fewest = -1;
  while (waited.elapsed() < 40'000) {
    const qint64 before = harness::MainThreadWakeups(program.pid());
    QThread::msleep(kStretchMs);
    const qint64 after = harness::MainThreadWakeups(program.pid());
    ASSERT_TRUE(before >= 0 && after >= 0) << "the program ended";
    if (fewest < 0 || after - before < fewest) fewest = after - before;
    if (fewest <= kQuiet) break;
  }
  EXPECT_LE(fewest, kQuiet) << "wakes in " << kStretchMs << " ms of waiting";
  program.terminate();
  EXPECT_TRUE(program.waitForExit());
}

INSTANTIATE_TEST_SUITE_P(Viewers, Waiting, ::testing::Values("Editor", "Calmoro", "Notebook", "Vistrel"));

}  // namespace
