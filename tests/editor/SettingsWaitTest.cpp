// While another program stopped amid its settings write keeps the settings file, " Stand by " and a
// close of the Editor wait for it once without holding the window up, and say what was not saved.
#include <QElapsedTimer>

#include "common/ChangeSignal.h"
#include "editor/XPButton.h"
#include "tests/editor/EditorWindowFixture.h"
#include "tests/support/SettingsHeld.h"

namespace {

using SettingsWait = EditorWindow;

// A stopped writer keeps the settings file held while a button is clicked. During the wait, the
// window must stay visible and enabled and still take typed keys.
TEST_F(SettingsWait, StandByAndCanselWaitOnceWithTheWindowLive) {
  constexpr int kLimit = harness::SettingsHeld::kLimitMs;
  const struct {
    const char* name;
    int button;  // " Stand by " or "Cansel"
    bool letsGo;
    const char* lost;
  } cases[] = {
      {"Stand by", 0, false, "The records were saved, but Tavrino could not be told"},
      {"Stand by, the file let go meanwhile", 0, true, nullptr},
      {"Cansel", 1, false, "The window positions were not saved."},
      {"Cansel, the file let go meanwhile", 1, true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round starts without the list file, with ediset at "0" and lpo at "?". That way a
    // rewritten lpo shows that this round saved the positions.
    QFile::remove(dir.filePath("list0.rdf"));
    WriteIni("ediset", "0");
    WriteIni("lpo", "?");
    Open();
    Times("07:00", "08:00");
    Message("Call");
    Add();
    // Clearing the boxes here means only a box raised during the wait is counted below.
    boxes.clear();
    // This copy is kept so the file can be shown unchanged byte for byte when the holder never
    // lets go.
    const QByteArray stored = ReadFile("Brovik_Studio.INI");
    harness::SettingsHeld held(dir.path());
    ASSERT_TRUE(held.Stopped());
    const harness::Waited w = harness::WaitLive(
        [&] { QTest::mouseClick(form->btnn[c.button], Qt::LeftButton); }, [&] { return !form->isVisible(); },
        4 * kLimit, [&] {
          EXPECT_TRUE(form->isVisible() && form->isEnabled());
          // The box is emptied first, so the comparison sees only the keys typed during the wait.
          form->Text1->clear();
          form->Text1->setFocus();
          QTest::keyClicks(form->Text1, " more");
          EXPECT_EQ(form->Text1->toPlainText(), " more") << "keys typed meanwhile reach the box";
          if (c.letsGo) held.LetGo();
        });
    ASSERT_TRUE(w.ended);
    harness::ExpectStayedLive(w);
    // Only " Stand by " writes the records. "Cansel" closes the window without writing them.
    const bool saved = c.button == 0;
    EXPECT_EQ(ReadFile("list0.rdf").contains("Call"), saved);
    if (c.letsGo) {
      harness::ExpectEndedOnceFree(w);
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(ReadIni("ediset"), saved ? common::ediset::kRecordsSaved : common::ediset::kViewClosed);
      EXPECT_NE(ReadIni("lpo"), "?");
      continue;
    }
    EXPECT_EQ(ReadFile("Brovik_Studio.INI"), stored);
    ASSERT_EQ(boxes.size(), 1u);
    const QString said = boxes[0].text;
    harness::ExpectToldHeld(w, kLimit, said, SettingsFile, c.lost);
    EXPECT_TRUE(said.endsWith(common::kPositionsNotSaved)) << said.toStdString();
  }
}

}  // namespace
