// The real Tavrino in a temporary program folder: start-up, firing at the minute, its ways out.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "tests/support/Harness.h"

namespace {
using harness::Program;
using harness::ProgramFolder;
using harness::WaitUntil;

QDateTime Moment(const QString& hhmmss) { return QDateTime(QDate(2024, 3, 16), QTime::fromString(hhmmss, "hh:mm:ss")); }

class TavrinoProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    if (harness::FakeTimeLibrary().isEmpty()) GTEST_SKIP() << "faketime is not installed";
    for (const char* p : {"m", "m2", "Editor", "Set", "Halvane"}) folder.replaceWithRecorder(p);
  }
  ProgramFolder folder;
};

TEST_F(TavrinoProcess, MissingRunStateStartsStoppedAndFiresNothing) {
  folder.writeSettings({{"DIS", "1"}, {"ediset", "2"}});
  folder.writeFile("list0.rdf", "10:0010:00*%*shm00Not while stopped*%*\r\n");
  Program tavrino(folder, "Tavrino", Moment("10:00:20"));
  ASSERT_TRUE(WaitUntil([&] { return folder.setting("ssact") == "1"; }, 20000)) << "a loaded machine may take seconds to start the program";
  EXPECT_EQ(folder.setting("ediset"), "0");
  QThread::msleep(300);
  EXPECT_FALSE(folder.exists("m.rdf"));
  EXPECT_TRUE(folder.started().isEmpty());
  EXPECT_TRUE(tavrino.running());
}

TEST_F(TavrinoProcess, ARecordOfTheNextMinuteFiresAtThatMinute) {
  folder.writeSettings({{"DIS", "1"}, {"ssact", "0"}});
  folder.writeFile("list0.rdf", "10:0110:05*%*shm00Stand up*%*\r\n");
  // Eight seconds of margin: a loaded machine may take seconds to start the program, and a
  // start that ends after the minute began would test a different path.
  Program tavrino(folder, "Tavrino", Moment("10:00:52"));
  QThread::msleep(1000);
  EXPECT_FALSE(folder.exists("m.rdf")) << "nothing before its minute";
  // At its minute, or at the load where a loaded machine took longer than the minute to start it.
  ASSERT_TRUE(WaitUntil([&] { return folder.started().contains("m2") || folder.started().contains("m"); }, 40000));
  QString line = QString::fromUtf8(folder.readFile("m.rdf"));
  ASSERT_TRUE(line.endsWith("\r\n"));
  line.chop(2);
  const QStringList fields = line.split("*%*");
  ASSERT_EQ(fields.size(), 14);
  EXPECT_EQ(fields[0], "10:05");
  EXPECT_EQ(fields[13], "Stand up");
}

// The real program on the night Berlin's clocks go from 02:00 to 03:00, its clock twenty times as fast
// (a minute is three seconds: a loaded machine may hold a tick back for more than one):
// each of the five records is shown once, those of the skipped hour as the clock passes it. (Which
// message each window was started for is the in-process table's to check: on a clock this fast a
// started script may read the message file only after the next message replaced it.)
TEST_F(TavrinoProcess, OnTheSpringNightEveryRecordIsShownOnce) {
  folder.writeSettings({{"DIS", "1"}, {"ssact", "0"}, {"interval1", "5"}});
  folder.writeFile("list0.rdf", "01:5901:59*%*shm00before*%*02:0002:00*%*shm00skipped first*%*"
                                "02:3002:30*%*shm00skipped*%*03:0003:00*%*shm00first after*%*"
                                "03:0103:01*%*shm00after*%*\r\n");
  // 01:50 in Berlin: nine minutes of its clock (27 seconds) to start on a loaded machine.
  const QDateTime start(QDate(2024, 3, 31), QTime(0, 50, 0), Qt::UTC);
  Program tavrino(folder, "Tavrino", start,
                  {"TZ=Europe/Berlin", "FAKETIME=@" + QString::number(start.toSecsSinceEpoch()) + " x20"});
  EXPECT_TRUE(WaitUntil([&] { return folder.started().size() >= 5; }, 90000)) << folder.started().size();
  QThread::msleep(3000);  // a minute more of its clock: nothing more comes
  EXPECT_EQ(folder.started().size(), 5);
  EXPECT_TRUE(folder.readFile("m.rdf").endsWith("*%*after\r\n"));
  EXPECT_TRUE(tavrino.running());
}

