// The real Halvane in a temporary program folder, and the single write of many keys it relies on.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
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

// On a full disk the defaults cannot be written: Halvane says so once and ends, and starts no
// Tavrino, which would only start Halvane again. The folder holds no settings file, not even an
// empty one.
TEST(Halvane, OnAFileSizeLimitSaysSoAndEndsWithoutStartingTavrino) {
  ProgramFolder folder;
  folder.replaceWithRecorder("Tavrino");
  Program halvane(folder, "Halvane", std::nullopt, {}, 600);  // the defaults take some 1600 bytes
  ASSERT_TRUE(halvane.waitForExit());
  ASSERT_EQ(folder.messageBoxes().size(), 1) << folder.messageBoxes().join("\n").toStdString();
  EXPECT_TRUE(folder.messageBoxes()[0].startsWith("Halvane\tThe settings file could not be written"));
  EXPECT_TRUE(folder.started().isEmpty());
  EXPECT_FALSE(folder.exists("Brovik_Studio.INI"));
}

// The same on a real tmpfs filled to the brim, in a mount namespace of Halvane's own: its program
// folder is the full tmpfs, with the built Halvane bound into it.
TEST(Halvane, OnAFullTmpfsSaysSoAndEndsWithoutStartingTavrino) {
  ProgramFolder folder;
  QTemporaryDir scratch, out;
  const QString script = R"(
    mount --make-rprivate / && mount --bind "$P" "$S" && mount -t tmpfs -o size=128k tmpfs "$P" || exit 99
    touch "$P/Halvane" && mount --bind "$S/Halvane" "$P/Halvane" || exit 99
    dd if=/dev/zero of="$P/filler" bs=4k 2>/dev/null
    timeout 20 "$P/Halvane"
    echo $? > "$OUT/rc"
    ls -A "$P" > "$OUT/files"
  )";
  QProcess run;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("SUITE_MSGBOX_LOG", out.filePath("msgbox.log"));
  env.insert("P", folder.path());
  env.insert("S", scratch.path());
  env.insert("OUT", out.path());
  run.setProcessEnvironment(env);
  run.start("unshare", {"-m", "sh", "-c", script});
  ASSERT_TRUE(run.waitForFinished(30000));
  if (run.exitCode() == 99 || run.error() == QProcess::FailedToStart)
    GTEST_SKIP() << "no tmpfs may be mounted here";
  auto read = [&](const QString& name) {
    QFile f(out.filePath(name));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  };
  EXPECT_EQ(read("rc"), "0\n");
  const QStringList boxes = read("msgbox.log").split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(boxes.size(), 1) << "one box, and none saying Tavrino could not be started: " << boxes.join("\n").toStdString();
  EXPECT_TRUE(boxes[0].startsWith("Halvane\tThe settings file could not be written"));
  EXPECT_EQ(read("files"), "Halvane\nfiller\n") << "no settings file, no file left beside it";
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
