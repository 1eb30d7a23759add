// Calmoro hosting the settings dialog: its own window, so its own test program.
#include <gtest/gtest.h>

#include "monthview/frmMain.h"
#include "settings/Selection2.h"
#include "tests/settings/EventLoop.h"
#include "tests/settings/SettingsFolder.h"

using CalmoroHostsSettings = SettingsFolder;

TEST_F(CalmoroHostsSettings, ClosedWhileHiddenBehindTheDialogCalmoroStillEnds) {
  WriteIni("DIS", "1");
  monthview::frmMain calmoro;
  calmoro.show();
  calmoro.Form_Activate();
  calmoro.mnuSett->trigger();
  ASSERT_NE(calmoro.Selection2, nullptr);
  ASSERT_FALSE(calmoro.isVisible());
  EXPECT_TRUE(EndsTheProgram([&calmoro] { calmoro.close(); }));
}