// Nothing due today: unseen, the clock sleeps. A save that adds a record for a later minute (here
// written as the Editor writes it) is shown at that minute, its clock twenty times as fast.
TEST_F(TavrinoProcess, ARecordSavedForALaterMinuteWhileTheClockSleepsIsShownAtItsMinute) {
  folder.writeSettings({{"DIS", "1"}, {"ssact", "0"}, {"ediset", "0"}});
  const QDateTime start(QDate(2024, 3, 16), QTime(10, 0, 0), Qt::UTC);
  QElapsedTimer sinceStart;  // its clock runs from its start, so it reads at most 20 times this
  sinceStart.start();
  Program tavrino(folder, "Tavrino", start,
                  {"TZ=UTC", "FAKETIME=@" + QString::number(start.toSecsSinceEpoch()) + " x20"});
  ASSERT_TRUE(tavrino.waitUntilReady());
  QThread::msleep(500);  // past the start timer's load of the empty day
  folder.writeFile("list0.rdf", "10:0610:06*%*shm00Call mum*%*\r\n");
  folder.writeSettings({{"DIS", "1"}, {"ssact", "0"}, {"ediset", "2"}});
  ASSERT_TRUE(WaitUntil([&] { return folder.setting("ediset") == "0"; }, 20000)) << "the save was heard";
  // A loaded machine may hear the save only after 10:06 of its clock (18 s).
  if (sinceStart.elapsed() < 17000) EXPECT_FALSE(folder.exists("m.rdf")) << "nothing before its minute";
  // Six minutes of its clock are 18 seconds; a clock asleep until the hour would take three minutes.
  ASSERT_TRUE(WaitUntil([&] { return !folder.started().isEmpty(); }, 45000)) << "not shown at its minute";
  EXPECT_TRUE(folder.readFile("m.rdf").endsWith("*%*Call mum\r\n"));
}

// The program folder renamed while Tavrino runs, its executable with it: the next record is handed
// to the message window of the folder where it is now, through the message file there.
TEST_F(TavrinoProcess, AfterItsFolderIsRenamedTheNextRecordIsShownFromThere) {
  folder.writeSettings({{"DIS", "1"}, {"ssact", "0"}});
  folder.writeFile("list0.rdf", "10:0110:05*%*shm00Stand up*%*\r\n");
  // Twenty seconds for a loaded machine to start the program before its record's minute.
  Program tavrino(folder, "Tavrino", Moment("10:00:40"));
  ASSERT_TRUE(tavrino.waitUntilReady());
  ASSERT_TRUE(folder.started().isEmpty()) << "fired before the rename: the machine was too slow";
  folder.rename(folder.path() + "-renamed");
  ASSERT_TRUE(WaitUntil([&] { return !folder.started().isEmpty(); }, 40000)) << "not shown";
  EXPECT_TRUE(folder.readFile("m.rdf").endsWith("*%*Stand up\r\n"));
  EXPECT_TRUE(tavrino.running());
}

// Where the program folder is gone, nothing can show a reminder: Tavrino says so once, and runs on.
TEST_F(TavrinoProcess, WhereItsFolderIsGoneItSaysOnceThatRemindersCannotBeShown) {
  QTemporaryDir elsewhere;
  const QString boxes = elsewhere.filePath("msgbox.log");
  folder.writeSettings({{"DIS", "1"}, {"ssact", "0"}, {"interval1", "1"}});
  folder.writeFile("list0.rdf", "10:0310:03*%*shm00First*%*10:0410:04*%*shm00Second*%*\r\n");
  // Its clock ten times as fast: the records come 18 and 24 seconds after the start.
  const QDateTime start(QDate(2024, 3, 16), QTime(10, 0, 0), Qt::UTC);
  Program tavrino(folder, "Tavrino", start,
                  {"TZ=UTC", "FAKETIME=@" + QString::number(start.toSecsSinceEpoch()) + " x10",
                   "SUITE_MSGBOX_LOG=" + boxes});
  ASSERT_TRUE(tavrino.waitUntilReady());
  QThread::msleep(1500);  // past the start timer's load of today, fifteen seconds of its clock
  ASSERT_TRUE(QDir(folder.path()).removeRecursively());
  ASSERT_TRUE(WaitUntil([&] { return QFile::exists(boxes); }, 40000)) << "no word";
  QThread::msleep(9000);  // past the second record
  QFile log(boxes);
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QStringList said = QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
  EXPECT_TRUE(said[0].contains("Reminders cannot be shown")) << said[0].toStdString();
  EXPECT_TRUE(said[0].contains(folder.path())) << said[0].toStdString();
  EXPECT_TRUE(tavrino.running());
}

