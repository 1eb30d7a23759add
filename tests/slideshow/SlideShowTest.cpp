// The slide show's rules: today's slides in order, the message line of each, the window program,
// the slide interval, the end of the show, "Slide Show Again", speech and damaged list files.
#include <gtest/gtest.h>

#include <QFile>

#include "slideshow/SlideShow.h"
#include "tests/scheduler/EngineSupport.h"

namespace {
using enginetest::FakeMeasurer;
using enginetest::FakeTimer;
using enginetest::RecordingVoice;
using records::RawRecord;
using scheduler::RowIcon;
using slideshow::SlideShow;

// Records each start of a window program together with the m.rdf contents at that moment, so every
// slide's message line can be checked.
struct Sent {
  QString program;
  QByteArray file;  // "m.rdf" when the program was started
};

class SlideShowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Records dated 16 March 2024 count as today; TearDown releases the fixed clock.
    platform::SetClock(QDateTime(QDate(2024, 3, 16), QTime(9, 0)));  // a Saturday
    // These fields reach m.rdf in another order: the first slide's line shows the time, then "12",
    // "255", "7", "6300", "1665", then "1" to "False", then the text, with "4440" in place of
    // "1665" when program "m" is started.
    settings.message = {"6300", "1665", "4440", "03", "08", "1", "2", "3", "24", "Arial", "True", "False", "7",
                        "255", "12", 1};
    // "3" gives a 3000 ms slide interval, and vsshappear "2" never ends the program.
    settings.interval2 = "3";
    settings.vsshappear = "2";
  }
  void TearDown() override { platform::ReleaseClock(); }

  // Builds a new SlideShow around the fakes on every call, replacing any earlier one, so loops can
  // start a fresh show per case; loading sends the first slide at once.
  SlideShow& Start() {
    slideshow::SlidePorts ports;
    ports.slideTimer = &slideTimer;
    ports.speechTimer = &speechTimer;
    ports.measurer = &measurer;
    ports.folder = dir.path();
    ports.screenHeight = [] { return 12000; };
    ports.beep = [this] { ++beeps; };
    ports.makeVoice = [this] { return std::make_unique<RecordingVoice>(&said); };
    // Reads vsssm on each call, so a test can switch speech on during a running show.
    ports.speakSlides = [this] { return vsssm; };
    ports.endProgram = [this] { ++ended; };
    // Returning programsExist lets a test make the window program fail to start.
    ports.startProgram = [this](const QString& name) {
      sent.append({name, MessageFile()});
      return programsExist;
    };
    show = std::make_unique<SlideShow>(ports);
    show->SetSettings(settings);
    show->LoadTodayRecords();
    return *show;
  }

  // The kind number selects which reminder list file the rows go to.
  void Write(int kind, const QList<RawRecord>& rows) {
    records::WriteListFile(records::ListFilePath(dir.path(), kind, records::ListVariant::Reminder),
                           records::JoinList(rows));
  }
  void WriteBytes(int kind, const QByteArray& bytes) {
    records::WriteListFile(records::ListFilePath(dir.path(), kind, records::ListVariant::Reminder), bytes);
  }
  QByteArray MessageFile() const {
    QFile f(dir.filePath("m.rdf"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // The slide interval runs out: the speech trigger first, as its 222 ms come first.
  void Tick() {
    // The speech trigger runs only when the show armed it.
    if (speechTimer.active) show->SpeechTick();
    ASSERT_TRUE(slideTimer.active) << "no slide interval running";
    show->SlideTick();
  }
  QStringList SentTexts() const {
    QStringList out;
    // Field 13 of a message line is the message text; the trailing "\r\n" is dropped.
    for (const Sent& s : sent) out << QString::fromUtf8(s.file).split("*%*").value(13).chopped(2);
    return out;
  }

  QTemporaryDir dir;
  FakeTimer slideTimer, speechTimer;
  FakeMeasurer measurer;
  slideshow::SlideSettings settings;
  std::unique_ptr<SlideShow> show;
  QList<Sent> sent;
  QStringList said;
  // Speech stays off unless a test sets "1".
  QString vsssm = "0";
  int beeps = 0, ended = 0;
  bool programsExist = true;
};

TEST_F(SlideShowTest, SlidesGoOutInTimeOrderEachWithItsMessageLine) {
  Write(0, {{"09:05", "00Everyday at five past"}});
  // Only 202403160830 falls on the fixed day; the 17 March row is not loaded.
  Write(8, {{"202403160830", "00First"}, {"202403170700", "00Not today"}});
  // Ten "line\r\n" parts before "end" make a message of eleven lines.
  Write(10, {{"160905", "00" + QString(10, 'x').replace("x", "line\r\n") + "end"}});
  SlideShow& s = Start();

  ASSERT_EQ(s.TodayList().size(), 3);
  // Rows are ordered by time, whichever list file they came from.
  EXPECT_EQ(s.TodayTimes(), QStringList({"08:30", "09:05", "09:05"}));
  ASSERT_EQ(sent.size(), 1) << "the first slide goes out with the load";
  EXPECT_EQ(sent[0].program, "m2");
  EXPECT_EQ(sent[0].file, "08:30*%*12*%*255*%*7*%*6300*%*1665*%*1*%*2*%*3*%*24*%*Arial*%*True*%*False*%*First\r\n");
  EXPECT_EQ(s.Display().messageBox, "First");
  EXPECT_EQ(s.Display().messageTime, "08:30");
  EXPECT_TRUE(s.Display().status.isEmpty());
  EXPECT_FALSE(s.TimelineEnabled());
  EXPECT_EQ(beeps, 1);

  // Two interval ends send the two 09:05 slides.
  Tick();
  Tick();
  ASSERT_EQ(sent.size(), 3);
  EXPECT_EQ(sent[1].program, "m2");
  EXPECT_EQ(sent[2].program, "m") << "ten lines are more than cbov2";
  EXPECT_TRUE(sent[2].file.contains("*%*4440*%*"));
  EXPECT_TRUE(sent[2].file.endsWith("line\r\nend\r\n")) << "the message keeps its line breaks";
  // The count covers the two rows due at 09:05.
  EXPECT_EQ(s.Display().countLine, "2 MESSAGES about this time!!!");
  EXPECT_EQ(s.Timeline()[0].icon, RowIcon::Other);
  EXPECT_EQ(s.Timeline()[1].icon, RowIcon::Due);
  EXPECT_EQ(s.Timeline()[2].icon, RowIcon::Due);
  // The timeline shows the message on one line, its line breaks turned into spaces after the
  // "09:05| " prefix.
  EXPECT_EQ(s.Timeline()[2].message, "09:05| line line line line line line line line line line end");
  EXPECT_EQ(s.Timeline()[2].kindName, "Each month");
  // One beep for each of the three slides.
  EXPECT_EQ(beeps, 3);
}

TEST_F(SlideShowTest, TheShowEndsAfterTheLastSlide) {
  struct Case {
    const char* vsshappear;
    int programsStarted;
    int ended;
  };
  // With "0" both programs start and the program ends once; with "1" no program starts and nothing
  // ends; "2" and an unknown value start both programs without ending.
  for (const Case& c : {Case{"0", 2, 1}, Case{"1", 0, 0}, Case{"2", 2, 0}, Case{"?", 2, 0}}) {
    SCOPED_TRACE(c.vsshappear);
    sent.clear();
    beeps = ended = 0;
    // Removed so the later check sees only this round's message file.
    QFile::remove(dir.filePath("m.rdf"));
    settings.vsshappear = c.vsshappear;
    Write(0, {{"10:00", "00One"}, {"11:00", "00Two"}});
    SlideShow& s = Start();
    Tick();
    EXPECT_FALSE(s.AgainVisible()) << "no way to start again while a show runs";
    Tick();
    EXPECT_EQ(sent.size(), c.programsStarted);
    EXPECT_EQ(beeps, 2) << "a beep per slide, whatever vsshappear says";
    EXPECT_TRUE(MessageFile().startsWith("11:00*%*")) << "the message line is written for every slide";
    EXPECT_EQ(ended, c.ended);
    EXPECT_EQ(s.Display().status, slideshow::kShowOver);
    EXPECT_FALSE(s.Display().messageBoxVisible);
    EXPECT_TRUE(s.TimelineEnabled());
    EXPECT_TRUE(s.AgainVisible());
    EXPECT_EQ(s.TimelineSelected(), 0);
    EXPECT_EQ(s.CurrentSlideTime(), "11:00");
    EXPECT_FALSE(slideTimer.active);
  }
}

// Only "1" to "12" set the interval; "15", "0", "?" and even "03" leave the 2000 ms default.
TEST_F(SlideShowTest, SlideIntervalTakesOnlyOneToTwelveSeconds) {
  struct Case {
    const char* interval2;
    int ms;
  };
  for (const Case& c : {Case{"1", 1000}, Case{"3", 3000}, Case{"12", 12000}, Case{"15", 2000}, Case{"03", 2000},
                        Case{"0", 2000}, Case{"?", 2000}}) {
    SCOPED_TRACE(c.interval2);
    settings.interval2 = c.interval2;
    Write(0, {{"10:00", "00One"}});
    Start();
    EXPECT_TRUE(slideTimer.active);
    EXPECT_EQ(slideTimer.interval, c.ms);
  }
}

// The 5000 ms from the start stays after settings with "15" arrive, and resetting the count does
// not add slides.
TEST_F(SlideShowTest, AnIntervalOnceSetStaysWhenALaterValueIsNoInterval) {
  settings.interval2 = "5";
  Write(0, {{"10:00", "00One"}, {"11:00", "00Two"}});
  SlideShow& s = Start();
  settings.interval2 = "15";
  s.SetSettings(settings);
  s.ResetSlideCount();  // a re-activation during the show
  Tick();
  EXPECT_EQ(slideTimer.interval, 5000);
  Tick();
  EXPECT_EQ(s.Display().status, slideshow::kShowOver) << "an activation does not prolong the show";
  EXPECT_EQ(sent.size(), 2);
}

// Speech is on, so the first slide is spoken with the load and the identical second one is not.
TEST_F(SlideShowTest, SlideShowAgainShowsEveryRowAgainAndSpeaksTheFirst) {
  vsssm = "1";
  // Two identical lines: the second is never spoken, so the first is the last one spoken.
  Write(0, {{"10:00", "00One"}, {"10:00", "00One"}});
  SlideShow& s = Start();
  Tick();
  Tick();
  ASSERT_TRUE(s.AgainVisible());
  ASSERT_EQ(said.size(), 2);
  said.clear();
  s.SlideShowAgain();
  EXPECT_FALSE(s.AgainVisible());
  // The replay has already moved its selection to the second row.
  EXPECT_EQ(s.TodaySelected(), 1);
  Tick();
  Tick();
  EXPECT_EQ(SentTexts(), QStringList({"One", "One", "One", "One"}));
  EXPECT_EQ(said, QStringList({" 10   ", "One"})) << "the replay speaks its first slide again";
  EXPECT_EQ(s.Display().status, slideshow::kShowOver);
}

// A minute of 1 uses the one-minute text when it is set, otherwise "1 minutes"; a minute of 0
// drops the "and … minutes" part; the slide text is spoken trimmed.
TEST_F(SlideShowTest, SpeechSaysTheSentenceOfTheKeysEndingInTwo) {
  struct Case {
    const char* time;
    const char* oneMinute;
    const char* sentence;
  };
  const Case cases[] = {{"09:05", "one minute", "At 9 hours and 5 minutes  "},
                        {"09:01", "one minute", "At 9 hours and one minute  "},
                        {"09:01", "", "At 9 hours and 1 minutes  "},
                        {"09:00", "one minute", "At 9 hours  "}};
  vsssm = "1";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    said.clear();
    settings.speech = {"At", "hours", "and", "minutes", c.oneMinute, ""};
    Write(0, {{c.time, "00  Take a break  "}});
    Start();
    show->SpeechTick();
    EXPECT_EQ(said, QStringList({c.sentence, "Take a break"}));
    // What was spoken is remembered as the slide's line, and the speech trigger is not rearmed.
    EXPECT_EQ(show->LastSpoken(), show->SlideLine());
    EXPECT_FALSE(speechTimer.active);
  }
}

TEST_F(SlideShowTest, SpeechOnlyWhenAskedAndNotTwiceForTheSameLine) {
  // Empty texts leave only spaces around the numbers, giving " 10  . and . 30   " for 10:30.
  settings.speech = {"", "", ". and .", "", "", ""};  // the first-run texts
  Write(0, {{"10:00", "00Same"}, {"10:00", "00Same"}, {"10:30", "00Same"}});
  SlideShow& s = Start();
  s.SpeechTick();
  EXPECT_TRUE(said.isEmpty()) << "vsssm is not 1";
  EXPECT_TRUE(s.LastSpoken().isEmpty());
  vsssm = "1";
  // Speaks the first 10:00 slide; the second identical 10:00 line is then skipped, and the 10:30
  // line is spoken although its text is the same.
  s.SpeechTick();
  Tick();
  Tick();
  s.SpeechTick();
  EXPECT_EQ(said.size(), 4) << "the second identical line is not spoken; the same text at 10:30 is";
  EXPECT_EQ(said[2], " 10  . and . 30   ");
}

// Today is a Saturday, so the Tuesday row and the row dated 17 March give an empty day.
TEST_F(SlideShowTest, NoRecordsTodayShowsNothingAndEndsOnlyOffTheScreen) {
  Write(0, {});
  Write(8, {{"202403170830", "00Tomorrow"}});
  Write(2, {{"08:00", "00Tuesday only"}});
  for (const char* appear : {"0", "1", "2"}) {
    SCOPED_TRACE(appear);
    settings.vsshappear = appear;
    ended = 0;
    SlideShow& s = Start();
    EXPECT_TRUE(s.TodayList().isEmpty());
    EXPECT_EQ(s.Display().status, slideshow::kNoRecords);
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_FALSE(slideTimer.active);
    EXPECT_FALSE(s.AgainVisible());
    // Each round starts a new show; only vsshappear "0" ends the program.
    EXPECT_EQ(ended, QString(appear) == "0" ? 1 : 0) << "a show nobody sees ends";
    EXPECT_FALSE(QFile::exists(dir.filePath("m.rdf")));
  }
}

// On this Saturday the weekend day drops the daily row and the all-covering vacation drops the
// kind 9 row, while the Saturday, special day and month-end rows stay.
TEST_F(SlideShowTest, TheDayRuleOfTheShow) {
  settings.dates.weekendDays = {7, 0, 0};  // Saturday
  settings.dates.vacationFlags = {"1", "0", "0", "1", "0", "0"};
  settings.dates.startMonth = settings.dates.endMonth = "5";
  settings.dates.startDay = settings.dates.endDay = "5";  // one day that covers every date
  settings.dates.hidew = 1;  // the calendar's filter: no business of the show
  Write(0, {{"08:00", "00Weekend drops me"}});
  Write(6, {{"08:10", "00Saturday"}});
  Write(9, {{"03160820", "00Vacation drops me"}});
  Write(8, {{"202403160830", "00Special"}});
  // March has 31 days, so an offset of 15 falls on the 16th, today; an offset of 0 is the 31st and
  // is not loaded.
  Write(11, {{"150840", "00Fifteen before the end"}, {"000850", "00Last day"}});
  SlideShow& s = Start();
  QStringList kinds;
  for (const auto& row : s.TodayList()) kinds << row.time + " " + row.kindName;
  EXPECT_EQ(kinds, QStringList({"08:10 Saturday", "08:30 Special day", "08:40 LD of month -15"}));
}

// Each damaged file is read without a crash; only the well-formed first row of the daily list is
// loaded.
TEST_F(SlideShowTest, DamagedListFilesGiveNoRowsAndNoCrash) {
  WriteBytes(0, "09:00*%*00Good*%*garbage");
  WriteBytes(6, "*%*\r\n");
  WriteBytes(8, QByteArray("\xff\xfe\x00zz", 5) + "*%*");
  WriteBytes(10, "1*%*00short key*%*ab:cd*%*00bad time*%*\r\n");
  WriteBytes(11, "xx0900*%*00bad offset*%*\r\n");
  SlideShow& s = Start();
  ASSERT_EQ(s.TodayList().size(), 1);
  EXPECT_EQ(s.TodayList()[0].field, "00Good");
}

// A failed program start neither stops the slides nor skips writing their message lines.
TEST_F(SlideShowTest, AMissingWindowProgramDoesNotStopTheShow) {
  programsExist = false;
  Write(0, {{"10:00", "00One"}, {"11:00", "00Two"}});
  SlideShow& s = Start();
  Tick();
  EXPECT_EQ(SentTexts(), QStringList({"One", "Two"}));
  Tick();
  EXPECT_EQ(s.Display().status, slideshow::kShowOver);
}


// Each slide names only the rows whose images changed; only the load replaces the lists.
TEST_F(SlideShowTest, EachSlideNamesOnlyTheRowsWhoseImagesChanged) {
  QList<RawRecord> rows{{"08:00", "00a"}, {"08:00", "00b"}, {"08:05", "00c"}};
  // Thirty later rows, 09:10 to 09:39, keep a long timeline behind the three early rows.
  for (int i = 0; i < 30; ++i) rows.append({"09:" + QString::number(10 + i), "00later"});
  Write(0, rows);
  SlideShow& s = Start();
  // The load replaces the lists, so the first changes report lists.
  scheduler::EngineChanges changes = s.TakeChanges();
  EXPECT_TRUE(changes.lists);
  Tick();  // the second 08:00 slide: the first refresh marks each row the load left without an image
  changes = s.TakeChanges();
  EXPECT_FALSE(changes.lists);
  EXPECT_EQ(changes.rows.size(), 31);
  Tick();  // 08:05: the two 08:00 rows and the 08:05 row
  changes = s.TakeChanges();
  // Only which rows changed is checked, not their order.
  std::sort(changes.rows.begin(), changes.rows.end());
  EXPECT_EQ(changes.rows, (QList<int>{1, 2, 3}));
  EXPECT_TRUE(changes.selection);
  // The selection moves to the 08:05 row's timeline index.
  EXPECT_EQ(s.TimelineSelected(), 3);
  EXPECT_EQ(s.Timeline()[2].icon, RowIcon::Due);
  EXPECT_EQ(s.Timeline()[0].icon, RowIcon::Other);
}

}  // namespace
