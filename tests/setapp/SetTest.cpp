// Set: the dialog standing alone, in the process and as the real program.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <functional>

#include "common/DefaultSettings.h"
#include "common/INIFunctions.h"
#include "scheduler/Message.h"
#include "settings/SizeChecks.h"
#include "setapp/SetProgram.h"
#include "tests/settings/EventLoop.h"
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

TEST_F(SetDialog, EscInTheDialogEndsWritingNothing) {
  WriteIni("ediset", "0");
  Open(false);
  const QByteArray stored = ReadFile("Brovik_Studio.INI");
  QSignalSpy ended(form.get(), &settings::Selection2::Unloaded);
  form->TS[2]->setText("typed");
  QTest::keyClick(form->TS[0], Qt::Key_A);
  EXPECT_EQ(ended.count(), 0);
  // The press closed a chooser or a message box; its release lands in the dialog and must not end Set.
  QTest::keyRelease(form->TS[0], Qt::Key_Escape);
  EXPECT_EQ(ended.count(), 0);
  QTest::keyClick(form->TS[0], Qt::Key_Escape);
  EXPECT_EQ(ended.count(), 1);
  EXPECT_EQ(ReadFile("Brovik_Studio.INI"), stored);
  EXPECT_FALSE(QFile::exists(dir.filePath("m.rdf")));
}

TEST_F(SetDialog, FormsFontUpToItsOwnLimit) {
  Open(false);
  form->ScreenWidth = 100000;
  // A forms font whose row sits between the built-in limit and Set's.
  // The font comes with the test set-up (tools/install-deps), so the sizes below do not depend
  // on what else the machine has installed.
  ASSERT_TRUE(QFontDatabase::families().contains("Liberation Sans")) << "run tools/install-deps (fonts-liberation)";
  const QString row(form->cbo[0]->currentText().toInt(), 'X');
  QFont font("Liberation Sans");
  double width = 0;
  for (double size = 8; size < 200 && width < settings::kFormsWidthHosted; size += 0.1) {
    font.setPointSizeF(size);
    width = scheduler::FontMeasurer(font).WidthTwips(row);
  }
  ASSERT_GE(width, settings::kFormsWidthHosted);
  ASSERT_LT(width, settings::kFormsWidthLimit) << "no point size lands between the two limits";
  choosers->fonts = {font};
  Click(form->btn[7]);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(form->Label[8]->font().pointSizeF(), font.pointSizeF());
}

namespace {

struct SetAnswer {
  const char* name;
  std::function<void(settings::Selection2&)> give;
  const char* ediset;  // what Tavrino finds once Set has ended
  bool messageFile, settingsWritten;
};

}  // namespace

TEST_F(SetDialog, EachAnswerEndsTheProgramWithItsChangeSignal) {
  const SetAnswer answers[] = {
      {"Save", [](settings::Selection2& d) { QTest::mouseClick(d.btn[0], Qt::LeftButton); }, "4", false, true},
      {"Cancel", [](settings::Selection2& d) { QTest::mouseClick(d.btn[1], Qt::LeftButton); }, "5", true, false},
      {"Esc", [](settings::Selection2& d) { QTest::keyClick(d.TS[3], Qt::Key_Escape); }, "0", false, false},
      {"close", [](settings::Selection2& d) { d.close(); }, "0", false, false},
  };
  for (const SetAnswer& a : answers) {
    WriteIni("ediset", "0");
    WriteIni("cboh", "45");
    WriteIni("mformc", "?");
    QFile::remove(dir.filePath("m.rdf"));
    WriteFile("2.ini");
    const std::unique_ptr<settings::Selection2> set = setapp::ShowSetDialog();
    EXPECT_TRUE(EndsTheProgram([&] { a.give(*set); })) << a.name;
    EXPECT_FALSE(set->isVisible()) << a.name;
    EXPECT_EQ(ReadIni("ediset"), a.ediset) << a.name;
    EXPECT_EQ(QFile::exists(dir.filePath("m.rdf")), a.messageFile) << a.name;
    EXPECT_EQ(QFile::exists(dir.filePath("2.ini")), !a.settingsWritten) << a.name;
    EXPECT_EQ(ReadIni("cboh"), "45") << a.name;
    EXPECT_EQ(ReadIni("mformc"), a.settingsWritten ? common::DefaultOf("mformc") : "?") << a.name;
  }
}

// The real program: it shows its dialog with or without the first-run marker, a second start ends
// at once, and a termination request ends it writing nothing.
TEST(SetProgram, ShownAsOneInstanceAndEndedByATerminationRequest) {
  for (bool setUp : {true, false}) {
    harness::ProgramFolder folder;
    if (setUp) folder.writeSettings({{"DIS", "1"}, {"ediset", "0"}});
    else folder.writeSettings({{"ediset", "0"}});
    harness::Program set(folder, "Set");
    ASSERT_TRUE(set.waitUntilReady()) << "DIS " << setUp;
    harness::Program second(folder, "Set");
    EXPECT_TRUE(second.waitForExit());
    EXPECT_TRUE(set.running());
    set.terminate();
    ASSERT_TRUE(set.waitForExit());
    EXPECT_EQ(folder.setting("ediset"), "0");
    EXPECT_EQ(folder.setting("cboh"), "?");
  }
}
