// The change signal: the compare-and-set writes, Tavrino acting on every value as it is written,
// whoever wrote it, and the reload after a settings change.
#include <signal.h>
#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "common/ChangeSignal.h"
#include "common/INIFunctions.h"
#include "dayview/cal.h"
#include "platform/closeprogram.h"
#include "platform/filewatch.h"
#include "tests/tavrino/TavrinoFixture.h"

namespace {

class ChangeSignal : public TavrinoFixture {
 protected:
  // The value as the programs write it (a new file renamed over the settings file), or written into
  // the file in place, as a folder that refuses a temporary file gets it.
  void Write(const QString& value, bool inPlace) {
    if (!inPlace) return Set("ediset", value);
    QString text = QString::fromUtf8(folder->readFile("Brovik_Studio.INI"));
    text.replace(QRegularExpression("ediset=[^\r\n]*"), "ediset=" + value);
    folder->writeFile("Brovik_Studio.INI", text.toUtf8());
  }
  // The kernel queues the watch's word in the write itself: one pass of the event loop hands it on.
  static void Deliver() { QCoreApplication::processEvents(); }
  ino_t SettingsFileIdentity() const {
    struct stat st {};
    ::stat(QFile::encodeName(folder->file("Brovik_Studio.INI")).constData(), &st);
    return st.st_ino;
  }
};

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
  Set("ediset", "2");  // written by another program after Tavrino read "1"
  EXPECT_FALSE(common::ResetChangeSignal("1"));
  EXPECT_EQ(Setting("ediset"), "2");
  EXPECT_TRUE(common::ResetChangeSignal("2"));
  EXPECT_EQ(Setting("ediset"), "0");
}

// No program has to be started by Tavrino for it to hear: every value is taken as it is written,
// by a rename or in place. "1" and "4" apply the settings, "2" loads today again (and fires the
// record of this minute), "3" only resets; anything else is left alone.
TEST_F(ChangeSignal, EveryValueIsActedOnAsItIsWritten) {
  struct Case {
    QString value, left;
    int interval;  // the message interval afterwards: an apply takes interval1 = 5
    bool reloaded;
  } cases[] = {{"1", "0", 5000, false}, {"2", "0", 3000, true},  {"3", "0", 3000, false},
               {"4", "0", 5000, false}, {"5", "0", 3000, false}, {"x", "x", 3000, false}};
  for (bool inPlace : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.value.toStdString() << (inPlace ? " in place" : " renamed"));
      frmMain& f = Open();
      EXPECT_FALSE(f.Timer6.isActive()) << "waiting reads nothing";
      WriteEveryday({{"10:00", "10:00", "Added meanwhile"}});
      Set("interval1", "5");
      Write(c.value, inPlace);
      if (c.left == "0") {
        EXPECT_TRUE(harness::WaitUntil([&] { return Setting("ediset") == "0"; }, 5000));
      }
      Deliver();
      EXPECT_EQ(Setting("ediset"), c.left);
      EXPECT_EQ(f.Engine().MessageInterval(), c.interval);
      EXPECT_EQ(MessageFields().value(13) == "Added meanwhile", c.reloaded);
      EXPECT_EQ(f.List[1]->topLevelItemCount(), c.reloaded ? 1 : 0);
      EXPECT_TRUE(f.isHidden()) << "only Set started from the menu shows the windows again";
      form.reset();
      QFile::remove(folder->file("m.rdf"));
      QFile::remove(folder->file("list0.rdf"));
      WriteSettings();
    }
  }
}

