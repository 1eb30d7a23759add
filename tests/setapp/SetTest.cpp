// Set: the dialog standing alone, in the process and as the real program.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

#include "common/DefaultSettings.h"
#include "common/INIFunctions.h"
#include "scheduler/Message.h"
#include "settings/SizeChecks.h"
#include "tests/settings/Selection2Fixture.h"
#include "tests/support/Harness.h"

using SetDialog = DialogTest;

TEST_F(SetDialog, SaveWritesFourAfterEveryKeyAndEnds) {
  WriteIni("ediset", "0");
  WriteIni("fcre", "255");
  WriteIni("textbh", "Own text");
  WriteFile("2.ini");
  Open(false);
  QSignalSpy ended(form.get(), &settings::Selection2::Unloaded);
  EXPECT_EQ(form->TS[0]->text(), "Own text");  // Set reads the speech texts itself
  EXPECT_TRUE(form->btn[16]->isHidden());
  Click(form->btn[0]);
  EXPECT_EQ(ended.count(), 1);
  EXPECT_EQ(ReadIni("ediset"), "4");
  EXPECT_EQ(ReadIni("fcre"), "255");
  EXPECT_EQ(ReadIni("textbh"), "Own text");
  EXPECT_FALSE(QFile::exists(dir.filePath("2.ini")));
}

TEST_F(SetDialog, CancelRewritesTheMessageFileAndWritesFive) {
  WriteIni("ediset", "0");
  Open(false);
  QSignalSpy ended(form.get(), &settings::Selection2::Unloaded);
  Pick(form->cbo[5], "360");
  Click(form->btn[1]);
  EXPECT_EQ(ended.count(), 1);
  EXPECT_EQ(ReadIni("ediset"), "5");
  EXPECT_EQ(ReadIni("vclose"), common::DefaultOf("vclose"));
  EXPECT_EQ(MessageLine().value(3), common::DefaultOf("vclose"));
}

TEST_F(SetDialog, EscReleasedAnywhereEndsWritingNothing) {
  WriteIni("ediset", "0");
  Open(false);
  const QByteArray stored = ReadFile("Brovik_Studio.INI");
  QSignalSpy ended(form.get(), &settings::Selection2::Unloaded);
  form->TS[2]->setText("typed");
  QTest::keyRelease(form->TS[0], Qt::Key_A);
  EXPECT_EQ(ended.count(), 0);
  QTest::keyRelease(form->TS[0], Qt::Key_Escape);
  EXPECT_EQ(ended.count(), 1);
  EXPECT_EQ(ReadFile("Brovik_Studio.INI"), stored);
  EXPECT_FALSE(QFile::exists(dir.filePath("m.rdf")));
}

TEST_F(SetDialog, FormsFontUpToItsOwnLimit) {
  Open(false);
  form->ScreenWidth = 100000;
  // A forms font whose row sits between the built-in limit and Set's.
  const QString row(form->cbo[0]->currentText().toInt(), 'X');
  QFont font("Sans");
  double width = 0;
  for (double size = 8; size < 200; size += 0.25) {
    font.setPointSizeF(size);
    width = scheduler::FontMeasurer(font).WidthTwips(row);
    if (width >= settings::kFormsWidthHosted) break;
  }
  if (width >= settings::kFormsWidthLimit) GTEST_SKIP() << "no point size of this font lands between the limits";
  choosers->fonts = {font};
  Click(form->btn[7]);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(form->Label[8]->font().pointSizeF(), font.pointSizeF());
}

namespace {

struct SetRun {
  const char* press;
  const char* ediset;  // what Tavrino finds once Set has ended
  bool messageFile;
};

class SetProgram : public ::testing::TestWithParam<SetRun> {};

}  // namespace

TEST_P(SetProgram, EndsWithItsAnswerInTheChangeSignal) {
  const SetRun run = GetParam();
  harness::ProgramFolder folder;
  folder.writeSettings({{"ediset", "0"}, {"cboh", "45"}});  // no DIS: Set shows its dialog anyway
  folder.writeFile("2.ini", "x");
  harness::Program set(folder, "Set", std::nullopt, {QString("SUITE_SET_PRESS=") + run.press});
  ASSERT_TRUE(set.waitForExit(10000)) << run.press;
  EXPECT_EQ(folder.setting("ediset"), run.ediset);
  EXPECT_EQ(folder.exists("m.rdf"), run.messageFile);
  EXPECT_EQ(folder.exists("2.ini"), QString(run.press) != "Save");
  EXPECT_EQ(folder.setting("cboh"), "45");
  EXPECT_EQ(folder.setting("mformc"), QString(run.press) == "Save" ? common::DefaultOf("mformc") : "?");
}

INSTANTIATE_TEST_SUITE_P(Answers, SetProgram,
                         ::testing::Values(SetRun{"Save", "4", false}, SetRun{"Cancel", "5", true},
                                           SetRun{"Esc", "0", false}),
                         [](const auto& info) { return std::string(info.param.press); });

TEST(SetProgramSecond, ACloseRequestEndsItWritingNothing) {
  harness::ProgramFolder folder;
  folder.writeSettings({{"DIS", "1"}, {"ediset", "0"}});
  harness::Program set(folder, "Set");
  ASSERT_TRUE(set.waitUntilReady());
  set.terminate();
  ASSERT_TRUE(set.waitForExit(5000));
  EXPECT_EQ(folder.setting("ediset"), "0");
  EXPECT_EQ(folder.setting("cboh"), "?");
}
