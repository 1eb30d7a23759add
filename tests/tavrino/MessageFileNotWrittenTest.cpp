// The real Tavrino where "m.rdf" cannot be written (a folder of that name stands in its place): each
// reminder still reaches the screen in a real message window, and the failure is told once.
#include <gtest/gtest.h>

#include <signal.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/closeprogram.h"
#include "tests/support/Harness.h"
#include "tests/support/XSession.h"

namespace {

using harness::Program;
using harness::ProgramFolder;

// Reads the log as UTF-8 lines and drops empty ones. A log that is missing or cannot be opened
// reads as no lines, which the test counts as no boxes.
QStringList Lines(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)
                                        : QStringList();
}

// Skips when faketime or a usable X session is missing. A session that was usable but reported a
// failure makes the test fail.
TEST(MessageFileNotWritten, EveryReminderStillShowsOnTheScreen) {
  if (harness::FakeTimeLibrary().isEmpty()) GTEST_SKIP() << "faketime is not installed";
  harness::XSession x;
  if (!x.usable()) GTEST_SKIP() << x.why().toStdString();
  ASSERT_TRUE(x.failure().isEmpty()) << x.failure().toStdString();
  ProgramFolder folder;
  for (const char* p : {"Editor", "Set", "Halvane"}) folder.replaceWithRecorder(p);
  folder.writeSettings({{"DIS", "1"}, {"ssact", "0"}, {"interval1", "1"}, {"vclose", "30"}});
  folder.writeFile("list0.rdf", "10:0110:01*%*shm00First*%*10:0210:02*%*shm00Second*%*\r\n");
  // A folder named m.rdf makes every write of the message file fail.
  ASSERT_TRUE(QDir(folder.path()).mkdir("m.rdf"));
  QDir().mkdir(folder.file("run"));
  // The runtime folder gets owner-only permissions, as an XDG runtime directory is expected to
  // have.
  QFile::setPermissions(folder.file("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QTemporaryDir elsewhere;
  const QString boxes = elsewhere.filePath("msgbox.log");
  // Its clock ten times as fast: the records come 3 and 9 seconds after the start.
  const QDateTime start(QDate(2024, 3, 16), QTime(10, 0, 30), Qt::UTC);
  Program tavrino(folder, "Tavrino", start,
                  x.environment() + QStringList{"TZ=UTC", "FAKETIME=@" + QString::number(start.toSecsSinceEpoch()) + " x10",
                                                "SUITE_MSGBOX_LOG=" + boxes, "XDG_RUNTIME_DIR=" + folder.file("run")});
  // Counts the visible X windows of all running m2 processes.
  const auto windows = [&] {
    int shown = 0;
    for (pid_t pid : platform::ProcessesRunning(folder.file("m2"))) shown += int(x.visibleWindows(pid).size());
    return shown;
  };
  const bool both = harness::WaitUntil([&] { return windows() == 2; }, 60000);
  const QStringList said = Lines(boxes);
  // The message windows are killed before any assertion, so a failed ASSERT that returns early
  // cannot leave them running after the test.
  for (const QString program : {"m", "m2"})
    for (pid_t pid : platform::ProcessesRunning(folder.file(program))) ::kill(pid, SIGKILL);
  EXPECT_TRUE(both) << windows() << " message windows on the screen";
  ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
  // The logged text holds its line break as a backslash followed by n, which keeps each box on one
  // line of the log.
  EXPECT_TRUE(said[0].contains(folder.file("m.rdf") + "\\ncould not be written (it is not a plain file, but a folder)")) << said[0].toStdString();
  EXPECT_TRUE(tavrino.running());
}

}  // namespace
