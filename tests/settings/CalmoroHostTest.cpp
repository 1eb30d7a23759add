// Calmoro hosting the settings dialog: its own window, so its own test program.
#include <gtest/gtest.h>

#include "monthview/frmMain.h"
#include "settings/Selection2.h"
#include "tests/settings/EventLoop.h"
#include "tests/settings/SettingsFolder.h"

using CalmoroHostsSettings = SettingsFolder;

// The dialog goes with its host, as in the Editor and Notebook: only its Cancel rewrites the message
// file, which a message window may be about to read.
TEST_F(CalmoroHostsSettings, ClosedWhileHiddenBehindTheDialogCalmoroStillEndsAndLeavesTheMessageFile) {
  WriteIni("DIS", "1");
  WriteFile("m.rdf", "a message on its way");
  monthview::frmMain calmoro;
  calmoro.show();
  calmoro.Form_Activate();
  calmoro.mnuSett->trigger();
  ASSERT_NE(calmoro.Selection2, nullptr);
  ASSERT_FALSE(calmoro.isVisible());
  EXPECT_TRUE(EndsTheProgram([&calmoro] { calmoro.close(); }));
  EXPECT_EQ(ReadFile("m.rdf"), "a message on its way");
  EXPECT_FALSE(calmoro.isVisible()) << "not shown again on its way out";
}
