// The local settings dialog, and both dialogs opened from the Editor's menu.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>

#include "editor/XPButton.h"
#include "common/ScreenFit.h"
#include "editor/frmMain.h"
#include "settings/Selection2b.h"
#include "tests/settings/EventLoop.h"
#include "tests/settings/Selection2Fixture.h"
#include "tests/support/Harness.h"
#include "tests/support/Reachable.h"

using editor::frmMain;

using Selection2bTest = DialogTest;

TEST_F(Selection2bTest, ShowsTheStoredMinutesEachTimeAndSaveWritesThem) {
  WriteIni("vcbut1", "12");
  WriteIni("vcbut2", "x");  // not a choice: the default shows
  WriteIni("ediset", "0");
  settings::Selection2b local(&host);
  local.show();
  EXPECT_EQ(local.cbo[0]->currentText(), "12");
  EXPECT_EQ(local.cbo[1]->currentText(), common::DefaultOf("vcbut2"));
  local.cbo[0]->setCurrentText("40");
  Click(local.btn[1]);  // Cancel
  EXPECT_EQ(host.calls, std::vector<QString>{"show"});
  EXPECT_EQ(ReadIni("vcbut1"), "12");
  local.show();
  EXPECT_EQ(local.cbo[0]->currentText(), "12");
  local.cbo[0]->setCurrentText("0");
  Click(local.btn[0]);  // Save
  EXPECT_FALSE(local.isVisible());
  EXPECT_EQ(ReadIni("vcbut1"), "0");
  EXPECT_EQ(ReadIni("vcbut2"), common::DefaultOf("vcbut2"));
  EXPECT_EQ(ReadIni("ediset"), "0");
  EXPECT_EQ(host.calls, (std::vector<QString>{"show", "show", "apply"}));
}

// On a screen smaller than the dialog (800 x 600 with large fonts) it takes the room there is, each
// control where the dialog shows it on a large screen, and Tab reaches Save and Cancel in sight.
TEST_F(Selection2bTest, OnAScreenSmallerThanTheDialogTabReachesEveryCommandInSight) {
  settings::Selection2b large(&host);
  large.show();
  const QSize room(500, 200);
  settings::Selection2b local(&host);
  common::FitToRoom(&local, room);  // as its own fit does on such a screen, before the first showing
  local.show();
  EXPECT_TRUE(QRect(QPoint(), room).contains(local.rect())) << local.width() << "x" << local.height();
  const struct { const char* name; QWidget* fitted; QWidget* shown; } controls[] = {
      {"Save", local.btn[0], large.btn[0]},
      {"Cancel", local.btn[1], large.btn[1]},
      {"the last list", local.cbo[3], large.cbo[3]},
      {"the text", local.Label[0], large.Label[0]}};
  for (const auto& c : controls) EXPECT_EQ(c.fitted->geometry(), c.shown->geometry()) << c.name;
  const QStringList commands = support::CommandsShown(&local);
  EXPECT_EQ(commands.size(), 2);
  const support::Reach reach = support::TabThrough(&local);
  for (const QString& command : commands) EXPECT_TRUE(reach.reached.contains(command)) << command.toStdString();
  EXPECT_EQ(reach.outOfSight.join(", ").toStdString(), "") << "had the focus out of sight";
}

TEST_F(Selection2bTest, OnAFullDiskTheMinutesStayAsTheyWereAndTheUserIsToldOnce) {
  settings::Selection2b local(&host);
  local.show();
  local.cbo[0]->setCurrentText("40");
  const QByteArray stored = ReadFile("Brovik_Studio.INI");
  {
    const harness::FileSizeLimit full(64);
    Click(local.btn[0]);
  }
  EXPECT_EQ(ReadFile("Brovik_Studio.INI"), stored);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text.startsWith("The settings file could not be written:\n" + SettingsFile));
  EXPECT_TRUE(boxes[0].text.endsWith("The minutes of the quick time buttons were not saved."));
}

using EditorHostsSettings = DialogTest;

TEST_F(EditorHostsSettings, GeneralHidesTheEditorAndSaveBringsItBackSwept) {
  WriteIni("DIS", "1");
  WriteIni("ediset", "0");
  WriteFile("2.ini");
  frmMain editor;
  editor.show();
  editor.pActiv();
  editor.mnuSett->trigger();
  ASSERT_NE(editor.Selection2, nullptr);
  EXPECT_TRUE(editor.Selection2->isVisible());
  EXPECT_FALSE(editor.isVisible());
  editor.Selection2->TS[0]->setText("Hello");
  Click(editor.Selection2->btn[0]);
  EXPECT_TRUE(editor.isVisible());
  EXPECT_FALSE(editor.isEnabled());
  EXPECT_TRUE(editor.prog1->isVisible());
  EXPECT_EQ(ReadIni("ediset"), "1");
  EXPECT_EQ(editor.SpeechTexts[0], "Hello");
  EXPECT_FALSE(QFile::exists(dir.filePath("2.ini")));
  for (int i = 0; i < 100; ++i) editor.Tp_Timer();
  EXPECT_TRUE(editor.isEnabled());
  EXPECT_FALSE(editor.prog1->isVisible());

  editor.mnuSett->trigger();  // the same dialog again, as it was left
  EXPECT_EQ(editor.Selection2->TS[0]->text(), "Hello");
  Click(editor.Selection2->btn[1]);
  EXPECT_TRUE(editor.isVisible());
  EXPECT_TRUE(editor.isEnabled());
}

TEST_F(EditorHostsSettings, LocalSaveRecaptionsTheQuickOffsetButtons) {
  WriteIni("DIS", "1");
  frmMain editor;
  editor.show();
  editor.pActiv();
  const QString before = editor.btnn[2]->Caption();
  editor.mnuSett2->trigger();
  ASSERT_NE(editor.Selection2b, nullptr);
  EXPECT_FALSE(editor.isVisible());
  editor.Selection2b->cbo[0]->setCurrentText("45");
  Click(editor.Selection2b->btn[0]);
  EXPECT_TRUE(editor.isVisible());
  EXPECT_EQ(ReadIni("vcbut1"), "45");
  EXPECT_NE(editor.btnn[2]->Caption(), before);
  EXPECT_TRUE(editor.btnn[2]->Caption().contains("45"));
}

// The dialog goes with its host, as in Calmoro and Notebook: only its Cancel rewrites the message
// file, which a message window may be about to read.
TEST_F(EditorHostsSettings, ClosedWhileHiddenBehindEitherDialogTheEditorStillEndsAndLeavesTheMessageFile) {
  WriteIni("DIS", "1");
  for (bool local : {false, true}) {
    SCOPED_TRACE(local ? "local" : "general");
    WriteFile("m.rdf", "a message on its way");
    frmMain editor;
    editor.show();
    editor.pActiv();
    (local ? editor.mnuSett2 : editor.mnuSett)->trigger();
    ASSERT_FALSE(editor.isVisible());
    EXPECT_TRUE(EndsTheProgram([&editor] { editor.close(); }));
    EXPECT_EQ(ReadFile("m.rdf"), "a message on its way");
    EXPECT_FALSE(editor.isVisible()) << "not shown again on its way out";
  }
}
