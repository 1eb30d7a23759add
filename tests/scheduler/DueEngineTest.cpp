// The due engine against a simulated clock: firing minute by minute, jumps, the buffer, a new day.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <condition_variable>
#include <limits>
#include <mutex>

#include "EngineSupport.h"

using namespace enginetest;
using scheduler::kAllOver;
using scheduler::RowIcon;

namespace {

// Milliseconds of each send after the moment.
QList<qint64> SentAfter(const Sim& sim, const QDateTime& moment) {
  QList<qint64> out;
  for (const auto& s : sim.sent) out << moment.msecsTo(s.at);
  return out;
}

void ExpectNear(const QList<qint64>& actual, const QList<qint64>& expected, qint64 slack = 250) {
  ASSERT_EQ(actual.size(), expected.size());
  for (int i = 0; i < actual.size(); ++i) {
    EXPECT_GE(actual[i], expected[i]) << "send " << i;
    EXPECT_LE(actual[i], expected[i] + slack) << "send " << i;
  }
}

}  // namespace

TEST(DueEngine, MessageBoxDropsOnlyTheLineBreaksThatEndTheMessage) {
  const struct {
    const char* field;
    const char* shown;
  } cases[] = {
      {"shm11two\r\nlines  \r\n \r\n", "two\r\nlines"},
      {"shm11lone\n", "lone\n"},  // as every other view shows it: only CR LF ends a line
  };
  for (const auto& c : cases) {
    Sim sim(At("2024-03-06 09:59:30.000"));
    sim.Everyday({{"10:0010:00", c.field}});
    sim.RunFor(500);
    sim.engine->LoadTodayRecords();
    EXPECT_EQ(sim.engine->Display().messageBox, c.shown) << c.field;
  }
}

TEST(DueEngine, RecordsOfOneMinuteFollowOneIntervalApart) {
  Sim sim(At("2024-03-06 09:59:30.000"));
  sim.Everyday({{"10:0010:00", "shm11first"}, {"10:0010:05", "shm11second"}, {"10:0010:10", "shm11third"},
                {"10:3010:30", "shm11later"}});
  sim.RunFor(500);
  sim.engine->LoadTodayRecords();
  EXPECT_TRUE(sim.engine->Armed());
  EXPECT_EQ(sim.engine->DueTime(), "10:00");
  EXPECT_EQ(sim.engine->Display().countLine, "3 MESSAGES about this time!!!");
  EXPECT_EQ(sim.engine->Display().status, "When the time is: 10:00 the computer will show a message:");

  sim.RunUntil(At("2024-03-06 10:00:10.000"));
  EXPECT_EQ(sim.SentMessages(), (QStringList{"first", "second", "third"}));
  ExpectNear(SentAfter(sim, At("2024-03-06 10:00:00.000")), {0, 3000, 6000});
  EXPECT_EQ(sim.sent[1].line.value(0), "10:05");
  EXPECT_EQ(sim.sent[0].program, "m2");
  EXPECT_EQ(sim.beeps, 3);
  EXPECT_EQ(sim.engine->DueTime(), "10:30");
  EXPECT_EQ(sim.engine->Display().countLine, "");
}

TEST(DueEngine, ARecordOfTheLoadMinuteFiresAtOnce) {
  Sim sim(At("2024-03-06 10:00:20.000"));
  sim.Everyday({{"10:0010:00", "shm11now"}});
  sim.RunFor(500);
  sim.engine->LoadTodayRecords();
  EXPECT_EQ(sim.SentMessages(), QStringList{"now"});
  sim.RunFor(5000);
  EXPECT_EQ(sim.engine->Display().status, kAllOver);
  EXPECT_EQ(sim.engine->DueTime(), "99:99");
  EXPECT_FALSE(sim.engine->Display().messageBoxVisible);
}

// Waiting wakes the program on the minute, seen or unseen, so a record fires as its minute begins.
// Where the kernel would not tell it of a clock set by hand, it wakes once a second.
TEST(DueEngine, TheClockWakesOnTheMinuteAndOnceASecondOnlyWhereAClockSetGoesUntold) {
  const struct {
    bool noticed;
    int mostTicks;  // from 09:58:00.75 to the minute 10:00
  } cases[] = {{true, 2}, {false, 2 * 60 + 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.noticed ? "noticed" : "untold");
    Sim sim(At("2024-03-06 09:58:00.250"));
    sim.clockSetNoticed = c.noticed;
    sim.Everyday({{"10:0010:00", "shm11ten"}});
    sim.RunFor(500);
    sim.engine->LoadTodayRecords();
    sim.clockTicks = 0;
    sim.RunUntil(At("2024-03-06 09:59:59.990"));
    EXPECT_TRUE(sim.sent.isEmpty());
    EXPECT_LE(sim.clockTicks, c.mostTicks) << "five ticks a second would be 600";
    sim.RunFor(20);
    EXPECT_EQ(sim.SentMessages(), QStringList{"ten"});
    ExpectNear(SentAfter(sim, At("2024-03-06 10:00:00.000")), {0}, 20);
  }
}