// Spoken messages on and the speech data missing (a partial upgrade): every reminder of the next
// minutes shows, Tavrino says once why nothing is spoken, and runs on.
TEST_F(TavrinoProcess, WithoutSpeechDataEveryReminderShowsAndItSaysOnceWhyNothingIsSpoken) {
  for (const char* p : {"m", "m2"}) {
    folder.writeFile(p, "#!/bin/sh\ncd \"$(dirname \"$0\")\"\nsed 's/.*\\*%\\*//; s/\\r$//' m.rdf >> shown.log\n");
    QFile::setPermissions(folder.file(p), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  QTemporaryDir noData;
  folder.writeSettings({{"DIS", "1"}, {"ssact", "0"}, {"interval1", "1"}, {"vsbm", "1"}});
  folder.writeFile("list0.rdf", "10:0110:01*%*shm00First*%*10:0210:02*%*shm00Second*%*10:0310:03*%*shm00Third*%*\r\n");
  // Its clock ten times as fast: the records come 6, 12 and 18 seconds after the start.
  const QDateTime start(QDate(2024, 3, 16), QTime(10, 0, 0), Qt::UTC);
  Program tavrino(folder, "Tavrino", start,
                  {"TZ=UTC", "FAKETIME=@" + QString::number(start.toSecsSinceEpoch()) + " x10",
                   "ESPEAK_DATA_PATH=" + noData.path()});
  const auto shown = [&] { return folder.readFile("shown.log"); };
  ASSERT_TRUE(WaitUntil([&] { return shown().count('\n') >= 3 || !tavrino.running(); }, 60000)) << shown().toStdString();
  QThread::msleep(1000);  // the last message's speech
  EXPECT_EQ(shown(), "First\nSecond\nThird\n");
  ASSERT_TRUE(tavrino.running()) << "exit code " << tavrino.exitCode();
  const QStringList said = QString::fromUtf8(folder.readFile("msgbox.log")).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
  EXPECT_TRUE(said[0].contains("cannot be spoken")) << said[0].toStdString();
  EXPECT_TRUE(said[0].contains(noData.path())) << said[0].toStdString();
}

TEST_F(TavrinoProcess, SigtermEndsItThroughItsNormalExit) {
  folder.writeSettings({{"DIS", "1"}, {"ssact", "1"}});
  Program tavrino(folder, "Tavrino", Moment("10:00:20"));
  ASSERT_TRUE(tavrino.waitUntilReady());
  QThread::msleep(700);  // past the start timer, so the run state has been written
  tavrino.terminate();
  ASSERT_TRUE(tavrino.waitForExit());
  EXPECT_EQ(tavrino.exitCode(), 0);
  EXPECT_EQ(folder.setting("ssact"), "1") << "a stop survives the restart";
}

}  // namespace

namespace {

QDateTime Utc(const char* text) {
  QDateTime moment = QDateTime::fromString(text, "yyyy-MM-dd hh:mm:ss");
  moment.setTimeSpec(Qt::UTC);
  return moment;
}

QByteArray LastMessage(const ProgramFolder& folder) {
  QByteArray line = folder.readFile("m.rdf");
  line.chop(2);
  return line.mid(line.lastIndexOf("*%*") + 3);
}

// Killed and started again in the minute a record fired: what went out before is not shown again,
// what had not gone out yet is. A start in a minute that has not fired fires as ever.
struct Restart {
  const char* name;
  QByteArray records;  // Everyday, all but one of them at 10:00
  const char* first;   // the first start, and the fake moment of the start after the kill
  const char* again;
  int sentBeforeKill;
  QList<QByteArray> shown;  // every message shown, in order
};

// The start again comes early in the fake minute: a loaded machine may take many seconds to start it.
const Restart kRestarts[] = {
    {"after its only record", "10:0010:00*%*shm00Tea*%*", "10:00:01", "10:00:03", 1, {"Tea"}},
    {"between the records of its minute",
     "10:0010:00*%*shm00One*%*10:0010:00*%*shm00Two*%*10:0010:00*%*shm00Three*%*", "10:00:01", "10:00:03", 1,
     {"One", "Two", "Three"}},
    {"in the next minute", "10:0010:00*%*shm00Ten*%*10:0110:01*%*shm00Ten past*%*", "10:00:02", "10:01:05", 1,
     {"Ten", "Ten past"}},
};

void PrintTo(const Restart& r, std::ostream* out) { *out << r.name; }

class RestartInTheMinute : public ::testing::TestWithParam<Restart> {
 protected:
  void SetUp() override {
    if (harness::FakeTimeLibrary().isEmpty()) GTEST_SKIP() << "faketime is not installed";
    // Each window started notes the message it was started for.
    for (const char* p : {"m", "m2"}) {
      folder.writeFile(p, "#!/bin/sh\ncd \"$(dirname \"$0\")\"\nsed 's/.*\\*%\\*//; s/\\r$//' m.rdf >> shown.log\n");
      QFile::setPermissions(folder.file(p), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
  }
  QList<QByteArray> Shown() const {
    QList<QByteArray> lines = folder.readFile("shown.log").split('\n');
    lines.removeLast();  // what follows the last line break
    return lines;
  }
  ProgramFolder folder;
};

TEST_P(RestartInTheMinute, NothingSentIsShownAgainAndNothingUnsentIsLost) {
  const Restart& r = GetParam();
  folder.writeSettings({{"DIS", "1"}, {"ssact", "0"}, {"interval1", "5"}});
  folder.writeFile("list0.rdf", r.records + "\r\n");
  {
    Program tavrino(folder, "Tavrino", Moment(r.first));
    ASSERT_TRUE(WaitUntil([&] { return Shown().size() >= r.sentBeforeKill; }, 40000)) << "a loaded machine may take seconds";
    QThread::msleep(200);  // killed as the message window shows
    ASSERT_EQ(Shown().size(), r.sentBeforeKill);
  }
  Program again(folder, "Tavrino", Moment(r.again));
  WaitUntil([&] { return Shown().size() >= r.shown.size(); }, 40000);
  QThread::msleep(3000);  // the spacing of the minute's last message, and a little more
  EXPECT_EQ(Shown(), r.shown);
}

INSTANTIATE_TEST_SUITE_P(Kills, RestartInTheMinute, ::testing::ValuesIn(kRestarts), [](const auto& info) {
  return QString(info.param.name).remove(' ').toStdString();
});

// A clock that jumps without a word from the kernel (libfaketime's, read from a file the test
// rewrites), Tavrino unseen: the jump is seen at its next minute. Forward, a record of a minute the
// clock then reaches is shown at its minute; back, the records from the new minute on are shown again.
struct Jump {
  const char* name;
  QByteArray records;  // Everyday
  const char* start;
  int sentBeforeJump;
  const char* to;  // where the clock jumps: whenever the next minute comes, it lands before 10:00 or 10:12
  int shown;
};

const Jump kJumps[] = {
    {"forward", "10:1210:12*%*shm00After the jump*%*", "10:00:40", 0, "10:10:50", 1},
    {"back", "10:0010:00*%*shm00Again*%*", "10:00:30", 1, "09:58:50", 2},
};

void PrintTo(const Jump& j, std::ostream* out) { *out << j.name; }

class UntoldJump : public ::testing::TestWithParam<Jump> {
 protected:
  void SetUp() override {
    if (harness::FakeTimeLibrary().isEmpty()) GTEST_SKIP() << "faketime is not installed";
    for (const char* p : {"m", "m2", "Editor", "Set", "Halvane"}) folder.replaceWithRecorder(p);
  }
  // The fake clock runs on in real time from `moment`.
  void SetClock(const QDateTime& moment) {
    folder.writeFile("faketime.rc", QByteArray::number(QDateTime::currentDateTime().secsTo(moment)));
  }
  ProgramFolder folder;
};

TEST_P(UntoldJump, IsSeenWithinAMinute) {
  const Jump& j = GetParam();
  folder.writeSettings({{"DIS", "1"}, {"ssact", "0"}});
  folder.writeFile("list0.rdf", j.records + "\r\n");
  SetClock(Moment(j.start));
  Program tavrino(folder, "Tavrino", std::nullopt,
                  {"LD_PRELOAD=" + harness::FakeTimeLibrary(), "FAKETIME_TIMESTAMP_FILE=" + folder.file("faketime.rc"),
                   "FAKETIME_NO_CACHE=1", "FAKETIME_DONT_FAKE_MONOTONIC=1"});
  ASSERT_TRUE(tavrino.waitUntilReady());
  ASSERT_TRUE(WaitUntil([&] { return folder.started().size() >= j.sentBeforeJump; }, 20000));
  QThread::msleep(1500);  // past the start-up load
  ASSERT_EQ(folder.started().size(), j.sentBeforeJump);
  SetClock(Moment(j.to));
  // The next minute comes within a minute, the record's minute within two: a clock asleep until the
  // minute it planned would take ten.
  EXPECT_TRUE(WaitUntil([&] { return folder.started().size() >= j.shown; }, 150000)) << folder.started().size();
  EXPECT_EQ(folder.started().size(), j.shown);
}

INSTANTIATE_TEST_SUITE_P(Clocks, UntoldJump, ::testing::ValuesIn(kJumps),
                         [](const auto& info) { return std::string(info.param.name); });

// The system's time zone as the programs this test starts see it: this thread and its children get a
// mount namespace of their own whose /etc is a copy, so the test sets "localtime" as the system's
// tools do (a link made beside it and renamed over it), and the machine's own stays as it is.
class SystemZone {
 public:
  SystemZone() {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return;
    const QString etc = dir_.filePath("etc");
    if (QProcess::execute("cp", {"-a", "/etc", etc}) != 0) return;
    ready_ = ::mount(QFile::encodeName(etc).constData(), "/etc", nullptr, MS_BIND, nullptr) == 0;
  }
  ~SystemZone() {
    if (ready_) ::umount2("/etc", MNT_DETACH);
  }
  bool Ready() const { return ready_; }
  bool Set(const QString& zone) {
    ::unlink("/etc/localtime.new");
    return ::symlink(QFile::encodeName("/usr/share/zoneinfo/" + zone).constData(), "/etc/localtime.new") == 0 &&
           ::rename("/etc/localtime.new", "/etc/localtime") == 0;
  }

 private:
  QTemporaryDir dir_;
  bool ready_ = false;
};

// The real Tavrino (no TZ: the system's zone), its clock a few times as fast, the system's zone set
// anew while it runs or a date its zone skips: every record is shown once, those whose minutes the
// change skips as it happens, none of those it repeats again.
struct ZoneChange {
  const char* name;
  const char* zone;
  const char* start;  // UTC, as every moment of the table
  int speed;
  QList<std::pair<QString, QByteArray>> lists;
  const char* changeAt;  // the system's zone set anew, when and to which (none: a date the zone skips)
  const char* changeTo;
  int shownBefore;  // messages shown before the change
  int shown;        // messages shown in all, the last one "after"
  const char* until;  // "after" shown by then
};

const ZoneChange kZoneChanges[] = {
    // Berlin (+2 in summer) to Moscow (+3) at 10:00:30: 10:01 to 11:00 are skipped.
    {"east", "Europe/Berlin", "2024-06-05 07:56:00", 8,
     {{"list0.rdf", "10:0010:00*%*shm00before*%*10:3010:30*%*shm00skipped*%*11:0011:00*%*shm00skipped last*%*"
                    "11:0211:02*%*shm00after*%*"}},
     "2024-06-05 08:00:30", "Europe/Moscow", 1, 4, "2024-06-05 08:02:00"},
    // Kolkata (+5:30) to Kathmandu (+5:45) at Monday 23:59:30: Tuesday begins at 00:14:30.
    {"east across midnight", "Asia/Kolkata", "2024-03-04 18:25:00", 8,
     {{"list0.rdf", "00:0500:05*%*shm00next day*%*00:1400:14*%*shm00next day last*%*00:1600:16*%*shm00after*%*"
                    "23:5923:59*%*shm00before*%*"}},
     "2024-03-04 18:29:30", "Asia/Kathmandu", 1, 4, "2024-03-04 18:31:00"},
    // Kathmandu to Kolkata at Tuesday 00:01:30: the clock reads Monday 23:46:30 again.
    {"west across midnight", "Asia/Kathmandu", "2024-03-04 18:00:00", 20,
     {{"list0.rdf", "00:0000:00*%*shm00Tuesday*%*00:0100:01*%*shm00Tuesday again*%*00:0200:02*%*shm00after*%*"
                    "23:5823:58*%*shm00Monday*%*"}},
     "2024-03-04 18:16:30", "Asia/Kolkata", 3, 4, "2024-03-04 18:32:00"},
    // UTC to Berlin at 00:58:30 UTC on 31 March 2024, then summer time at 01:00 UTC.
    {"summer time day", "UTC", "2024-03-31 00:54:00", 8,
     {{"list0.rdf", "00:5800:58*%*shm00before*%*01:3001:30*%*shm00skipped by the zone*%*"
                    "02:3002:30*%*shm00skipped by summer time*%*03:0103:01*%*shm00after*%*"}},
     "2024-03-31 00:58:30", "Europe/Berlin", 1, 4, "2024-03-31 01:01:00"},
    // Apia went from Thursday 29 December 2011 to Saturday 31 December at 10:00 UTC.
    {"a date skipped", "Pacific/Apia", "2011-12-30 09:55:00", 8,
     {{"list8.rdf", "20111229235923:59*%*shm00before*%*20111230120012:00*%*shm00the 30th*%*"
                    "20111231000100:01*%*shm00after*%*"},
      {"list10.rdf", "30090009:00*%*shm00the 30th, each month*%*"}},
     nullptr, nullptr, 1, 4, "2011-12-30 10:01:00"},
};

void PrintTo(const ZoneChange& z, std::ostream* out) { *out << z.name; }

class ZoneSetAnew : public ::testing::TestWithParam<ZoneChange> {
 protected:
  void SetUp() override {
    if (harness::FakeTimeLibrary().isEmpty()) GTEST_SKIP() << "faketime is not installed";
    if (!zone.Ready()) GTEST_SKIP() << "no mount namespace of its own for the system's zone";
    qunsetenv("TZ");
    for (const char* p : {"m", "m2", "Editor", "Set", "Halvane"}) folder.replaceWithRecorder(p);
  }
  SystemZone zone;
  ProgramFolder folder;
};

TEST_P(ZoneSetAnew, EveryRecordIsShownOnce) {
  const ZoneChange& z = GetParam();
  folder.writeSettings({{"DIS", "1"}, {"ssact", "0"}, {"interval1", "1"}});
  for (const auto& [name, records] : z.lists) folder.writeFile(name, records + "\r\n");
  ASSERT_TRUE(zone.Set(z.zone));
  const QDateTime start = Utc(z.start);
  QElapsedTimer real;
  real.start();
  Program tavrino(folder, "Tavrino", start,
                  {"FAKETIME=@" + QString::number(start.toSecsSinceEpoch()) + " x" + QString::number(z.speed)});
  // The real milliseconds until that moment of its clock.
  auto until = [&](const char* moment) { return start.msecsTo(Utc(moment)) / z.speed - real.elapsed(); };
  if (z.changeAt) {
    QThread::msleep(std::max<qint64>(0, until(z.changeAt)));
    ASSERT_EQ(folder.started().size(), z.shownBefore) << "Tavrino was not yet running: too loaded a machine";
    ASSERT_TRUE(zone.Set(z.changeTo));
  }
  EXPECT_TRUE(WaitUntil([&] { return folder.started().size() >= z.shown && LastMessage(folder) == "after"; },
                        std::max<qint64>(0, until(z.until)) + 30000))
      << folder.started().size();
  QThread::msleep(120000 / z.speed);  // two minutes more of its clock: nothing more comes
  EXPECT_EQ(folder.started().size(), z.shown);
  EXPECT_EQ(LastMessage(folder), "after");
}

INSTANTIATE_TEST_SUITE_P(Zones, ZoneSetAnew, ::testing::ValuesIn(kZoneChanges), [](const auto& info) {
  return QString(info.param.name).remove(' ').toStdString();
});

}  // namespace
