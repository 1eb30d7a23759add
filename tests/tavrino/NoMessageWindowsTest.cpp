// Tavrino whose message windows end for want of an X server (the status they end with then): the
// user is told once, however many reminders come, and Tavrino runs on.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>

#include "platform/windowsystem.h"
#include "tests/support/Harness.h"

namespace {

using harness::Program;
using harness::ProgramFolder;

TEST(NoXServer, TavrinoTellsOnceThatItsMessageWindowsCannotStart) {
  if (harness::FakeTimeLibrary().isEmpty()) GTEST_SKIP() << "faketime is not installed";
  ProgramFolder folder;
  for (const char* p : {"Editor", "Set", "Halvane"}) folder.replaceWithRecorder(p);
  for (const QString window : {"m", "m2"}) {
    QFile::remove(folder.file(window));
    folder.writeFile(window, "#!/bin/sh\necho " + window.toUtf8() + " >> \"$(dirname \"$0\")/started.log\"\nexit " +
                                 QByteArray::number(platform::kNoXServerStatus) + "\n");
    QFile::setPermissions(folder.file(window), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  folder.writeSettings({{"DIS", "1"}, {"ssact", "0"}, {"interval1", "1"}});
  folder.writeFile("list0.rdf", "10:0110:01*%*shm00First*%*10:0210:02*%*shm00Second*%*\r\n");
  // Its clock ten times as fast: the records come 3 and 9 seconds after the start.
  const QDateTime start(QDate(2024, 3, 16), QTime(10, 0, 30), Qt::UTC);
  Program tavrino(folder, "Tavrino", start,
                  {"TZ=UTC", "FAKETIME=@" + QString::number(start.toSecsSinceEpoch()) + " x10", "DISPLAY=:1999"});
  ASSERT_TRUE(harness::WaitUntil([&] { return folder.started().size() == 2; }, 60000))
      << folder.started().join(' ').toStdString();
  ASSERT_TRUE(harness::WaitUntil([&] { return !folder.messageBoxes().isEmpty(); }, 10000));
  QTest::qWait(1000);  // a second box would come now
  const QStringList said = folder.messageBoxes();
  ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
  EXPECT_TRUE(said[0].contains("The windows that show the reminders cannot start: no X server answers at the "
                               "display \":1999\" (DISPLAY)"))
      << said[0].toStdString();
  EXPECT_TRUE(tavrino.running());
}

}  // namespace