// A clock moved without a word from the kernel (a faked clock) is seen at the next minute, or at the
// next step of the engine if one comes first: after a jump forward the records of the minutes it
// reaches still fire at their minutes, after a jump back those from the new minute on fire again,
// also when the jump came while the step to the next record waited. The clock wakes no more than
// once a minute for it.
TEST(DueEngine, AClockThatJumpsUntoldIsSeenWithinAMinute) {
  const struct {
    const char* name;
    const char* from;
    const char* to;
    QStringList sent;  // by 10:21
  } cases[] = {
      {"forward", "2024-03-06 10:00:50.000", "2024-03-06 10:13:50.000", {"ten", "quarter", "twenty"}},
      {"back", "2024-03-06 10:00:50.000", "2024-03-06 09:58:50.000", {"ten", "ten", "quarter", "twenty"}},
      {"back, a message just sent", "2024-03-06 10:00:01.000", "2024-03-06 09:58:50.000",
       {"ten", "ten", "quarter", "twenty"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sim sim(At("2024-03-06 09:59:50.000"));
    sim.Everyday({{"10:0010:00", "shm11ten"}, {"10:1510:15", "shm11quarter"}, {"10:2010:20", "shm11twenty"}});
    sim.RunFor(500);
    sim.engine->LoadTodayRecords();
    sim.RunUntil(At(c.from));
    sim.clockTicks = 0;
    sim.JumpTo(At(c.to), /*told=*/false);
    sim.RunUntil(At("2024-03-06 10:21:00.000"));
    EXPECT_EQ(sim.SentMessages().join(" | ").toStdString(), c.sent.join(" | ").toStdString());
    ExpectNear({At("2024-03-06 10:20:00.000").msecsTo(sim.sent.last().at)}, {0}, 20);
    EXPECT_LE(sim.clockTicks, 24) << "a tick a minute";
  }
}

TEST(DueEngine, SleepSkipsTheMissedMinutes) {
  Sim sim(At("2024-03-06 09:58:00.000"));
  sim.Everyday({{"10:0010:00", "shm11ten"}, {"10:1510:15", "shm11quarter"}, {"10:3010:30", "shm11half"}});
  sim.RunFor(500);
  sim.engine->LoadTodayRecords();
  sim.RunFor(1000);
  sim.JumpTo(At("2024-03-06 10:20:00.000"));
  sim.RunFor(1000);
  EXPECT_TRUE(sim.sent.isEmpty());
  EXPECT_EQ(sim.engine->DueTime(), "10:30");
  sim.RunUntil(At("2024-03-06 10:30:05.000"));
  EXPECT_EQ(sim.SentMessages(), QStringList{"half"});
}

TEST(DueEngine, ClockSetBackFiresTheRecordsAgain) {
  Sim sim(At("2024-03-06 10:20:10.000"));
  sim.Everyday({{"09:5009:50", "shm11a"}, {"10:0010:00", "shm11b"}, {"10:1510:15", "shm11c"}});
  sim.RunFor(500);
  sim.engine->LoadTodayRecords();
  EXPECT_EQ(sim.engine->Display().status, kAllOver);
  sim.JumpTo(At("2024-03-06 09:50:00.000"));
  sim.RunUntil(At("2024-03-06 10:15:05.000"));
  EXPECT_EQ(sim.SentMessages(), (QStringList{"a", "b", "c"}));
}

TEST(DueEngine, LateInTheMinuteRecordsGoThroughTheBuffer) {
  Sim sim(At("2024-03-06 10:00:55.000"));
  sim.Everyday({{"10:0010:00", "shm11one"}, {"10:0010:00", "shm11two"}});
  sim.RunFor(200);
  const QDateTime loaded = platform::Now();
  sim.engine->LoadTodayRecords();
  EXPECT_EQ(sim.engine->BufferedCount(), 2);
  EXPECT_EQ(sim.engine->Display().status, scheduler::kBufferBanner);
  EXPECT_TRUE(sim.sent.isEmpty());
  sim.RunFor(10000);
  EXPECT_EQ(sim.SentMessages(), (QStringList{"one", "two"}));
  ExpectNear(SentAfter(sim, loaded), {50, 3050}, 20);
  EXPECT_EQ(sim.engine->BufferedCount(), 0);
  EXPECT_FALSE(sim.drain.active);
  EXPECT_EQ(sim.engine->Display().status, kAllOver);
  EXPECT_EQ(sim.engine->Timeline()[0].icon, RowIcon::Other);
}

TEST(DueEngine, ARecordOfTheNextMinuteWaitsBehindTheBuffer) {
  Sim sim(At("2024-03-06 10:00:55.000"));
  sim.engine->ApplyInterval("5");
  sim.Everyday({{"10:0010:00", "shm11a"}, {"10:0010:00", "shm11b"}, {"10:0010:00", "shm11c"},
                {"10:0110:01", "shm11next"}});
  sim.RunFor(200);
  sim.engine->LoadTodayRecords();
  sim.RunUntil(At("2024-03-06 10:01:30.000"));
  EXPECT_EQ(sim.SentMessages(), (QStringList{"a", "b", "c", "next"}));
  EXPECT_GE(At("2024-03-06 10:01:10.000").msecsTo(sim.sent[3].at), 0);
  EXPECT_EQ(sim.engine->Display().status, kAllOver);
}

TEST(DueEngine, NewDayAtMidnightLoadsTheNextDay) {
  Sim sim(At("2024-03-06 23:58:50.000"));
  sim.Everyday({{"00:0000:00", "shm11midnight"}, {"23:5923:59", "shm11late"}});
  sim.RunFor(500);
  sim.engine->LoadTodayRecords();
  EXPECT_EQ(sim.engine->WeekdayLabel(), "4");
  sim.RunUntil(At("2024-03-07 00:00:10.000"));
  EXPECT_EQ(sim.SentMessages(), (QStringList{"late", "midnight"}));
  EXPECT_EQ(sim.engine->WeekdayLabel(), "5");
  EXPECT_EQ(sim.engine->DateKeyLabel(), "20240307");
  EXPECT_EQ(sim.engine->DueTime(), "23:59");
}

TEST(DueEngine, WhileStoppedNothingIsSentButThePointerMovesOn) {
  Sim sim(At("2024-03-06 09:59:50.000"));
  sim.engine->SetActState("1");
  sim.SpeakBaseMessages();
  sim.Everyday({{"10:0010:00", "shm11a"}, {"10:0010:00", "shm11b"}, {"10:0510:05", "shm11c"}});
  sim.RunFor(500);
  sim.engine->LoadTodayRecords();
  sim.RunUntil(At("2024-03-06 10:00:10.000"));
  EXPECT_TRUE(sim.sent.isEmpty());
  EXPECT_FALSE(QFile::exists(sim.dir.filePath("m.rdf")));
  EXPECT_EQ(sim.beeps, 0);
  EXPECT_TRUE(sim.said.isEmpty());
  EXPECT_EQ(sim.engine->DueTime(), "10:05");
  sim.engine->SetActState("0");
  sim.RunUntil(At("2024-03-06 10:05:05.000"));
  EXPECT_EQ(sim.SentMessages(), QStringList{"c"});
}

TEST(DueEngine, EachMessageSentIsSpokenOnce) {
  Sim sim(At("2024-03-06 10:00:55.000"));
  sim.SpeakBaseMessages("minutes");
  sim.Everyday({{"10:0010:05", "shm11  tea  "}, {"10:0010:06", "shm11cake"}});
  sim.RunFor(200);
  sim.engine->LoadTodayRecords();
  sim.RunFor(8000);
  EXPECT_EQ(sim.said, (QStringList{" 10   5 minutes  ", "tea", " 10   6 minutes  ", "cake"}));
}

// A speech engine that hangs (each message takes far longer than the minutes between them)
// holds back no message and no tick: every record still fires at its minute, and once the engine
// answers again the messages not yet too old are spoken in turn.
TEST(DueEngine, AHungVoiceDelaysNoMessage) {
  struct Gate {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
  };
  auto gate = std::make_shared<Gate>();
  class HungVoice : public platform::Voice {
   public:
    HungVoice(std::shared_ptr<Gate> gate, QStringList* said, std::mutex* saidMutex)
        : gate_(std::move(gate)), said_(said), saidMutex_(saidMutex) {}
    void Speak(const QString& text) override {
      const std::lock_guard lock(*saidMutex_);
      *said_ << text;
    }
    // Without the gate opened, as long as the test may take: a fault shows as time, not as a hang.
    void WaitUntilDone() override {
      std::unique_lock lock(gate_->mutex);
      gate_->opened.wait_for(lock, std::chrono::seconds(20), [&] { return gate_->open; });
    }

   private:
    std::shared_ptr<Gate> gate_;
    QStringList* said_;
    std::mutex* saidMutex_;
  };
  QStringList said;
  std::mutex saidMutex;
  Sim sim(At("2024-03-06 09:59:50.000"));
  sim.engine = nullptr;
  scheduler::EnginePorts ports;
  ports.spacing = &sim.spacing;
  ports.drain = &sim.drain;
  ports.speech = &sim.speech;
  ports.measurer = &sim.measurer;
  ports.folder = sim.dir.path();
  ports.screenHeight = [] { return 12000; };
  ports.beep = [] {};
  ports.startProgram = [&sim](const QString& name) {
    sim.sent.append({platform::Now().toUTC(), name, {}, {}});
    return true;
  };
  ports.makeVoice = [&] { return std::make_unique<HungVoice>(gate, &said, &saidMutex); };
  ports.speakBase = [] { return true; };
  sim.engine = std::make_unique<scheduler::DueEngine>(ports);
  sim.engine->ApplyInterval("3");
  sim.engine->Start();
  sim.waitForSpeech = false;
  sim.Everyday({{"10:0010:00", "shm11a"}, {"10:0010:00", "shm11b"}, {"10:0110:01", "shm11c"}, {"10:0210:02", "shm11d"}});
  sim.RunFor(500);
  sim.engine->LoadTodayRecords();
  QElapsedTimer real;
  real.start();
  sim.RunUntil(At("2024-03-06 10:02:30.000"));
  EXPECT_LT(real.elapsed(), 5000) << "the window's thread waited for the voice";
  ExpectNear(SentAfter(sim, At("2024-03-06 10:00:00.000")), {0, 3000, 60000, 120000});
  {
    const std::lock_guard lock(gate->mutex);
    gate->open = true;
  }
  gate->opened.notify_all();
  ASSERT_TRUE(sim.engine->WaitForSpeech(std::chrono::seconds(10)));
  const std::lock_guard lock(saidMutex);
  QStringList messages;
  for (int i = 1; i < said.size(); i += 2) messages << said[i];
  EXPECT_EQ(messages, (QStringList{"a", "b", "c", "d"}));
}

// A busy day: far more buffered messages than the old table held, on rows past 255.
TEST(DueEngine, ALongBufferOnHighRowsLosesNothing) {
  Sim sim(At("2024-03-06 10:00:55.000"));
  sim.engine->ApplyInterval("1");
  QList<records::RawRecord> rows;
  for (int i = 0; i < 270; ++i)
    rows.append({QString("09:%1").arg(i % 60, 2, 10, QChar('0')) + "09:59", "shm11early " + QString::number(i)});
  for (int i = 0; i < 150; ++i) rows.append({"10:0010:00", "shm11busy " + QString::number(i)});
  sim.Everyday(rows);
  sim.RunFor(200);
  sim.engine->LoadTodayRecords();
  EXPECT_EQ(sim.engine->BufferedCount(), 150);
  sim.RunFor(155000);
  ASSERT_EQ(sim.sent.size(), 150);
  for (int i = 0; i < sim.sent.size(); ++i) EXPECT_EQ(sim.sent[i].line.value(13), "busy " + QString::number(i));
  EXPECT_EQ(sim.engine->BufferedCount(), 0);
  EXPECT_EQ(sim.engine->Timeline().size(), 420);
}

// A copied or damaged list file can hold tens of thousands of records of one minute: loaded late in
// that minute they all go into the buffer at once, without exhausting the stack on the way.
TEST(DueEngine, TensOfThousandsOfOneMinuteAllWaitInTheBuffer) {
  Sim sim(At("2024-03-06 10:00:55.000"));
  QList<records::RawRecord> rows(60000, records::RawRecord{"10:0010:00", "shm11busy"});
  rows.append(records::RawRecord{"11:0011:00", "shm11later"});
  sim.Everyday(rows);
  sim.RunFor(200);
  sim.engine->LoadTodayRecords();
  EXPECT_EQ(sim.engine->BufferedCount(), 60000);
  EXPECT_EQ(sim.engine->DueTime(), "11:00");
  EXPECT_EQ(sim.engine->Display().status, scheduler::kBufferBanner);
  EXPECT_TRUE(sim.drain.active);
  EXPECT_FALSE(sim.engine->Display().messageBoxVisible);
  sim.RunFor(100);
  EXPECT_EQ(sim.SentMessages(), QStringList{"busy"}) << "the first one 50 ms after the drain started";
}

TEST(DueEngine, HighRowsAreMarkedWhenSentFromTheBuffer) {
  Sim sim(At("2024-03-06 10:00:55.000"));
  QList<records::RawRecord> rows;
  for (int i = 0; i < 300; ++i) rows.append(records::RawRecord{"09:0009:00", "shm11early"});
  rows.append(records::RawRecord{"10:0010:00", "shm11late"});
  sim.Everyday(rows);
  sim.RunFor(200);
  sim.engine->LoadTodayRecords();
  // The load is a new day: its first buffered record clears the mark, so the row is marked.
  sim.RunFor(100);
  EXPECT_EQ(sim.engine->TimelineSelected(), 301);
  EXPECT_EQ(sim.engine->Timeline()[300].icon, RowIcon::Sent);
}

TEST(DueEngine, AMissingMessageWindowProgramDoesNotStopTheDay) {
  Sim sim(At("2024-03-06 09:59:50.000"), /*programsExist=*/false);
  sim.Everyday({{"10:0010:00", "shm11a"}, {"10:0110:01", "shm11b"}});
  sim.RunFor(500);
  sim.engine->LoadTodayRecords();
  sim.RunUntil(At("2024-03-06 10:01:05.000"));
  EXPECT_EQ(sim.SentMessages(), (QStringList{"a", "b"}));
  EXPECT_EQ(sim.engine->Display().status, kAllOver);
}

// Where the minute's sends cannot be kept (a folder stands in the file's place), every message still
// goes out and each says why, so that the user can be told that a start again would show it twice.
TEST(DueEngine, SendsThatCannotBeKeptAreToldWithTheirCause) {
  Sim sim(At("2024-03-06 09:59:50.000"));
  QDir(sim.dir.path()).mkdir(scheduler::kSentFile);
  sim.Everyday({{"10:0010:00", "shm11a"}, {"10:0110:01", "shm11b"}});
  sim.RunFor(500);
  sim.engine->LoadTodayRecords();
  sim.RunUntil(At("2024-03-06 10:01:05.000"));
  ASSERT_EQ(sim.SentMessages(), (QStringList{"a", "b"}));
  EXPECT_TRUE(sim.notWritten.isEmpty());
  EXPECT_EQ(sim.notKept, (QStringList{"it is not a plain file, but a folder", "it is not a plain file, but a folder"}));
}

// A message file that cannot be written (here a folder stands in its place) still shows every
// message: each window takes its line another way, and each message is noted as sent.
TEST(DueEngine, AMessageFileThatCannotBeWrittenStillShowsEveryMessage) {
  Sim sim(At("2024-03-06 09:59:50.000"));
  sim.SpeakBaseMessages();
  QDir(sim.dir.path()).mkdir("m.rdf");
  sim.Everyday({{"10:0010:00", "shm11a"}, {"10:0110:01", "shm11b"}});
  sim.RunFor(500);
  sim.engine->LoadTodayRecords();
  sim.RunUntil(At("2024-03-06 10:00:30.000"));
  scheduler::SentMinute sentFile;
  sentFile.SetFolder(sim.dir.path());
  EXPECT_EQ(sentFile.SentIn(At("2024-03-06 10:00:00.000").toMSecsSinceEpoch()).size(), 1);
  sim.RunUntil(At("2024-03-06 10:01:05.000"));
  ASSERT_EQ(sim.SentMessages(), (QStringList{"a", "b"}));
  for (const auto& s : sim.sent) EXPECT_TRUE(s.onInput);
  ExpectNear({At("2024-03-06 10:00:00.000").msecsTo(sim.sent[0].at), At("2024-03-06 10:01:00.000").msecsTo(sim.sent[1].at)},
             {0, 0}, 1000);
  EXPECT_EQ(sim.notWritten, (QStringList{"it is not a plain file, but a folder", "it is not a plain file, but a folder"}));
  EXPECT_TRUE(sim.notKept.isEmpty());
  EXPECT_EQ(sim.beeps, 2);
  EXPECT_TRUE(sim.said.contains("a") && sim.said.contains("b")) << sim.said.join("|").toStdString();
  EXPECT_EQ(sim.engine->Display().status, kAllOver);
}

// A message no window took is not noted as sent: a Tavrino started again in that minute shows it.
TEST(DueEngine, AMessageNoWindowTookIsNotNotedAsSent) {
  for (const bool fileWritable : {true, false}) {
    SCOPED_TRACE(fileWritable ? "m.rdf written" : "m.rdf not written");
    Sim sim(At("2024-03-06 09:59:50.000"), /*programsExist=*/false);
    if (!fileWritable) QDir(sim.dir.path()).mkdir("m.rdf");
    sim.Everyday({{"10:0010:00", "shm11a"}});
    sim.RunFor(500);
    sim.engine->LoadTodayRecords();
    sim.RunUntil(At("2024-03-06 10:00:05.000"));
    EXPECT_EQ(sim.SentMessages(), QStringList{"a"});
    scheduler::SentMinute sentFile;
    sentFile.SetFolder(sim.dir.path());
    EXPECT_TRUE(sentFile.SentIn(At("2024-03-06 10:00:00.000").toMSecsSinceEpoch()).isEmpty());
  }
}

TEST(DueEngine, RealStartOfAnAbsentProgramIsNoCrash) {
  QTemporaryDir folder;  // a program folder without "m" and "m2"
  const QString before = platform::ProgramFolder();
  platform::SetProgramFolder(folder.path());
  platform::SetClock(At("2024-03-06 10:00:10.000"));
  records::WriteListFile(records::ListFilePath(folder.path(), 0, records::ListVariant::Action),
                         records::JoinList({{"10:0010:00", "shm11a"}, {"10:0010:00", "shm11b"}}));
  FakeTimer spacing, drain, speech;
  FakeMeasurer measurer;
  scheduler::EnginePorts ports;
  ports.spacing = &spacing;
  ports.drain = &drain;
  ports.speech = &speech;
  ports.measurer = &measurer;
  ports.beep = [] {};
  scheduler::DueEngine engine(ports);
  engine.Start();
  engine.ClockTick();
  engine.LoadTodayRecords();
  EXPECT_TRUE(QFile::exists(folder.filePath("m.rdf")));
  EXPECT_TRUE(spacing.active);
  platform::AdvanceClock(3000);
  engine.SpacingTick();
  EXPECT_EQ(engine.CurrentMessageLine().value(13), "b");
  EXPECT_TRUE(QFile(folder.filePath("m.rdf")).open(QIODevice::ReadOnly));
  platform::ReleaseClock();
  platform::SetProgramFolder(before);
}

// Records saved again just after a message went out: the pending step to the next record belongs
// to the old list and must not skip the first record of the new one.
TEST(DueEngine, AReloadRightAfterAMessageKeepsTheNewListsFirstRecord) {
  Sim sim(At("2024-03-06 09:59:50.000"));
  sim.Everyday({{"10:0010:00", "shm11a"}, {"10:3010:30", "shm11b"}});
  sim.RunFor(500);
  sim.engine->LoadTodayRecords();
  sim.RunUntil(At("2024-03-06 10:00:01.000"));
  ASSERT_EQ(sim.SentMessages(), QStringList{"a"});
  sim.Everyday({{"10:0110:01", "shm11moved"}, {"10:3010:30", "shm11b"}});
  sim.engine->StartNewDay();
  EXPECT_EQ(sim.engine->DueTime(), "10:01");
  sim.RunUntil(At("2024-03-06 10:01:05.000"));
  EXPECT_EQ(sim.SentMessages(), (QStringList{"a", "moved"}));
}

// The Editor saves in the minute a record fired: the reload does not send it again, and the next
// record of that minute still keeps its distance from it; what the save added or changed for this
// minute fires at once.
TEST(DueEngine, ASaveInTheMinuteOfAMessageSendsItOnceAndWhatTheSaveChangedAtOnce) {
  Sim sim(At("2024-03-06 09:59:50.000"));
  sim.Everyday({{"10:0010:00", "shm11a"}, {"10:0010:00", "shm11b"}, {"10:3010:30", "shm11later"}});
  sim.RunFor(500);
  sim.engine->LoadTodayRecords();
  sim.RunUntil(At("2024-03-06 10:00:01.000"));
  ASSERT_EQ(sim.SentMessages(), QStringList{"a"});
  sim.engine->StartNewDay();  // the save changed nothing
  sim.RunUntil(At("2024-03-06 10:00:10.000"));
  EXPECT_EQ(sim.SentMessages(), (QStringList{"a", "b"}));
  ExpectNear(SentAfter(sim, At("2024-03-06 10:00:00.000")), {0, 3000});

  sim.Everyday({{"10:0010:00", "shm11a, changed"}, {"10:0010:00", "shm11b"}, {"10:0010:00", "shm11b"},
                {"10:3010:30", "shm11later"}});
  sim.engine->StartNewDay();
  sim.RunUntil(At("2024-03-06 10:00:30.000"));
  EXPECT_EQ(sim.SentMessages(), (QStringList{"a", "b", "a, changed", "b"})) << "the changed one and the added copy";
  ExpectNear(SentAfter(sim, At("2024-03-06 10:00:10.000")).mid(2), {0, 3000});
  EXPECT_EQ(sim.engine->DueTime(), "10:30");

  sim.engine->StartNewDay();  // a save when all of the minute went out
  sim.RunUntil(At("2024-03-06 10:00:59.000"));
  EXPECT_EQ(sim.sent.size(), 4);
  sim.RunUntil(At("2024-03-06 10:30:05.000"));
  EXPECT_EQ(sim.SentMessages().last(), "later");
  EXPECT_EQ(sim.sent.size(), 5);
}

// Saves while the buffer sends: each message marks the row of its own record, though the save gave
// the rows new numbers, and a record the save took away marks none.
TEST(DueEngine, AfterASaveTheDrainMarksTheRowOfTheMessageSent) {
  Sim sim(At("2024-03-06 10:00:55.000"));
  sim.engine->ApplyInterval("2");
  QList<records::RawRecord> rows;
  for (int i = 1; i <= 8; ++i) rows.append({"10:0010:00", "shm11Buffered " + QString::number(i)});
  sim.Everyday(rows);
  sim.RunFor(200);
  sim.engine->LoadTodayRecords();
  ASSERT_EQ(sim.engine->BufferedCount(), 8);
  sim.RunFor(2100);  // two sent
  rows.prepend({"09:1509:15", "shm11Added too"});
  rows.prepend({"09:0009:00", "shm11Added"});
  rows.removeAt(7);  // "Buffered 6"
  sim.Everyday(rows);
  sim.engine->StartNewDay();
  EXPECT_EQ(sim.engine->BufferedCount(), 8) << "nothing fired twice";
  QStringList marked;
  for (int k = 0; k < 6; ++k) {
    sim.RunFor(2000);
    const int row = sim.engine->TimelineSelected();
    marked << sim.SentMessages().last() + " at " + (row ? sim.engine->Timeline()[row - 1].message.mid(7) : "no row");
  }
  EXPECT_EQ(marked, (QStringList{"Buffered 3 at Buffered 3", "Buffered 4 at Buffered 4", "Buffered 5 at Buffered 5",
                                 "Buffered 6 at no row", "Buffered 7 at Buffered 7", "Buffered 8 at Buffered 8"}));
}

// A long drain of the last minute's records runs on past midnight, after the new day was loaded.
TEST(DueEngine, TheBufferDrainsOnAfterMidnight) {
  Sim sim(At("2024-03-06 23:59:55.000"));
  sim.engine->ApplyInterval("5");
  QList<records::RawRecord> rows;
  for (int i = 0; i < 20; ++i) rows.append(records::RawRecord{"23:5923:59", "shm11late " + QString::number(i)});
  rows.append(records::RawRecord{"00:3000:30", "shm11next day"});
  sim.Everyday(rows);
  sim.RunFor(200);
  sim.engine->LoadTodayRecords();
  ASSERT_EQ(sim.engine->BufferedCount(), 20);
  sim.RunUntil(At("2024-03-07 00:02:00.000"));
  EXPECT_EQ(sim.sent.size(), 20);
  EXPECT_EQ(sim.engine->WeekdayLabel(), "5");
  EXPECT_EQ(sim.engine->DueTime(), "00:30");
}

// The new day's first record joins the buffer behind the old day's last ones: those old messages
// still go out, but they have no row in the new timeline to select or mark.
TEST(DueEngine, OldDayMessagesDrainedAfterMidnightMarkNoRowOfTheNewDay) {
  Sim sim(At("2024-03-06 23:59:55.000"));
  sim.engine->ApplyInterval("5");
  QList<records::RawRecord> rows{{"00:0000:00", "shm11new day"}};
  for (int i = 0; i < 20; ++i) rows.append(records::RawRecord{"23:5923:59", "shm11late " + QString::number(i)});
  sim.Everyday(rows);
  sim.RunFor(200);
  sim.engine->LoadTodayRecords();
  ASSERT_EQ(sim.engine->BufferedCount(), 20);
  sim.RunUntil(At("2024-03-07 00:00:01.000"));
  ASSERT_EQ(sim.engine->WeekdayLabel(), "5");
  ASSERT_EQ(sim.engine->BufferedCount(), 21) << "the new day's record waits behind the old ones";
  sim.RunUntil(At("2024-03-07 00:00:40.000"));
  ASSERT_LT(sim.sent.size(), 20) << "old messages still wait";
  for (const auto& row : sim.engine->Timeline()) EXPECT_NE(row.icon, RowIcon::Sent) << "row " << row.n;
  EXPECT_EQ(sim.engine->TimelineSelected(), 0);
  sim.RunUntil(At("2024-03-07 00:01:37.000"));  // sent, and the drain not yet ended
  ASSERT_EQ(sim.SentMessages().last(), "new day");
  EXPECT_EQ(sim.engine->Timeline()[0].icon, RowIcon::Sent) << "the new day's own message marks its row";
}

// A record entering the buffer in the short wait before speaking must not take the place of the
// message that was just sent.
TEST(DueEngine, SpeechSaysTheMessageSentEvenWhenARecordIsBufferedMeanwhile) {
  Sim sim(At("2024-03-06 10:00:54.700"));
  sim.engine->ApplyInterval("5");
  sim.SpeakBaseMessages();
  sim.Everyday({{"10:0010:00", "shm11a"}, {"10:0010:00", "shm11b"}, {"10:0110:01", "shm11c"}});
  sim.RunFor(200);
  sim.engine->LoadTodayRecords();  // a and b go to the buffer; b is sent just before 10:01
  sim.RunUntil(At("2024-03-06 10:01:20.000"));
  EXPECT_EQ(sim.SentMessages(), (QStringList{"a", "b", "c"}));
  QStringList messages;
  for (int i = 1; i < sim.said.size(); i += 2) messages << sim.said[i];
  EXPECT_EQ(messages, (QStringList{"a", "b", "c"}));
}

// The windows refill their lists only when the engine says the lists were replaced, and otherwise
// touch the rows it names: a tick that moves nothing names nothing, a move of the due row names
// only the rows whose image changed.
TEST(DueEngineChanges, OnlyALoadReplacesTheListsAndADueMoveNamesOnlyItsRows) {
  Sim sim(At("2024-03-06 09:59:58.000"));
  QList<records::RawRecord> rows{{"10:0010:00", "shm11a"}, {"10:0010:00", "shm11b"}, {"10:0210:02", "shm11c"}};
  for (int i = 0; i < 40; ++i) rows.append(records::RawRecord{QString("11:%1").arg(i, 2, 10, QChar('0')) + "11:00", "shm11later"});
  sim.Everyday(rows);
  sim.RunFor(200);
  sim.engine->LoadTodayRecords();
  scheduler::EngineChanges changes = sim.engine->TakeChanges();
  EXPECT_TRUE(changes.lists);

  auto expectQuiet = [&](const char* when) {
    const scheduler::EngineChanges c = sim.engine->TakeChanges();
    EXPECT_FALSE(c.lists) << when;
    EXPECT_TRUE(c.rows.isEmpty()) << when;
    EXPECT_FALSE(c.selection) << when;
  };
  sim.RunFor(1000);
  expectQuiet("ticks before the first minute");

  // The first refresh after the load gives each row the load left without an image its image.
  sim.RunUntil(At("2024-03-06 10:00:04.000"));
  changes = sim.engine->TakeChanges();
  EXPECT_FALSE(changes.lists);
  EXPECT_EQ(changes.rows.size(), 41);
  EXPECT_TRUE(changes.selection);
  EXPECT_EQ(sim.engine->TodaySelected(), 2);

  // Then the due row leaves the two 10:00 rows for the 10:02 row: those three rows and no other.
  sim.RunUntil(At("2024-03-06 10:00:07.000"));
  changes = sim.engine->TakeChanges();
  std::sort(changes.rows.begin(), changes.rows.end());
  EXPECT_EQ(changes.rows, (QList<int>{1, 2, 3}));
  EXPECT_TRUE(changes.selection);
  EXPECT_EQ(sim.engine->Timeline()[0].icon, RowIcon::Other);
  EXPECT_EQ(sim.engine->Timeline()[2].icon, RowIcon::Due);
  EXPECT_EQ(sim.engine->Display().countLine, "");

  sim.RunUntil(At("2024-03-06 10:01:30.000"));
  expectQuiet("a minute without a due record");
}

TEST(DueEngineChanges, EachDrainTickNamesTheOneRowItSent) {
  Sim sim(At("2024-03-06 10:00:55.000"));
  sim.engine->ApplyInterval("1");
  QList<records::RawRecord> rows{{"09:0009:00", "shm11early"}};
  for (int i = 0; i < 3; ++i) rows.append(records::RawRecord{"10:0010:00", "shm11busy"});
  rows.append(records::RawRecord{"11:0011:00", "shm11later"});
  sim.Everyday(rows);
  sim.RunFor(200);
  sim.engine->LoadTodayRecords();
  sim.RunFor(30);
  sim.engine->TakeChanges();
  for (int row : {2, 3, 4}) {
    sim.RunFor(1000);
    const scheduler::EngineChanges c = sim.engine->TakeChanges();
    EXPECT_FALSE(c.lists) << row;
    EXPECT_EQ(c.rows, QList<int>{row});
    EXPECT_EQ(sim.engine->TimelineSelected(), row);
    EXPECT_EQ(sim.engine->Timeline()[row - 1].icon, RowIcon::Sent);
  }
  // The drain ends: the sent rows and the due row get their refresh images.
  sim.RunFor(1000);
  EXPECT_EQ(sim.engine->BufferedCount(), 0);
  scheduler::EngineChanges end = sim.engine->TakeChanges();
  std::sort(end.rows.begin(), end.rows.end());
  EXPECT_EQ(end.rows, (QList<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(sim.engine->Timeline()[4].icon, RowIcon::Due);
  EXPECT_EQ(sim.engine->Timeline()[1].icon, RowIcon::Other);
}

// The spacing between two messages of one minute, the buffer drain and the slide interval run on
// these timers: none may tick before its interval is over.
TEST(EngineTimer, NeverTicksBeforeItsInterval) {
  QTimer timer;
  scheduler::QtEngineTimer spacing(timer);
  spacing.SetInterval(1000);
  QElapsedTimer since;
  qint64 shortest = std::numeric_limits<qint64>::max();
  QObject::connect(&timer, &QTimer::timeout, [&] {
    shortest = std::min(shortest, since.elapsed());
    spacing.Stop();
  });
  for (int i = 0; i < 4; ++i) {
    QTest::qWait(37);  // each start at another place between two whole tens of milliseconds
    since.start();
    spacing.Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !timer.isActive(); }, 30000));
  }
  EXPECT_GE(shortest, 1000);
}

