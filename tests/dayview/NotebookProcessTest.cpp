// The real Notebook in a temporary program folder: its start and its ways out.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>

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

// Resident memory of a process, in kB; 0 when it is gone.
long ResidentKb(qint64 pid) {
  QFile status(QString("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  return 0;
}

// A message of 21 MB on one line as today's due record: a close that comes while it loads is
// honoured within seconds, the positions and the change signal written (laid out whole in its box,
// it kept the program busy and deaf for minutes). Half a second here; a machine running three
// tests a core took over 4 s.
TEST(NotebookProcess, ACloseWhileAHugeMessageLoadsIsHonouredAtOnce) {
  if (harness::FakeTimeLibrary().isEmpty()) GTEST_SKIP() << "faketime is not installed";
  ProgramFolder folder;
  folder.writeSettings({{"DIS", "1"}, {"ediset", "0"}});
  folder.writeFile("list0r.rdf", "10:15*%*00" + QByteArray("word ").repeated(4'200'000) + "*%*\r\n");
  Program notebook(folder, "Notebook", Moment("10:15:20"));
  ASSERT_TRUE(notebook.waitUntilReady());
  const long started = ResidentKb(notebook.pid());
  // The list file read and decoded: the message is on its way into the window.
  ASSERT_TRUE(harness::WaitUntil([&] { return ResidentKb(notebook.pid()) > started + 40'000; }, 30000));
  QElapsedTimer clock;
  clock.start();
  notebook.terminate();
  ASSERT_TRUE(notebook.waitForExit(30000));
  EXPECT_LT(clock.elapsed(), 10000);
  EXPECT_EQ(notebook.exitCode(), 0);
  EXPECT_EQ(folder.setting("ediset"), "3");
  EXPECT_NE(folder.setting("lpo"), "?") << "the positions are saved";
}

}  // namespace
