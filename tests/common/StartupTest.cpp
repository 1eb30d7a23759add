// Every program's start routine, with the real programs in a temporary program folder.
#include <gtest/gtest.h>

#include <QDir>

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
