// The change signal: the two polls, the compare-and-set resets and the reload after a settings change.
#include <signal.h>

#include <QFile>
#include <QTest>

#include "common/ChangeSignal.h"
#include "common/INIFunctions.h"
#include "dayview/cal.h"
#include "platform/closeprogram.h"
#include "tests/tavrino/TavrinoFixture.h"

namespace {

class ChangeSignal : public TavrinoFixture {};

TEST_F(ChangeSignal, ViewClosedIsWrittenOnlyWhereNothingWaits) {
  struct Case {
    QString before, after;
  } cases[] = {{"0", "3"}, {"3", "3"}, {"<missing>", "3"}, {"1", "1"}, {"2", "2"}, {"4", "4"}, {"5", "5"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before.toStdString());
    WriteSettings({{"ediset", c.before}});
    common::WriteViewClosed();
    EXPECT_EQ(Setting("ediset"), c.after);
  }
}

TEST_F(ChangeSignal, ResetKeepsAValueWrittenAfterTheRead) {
  Set("ediset", "2");  // written by another program after the poll read "1"
  EXPECT_FALSE(common::ResetChangeSignal("1"));
  EXPECT_EQ(Setting("ediset"), "2");
  EXPECT_TRUE(common::ResetChangeSignal("2"));
  EXPECT_EQ(Setting("ediset"), "0");
}

TEST_F(ChangeSignal, ThreeSecondPollActsOnItsOwnValues) {
  struct Case {
    QString value, left;
    bool polling;
    int interval;  // the message interval afterwards: "1" applies interval1 = 5
  } cases[] = {{"1", "0", true, 5000}, {"2", "0", false, 3000}, {"3", "0", false, 3000},
               {"4", "4", true, 3000}, {"5", "5", true, 3000},  {"x", "x", true, 3000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.toStdString());
    frmMain& f = Open();
    f.Timer6.start();
    Set("interval1", "5");
    Set("ediset", c.value);
    f.Timer6_Tick();
    EXPECT_EQ(Setting("ediset"), c.left);
    EXPECT_EQ(f.Timer6.isActive(), c.polling);
    EXPECT_EQ(f.Engine().MessageInterval(), c.interval);
    form.reset();
    WriteSettings();
  }
}

// A close or a save ends the 3-second poll only when no program that may still save is left: the
// close of one sibling must not end the wait for the Editor, Notebook or Calmoro still in use.
TEST_F(ChangeSignal, ThreeSecondPollOutlivesACloseOrASaveWhileAProgramThatSavesRuns) {
  struct Case {
    const char* running;  // "" none
    QString value;
    bool polling;
  } cases[] = {{"Editor", "3", true},    {"Notebook", "3", true}, {"Calmoro", "2", true},
               {"Vistrel", "3", false},  // shows only, never saves
               {"", "2", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.running << " " << c.value.toStdString());
    std::unique_ptr<harness::Program> sibling;
    if (*c.running) {
      UseRealProgram(c.running);
      sibling = std::make_unique<harness::Program>(*folder, c.running);
      ASSERT_TRUE(sibling->waitUntilReady());
    }
    frmMain& f = Open();
    f.Timer6.start();
    Set("ediset", c.value);
    f.Timer6_Tick();
    EXPECT_EQ(Setting("ediset"), "0");
    EXPECT_EQ(f.Timer6.isActive(), c.polling);
    if (c.polling) {  // that program's settings Save still reaches Tavrino
      Set("interval1", "5");
      Set("ediset", "1");
      f.Timer6_Tick();
      EXPECT_EQ(f.Engine().MessageInterval(), 5000);
    }
    form.reset();
    sibling.reset();
    WriteSettings();
  }
}

TEST_F(ChangeSignal, RecordsSavedReloadsTodayAndFiresTheNewRecord) {
  frmMain& f = Open();
  EXPECT_TRUE(f.Engine().TodayList().isEmpty());
  QTest::mouseClick(f.btn[0], Qt::LeftButton);  // "(Add  Edit)" starts the 3-second poll
  ASSERT_TRUE(f.Timer6.isActive());
  WriteEveryday({{"10:00", "10:00", "Added in the Editor"}});
  Set("ediset", "2");
  f.Timer6_Tick();
  EXPECT_EQ(f.Engine().TodayList().size(), 1);
  EXPECT_EQ(MessageFields().value(13), "Added in the Editor");
  EXPECT_EQ(f.List[1]->topLevelItemCount(), 1);
}

TEST_F(ChangeSignal, OneSecondPollShowsTheWindowsOnSetsAnswer) {
  struct Case {
    QString value;
    bool shown, sweep, polling;
  } cases[] = {{"4", true, true, false}, {"5", true, false, false}, {"1", false, false, true}, {"3", false, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.toStdString());
    frmMain& f = Open();
    f.mnuSett->trigger();
    ASSERT_TRUE(f.Timer10.isActive());
    ASSERT_TRUE(f.isHidden());
    Set("interval1", "1");
    Set("ediset", c.value);
    f.Timer10_Tick();
    EXPECT_EQ(f.isVisible(), c.shown);
    EXPECT_EQ(f.Calendar->isVisible(), c.shown);
    EXPECT_EQ(f.Tp.isActive(), c.sweep);
    EXPECT_EQ(f.prog1->isVisible(), c.sweep);
    EXPECT_EQ(f.Timer10.isActive(), c.polling);
    EXPECT_EQ(Setting("ediset"), c.shown ? "0" : c.value);
    EXPECT_EQ(f.Engine().MessageInterval(), c.value == "4" ? 1000 : 3000);
    form.reset();
    WriteSettings();
  }
}

// Where not even the settings file may be written, Set cannot give its answer: once Set has ended,
// the windows come back as after its Cancel. While Set runs they stay hidden, and so they do where
// the file could have taken an answer (Esc in Set gives none, see above).
TEST_F(ChangeSignal, WindowsComeBackOnceSetEndedUnableToAnswer) {
  UseRealProgram("Set");
  frmMain& f = Open();
  f.mnuSett->trigger();
  ASSERT_TRUE(harness::WaitUntil([&] { return Ready("Set"); }, 10000));
  const auto open = QFile::permissions(folder->path());
  QFile::setPermissions(folder->file("Brovik_Studio.INI"), QFile::ReadOwner);
  QFile::setPermissions(folder->path(), QFile::ReadOwner | QFile::ExeOwner);
  {
    const harness::ObeyFilePermissions asAUser;
    f.Timer10_Tick();
    EXPECT_TRUE(f.isHidden()) << "Set still runs";
    for (pid_t pid : platform::ProcessesRunning(folder->file("Set"))) ::kill(pid, SIGTERM);
    EXPECT_TRUE(harness::WaitUntil([&] { return !Runs("Set"); }));
    f.Timer10_Tick();
  }
  QFile::setPermissions(folder->path(), open);
  QFile::setPermissions(folder->file("Brovik_Studio.INI"), QFile::ReadOwner | QFile::WriteOwner);
  EXPECT_TRUE(f.isVisible());
  EXPECT_TRUE(f.Calendar->isVisible());
  EXPECT_FALSE(f.Timer10.isActive());
}

// Before each apply the record of the current minute is changed: a reload of today fires it at once,
// and "m.rdf" shows whether one happened.
class Reload : public TavrinoFixture {
 protected:
  bool AppliedAndReloaded(std::initializer_list<std::pair<QString, QString>> changes) {
    QFile::remove(folder->file("m.rdf"));
    WriteEveryday({{"10:00", "10:00", "Due now, changed " + QString::number(++saves_)}});
    for (const auto& [k, v] : changes) Set(k, v);
    Set("ediset", "1");
    form->Timer6_Tick();
    return folder->exists("m.rdf");
  }
  int saves_ = 0;
};

TEST_F(Reload, OnlyDayChoosingChangesReloadToday) {
  struct Case {
    const char* name;
    std::initializer_list<std::pair<QString, QString>> changes;
    bool reloads;
  } cases[] = {
      {"colours", {{"fcre", "255"}, {"lbgc", "0"}, {"hidee", "1"}}, false},
      {"weekend as 05", {{"w2", "05"}}, false},
      {"weekend day", {{"w1", "1"}}, true},
      {"vacation day as 01", {{"dd(0)", "01"}}, true},
      {"vacation flag", {{"chch", "0,1,0,0,0,0"}}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteSettings({{"w2", "5"}});  // Thursday; the day is a Saturday
    WriteEveryday({{"10:00", "10:00", "Due now"}});
    frmMain& f = Open();
    f.Timer6.start();
    EXPECT_EQ(AppliedAndReloaded(c.changes), c.reloads);
    EXPECT_FALSE(AppliedAndReloaded({})) << "a second apply of the same file";
    form.reset();
  }
}

TEST_F(Reload, WeekendAndVacationChangedTogetherReloadOnce) {
  WriteEveryday({{"10:00", "10:00", "Due now"}});
  Open();
  EXPECT_TRUE(AppliedAndReloaded({{"w1", "2"}, {"mm(1)", "5"}}));
  EXPECT_FALSE(AppliedAndReloaded({{"fcre", "65280"}}));
}

TEST_F(Reload, TodaysWeekendDayDropsTheEverydayRecords) {
  WriteEveryday({{"11:00", "11:00", "Later today"}});
  frmMain& f = Open();
  ASSERT_EQ(f.Engine().TodayList().size(), 1);
  AppliedAndReloaded({{"w3", "7"}});  // 2024-03-16 is a Saturday
  EXPECT_TRUE(f.Engine().TodayList().isEmpty());
}

}  // namespace
