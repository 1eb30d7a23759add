// Every program that follows today moves to the new day within a minute of a jump of the clock over
// midnight (sleep at 23:59, resume at 00:05), not only when it sees the minute 00:00.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <memory>

#include "common/DefaultSettings.h"
#include "common/INIFunctions.h"
#include "dayview/frmMain.h"
#include "monthview/frmMain.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "scheduler/frmMain.h"
#include "tests/support/Harness.h"

namespace {

const QDateTime kBefore(QDate(2024, 3, 31), QTime(23, 59, 30));  // a Sunday, the last of its month
const QDateTime kAfter(QDate(2024, 4, 1), QTime(0, 5, 0));

// A program window in the test's folder: opened at kBefore, then its clock timer ticks.
struct Program {
  std::function<void()> open;
  std::function<void()> tick;
  std::function<QString()> dayShown;  // what the window shows of the day it follows
  std::function<void()> close;
};

struct Case {
  const char* name;
  Program (*make)();
  QString before, after;
};

// Tavrino's Actions window and Notebook's main window: loaded, activated, a clock tick, then the
// start-up timer, as at a real start.
template <typename Form>
Program DayWindow(void (*afterLoad)(Form&)) {
  auto form = std::make_shared<std::unique_ptr<Form>>();
  return {[form, afterLoad] {
            *form = std::make_unique<Form>();
            (*form)->Form_Load();
            afterLoad(**form);
            (*form)->Form_Activate();
            (*form)->Timer1_Tick();
            (*form)->Timer2_Tick();
          },
          [form] { (*form)->Timer1_Tick(); },
          [form] { return (*form)->Label[3]->text() + " rows " + QString::number((*form)->List[1]->topLevelItemCount()); },
          [form] { form->reset(); }};
}

Program Tavrino() {
  return DayWindow<tavrino::frmMain>([](tavrino::frmMain&) {});
}

Program Notebook() {
  return DayWindow<notebook::frmMain>([](notebook::frmMain& form) { form.ShowBoth(); });
}

Program Calmoro() {
  auto form = std::make_shared<std::unique_ptr<monthview::frmMain>>();
  return {[form] {
            *form = std::make_unique<monthview::frmMain>();
            (*form)->ShowWindows();
            (*form)->Form_Activate();
            (*form)->Timer2_Timer();
          },
          // Its own 10 ms clock timer; on a loaded machine it may come late.
          [form] {
            QTest::qWaitFor([&] { return (*form)->L0->text() == platform::Now().toString("hh:mm"); }, 5000);
          },
          [form] { return (*form)->butt[0]->text() + " rows " + QString::number((*form)->List[12]->topLevelItemCount()); },
          [form] { form->reset(); }};
}

class DayChange : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    folder = std::make_unique<harness::ProgramFolder>();
    for (const char* p : {"m", "m2", "Editor", "Set", "Notebook", "Calmoro", "Vistrel"}) folder->replaceWithRecorder(p);
    platform::SetProgramFolder(folder->path());
    common::SetSettingsFileFromProgramFolder();
    platform::SetMsgBoxAnswerer([this](const platform::MsgBoxCall& call) {
      boxes << call.text;
      return QMessageBox::Ok;
    });
    QByteArray settings = "[Settings]\r\n";
    for (const auto& d : common::DefaultSettings()) settings += QByteArray(d.key) + "=" + QByteArray(d.value) + "\r\n";
    folder->writeFile("Brovik_Studio.INI", settings);
    // One record of the new day only, in the action and in the message-time list of Special days.
    folder->writeFile("list8.rdf", "20240401100010:00*%*shm11new day*%*\r\n");
    folder->writeFile("list8r.rdf", "202404011000*%*11new day*%*\r\n");
    platform::SetClock(kBefore);
  }
  void TearDown() override {
    platform::SetMsgBoxAnswerer({});
    platform::ReleaseClock();
  }
  std::unique_ptr<harness::ProgramFolder> folder;
  QStringList boxes;
};

TEST_P(DayChange, AJumpOverMidnightMovesTheProgramToTheNewDay) {
  Program program = GetParam().make();
  program.open();
  program.tick();
  EXPECT_EQ(program.dayShown().toStdString(), GetParam().before.toStdString());
  platform::SetClock(kAfter);
  for (int i = 0; i < 5; ++i) {  // one second of the clock timer
    program.tick();
    platform::AdvanceClock(200);
  }
  EXPECT_EQ(program.dayShown().toStdString(), GetParam().after.toStdString());
  program.close();
}

INSTANTIATE_TEST_SUITE_P(Programs, DayChange,
                         ::testing::Values(Case{"Tavrino", Tavrino, "20240331 rows 0", "20240401 rows 1"},
                                           Case{"Notebook", Notebook, "20240331 rows 0", "20240401 rows 1"},
                                           Case{"Calmoro", Calmoro, "March rows 0", "April rows 1"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
