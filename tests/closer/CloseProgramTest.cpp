// Closing the sibling programs, with real processes in temporary program folders.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "platform/closeprogram.h"
#include "platform/paths.h"
#include "scheduler/mCloseApp.h"
#include "tests/support/Harness.h"

namespace {
using harness::Program;
using harness::ProgramFolder;
using platform::ProcessesRunning;

// Waits until one process runs from this file (and, when a mask is named, treats SIGTERM that way),
// so a test never signals a program that is still starting.
bool WaitForProcess(const QString& file, const QByteArray& mask = {}) {
  // The wait succeeds only when exactly one process runs from the file. When a mask is given, that
  // process must also show SIGTERM in it: "SigCgt" when it catches the signal, "SigIgn" when it
  // ignores it.
  return harness::WaitUntil([&] {
    const auto pids = ProcessesRunning(file);
    return pids.size() == 1 && (mask.isEmpty() || harness::TermIn(pids[0], mask));
  });
}

bool Runs(const QString& file) { return !ProcessesRunning(file).empty(); }

// Puts the stand-in in the place of one of the folder's programs.
void PlaceStandIn(const ProgramFolder& folder, const QString& program) {
  // The old file is removed first because QFile::copy does not overwrite an existing file. Owner
  // read/write/execute and other read/execute let another user run the copy as well.
  QFile::remove(folder.file(program));
  ASSERT_TRUE(QFile::copy(STAND_IN, folder.file(program)));
  QFile::setPermissions(folder.file(program), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                  QFile::ReadOther | QFile::ExeOther);
}

class ClosingSiblings : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetProgramFolder(ours.path()); }
  void TearDown() override { platform::SetProgramFolder({}); }
  ProgramFolder ours;
};

TEST_F(ClosingSiblings, EndsOurEditorThroughItsClosingAndNothingElse) {
  ProgramFolder elsewhere;
  // Both folders start with ediset at "0". The Editor in our folder changes it to "3" only when it
  // goes through its own closing, which is how the test tells a close from a kill.
  for (ProgramFolder* f : {&ours, &elsewhere}) f->writeSettings({{"DIS", "1"}, {"ediset", "0"}});
  Program editor(ours, "Editor"), notebook(ours, "Notebook"), otherEditor(elsewhere, "Editor");
  ASSERT_TRUE(WaitForProcess(ours.file("Editor"), "SigCgt"));
  ASSERT_TRUE(WaitForProcess(ours.file("Notebook"), "SigCgt"));
  ASSERT_TRUE(WaitForProcess(elsewhere.file("Editor"), "SigCgt"));

  // A name that walks out of our folder reaches nothing.
  CloseProgram("../" + QFileInfo(elsewhere.path()).fileName() + "/Editor", 300);
  EXPECT_TRUE(Runs(elsewhere.file("Editor")));

  QElapsedTimer clock;
  clock.start();
  // The ".exe" suffix must still match the Editor in our folder. The default wait is used here.
  CloseProgram("Editor.exe");  // as the launcher names it
  EXPECT_LT(clock.elapsed(), 4000) << "returns as soon as the program has ended";
  EXPECT_FALSE(Runs(ours.file("Editor")));
  EXPECT_TRUE(editor.waitForExit());
  EXPECT_EQ(ours.setting("ediset"), "3") << "closed through its own closing, not killed";

  EXPECT_TRUE(Runs(ours.file("Notebook")));
  EXPECT_TRUE(Runs(elsewhere.file("Editor")));
  EXPECT_EQ(elsewhere.setting("ediset"), "0");
}

TEST_F(ClosingSiblings, ProgramDeafToTheRequestIsKilledAfterTheWait) {
  PlaceStandIn(ours, "Vistrel");
  QProcess deaf;
  deaf.start(ours.file("Vistrel"), {"ignore-term"});
  ASSERT_TRUE(WaitForProcess(ours.file("Vistrel"), "SigIgn"));

  QElapsedTimer clock;
  clock.start();
  CloseProgram("Vistrel", 300);
  EXPECT_GE(clock.elapsed(), 300);
  ASSERT_TRUE(deaf.waitForFinished(2000));
  EXPECT_EQ(deaf.exitStatus(), QProcess::CrashExit);
}

TEST_F(ClosingSiblings, ProgramReplacedOnDiskWhileRunningIsStillOurs) {
  PlaceStandIn(ours, "Calmoro");
  QProcess old;
  old.start(ours.file("Calmoro"), {});
  ASSERT_TRUE(WaitForProcess(ours.file("Calmoro")));
  // Copying over the file while the old process runs must not stop that process from being found
  // and closed.
  PlaceStandIn(ours, "Calmoro");  // a new installation over the running one

  CloseProgram("Calmoro", 2000);
  EXPECT_TRUE(old.waitForFinished(2000));
}

TEST_F(ClosingSiblings, ProgramNotRunningIsNoError) {
  QElapsedTimer clock;
  clock.start();
  // The empty name is included. None of these names match a running program, so all four calls
  // together must return within a second.
  for (const char* name : {"Calmoro", "Calmoro.exe", "NoSuchProgram", ""}) CloseProgram(name);
  EXPECT_LT(clock.elapsed(), 1000);
}

TEST_F(ClosingSiblings, AnotherUsersProcessOfOurFileIsNeverSignalled) {
  // Only root can start a child under another user id.
  if (::geteuid() != 0) GTEST_SKIP() << "starting a process as another user needs root";
  // The folder's permissions let the other user enter it and run the copied program.
  QFile::setPermissions(ours.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                         QFile::ExeOther);
  PlaceStandIn(ours, "Editor");
  QProcess foreign;
  // The modifier runs in the child before exec and switches it to user and group 65534. If either
  // switch fails, the child exits with 127.
  foreign.setChildProcessModifier([] {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(127);
  });
  foreign.start(ours.file("Editor"), {});
  ASSERT_TRUE(foreign.waitForStarted(3000));
  const QString exe = "/proc/" + QString::number(foreign.processId()) + "/exe";
  // The wait lasts until /proc/pid/exe points at our file, which means the exec has finished and
  // the child really runs our program.
  ASSERT_TRUE(harness::WaitUntil([&] { return QFileInfo(exe).symLinkTarget() == QFileInfo(ours.file("Editor")).canonicalFilePath(); }));

  // The other user's process must be left out of the search itself, and CloseProgram must leave it
  // running for the whole wait.
  EXPECT_TRUE(ProcessesRunning(ours.file("Editor")).empty());
  CloseProgram("Editor", 300);
  EXPECT_FALSE(foreign.waitForFinished(300)) << "the other user's process was ended";
  foreign.kill();
  foreign.waitForFinished(2000);
}

TEST(SiblingSearch, NeverFindsThisProcess) {
  // The test's own executable is searched for, and the test process itself must not appear in the
  // result.
  const auto pids = ProcessesRunning(QCoreApplication::applicationFilePath());
  EXPECT_EQ(std::count(pids.begin(), pids.end(), ::getpid()), 0);
}

}  // namespace
