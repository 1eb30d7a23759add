// Every program's start routine, with the real programs in a temporary program folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "tests/support/Harness.h"

namespace {
using harness::Program;
using harness::ProgramFolder;

QStringList FilesIn(const ProgramFolder& folder) { return QDir(folder.path()).entryList(QDir::Files); }

class ViewerStart : public ::testing::TestWithParam<const char*> {};

TEST_P(ViewerStart, WithoutSettingsEndsAndCreatesNoFile) {
  ProgramFolder folder;
  const QStringList before = FilesIn(folder);
  Program program(folder, GetParam());
  ASSERT_TRUE(program.waitForExit(5000));
  EXPECT_EQ(FilesIn(folder), before);
}

TEST_P(ViewerStart, MarkedFolderShowsTheWindowAndASecondStartEnds) {
  ProgramFolder folder;
  folder.writeSettings({{"DIS", "1"}});
  Program first(folder, GetParam());
  ASSERT_TRUE(first.waitUntilReady());
  Program second(folder, GetParam());
  EXPECT_TRUE(second.waitForExit(3000));
  EXPECT_TRUE(first.running());
  first.terminate();
  EXPECT_TRUE(first.waitForExit(5000));
}

TEST_P(ViewerStart, DisStoredAsQuestionMarkCountsAsMissing) {
  ProgramFolder folder;
  folder.writeSettings({{"DIS", "?"}});
  Program program(folder, GetParam());
  EXPECT_TRUE(program.waitForExit(5000));
}

INSTANTIATE_TEST_SUITE_P(Programs, ViewerStart, ::testing::Values("Editor", "Calmoro", "Notebook", "Vistrel"));

TEST(SetStart, ShowsItsWindowEvenWithoutSettings) {
  ProgramFolder folder;
  Program set(folder, "Set");
  EXPECT_TRUE(set.waitUntilReady());
}

TEST(TavrinoStart, WithoutMarkerStartsHalvaneAndEnds) {
  ProgramFolder folder;
  folder.replaceWithRecorder("Halvane");
  Program tavrino(folder, "Tavrino");
  ASSERT_TRUE(tavrino.waitForExit(5000));
  ASSERT_TRUE(harness::WaitUntil([&] { return !folder.started().isEmpty(); }));
  EXPECT_EQ(folder.started(), QStringList{"Halvane"});
}

// A settings file that is there but cannot be read reads as if every key were missing. No program
// takes that for a first run or writes over the file: each says so in a message box and ends.
TEST(UnreadableSettings, EveryProgramSaysSoAndEndsLeavingTheFileAsItIs) {
  const QByteArray stored = "[Settings]\r\nDIS=1\r\nlpo=100\r\n";
  for (const char* name : {"Tavrino", "Halvane", "Editor", "Calmoro", "Notebook", "Vistrel", "Set"}) {
    SCOPED_TRACE(name);
    ProgramFolder folder;
    for (const char* other : {"Halvane", "Tavrino"})
      if (QString(other) != name) folder.replaceWithRecorder(other);
    folder.writeFile("Brovik_Studio.INI", stored);
    ASSERT_TRUE(QFile::setPermissions(folder.file("Brovik_Studio.INI"), QFile::WriteOwner));
    Program program(folder, name);
    EXPECT_TRUE(program.waitForExit(5000));
    EXPECT_EQ(program.exitCode(), 0);
    ASSERT_EQ(folder.messageBoxes().size(), 1);
    EXPECT_TRUE(folder.messageBoxes()[0].contains("cannot be read")) << folder.messageBoxes()[0].toStdString();
    EXPECT_TRUE(folder.started().isEmpty()) << "no first run starts over it";
    QFile::setPermissions(folder.file("Brovik_Studio.INI"), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(folder.readFile("Brovik_Studio.INI"), stored);
  }
}

TEST(Termination, SigtermRunsTheEditorsClosing) {
  ProgramFolder folder;
  folder.writeSettings({{"DIS", "1"}, {"ediset", "0"}});
  Program editor(folder, "Editor");
  ASSERT_TRUE(editor.waitUntilReady());
  editor.terminate();
  ASSERT_TRUE(editor.waitForExit(5000));
  EXPECT_EQ(folder.setting("ediset"), "3");
}

}  // namespace
