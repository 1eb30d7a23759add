// The real Editor in a temporary program folder.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include "editor/Exchange.h"
#include "platform/paths.h"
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

// A list file that is a pipe, and one that leads to /dev/zero: the Editor and Tavrino each start at
// once, stay small, name both files once and answer SIGTERM; nothing is replaced.
TEST(EditorProgram, ListFilesThatArePipesOrDevicesAreNamedAndLeftAlone) {
  harness::ProgramFolder folder;
  folder.writeSettings({{"DIS", "1"}, {"ediset", "0"}});
  const QByteArray list = "07:3008:00*%*shm11Call*%*\r\n";
  folder.writeFile("list0.rdf", list);
  ASSERT_EQ(::mkfifo(QFile::encodeName(folder.file("list1.rdf")), 0644), 0);
  ASSERT_TRUE(QFile::link("/dev/zero", folder.file("list2.rdf")));
  int boxes = 0;
  for (const char* program : {"Editor", "Tavrino"}) {
    SCOPED_TRACE(program);
    harness::Program running(folder, program);
    ASSERT_TRUE(running.waitUntilReady(15000)) << "held by a list file";
    ASSERT_TRUE(harness::WaitUntil([&] { return folder.messageBoxes().size() > boxes; }, 10000));
    QThread::msleep(500);
    const QString box = folder.messageBoxes().last();
    EXPECT_TRUE(box.contains("list1.rdf")) << box.toStdString();
    EXPECT_TRUE(box.contains("list2.rdf"));
    EXPECT_EQ(folder.messageBoxes().size(), ++boxes) << "said once";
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
  EXPECT_EQ(folder.readFile("list0.rdf"), list);
  struct stat st {};
  ASSERT_EQ(::lstat(QFile::encodeName(folder.file("list1.rdf")), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  ASSERT_EQ(::lstat(QFile::encodeName(folder.file("list2.rdf")), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// An export killed at its rename leaves its folder under a name of its own; the next start of the
// Editor removes it, without an export into that folder.
TEST(EditorProgram, TheNextStartRemovesWhatAKilledExportLeft) {
  harness::ProgramFolder folder;
  folder.writeSettings({{"DIS", "1"}, {"ediset", "0"}});
  QTemporaryDir parent;
  ASSERT_TRUE(parent.isValid());
  platform::SetProgramFolder(folder.path());
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    editor::SetBeforeExportRename([] { raise(SIGKILL); });
    editor::Snapshots snapshots;
    snapshots[0] = "07:3008:00*%*shm11Call*%*\r\n";
    records::KindSet everyday{};
    everyday[0] = true;
    editor::ExportLists(parent.filePath("Lists"), everyday, snapshots);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  const auto left = [&] { return QDir(parent.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); };
  ASSERT_EQ(left().size(), 1);
  harness::Program editor(folder, "Editor");
  ASSERT_TRUE(editor.waitUntilReady());
  EXPECT_TRUE(harness::WaitUntil([&] { return left().isEmpty(); }, 15000)) << left().join(' ').toStdString();
  const auto notes = [&] {
    return QDir(folder.path()).entryList({"export.unfinished-*"}, QDir::AllEntries | QDir::System);
  };
  EXPECT_TRUE(harness::WaitUntil([&] { return notes().isEmpty(); }, 5000)) << notes().join(' ').toStdString();
  editor.terminate();
  ASSERT_TRUE(editor.waitForExit());
}

}  // namespace