// Set's answer shows the windows again only when Tavrino started Set and hid them for it; "1" or
// "3" meanwhile (or Esc in Set, which writes nothing) keep it waiting for the answer.
TEST_F(ChangeSignal, SetsAnswerShowsTheWindowsOnlyWhereTavrinoStartedSet) {
  struct Case {
    bool fromTheMenu;
    QString value;
    bool shown, sweep, waits;
  } cases[] = {{true, "4", true, true, false},    {true, "5", true, false, false}, {true, "1", false, false, true},
               {true, "3", false, false, true},   {false, "4", false, false, false},
               {false, "5", false, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value.toStdString() << (c.fromTheMenu ? " from the menu" : " by hand"));
    frmMain& f = Open();
    if (c.fromTheMenu) {
      f.mnuSett->trigger();
      ASSERT_TRUE(f.WaitsForSet());
    }
    ASSERT_TRUE(f.isHidden());
    Set("interval1", "1");
    Set("ediset", c.value);
    EXPECT_TRUE(harness::WaitUntil([&] { return Setting("ediset") == "0"; }, 5000));
    EXPECT_EQ(f.isVisible(), c.shown);
    EXPECT_EQ(f.Calendar->isVisible(), c.shown);
    EXPECT_EQ(f.Tp.isActive() || f.prog1->value() > 0, c.sweep);
    EXPECT_EQ(f.WaitsForSet(), c.waits);
    EXPECT_EQ(f.Engine().MessageInterval(), c.value == "4" || c.value == "1" ? 1000 : 3000);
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
    f.ReadChangeSignal();
    EXPECT_TRUE(f.isHidden()) << "Set still runs";
    for (pid_t pid : platform::ProcessesRunning(folder->file("Set"))) ::kill(pid, SIGTERM);
    EXPECT_TRUE(harness::WaitUntil([&] { return !Runs("Set"); }));
    f.ReadChangeSignal();
  }
  QFile::setPermissions(folder->path(), open);
  QFile::setPermissions(folder->file("Brovik_Studio.INI"), QFile::ReadOwner | QFile::WriteOwner);
  EXPECT_TRUE(f.isVisible());
  EXPECT_TRUE(f.Calendar->isVisible());
  EXPECT_FALSE(f.Timer6.isActive());
}

// Tavrino's own writes (its reset to "0", the window positions) wake it too, and change nothing more:
// the settings file stays the file they left.
TEST_F(ChangeSignal, TavrinosOwnWritesAreHeardAndEndThere) {
  frmMain& f = Open();
  Set("ediset", "1");
  ASSERT_TRUE(harness::WaitUntil([&] { return Setting("ediset") == "0"; }, 5000));
  f.SavePositions();
  f.Check_MouseUp();
  Deliver();
  const ino_t settled = SettingsFileIdentity();
  for (int i = 0; i < 10; ++i) {
    QTest::qWait(20);
    EXPECT_EQ(SettingsFileIdentity(), settled) << "the file was written again";
  }
}

// A settings file kept in another folder through a link: the programs write the file it names, and
// Tavrino hears them there, and there again once the link names another file.
TEST_F(ChangeSignal, ASettingsFileKeptElsewhereThroughALinkIsHeard) {
  QTemporaryDir dotfiles, moved;
  const QString link = folder->file("Brovik_Studio.INI");
  const QString kept = dotfiles.filePath("tavrino.ini");
  ASSERT_TRUE(QFile::rename(link, kept));
  ASSERT_TRUE(QFile::link(kept, link));
  frmMain& f = Open();
  WriteEveryday({{"10:00", "10:00", "Saved in the Editor"}});
  Set("ediset", "2");
  EXPECT_TRUE(harness::WaitUntil([&] { return Setting("ediset") == "0"; }, 5000)) << "heard and reset";
  EXPECT_EQ(MessageFields().value(13), "Saved in the Editor");
  EXPECT_TRUE(QFileInfo(link).isSymLink());

  ASSERT_TRUE(QFile::copy(kept, moved.filePath("tavrino.ini")));
  ASSERT_TRUE(QFile::remove(link));
  ASSERT_TRUE(QFile::link(moved.filePath("tavrino.ini"), link));
  Deliver();
  Set("interval1", "5");
  Set("ediset", "1");
  EXPECT_TRUE(harness::WaitUntil([&] { return Setting("ediset") == "0"; }, 5000)) << "heard where the link leads now";
  EXPECT_EQ(f.Engine().MessageInterval(), 5000);
  EXPECT_FALSE(f.Timer6.isActive()) << "heard by the watch, not by reading every 3 seconds";
}

// Where the kernel will not watch the folder, Tavrino reads the change signal every 3 seconds.
TEST_F(ChangeSignal, AFolderThatCannotBeWatchedIsReadEveryThreeSeconds) {
  platform::RefuseFileWatches(true);
  frmMain& f = Open();
  platform::RefuseFileWatches(false);
  ASSERT_TRUE(f.Timer6.isActive());
  EXPECT_EQ(f.Timer6.interval(), 3000);
  WriteEveryday({{"10:00", "10:00", "Added in the Editor"}});
  Set("ediset", "2");
  QMetaObject::invokeMethod(&f.Timer6, "timeout");
  EXPECT_EQ(Setting("ediset"), "0");
  EXPECT_EQ(MessageFields().value(13), "Added in the Editor");
  EXPECT_TRUE(f.Timer6.isActive());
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
    EXPECT_TRUE(harness::WaitUntil([&] { return Setting("ediset") == "0"; }, 5000));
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
    Open();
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
