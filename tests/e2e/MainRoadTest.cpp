// The main road across programs: a record entered and saved in the Editor is loaded by the real
// Tavrino and shown at its minute through the message window.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPointer>
#include <QTest>

#include "common/INIFunctions.h"
#include "editor/XPButton.h"
#include "editor/frmMain.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "tests/support/Harness.h"

using editor::frmMain;

namespace {
using harness::Program;
using harness::ProgramFolder;
using harness::WaitUntil;

// Monday 10 March 2025 at 10:00:40; each clock in these tests comes from it: the Editor's clock in
// SetUp, Tavrino's start at 10:00:50 and the Tuesday start one day later.
const QDateTime kMonday(QDate(2025, 3, 10), QTime(10, 0, 40));

class MainRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    // Tavrino is started at a chosen clock time through the faketime library, so without it the
    // test is skipped rather than failed.
    if (harness::FakeTimeLibrary().isEmpty()) GTEST_SKIP() << "faketime is not installed";
    // These programs are replaced with recorders, so a start shows up in folder.started() instead
    // of running them.
    for (const char* p : {"m", "m2", "Halvane"}) folder.replaceWithRecorder(p);
    folder.writeSettings({{"DIS", "1"}, {"ssact", "0"}, {"ediset", "0"}});
    platform::SetProgramFolder(folder.path());
    common::SetSettingsFileFromProgramFolder();
    platform::SetClock(kMonday);
    // Every box is recorded and answered Ok, so none blocks the test; the first test expects none
    // at all.
    platform::SetMsgBoxAnswerer([this](const platform::MsgBoxCall& call) {
      boxes << call.text;
      return QMessageBox::Ok;
    });
  }
  void TearDown() override {
    // The answerer captures this, so it is cleared before the fixture goes away.
    platform::SetMsgBoxAnswerer({});
    platform::ReleaseClock();
    platform::SetProgramFolder({});
  }

  // Enters one record in the Editor as a person would and presses " Stand by ".
  void EnterAndSave(int kind, const QString& action, const QString& message, const QString& text) {
    QPointer<frmMain> form = new frmMain;
    form->show();
    form->pActiv();
    form->Timer2_Timer();
    form->cboDate->setCurrentIndex(kind);
    // Times must be "HH:MM": "10:01" gives hour "10" by left(2) and minute "01" by mid(3).
    form->cboHour->setCurrentText(action.left(2));
    form->cboMinute->setCurrentText(action.mid(3));
    form->cboHour2->setCurrentText(message.left(2));
    form->cboMinute2->setCurrentText(message.mid(3));
    form->Text1->setFocus();
    QTest::keyClicks(form->Text1, text);
    QTest::mouseClick(form->btn[0], Qt::LeftButton);
    QTest::mouseClick(form->btnn[0], Qt::LeftButton);
    // The QPointer turns null if the form deletes itself, in which case the delete below gets a
    // null pointer and does nothing.
    ASSERT_TRUE(WaitUntil([&] { return !form || !form->isVisible(); }, 3000));
    delete form.data();
  }

  ProgramFolder folder;
  QStringList boxes;
};

TEST_F(MainRoad, ASavedRecordIsShownAtItsMinute) {
  EnterAndSave(/*Everyday*/ 0, "10:01", "10:15", "Water the plants");
  ASSERT_TRUE(boxes.isEmpty()) << boxes.join(" | ").toStdString();
  EXPECT_EQ(folder.setting("ediset"), "2");

  Program tavrino(folder, "Tavrino", kMonday.addSecs(10));  // 10:00:50, room for a slow start
  ASSERT_TRUE(tavrino.waitUntilReady());
  EXPECT_FALSE(folder.exists("m.rdf")) << "nothing before its minute";
  ASSERT_TRUE(WaitUntil([&] { return !folder.started().isEmpty(); }, 25000));
  // The file's last two characters are dropped and the rest is split on "*%*" into 14 fields:
  // message time first, text last.
  const QStringList fields = QString::fromUtf8(folder.readFile("m.rdf")).chopped(2).split("*%*");
  ASSERT_EQ(fields.size(), 14);
  EXPECT_EQ(fields[0], "10:15");
  EXPECT_EQ(fields[13], "Water the plants");
  EXPECT_EQ(folder.started(), QStringList{"m2"});
  EXPECT_TRUE(tavrino.running());
}

TEST_F(MainRoad, AMondayRecordIsNotShownOnOtherDays) {
  EnterAndSave(/*Monday*/ 1, "10:01", "10:01", "Only on Mondays");
  Program tavrino(folder, "Tavrino", kMonday.addDays(1).addSecs(18));  // a Tuesday, 10:00:58
  ASSERT_TRUE(tavrino.waitUntilReady());
  // From 10:00:58 this runs to about 10:01:01.5, past the record's minute.
  QTest::qWait(3500);  // past 10:01
  EXPECT_FALSE(folder.exists("m.rdf"));
  EXPECT_TRUE(folder.started().isEmpty());
}

}  // namespace
