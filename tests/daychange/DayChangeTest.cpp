// Every program that follows today moves to the new day within a minute of a jump of the clock over
// midnight (sleep at 23:59, resume at 00:05), not only when it sees the minute 00:00; and its due
// mark follows the night on which the zone's offset changes.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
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
#include "tavrino/frmMain.h"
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
  std::function<void()> followToday;  // into the view of today that follows the clock
  std::function<QString()> due;       // the due time and the count line of its rows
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
          [form] { form->reset(); },
          [] {},
          [form] { return (*form)->Label[1]->text() + " " + (*form)->Label[11]->text(); }};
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
          // Its clock timer, as the next minute (or the clock set by hand) ticks it.
          [form] { QMetaObject::invokeMethod((*form)->Timer1, "timeout"); },
          [form] { return (*form)->butt[0]->text() + " rows " + QString::number((*form)->List[12]->topLevelItemCount()); },
          [form] { form->reset(); },
          // The day mode of the day the month mode shows: today's coming record.
          [form] { QTest::mousePress((*form)->Command3, Qt::LeftButton); },
          [form] { return (*form)->Label[14]->text() + " " + (*form)->Label77->text(); }};
}

// The test's program folder with every first-run setting, the other programs as recorders, and
// message boxes answered and noted.
std::unique_ptr<harness::ProgramFolder> DefaultFolder(QStringList* boxes) {
  auto folder = std::make_unique<harness::ProgramFolder>();
  for (const char* p : {"m", "m2", "Editor", "Set", "Notebook", "Calmoro", "Vistrel"}) folder->replaceWithRecorder(p);
  platform::SetProgramFolder(folder->path());
  common::SetSettingsFileFromProgramFolder();
  platform::SetMsgBoxAnswerer([boxes](const platform::MsgBoxCall& call) {
    *boxes << call.text;
    return QMessageBox::Ok;
  });
  QByteArray settings = "[Settings]\r\n";
  for (const auto& d : common::DefaultSettings()) settings += QByteArray(d.key) + "=" + QByteArray(d.value) + "\r\n";
  folder->writeFile("Brovik_Studio.INI", settings);
  return folder;
}

class DayChange : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    folder = DefaultFolder(&boxes);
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

// The nights on which the zone's offset changes, for each program that marks today's due record:
// the mark stays on the records the clock has not passed yet, whatever the clock shows. A minute the
// spring night (or a zone set anew eastward) skips falls due with the first minute after the gap,
// and its rows are marked with that minute's; the hour the autumn night (or a zone set anew westward)
// repeats is no clock set back, nor is a date it repeats a new day.
struct Night {
  const char* name;
  const char* zone;
  QDate day;
  QStringList times;  // Special day records of the day, local times
  QList<std::pair<QString, QString>> steps;  // the clock (UTC), then the due time and the count line
  const char* zoneSetAnew = nullptr;  // the system's zone becomes this one before the step numbered
  int setAnewBefore = 0;
};

const QString kThree = "3 MESSAGES about this time!!!";

