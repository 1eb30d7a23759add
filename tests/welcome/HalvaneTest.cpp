// The real Halvane in a temporary program folder, and the single write of many keys it relies on.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QThread>

#include "platform/inifile.h"
#include "tests/support/Harness.h"
#include "tests/welcome/FirstRunExpected.h"

namespace {
using harness::Program;
using harness::ProgramFolder;

// The whole welcome takes about nine seconds; under a clock running ten times as fast it takes one.
QStringList FastClock() {
  const QString lib = harness::FakeTimeLibrary();
  if (lib.isEmpty()) return {};
  return {"LD_PRELOAD=" + lib, "FAKETIME=+0 x10"};
}

TEST(Halvane, FreshFolderWritesTheDefaultsStartsTavrinoOnceAndWaitsForOkey) {
  ProgramFolder folder;
  folder.replaceWithRecorder("Tavrino");
  const QStringList fast = FastClock();
  if (fast.isEmpty()) GTEST_SKIP() << "libfaketime is not installed";
  Program halvane(folder, "Halvane", std::nullopt, fast);
  ASSERT_TRUE(harness::WaitUntil([&] { return !folder.started().isEmpty(); }, 20000));
  EXPECT_EQ(folder.readFile("Brovik_Studio.INI"), welcometest::ExpectedFirstRunFile());
  QThread::msleep(1200);  // past the hint window and the welcome window's fade
  EXPECT_EQ(folder.started(), QStringList{"Tavrino"});
  EXPECT_TRUE(halvane.running());  // until "Okey"

  Program second(folder, "Halvane");
  EXPECT_TRUE(second.waitForExit());
  EXPECT_TRUE(halvane.running());
  EXPECT_EQ(folder.started(), QStringList{"Tavrino"});
  halvane.terminate();
  EXPECT_TRUE(halvane.waitForExit());
}

class HalvaneSetUp : public ::testing::TestWithParam<const char*> {};

TEST_P(HalvaneSetUp, EndsAtOnceWritingNothing) {
  ProgramFolder folder;
  folder.replaceWithRecorder("Tavrino");
  folder.writeSettings({{"DIS", GetParam()}});
  const QByteArray before = folder.readFile("Brovik_Studio.INI");
  Program halvane(folder, "Halvane");
  ASSERT_TRUE(halvane.waitForExit());
  EXPECT_EQ(folder.readFile("Brovik_Studio.INI"), before);
  EXPECT_TRUE(folder.started().isEmpty());
  EXPECT_TRUE(folder.messageBoxes().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Markers, HalvaneSetUp, ::testing::Values("1", "0", ""));

TEST(Halvane, UnwritableSettingsFileSaysSoAndStartsNothing) {
  ProgramFolder folder;
  folder.replaceWithRecorder("Tavrino");
  // A folder nothing can be created in; the two logs are there already, so they can still grow.
  for (const char* log : {"msgbox.log", "started.log"}) folder.writeFile(log, {});
  const auto writable = QFile::permissions(folder.path());
  ASSERT_TRUE(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
  Program halvane(folder, "Halvane");
  const bool ended = halvane.waitForExit();
  QFile::setPermissions(folder.path(), writable);
  ASSERT_TRUE(ended);
  ASSERT_EQ(folder.messageBoxes().size(), 1);
  EXPECT_TRUE(folder.messageBoxes()[0].startsWith("Halvane\tThe settings file could not be written"));
  EXPECT_TRUE(folder.started().isEmpty());
  EXPECT_FALSE(folder.exists("Brovik_Studio.INI"));
}

TEST(IniWriteMany, PlacesEachKeyAsASingleWriteWouldInOneReplacement) {
  QTemporaryDir dir;
  const QString file = dir.filePath("s.ini");
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Other]\r\nDIS=x\r\n[Settings]\r\nb=old\r\n\r\n[Tail]\r\nz=1");
  }
  ASSERT_TRUE(platform::IniWriteMany(file, "Settings", {{"a", "1"}, {"B", "2"}, {"c", ""}}));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "[Other]\r\nDIS=x\r\n[Settings]\r\nB=2\r\na=1\r\nc=\r\n\r\n[Tail]\r\nz=1\r\n");

  ASSERT_TRUE(platform::IniWriteMany(dir.filePath("new.ini"), "Settings", {{"DIS", "1"}, {"x", "y"}}));
  QFile fresh(dir.filePath("new.ini"));
  ASSERT_TRUE(fresh.open(QIODevice::ReadOnly));
  EXPECT_EQ(fresh.readAll(), "[Settings]\r\nDIS=1\r\nx=y\r\n");

  ASSERT_TRUE(QDir(dir.path()).mkdir("dir.ini"));
  EXPECT_FALSE(platform::IniWriteMany(dir.filePath("dir.ini"), "Settings", {{"a", "1"}}));
}

}  // namespace
