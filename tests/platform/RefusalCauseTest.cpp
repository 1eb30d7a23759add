// Why a file was refused, in the words every program uses: the same cause is told alike whoever
// meets it, and names what the user can change.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>

#include "platform/filelock.h"
#include "platform/paths.h"
#include "platform/suitefile.h"
#include "tests/support/Harness.h"

namespace {
using platform::FileUse;
using platform::RefusalCause;

class Refusals : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir("other"));
    platform::SetProgramFolder(dir.path());
  }
  void TearDown() override {
    for (const QString& folder : {dir.path(), dir.filePath("other")})
      QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    platform::SetProgramFolder({});
  }
  void Write(const QString& path, QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    QFile::setPermissions(path, permissions);
  }
  void ReadOnlyFolder(const QString& folder) {
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
  }
  QTemporaryDir dir;
};

TEST_F(Refusals, EachCauseIsToldInItsOwnWords) {
  const QString p = dir.path() + "/";
  const QString runRemedy = ". The programs need a folder of their own that you can write: ./run copies them into "
                            "one (~/.local/share/Tavrino, or the folder SUITE_DIR names) and starts them from there";
  const struct {
    const char* name;
    QString file;
    FileUse use;
    std::function<void()> make;
    int error;
    QString says;
  } cases[] = {
      {"a pipe", p + "m.rdf", FileUse::Write, [&] { ::mkfifo(QFile::encodeName(p + "m.rdf"), 0644); }, EINVAL,
       "it is not a plain file, but a pipe"},
      {"a folder", p + "list1.rdf", FileUse::Read, [&] { QDir(p).mkdir("list1.rdf"); }, 0,
       "it is not a plain file, but a folder"},
      {"a link to nothing, read", p + "list0.rdf", FileUse::Read,
       [&] { QFile::link(p + "other/list0.rdf", p + "list0.rdf"); }, 0,
       "the link points nowhere: " + p + "other/list0.rdf does not exist"},
      {"a link into a folder that is gone, written", p + "list0.rdf", FileUse::Write,
       [&] { QFile::link(p + "gone/list0.rdf", p + "list0.rdf"); }, ENOENT,
       "the link points nowhere: " + p + "gone/list0.rdf does not exist"},
      {"a link to a file its folder can take, written", p + "list0.rdf", FileUse::Write,
       [&] { QFile::link(p + "other/list0.rdf", p + "list0.rdf"); }, 0, ""},
      {"a file not to be read", p + "list2.rdf", FileUse::Read, [&] { Write(p + "list2.rdf", QFile::WriteOwner); },
       EACCES, "you have no permission to read it"},
      {"a file not to be written", p + "list2.rdf", FileUse::Write, [&] { Write(p + "list2.rdf", QFile::ReadOwner); },
       EACCES, "you have no permission to write it"},
      {"the program folder read-only", p + "m.sent", FileUse::Write, [&] { ReadOnlyFolder(p); }, EACCES,
       "the program folder " + dir.path() + " cannot be written: you have no permission to write in it" + runRemedy},
      {"the program folder read-only, its file writable", p + "m.rdf", FileUse::Write,
       [&] {
         Write(p + "m.rdf");
         ReadOnlyFolder(p);
       },
       EACCES,
       "the program folder " + dir.path() + " cannot be written: you have no permission to write in it" + runRemedy},
      {"another folder read-only", p + "other/list1a.rdf", FileUse::Write, [&] { ReadOnlyFolder(p + "other"); }, EACCES,
       "the folder " + p + "other cannot be written: you have no permission to write in it"},
      {"nothing in the way: the error", p + "list3.rdf", FileUse::Write, [&] { Write(p + "list3.rdf"); }, EIO,
       "Input/output error"},
      {"nothing in the way, no error", p + "list3.rdf", FileUse::Read, [&] { Write(p + "list3.rdf"); }, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.make();
    {
      const harness::ObeyFilePermissions asAUser;
      EXPECT_EQ(RefusalCause(c.file, c.use, c.error), c.says);
    }
    TearDown();
    platform::SetProgramFolder(dir.path());
    QFile::remove(c.file);
    QDir(p).rmdir("list1.rdf");
  }
}

// A sentence of its own: capitalised, with its full stop; nothing to say stays nothing.
TEST_F(Refusals, AsASentence) {
  ::mkfifo(QFile::encodeName(dir.filePath("m.rdf")), 0644);
  EXPECT_EQ(platform::RefusalSentence(dir.filePath("m.rdf"), FileUse::Write), "It is not a plain file, but a pipe.");
  EXPECT_EQ(platform::RefusalSentence(dir.filePath("m.sent"), FileUse::Write), "");
}

// The lock file of a program folder nobody may add to: the folder is the cause, not a missing file.
TEST_F(Refusals, ALockFileThatCannotBeMadeNamesTheFolder) {
  ReadOnlyFolder(dir.path());
  const harness::ObeyFilePermissions asAUser;
  platform::FileLock lock;
  ASSERT_EQ(lock.Take(dir.filePath("lists.lock"), std::chrono::milliseconds(100)), platform::LockOutcome::Unavailable);
  EXPECT_TRUE(lock.Refusal().startsWith("the program folder " + dir.path() + " cannot be written"))
      << lock.Refusal().toStdString();
}

}  // namespace
