// The vacation day lists and chch, the size limits and the speech test sentence.
#include <gtest/gtest.h>

#include <vector>

#include "settings/SizeChecks.h"
#include "settings/SpeechTest.h"
#include "settings/VacationRules.h"

using namespace settings;

TEST(VacationDays, DayListsAndTheDayKept) {
  struct Case {
    const char* month;
    const char* chosen;
    int days;
    const char* text;
  } cases[] = {
      {"1", "29", 29, "29"},   // February lists 29 in every year
      {"3", "31", 30, "30"},   // April has no 31st: the last day
      {"0", "30", 31, "30"},   // and January keeps 30
      {"4", "05", 31, "31"},   // a leading zero is no listed day
      {"11", "", 31, "31"},
      {"12", "3", 0, ""},      // no such month
  };
  for (const Case& c : cases) {
    const DayBox box = VacationDays(c.month, c.chosen);
    EXPECT_EQ(box.items.size(), c.days) << c.month;
    EXPECT_EQ(box.text, c.text) << c.month << " " << c.chosen;
  }
}

TEST(VacationMonths, OnlyAnExactNameChangesTheIndex) {
  EXPECT_EQ(MonthIndexOf("March", "0"), "2");
  EXPECT_EQ(MonthIndexOf("march", "5"), "5");
  EXPECT_EQ(MonthIndexOf("", "7"), "7");
}

TEST(VacationChch, ReadBackAndKindGroups) {
  EXPECT_EQ(ChchText(VacationFromChch("1,0,1,0,0,1")), "1,0,1,0,0,1");
  EXPECT_EQ(ChchText(VacationFromChch("1,0,1")), "0,0,0,0,0,0");
  EXPECT_EQ(ChchText(VacationFromChch("1,0,2,0,0,1")), "0,0,0,0,0,0");
  EXPECT_FALSE(AnyKindGroupTicked({true, false, false, false, false, false}));
  EXPECT_TRUE(AnyKindGroupTicked({false, false, false, false, false, true}));
}

TEST(SizeChecks, LimitsAtTheirEdges) {
  const int screen = 19200;
  // The font chooser refuses a row exactly screen + 100 wide; the line list accepts it.
  EXPECT_FALSE(MessageFontFits(screen + 100, screen));
  EXPECT_TRUE(MessageFontFits(screen + 99, screen));
  EXPECT_EQ(CheckLineLength(screen + 100, 5000, screen), LineLength::Fits);
  EXPECT_EQ(CheckLineLength(screen + 101, 5000, screen), LineLength::WiderThanDesktop);
  EXPECT_EQ(CheckLineLength(screen + 101, 20000, screen), LineLength::WiderThanDesktop);
  // A forms row of 10200: the built-in chooser refuses, Set's and the line list accept.
  EXPECT_FALSE(FormsFontFits(10200, false));
  EXPECT_TRUE(FormsFontFits(10200, true));
  EXPECT_EQ(CheckLineLength(5000, 10200, screen), LineLength::Fits);
  EXPECT_FALSE(FormsFontFits(10575, true));
  EXPECT_EQ(CheckLineLength(5000, 10575, screen), LineLength::Fits);
  EXPECT_EQ(CheckLineLength(5000, 10576, screen), LineLength::WiderThanForms);
}

namespace {

class RecordingVoice : public platform::Voice {
 public:
  explicit RecordingVoice(std::vector<QString>* said) : said_(said) {}
  void Speak(const QString& text) override { said_->push_back(text); }
  void WaitUntilDone() override { said_->push_back("(done)"); }

 private:
  std::vector<QString>* said_;
};

}  // namespace

TEST(SpeechTestSentence, SpeaksTheSampleTimeThenTheTrimmedSample) {
  std::vector<QString> said;
  auto voice = SpeakTest({{"It is", "hours", "and", "minutes", "Message:"}, "  The message text\n"},
                         [&] { return std::make_unique<RecordingVoice>(&said); });
  ASSERT_NE(voice, nullptr);
  ASSERT_EQ(said.size(), 3u);
  EXPECT_EQ(said[0].simplified(), "It is 10 hours and 35 minutes Message:");
  EXPECT_EQ(said[1], "The message text");
  EXPECT_EQ(said[2], "(done)");
}

TEST(SpeechTestSentence, EmptyBoxesStillSayTheTime) {
  EXPECT_EQ(SpeechTestSentence({{"", "", "", "", ""}, ""}).simplified(), "10 35");
}

TEST(SpeechTestSentence, NoVoiceEndsSilently) {
  EXPECT_EQ(SpeakTest({{"a", "b", "c", "d", "e"}, "x"}, [] { return std::unique_ptr<platform::Voice>(); }), nullptr);
}
