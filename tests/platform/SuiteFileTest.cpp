// The one reader and writer rule of the suite's files: a pipe, a device, a folder or an oversized
// file neither holds a program, nor fills its memory, nor is ever replaced.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <functional>

#include "platform/atomicfile.h"
#include "platform/commitjournal.h"
#include "platform/filelock.h"
#include "platform/inifile.h"
#include "platform/suitefile.h"

namespace {
using platform::SuiteFile;

// What can stand under a file's name instead of a file the programs wrote.
enum class Stand { Fifo, LinkToFifo, LinkToZero, LinkToDevice, Folder };

const char* Name(Stand s) {
  switch (s) {
    case Stand::Fifo: return "FIFO";
    case Stand::LinkToFifo: return "link to a FIFO";
    case Stand::LinkToZero: return "link to /dev/zero";
    case Stand::LinkToDevice: return "link to /dev/null";
    case Stand::Folder: return "folder";
  }
  return "";
}

const Stand kStands[] = {Stand::Fifo, Stand::LinkToFifo, Stand::LinkToZero, Stand::LinkToDevice, Stand::Folder};

// Puts the thing at path; returns the mode lstat finds there, so a test can tell it stayed.
mode_t Make(const QString& path, Stand s) {
  const QByteArray p = QFile::encodeName(path);
  const QByteArray fifo = p + ".pipe";
  switch (s) {
    case Stand::Fifo: EXPECT_EQ(::mkfifo(p, 0644), 0); break;
    case Stand::LinkToFifo:
      EXPECT_EQ(::mkfifo(fifo, 0644), 0);
      EXPECT_EQ(::symlink(fifo, p), 0);
      break;
    case Stand::LinkToZero: EXPECT_EQ(::symlink("/dev/zero", p), 0); break;
    case Stand::LinkToDevice: EXPECT_EQ(::symlink("/dev/null", p), 0); break;
    case Stand::Folder: EXPECT_EQ(::mkdir(p, 0755), 0); break;
  }
  struct stat st {};
  ::lstat(p, &st);
  return st.st_mode;
}

// What stands at path, and what the link there leads to, unchanged?
void ExpectUnchanged(const QString& path, mode_t before) {
  struct stat st {};
  ASSERT_EQ(::lstat(QFile::encodeName(path), &st), 0);
  EXPECT_EQ(st.st_mode, before);
  for (const char* device : {"/dev/null", "/dev/zero"}) {
    ASSERT_EQ(::stat(device, &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << device;
  }
  if (QFile::exists(path + ".pipe")) {
    ASSERT_EQ(::lstat(QFile::encodeName(path + ".pipe"), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
  }
}

// Every reader answers at once and reads nothing; every writer refuses and leaves it as it is.
TEST(SuiteFiles, NoPipeDeviceOrFolderIsReadOrReplaced) {
  const std::pair<const char*, std::function<bool(const QString&)>> writers[] = {
      {"ReplaceFile", [](const QString& p) { return platform::ReplaceFile(p, "x"); }},
      {"ReplaceOrWriteInPlace", [](const QString& p) { return platform::ReplaceOrWriteInPlace(p, "x"); }},
      {"ReplaceOwnFile", [](const QString& p) { return platform::ReplaceOwnFile(p, "x"); }},
      {"AppendToOwnFile", [](const QString& p) { return platform::AppendToOwnFile(p, "x"); }},
      {"StagedFile", [](const QString& p) {
         platform::StagedFile f;
         return f.Stage(p, "x") && f.Commit();
       }},
      {"CommitStaged", [](const QString& p) {
         platform::StagedFile f;
         EXPECT_TRUE(f.Stage(p + ".other", "x"));
         return platform::CommitStaged(f.StagedPath(), p);
       }},
      {"IniWrite", [](const QString& p) { return platform::IniWrite(p, "Settings", "DIS", "1"); }},
      {"WriteJournal", [](const QString& p) { return platform::WriteJournal(p, {}); }},
  };
  for (Stand s : kStands) {
    SCOPED_TRACE(Name(s));
    QTemporaryDir dir;
    const QString path = dir.filePath("file");
    const mode_t made = Make(path, s);

    QElapsedTimer took;
    took.start();
    const SuiteFile read = platform::ReadSuiteFile(path, platform::kListFileLimit);
    EXPECT_EQ(read.state, SuiteFile::State::NotRegular);
    EXPECT_TRUE(read.bytes.isEmpty());
    EXPECT_FALSE(platform::IniRead(path, "Settings", "DIS"));
    EXPECT_TRUE(platform::IniUnreadable(path));
    EXPECT_TRUE(platform::IniProblem(path).contains("not a plain file"));
    EXPECT_FALSE(platform::ReadJournal(path, [](const QString&) { return true; }));
    EXPECT_TRUE(platform::SuiteFileProblem(path, read.state).contains(path));
    for (const auto& [name, write] : writers) {
      SCOPED_TRACE(name);
      EXPECT_FALSE(write(path));
      ExpectUnchanged(path, made);
    }
    EXPECT_LT(took.elapsed(), 3000);
  }
}

// The lock of the lists takes no pipe or device for its file: the lock is refused, not waited for.
TEST(SuiteFiles, ALockFileThatIsAPipeIsRefusedAtOnce) {
  QTemporaryDir dir;
  const QString path = dir.filePath("lists.lock");
  ASSERT_EQ(::mkfifo(QFile::encodeName(path), 0644), 0);
  platform::FileLock lock;
  EXPECT_EQ(lock.Take(path, std::chrono::milliseconds(100)), platform::FileLock::Outcome::Unavailable);
}

TEST(SuiteFiles, ReadsRegularFilesAndLinksToThemWithinTheLimit) {
  QTemporaryDir dir;
  const QString path = dir.filePath("list0.rdf"), link = dir.filePath("link.rdf");
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(1000, 'a'));
  }
  ASSERT_TRUE(QFile::link(path, link));
  EXPECT_EQ(platform::ReadSuiteFile(link, 1000).bytes, QByteArray(1000, 'a'));
  EXPECT_EQ(platform::ReadSuiteFile(path, 999).state, SuiteFile::State::TooLarge);
  EXPECT_EQ(platform::ReadSuiteFile(dir.filePath("none"), 10).state, SuiteFile::State::Missing);
  ASSERT_TRUE(QFile::link(dir.filePath("none"), dir.filePath("dangling")));
  EXPECT_EQ(platform::ReadSuiteFile(dir.filePath("dangling"), 10).state, SuiteFile::State::Missing);
  // A link to a regular file is still written where it leads, and the link stays.
  EXPECT_TRUE(platform::ReplaceFile(link, "new"));
  EXPECT_EQ(platform::ReadSuiteFile(path, 10).bytes, "new");
  EXPECT_TRUE(QFileInfo(link).isSymLink());
}

// A program's own note is never written through a link, nor into the other name of a hard link.
TEST(SuiteFiles, AnOwnFileIsWrittenUnderItsNameAlone) {
  QTemporaryDir dir;
  const QString own = dir.filePath("m.sent"), other = dir.filePath("other");
  {
    QFile f(other);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("kept");
  }
  ASSERT_TRUE(QFile::link(other, own));
  EXPECT_FALSE(platform::ReplaceOwnFile(own, "note"));
  EXPECT_FALSE(platform::AppendToOwnFile(own, "note"));
  EXPECT_EQ(platform::ReadSuiteFile(other, 10).bytes, "kept");
  EXPECT_TRUE(QFileInfo(own).isSymLink());

  ASSERT_TRUE(QFile::remove(own));
  ASSERT_EQ(::link(QFile::encodeName(other), QFile::encodeName(own)), 0);
  EXPECT_FALSE(platform::AppendToOwnFile(own, "note"));
  EXPECT_TRUE(platform::ReplaceOwnFile(own, "note"));
  EXPECT_EQ(platform::ReadSuiteFile(other, 10).bytes, "kept");
  EXPECT_EQ(platform::ReadSuiteFile(own, 10).bytes, "note");
  EXPECT_TRUE(platform::AppendToOwnFile(own, "+"));
  EXPECT_EQ(platform::ReadSuiteFile(own, 10).bytes, "note+");
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

// A settings file of 50 MB is read once for all its keys, not once for each.
TEST(SuiteFiles, ALargeSettingsFileIsParsedOnceForAllItsKeys) {
  QTemporaryDir dir;
  const QString ini = dir.filePath("Brovik_Studio.INI");
  QByteArray bytes = "[Other]\r\n";
  const QByteArray filler = "x=" + QByteArray(98, 'y') + "\r\n";
  while (bytes.size() < (50 << 20)) bytes += filler;
  bytes += "[Settings]\r\nDIS=1\r\nlpo=100\r\n";
  WriteFile(ini, bytes);
  QThread::msleep(2100);  // a reading is kept only of a file that has not changed for a moment

  // Measured against the first read, which parses it, so that a loaded machine changes nothing.
  QElapsedTimer took;
  took.start();
  EXPECT_EQ(platform::IniRead(ini, "settings", "DIS"), "1");
  const qint64 firstRead = took.restart();
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(platform::IniRead(ini, "settings", "DIS"), "1");
    EXPECT_EQ(platform::IniRead(ini, "Settings", "LPO"), "100");
    EXPECT_FALSE(platform::IniRead(ini, "Settings", "tpo"));
  }
  EXPECT_LT(took.elapsed(), 2 * firstRead + 100) << "the first read took " << firstRead << " ms";
}

// A kept reading answers only while the file is the same: a change written over it in place, at the
// same size, is seen at the next read, and so is one renamed over it.
TEST(SuiteFiles, AKeptSettingsReadingSeesEveryChange) {
  QTemporaryDir dir;
  const QString ini = dir.filePath("Brovik_Studio.INI");
  WriteFile(ini, "[Settings]\r\nDIS=1\r\nlpo=100\r\n");
  QThread::msleep(2100);
  EXPECT_EQ(platform::IniRead(ini, "Settings", "lpo"), "100");
  {
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_EQ(f.write("[Settings]\r\nDIS=1\r\nlpo=200\r\n"), 28);
  }
  EXPECT_EQ(platform::IniRead(ini, "Settings", "lpo"), "200");
  ASSERT_TRUE(platform::IniWrite(ini, "Settings", "lpo", "300"));
  EXPECT_EQ(platform::IniRead(ini, "Settings", "lpo"), "300");
}

// Within its first moments a small file may change again with the same times: every read sees it.
TEST(SuiteFiles, ASettingsFileChangedAgainAtOnceIsReadAgain) {
  QTemporaryDir dir;
  const QString ini = dir.filePath("Brovik_Studio.INI");
  for (const char* value : {"1", "2", "3"}) {
    WriteFile(ini, QByteArray("[Settings]\r\nDIS=") + value + "\r\n");
    EXPECT_EQ(platform::IniRead(ini, "Settings", "DIS"), value);
  }
  // The first section of a name holds; a key's first line holds.
  WriteFile(ini, "[Settings]\r\nDIS=1\r\ndis=2\r\n[Other]\r\nlpo=5\r\n[settings]\r\nlpo=6\r\n");
  EXPECT_EQ(platform::IniRead(ini, "Settings", "DIS"), "1");
  EXPECT_FALSE(platform::IniRead(ini, "Settings", "lpo"));
  EXPECT_EQ(platform::IniRead(ini, "Other", "LPO"), "5");
}

}  // namespace
