// The run state: stop, start and pause from the three menus, the countdown and the gate.
#include <QFile>
#include <QTest>

#include "platform/clock.h"
#include "tavrino/TavrinoState.h"
#include "tavrino/TrayI.h"
#include "tavrino/frmTestOnly.h"
#include "tests/tavrino/TavrinoFixture.h"

namespace {

class RunState : public TavrinoFixture {
 protected:
  // Collects the checked texts of the launcher, second and third pause menus, in that order. A
  // single pause checked everywhere therefore gives three entries, and no pause gives an empty
  // list.
  static QStringList Checked(const TrayI& t) {
    QStringList out;
    for (auto* items : {&t.mnuPauseItems, &t.mPauseItems, &t.mmPauseItems})
      for (QAction* a : *items)
        if (a->isChecked()) out << a->text();
    return out;
  }
};

// btn[3] is a permanent stop. It writes ssact=1, and mnuSSAction then starts again: the setting,
// the button text, the banner, the launcher shape and the action menu all go back.
TEST_F(RunState, StopIsWrittenAndStartUndoesEverySign) {
  frmMain& f = Open();
  ASSERT_EQ(ActState, "0");
  QTest::mouseClick(f.btn[3], Qt::LeftButton);
  EXPECT_EQ(Setting("ssact"), "1");
  EXPECT_EQ(ActState, "1");
  EXPECT_EQ(f.Label[15]->text(), "The actions are stoped permannently!");
  EXPECT_FALSE(f.Tray->mnuStopAct->isEnabled());
  EXPECT_TRUE(f.Tray->mnuStartAct->isEnabled());
  EXPECT_EQ(f.Tray->mnuSSAction->text(), "Start Actions");
  EXPECT_FALSE(f.Tray->mnuAction->menuAction()->isVisible());
  f.Tray->mnuSSAction->trigger();
  EXPECT_EQ(Setting("ssact"), "0");
  EXPECT_EQ(f.btn[3]->text(), "Stop");
  EXPECT_TRUE(f.Label[15]->isHidden());
  EXPECT_TRUE(f.Launcher->Shape[1]->isHidden());
  EXPECT_TRUE(f.Tray->mnuAction->menuAction()->isVisible());
}

// Each case pauses from a different menu and expects its length checked in all three, by each
// menu's own wording ("6 hour" in the launcher menu). A pause sets ActState but leaves ssact at 0,
// and it runs as the Timer7 countdown. The banner says 10:00 because the fixture pins the clock at
// 10:00:10.
TEST_F(RunState, PauseFromAnyMenuChecksItsLengthEverywhere) {
  struct Case {
    std::function<QAction*(TrayI&)> item;
    QStringList checked;
    QString ending;
  } cases[] = {
      {[](TrayI& t) { return t.mnuPauseItems[2]; }, {"60 minutes", "60 minutes", "60 minutes"}, "1 hour!"},
      {[](TrayI& t) { return t.mPauseItems[3]; }, {"2 hours", "2 hours", "2 hours"}, "2 hours!"},
      {[](TrayI& t) { return t.mmPauseItems[5]; }, {"6 hour", "6 hours", "6 hours"}, "6 hours!"},
  };
  frmMain& f = Open();
  for (const auto& c : cases) {
    c.item(*f.Tray)->trigger();
    EXPECT_EQ(Checked(*f.Tray), c.checked);
    EXPECT_EQ(f.Label[15]->text(), "The actions are stoped at 10:00 for " + c.ending);
    EXPECT_EQ(Setting("ssact"), "0");
    EXPECT_EQ(ActState, "1");
    EXPECT_EQ(PauseCount, 0);
    EXPECT_TRUE(f.Timer7.isActive());
  }
}

// Each Timer7 tick counts one minute of the pause. After 59 ticks of a 60-minute pause it is still
// paused, the 60th ends it and clears every check, and the 11:01 record fires as usual.
TEST_F(RunState, APauseFiresNothingAndRunsAgainAfterItsLength) {
  WriteEveryday({{"10:01", "10:01", "During the pause"}, {"11:01", "11:01", "After the pause"}});
  frmMain& f = Open();
  f.Tray->mnuPauseItems[2]->trigger();  // 60 minutes
  platform::SetClock(Moment("10:01:05"));
  f.Timer1_Tick();
  EXPECT_FALSE(folder->exists("m.rdf"));
  for (int i = 0; i < 59; ++i) f.Tray->Timer7_Tick();
  EXPECT_EQ(ActState, "1");
  f.Tray->Timer7_Tick();
  EXPECT_EQ(ActState, "0");
  EXPECT_FALSE(f.Timer7.isActive());
  EXPECT_TRUE(Checked(*f.Tray).isEmpty());
  platform::SetClock(Moment("11:01:05"));
  f.Timer1_Tick();
  EXPECT_EQ(MessageFields().value(13), "After the pause");
}

// A start during a pause stops its countdown, so a later stop is permanent and no leftover
// countdown can start the actions again.
TEST_F(RunState, StartDuringAPauseThenStopStaysStopped) {
  frmMain& f = Open();
  f.Tray->mPauseItems[0]->trigger();
  f.Tray->mnuStartAct->trigger();
  EXPECT_FALSE(f.Timer7.isActive());
  f.Tray->mnuStopAct->trigger();
  EXPECT_FALSE(f.Timer7.isActive()) << "no countdown is left to start the actions";
  EXPECT_EQ(ActState, "1");
  EXPECT_EQ(Setting("ssact"), "1");
}

TEST_F(RunState, SpeechItemsWriteTheirKeys) {
  frmMain& f = Open();
  f.Tray->mnuSpeekBM->trigger();
  EXPECT_EQ(Setting("vsbm"), "1");
  f.Tray->mnuSpeekSSM->trigger();
  f.Tray->mnuSpeekSSM->trigger();
  EXPECT_EQ(Setting("vsssm"), "0");
}

// What the launcher menu shows is what firing does: opening the menu takes the check mark from the
// file (another program may have changed vsbm), and the next record is spoken only when it is set.
TEST_F(RunState, FiringSpeaksExactlyWhenTheMenuShowsSpeechChecked) {
  // applied is vsbm when the window opens; fileWhenOpened is written to the file just before the
  // menu shows. The three cases cover the file turning speech off, turning it on, and leaving it
  // on.
  const struct {
    const char* applied;
    const char* fileWhenOpened;
  } cases[] = {{"1", "0"}, {"0", "1"}, {"1", "1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("applied ") + c.applied + ", file " + c.fileWhenOpened);
    // The clock goes back to 10:00:10 because the previous case left it at 10:01:00.
    platform::SetClock(Moment("10:00:10"));
    WriteSettings({{"ssact", "0"}, {"vsbm", c.applied}});
    WriteEveryday({{"10:01", "10:01", "Tea"}});
    frmMain& f = Open();
    Set("vsbm", c.fileWhenOpened);
    // The menu's signal is emitted directly, so the check mark is reread from the file without
    // popping the menu up.
    emit f.Tray->mnuMenu->aboutToShow();
    const bool shown = f.Tray->mnuSpeekBM->isChecked();
    EXPECT_EQ(shown, QString(c.fileWhenOpened) == "1");
    platform::SetClock(Moment("10:01:00"));
    f.Timer1_Tick();
    ASSERT_EQ(MessageFields().value(13), "Tea");
    EXPECT_EQ(f.Timer8.isActive(), shown) << "the speech timer follows the check mark";
    // m.rdf is removed so the next case's check reads a message written in that case.
    QFile::remove(folder->file("m.rdf"));
  }
}

}  // namespace
