// Files kept elsewhere through links: every single-file writer of the suite writes the file a
// symbolic link names and leaves the link, and writes a file of several names (hard links) where it
// stands, so every name keeps the new content.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include "common/INIFunctions.h"
#include "platform/autostart.h"
#include "platform/paths.h"
#include "scheduler/Message.h"

namespace {

// Returns an empty array when the file cannot be opened, so a missing file reads as empty content
// and the caller's check fails there.
QByteArray Bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The ASSERT inside this void helper leaves only the helper on failure; the calling test goes on.
// Truncate replaces any earlier content.
void Put(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// The result of ::stat is not checked; the struct starts zeroed, so a path that cannot be read
// yields inode 0 and mode 0.
struct stat Stat(const QString& path) {
  struct stat st {};
  ::stat(QFile::encodeName(path).constData(), &st);
  return st;
}

ino_t Inode(const QString& path) { return Stat(path).st_ino; }

// One writer under test: where it writes inside the given folder, how to make it write, and a part
// of its output that must then be found.
struct Writer {
  const char* name;
  std::function<QString(const QString& folder)> path;  // the file it writes
  std::function<void(const QString& folder)> write;
  QByteArray written;  // a piece of what it writes
};

// The settings writer ignores the folder and writes to the settings file that SetUp derives from
// the program folder.
const Writer kWriters[] = {
    {"the settings file", [](const QString& folder) { return folder + "/Brovik_Studio.INI"; },
     [](const QString&) { ASSERT_TRUE(WriteIni("ediset", "2")); }, "ediset=2"},
    {"the message line", [](const QString& folder) { return folder + "/m.rdf"; },
     [](const QString& folder) {
       ASSERT_TRUE(scheduler::WriteMessageFile(folder, scheduler::MessageLineFields({}, "10:00", 1665, "New")));
     },
     "*%*New\r\n"},
    {"the autostart entry", [](const QString& folder) { return folder + "/config/autostart/Tavrino.desktop"; },
     [](const QString& folder) {
       // Lands under config/autostart because SetUp points XDG_CONFIG_HOME at the temporary
       // folder.
       ASSERT_EQ(platform::WriteAutostartEntry("Tavrino", folder + "/Tavrino").stage, platform::AutostartResult::Ok);
     },
     "Exec="},
};

class LinkedFiles : public ::testing::Test {
 protected:
  // The program folder must be set before the settings file is derived from it. The autostart
  // folder is made here so a link can be placed in it before anything is written.
  void SetUp() override {
    platform::SetProgramFolder(dir.path());
    common::SetSettingsFileFromProgramFolder();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath("config")));
    ASSERT_TRUE(QDir(dir.path()).mkpath("config/autostart"));
  }
  // Unset so later tests do not write into a folder that is deleted with the fixture.
  void TearDown() override { qunsetenv("XDG_CONFIG_HOME"); }

  QTemporaryDir dir;
};

// A link into another folder, absolute or relative, and a link to a link.
TEST_F(LinkedFiles, ASymbolicLinkStaysAndTheFileItNamesIsWritten) {
  for (const Writer& w : kWriters) {
    for (const char* how : {"absolute", "relative", "through a second link"}) {
      SCOPED_TRACE(std::string(w.name) + ", " + how);
      QTemporaryDir dotfiles;
      // The kept file sits in its own temporary folder, so a file written beside the link never
      // lands next to it.
      const QString path = w.path(dir.path()), kept = dotfiles.filePath("kept");
      Put(kept, "[Settings]\r\nDIS=1\r\n");
      // Permissions of 0640 are set so the check after writing can tell whether the writer kept
      // them.
      ASSERT_EQ(::chmod(QFile::encodeName(kept).constData(), 0640), 0);
      // ::symlink fails when the name already exists, so any file from an earlier writer is
      // removed first.
      QFile::remove(path);
      QString named = kept;
      // A relative target resolves from the link's own folder, so it is made relative to the
      // folder holding path.
      if (QByteArray(how) == "relative") named = QDir(QFileInfo(path).path()).relativeFilePath(kept);
      if (QByteArray(how) == "through a second link") {
        named = dotfiles.filePath("between");
        ASSERT_TRUE(QFile::link(kept, named));
      }
      ASSERT_EQ(::symlink(QFile::encodeName(named).constData(), QFile::encodeName(path).constData()), 0);

      w.write(dir.path());
      // The expected target is named made absolute against the link's folder and cleaned, so the
      // relative and absolute cases compare alike.
      EXPECT_EQ(QFileInfo(path).symLinkTarget().toStdString(),
                QDir::cleanPath(QFileInfo(QFileInfo(path).dir(), named).absoluteFilePath()).toStdString())
          << "the link stays";
      EXPECT_TRUE(Bytes(kept).contains(w.written)) << Bytes(kept).toStdString();
      EXPECT_EQ(Stat(kept).st_mode & 07777, 0640u) << "its permissions kept";
      // Only kept, plus between in the two-link case, may remain: no temporary or leftover file
      // beside the target.
      EXPECT_EQ(QDir(dotfiles.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(),
                QByteArray(how) == "through a second link" ? 2 : 1)
          << "nothing left beside it";
      QFile::remove(path);
    }
  }
}

TEST_F(LinkedFiles, AFileOfSeveralNamesIsWrittenWhereItStands) {
  for (const Writer& w : kWriters) {
    SCOPED_TRACE(w.name);
    const QString path = w.path(dir.path()), backup = dir.filePath("backup");
    Put(path, "[Settings]\r\nDIS=1\r\n");
    // The backup name is reused for every writer, so it is removed at the end of each loop; ::link
    // fails if it still exists.
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(backup).constData()), 0);
    const ino_t inode = Inode(path);

    w.write(dir.path());
    // An unchanged inode shows the file was written in place rather than replaced by a new file
    // under the same name.
    EXPECT_EQ(Inode(path), inode) << "the same file";
    EXPECT_EQ(Inode(backup), inode);
    EXPECT_TRUE(Bytes(backup).contains(w.written)) << Bytes(backup).toStdString();
    EXPECT_EQ(Bytes(backup), Bytes(path));
    QFile::remove(path);
    QFile::remove(backup);
  }
}

}  // namespace
