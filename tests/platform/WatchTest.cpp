// The kernel's words a waiting program lives on: a file of a folder written, the clock set.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cstdio>

#include "platform/atomicfile.h"
#include "platform/clocknotice.h"
#include "platform/filewatch.h"

namespace {

void Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// The kernel queues a word in the write itself: one pass of the event loop hands it on.
int Heard(QSignalSpy& spy) {
  QCoreApplication::processEvents();
  const int n = int(spy.count());
  spy.clear();
  return n;
}

TEST(FileWatch, HearsTheFileReplacedOrWrittenInPlaceAndNothingElseOfTheFolder) {
  QTemporaryDir dir;
  const QString file = dir.filePath("Brovik_Studio.INI");
  Write(file, "[Settings]\r\n");
  platform::FileWatch watch(dir.path(), "Brovik_Studio.INI");
  ASSERT_TRUE(watch.Active());
  QSignalSpy changed(&watch, &platform::FileWatch::Changed);
  EXPECT_EQ(Heard(changed), 0) << "nothing changed yet";

  for (int i = 0; i < 5; ++i) {  // each rename leaves a new file: the watch on the folder stays
    ASSERT_TRUE(platform::ReplaceFile(file, "[Settings]\r\nediset=" + QByteArray::number(i) + "\r\n"));
    EXPECT_EQ(Heard(changed), 1) << "replaced, " << i;
  }
  Write(file, "[Settings]\r\nediset=2\r\n");
  EXPECT_EQ(Heard(changed), 1) << "written in place";
  ASSERT_TRUE(QFile::remove(file));
  EXPECT_EQ(Heard(changed), 0) << "removed";
  ASSERT_TRUE(QFile::link(dir.filePath("elsewhere"), file));
  EXPECT_EQ(Heard(changed), 1) << "made anew, as a link to the system's time zone is";

  ASSERT_TRUE(platform::ReplaceFile(dir.filePath("list0.rdf"), "10:0010:00*%*shm00a*%*\r\n"));
  Write(dir.filePath("m.rdf"), "x");
  Write(dir.filePath("Brovik_Studio.INI.bak"), "x");
  QFile(file).open(QIODevice::ReadOnly);  // read only
  EXPECT_EQ(Heard(changed), 0) << "other files, or the file only read";
}

// A file kept elsewhere through a link (a settings file in a folder of dotfiles) is written at the
// file the link names: the watch hears it there, and follows the link when it is made to name
// another file.
TEST(FileWatch, FollowsALinkToTheFileItNamesAndToAnyFileItIsChangedToName) {
  QTemporaryDir dir, dotfiles, other;
  const QString link = dir.filePath("Brovik_Studio.INI"), kept = dotfiles.filePath("tavrino.ini");
  Write(kept, "[Settings]\r\n");
  ASSERT_TRUE(QFile::link(kept, link));
  platform::FileWatch watch(dir.path(), "Brovik_Studio.INI");
  ASSERT_TRUE(watch.Active());
  QSignalSpy changed(&watch, &platform::FileWatch::Changed);

  ASSERT_TRUE(platform::ReplaceFile(link, "[Settings]\r\nediset=2\r\n"));
  EXPECT_TRUE(QFileInfo(link).isSymLink()) << "the link stays";
  EXPECT_EQ(Heard(changed), 1) << "replaced where the link leads";
  Write(kept, "[Settings]\r\nediset=4\r\n");
  EXPECT_EQ(Heard(changed), 1) << "written in place where the link leads";
  Write(dotfiles.filePath("tavrino.ini.bak"), "x");
  EXPECT_EQ(Heard(changed), 0) << "another file of that folder";

  // Linked anew, as "ln -sf" does: a new link renamed over the old one.
  const QString moved = other.filePath("moved.ini");
  Write(moved, "[Settings]\r\n");
  ASSERT_TRUE(QFile::link(moved, dir.filePath("new-link")));
  ASSERT_EQ(std::rename(QFile::encodeName(dir.filePath("new-link")).constData(), QFile::encodeName(link).constData()), 0);
  EXPECT_EQ(Heard(changed), 1) << "the link changed";
  Write(moved, "[Settings]\r\nediset=2\r\n");
  EXPECT_EQ(Heard(changed), 1) << "written where the link leads now";
  Write(kept, "[Settings]\r\nediset=1\r\n");
  EXPECT_EQ(Heard(changed), 0) << "the file the link named before";
}

TEST(FileWatch, AFolderTheKernelWillNotWatchGivesAnInactiveWatch) {
  QTemporaryDir dir;
  EXPECT_FALSE(platform::FileWatch(dir.filePath("gone"), "x").Active());
  platform::RefuseFileWatches(true);
  EXPECT_FALSE(platform::FileWatch(dir.path(), "x").Active());
  platform::RefuseFileWatches(false);
  EXPECT_TRUE(platform::FileWatch(dir.path(), "x").Active());
}

// The notice is armed far ahead of the clock, so while nobody sets the clock it never wakes the
// program. (Setting the machine's clock is no test's business.)
TEST(ClockSetNotice, IsArmedAndStaysQuietWhileTheClockRuns) {
  platform::ClockSetNotice notice;
  ASSERT_TRUE(notice.Active());
  QSignalSpy set(&notice, &platform::ClockSetNotice::ClockSet);
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_EQ(set.count(), 0);
}

}  // namespace
