// The spoken time sentence, the order of speaking, and real samples from the speech engine.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "EngineSupport.h"
#include "scheduler/Speech.h"

using namespace scheduler;

TEST(TimeSentence, HoursMinutesAndOneMinute) {
  const SpeechTexts defaults{"", "", "", "minutes", "1 minute", ""};
  const SpeechTexts noOne{"", "", "", "minutes", "", ""};
  const SpeechTexts full{"It is", "hours", "and", "minutes", "one minute", "Message:"};
  struct Case {
    QString time;
    SpeechTexts texts;
    QString sentence;
  } cases[] = {
      {"09:05", defaults, " 9   5 minutes  "},
      {"09:01", defaults, " 9   1 minute  "},
      {"09:00", defaults, " 9   "},
      {"14:01", noOne, " 14   1 minutes  "},
      {"14:00", full, "It is 14 hours Message: "},
      {"14:30", full, "It is 14 hours and 30 minutes Message: "},
      {"14:01", full, "It is 14 hours and one minute Message: "},
  };
  for (const auto& c : cases) EXPECT_EQ(TimeSentence(c.time, c.texts), c.sentence) << c.time.toStdString();
}

TEST(TimeSentence, MessageLosesOuterBlanksOnly) {
  QStringList line(14);
  line[0] = "07:30";
  line[13] = "  tea\r\nnow  ";
  const SpokenMessage spoken = SpokenFromLine(line, {});
  EXPECT_EQ(spoken.message, "tea\r\nnow");
  EXPECT_EQ(spoken.sentence, " 7   30   ");
}

TEST(SpeakText, SentenceThenMessageOnANewVoice) {
  QStringList said;
  int voices = 0;
  const VoiceFactory factory = [&] {
    ++voices;
    return std::make_unique<enginetest::RecordingVoice>(&said);
  };
  SpeakText("", "ignored", factory);
  EXPECT_EQ(voices, 0);
  SpeakText(" 9   ", "hello", factory);
  SpeakText(" 10   ", "again", factory);
  EXPECT_EQ(voices, 2);
  EXPECT_EQ(said, (QStringList{" 9   ", "hello", " 10   ", "again"}));
}

TEST(SpeakText, TheSpeechEngineMakesRealSamples) {
  const std::vector<short> samples = platform::SynthesizeToMemory(TimeSentence("09:05", {"", "", "", "minutes", "", ""}));
  ASSERT_GT(samples.size(), 5000u);
  const auto loudest = std::max_element(samples.begin(), samples.end(),
                                        [](short a, short b) { return std::abs(a) < std::abs(b); });
  EXPECT_GT(std::abs(*loudest), 1000);
}

// Whatever the machine has (a test machine usually has no sound device), speaking a message
// returns and hands back its voice, and so does the next message. Asking for samples afterwards
// (a second output mode) gives none instead of starting the engine again, which crashed it.
TEST(SpeakText, PlaybackWithoutASoundDeviceReturns) {
  auto spoken = std::make_shared<std::promise<bool>>();
  std::future<bool> done = spoken->get_future();
  std::thread([spoken] {
    bool voices = SpeakText(" 9   ", "test", platform::MakeVoice) != nullptr;
    voices = SpeakText(" 10   ", "again", platform::MakeVoice) != nullptr && voices;
    spoken->set_value(voices);
  }).detach();  // a hang fails the test instead of holding it until the time-out
  ASSERT_EQ(done.wait_for(std::chrono::seconds(60)), std::future_status::ready) << "speaking never returned";
  EXPECT_TRUE(done.get());
  EXPECT_TRUE(platform::SynthesizeToMemory("after playback").empty());
}

// Speech data that cannot be read (a partial upgrade): the engine's start ends the whole program
// unless it is asked not to. The voice stays silent and says why; the program goes on.
TEST(SpeakTextDeathTest, MissingSpeechDataLeavesTheVoiceSilentWithItsReason) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        QTemporaryDir empty;
        qputenv("ESPEAK_DATA_PATH", QFile::encodeName(empty.path()));
        const auto voice = SpeakText(" 9   ", "test", platform::MakeVoice);
        const bool told = voice && voice->Failure().contains("phontab") && voice->Failure().contains(empty.path());
        std::_Exit(told && platform::SynthesizeToMemory("again").empty() ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
}

namespace {
class FailingVoice : public platform::Voice {
 public:
  explicit FailingVoice(QString why) : why_(std::move(why)) {}
  void Speak(const QString&) override {}
  void WaitUntilDone() override {}
  QString Failure() const override { return why_; }

 private:
  QString why_;
};
}  // namespace

// The first failure rings once and is taken once; later ones, of the same or another reason, are not told again.
TEST(Speaker, AFailingVoiceIsToldOnceAndTheNextMessagesAreStillTried) {
  std::atomic<int> rings = 0, voices = 0;
  Speaker speaker(
      [&] {
        ++voices;
        return std::make_unique<FailingVoice>(voices == 1 ? "no data" : "still none");
      },
      std::chrono::seconds(60), [&] { ++rings; });
  EXPECT_FALSE(speaker.TakeFailure());
  speaker.Say(" 9   ", "one");
  ASSERT_TRUE(speaker.WaitUntilIdle(std::chrono::seconds(10)));
  EXPECT_EQ(rings, 1);
  EXPECT_EQ(speaker.TakeFailure(), QString("no data"));
  EXPECT_FALSE(speaker.TakeFailure());
  speaker.Say(" 9   ", "two");
  speaker.Say(" 9   ", "three");
  ASSERT_TRUE(speaker.WaitUntilIdle(std::chrono::seconds(10)));
  EXPECT_EQ(voices, 3);
  EXPECT_EQ(rings, 1);
  EXPECT_FALSE(speaker.TakeFailure());
}
