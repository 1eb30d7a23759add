// The real Editor in a temporary program folder.
#include <gtest/gtest.h>

#include <QFile>
#include <QThread>
#include <sys/stat.h>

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

// A list file that is a pipe, and one that leads to /dev/zero: the Editor loads the others at once,
// names both files, stays small and answers SIGTERM; Tavrino starts and follows the rest.
TEST(EditorProgram, ListFilesThatArePipesOrDevicesAreNamedAndLeftAlone) {
  harness::ProgramFolder folder;
  folder.writeSettings({{"DIS", "1"}, {"ediset", "0"}});
  const QByteArray list = "07:3008:00*%*shm11Call*%*\r\n";
  folder.writeFile("list0.rdf", list);
  ASSERT_EQ(::mkfifo(QFile::encodeName(folder.file("list1.rdf")), 0644), 0);
  ASSERT_TRUE(QFile::link("/dev/zero", folder.file("list2.rdf")));
  for (const char* program : {"Editor", "Tavrino"}) {
    SCOPED_TRACE(program);
    harness::Program running(folder, program);
    ASSERT_TRUE(running.waitUntilReady(15000)) << "held by a list file";
    ASSERT_TRUE(harness::WaitUntil([&] { return !folder.messageBoxes().isEmpty() || QString(program) == "Tavrino"; }, 10000));
    QThread::msleep(500);
    QFile status(QString("/proc/%1/status").arg(running.pid()));
    ASSERT_TRUE(status.open(QIODevice::ReadOnly));
    const QByteArray text = status.readAll();
    const qsizetype at = text.indexOf("VmRSS:");
    ASSERT_GE(at, 0);
    EXPECT_LT(text.mid(at + 6, text.indexOf('\n', at) - at - 6).trimmed().split(' ').first().toLongLong(), 400 * 1024)
        << "kB resident";
    running.terminate();
    ASSERT_TRUE(running.waitForExit(10000));
  }
  ASSERT_EQ(folder.messageBoxes().size(), 1);
  EXPECT_TRUE(folder.messageBoxes()[0].contains("list1.rdf")) << folder.messageBoxes()[0].toStdString();
  EXPECT_TRUE(folder.messageBoxes()[0].contains("list2.rdf"));
  EXPECT_EQ(folder.readFile("list0.rdf"), list);
  struct stat st {};
  ASSERT_EQ(::lstat(QFile::encodeName(folder.file("list1.rdf")), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  ASSERT_EQ(::lstat(QFile::encodeName(folder.file("list2.rdf")), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

}  // namespace