// Berlin: 31 March 2024 02:00 becomes 03:00 (01:00 UTC), 27 October 2024 03:00 becomes 02:00 (01:00
// UTC). Lord Howe: 6 October 2024 02:00 becomes 02:30 (15:30 UTC the day before), 7 April 2024
// 02:00 becomes 01:30 (15:00 UTC the day before).
const Night kNights[] = {
    {"Berlin, spring", "Europe/Berlin", {2024, 3, 31}, {"01:58", "02:00", "02:30", "03:00", "03:30"},
     {{"2024-03-31 00:55", "01:58 "}, {"2024-03-31 00:59", "02:00 " + kThree}, {"2024-03-31 01:00", "02:00 " + kThree},
      {"2024-03-31 01:01", "03:30 "}}},
    {"Berlin, autumn", "Europe/Berlin", {2024, 10, 27}, {"01:50", "02:30", "02:59", "03:00", "03:30"},
     {{"2024-10-27 00:29", "02:30 "}, {"2024-10-27 00:31", "02:59 "}, {"2024-10-27 01:00", "03:00 "},
      {"2024-10-27 01:31", "03:00 "}, {"2024-10-27 02:00", "03:00 "}, {"2024-10-27 02:01", "03:30 "}}},
    {"Lord Howe, spring", "Australia/Lord_Howe", {2024, 10, 6}, {"01:58", "02:00", "02:15", "02:30", "02:45"},
     {{"2024-10-05 15:25", "01:58 "}, {"2024-10-05 15:29", "02:00 " + kThree}, {"2024-10-05 15:30", "02:00 " + kThree},
      {"2024-10-05 15:31", "02:45 "}}},
    {"Lord Howe, autumn", "Australia/Lord_Howe", {2024, 4, 7}, {"01:20", "01:45", "01:59", "02:00", "02:10"},
     {{"2024-04-06 14:44", "01:45 "}, {"2024-04-06 14:46", "01:59 "}, {"2024-04-06 15:00", "02:00 "},
      {"2024-04-06 15:15", "02:00 "}, {"2024-04-06 15:30", "02:00 "}, {"2024-04-06 15:31", "02:10 "}}},
    // Berlin (+2) to Moscow (+3) unannounced between 10:00 and 11:02: 10:02 to 11:02 pass together.
    {"Berlin to Moscow", "Europe/Berlin", {2024, 6, 5}, {"10:01", "10:02", "10:30", "11:01", "11:02", "11:30"},
     {{"2024-06-05 07:59", "10:01 "}, {"2024-06-05 08:02", "10:02 4 MESSAGES about this time!!!"},
      {"2024-06-05 08:03", "11:30 "}},
     "Europe/Moscow", 1},
    // Kathmandu (+5:45) to Kolkata (+5:30) just after Tuesday's 00:01: the clock reads Monday 23:47
    // and stays in Tuesday, whose 00:02 is the next minute it has not passed.
    {"Kathmandu to Kolkata", "Asia/Kathmandu", {2024, 3, 5}, {"00:00", "00:01", "00:02", "00:10"},
     {{"2024-03-04 18:15", "00:00 "}, {"2024-03-04 18:17", "00:02 "}, {"2024-03-04 18:32", "00:02 "},
      {"2024-03-04 18:33", "00:10 "}},
     "Asia/Kolkata", 1},
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }
void PrintTo(const Night& night, std::ostream* out) { *out << night.name; }

QDateTime Utc(const QString& text) {
  QDateTime moment = QDateTime::fromString(text, "yyyy-MM-dd hh:mm");
  moment.setTimeSpec(Qt::UTC);
  return moment.toLocalTime();
}

class OffsetNight : public ::testing::TestWithParam<std::tuple<Case, Night>> {
 protected:
  void SetUp() override {
    const Night& night = std::get<1>(GetParam());
    platform::SetClockZone(night.zone);
    folder = DefaultFolder(&boxes);
    QByteArray actions, messages;
    for (const QString& time : night.times) {
      const QByteArray key = (night.day.toString("yyyyMMdd") + QString(time).remove(':')).toUtf8();
      actions += key + time.toUtf8() + "*%*shm11at " + time.toUtf8() + "*%*";
      messages += key + "*%*11at " + time.toUtf8() + "*%*";
    }
    folder->writeFile("list8.rdf", actions + "\r\n");
    folder->writeFile("list8r.rdf", messages + "\r\n");
    platform::SetClock(Utc(night.steps[0].first));
  }
  void TearDown() override {
    platform::SetMsgBoxAnswerer({});
    platform::ReleaseClock();
    platform::SetClockZone({});
  }
  std::unique_ptr<harness::ProgramFolder> folder;
  QStringList boxes;
};

TEST_P(OffsetNight, TheDueMarkStaysOnWhatTheClockHasNotPassed) {
  const auto& [which, night] = GetParam();
  Program program = which.make();
  program.open();
  program.followToday();
  QStringList seen, expected;
  for (const auto& [moment, due] : night.steps) {
    if (night.zoneSetAnew && seen.size() == night.setAnewBefore) platform::SetClockZone(night.zoneSetAnew);
    platform::SetClock(Utc(moment));
    program.tick();
    seen << moment + " " + program.due();
    expected << moment + " " + due;
  }
  EXPECT_EQ(seen.join("\n").toStdString(), expected.join("\n").toStdString());
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n").toStdString();
  program.close();
}

INSTANTIATE_TEST_SUITE_P(
    SummerTimeAndZonesSetAnew, OffsetNight,
    ::testing::Combine(::testing::Values(Case{"Tavrino", Tavrino, {}, {}}, Case{"Notebook", Notebook, {}, {}},
                                         Case{"Calmoro", Calmoro, {}, {}}),
                       ::testing::ValuesIn(kNights)),
    [](const auto& info) {
      QString name = QString(std::get<0>(info.param).name) + std::get<1>(info.param).name;
      return name.remove(QRegularExpression("[^A-Za-z]")).toStdString();
    });

}  // namespace
