// The speech tests of the dialog: a sample time sentence at 10:35 and a sample message.
#pragma once
#include <QString>
#include <array>
#include <memory>

#include "scheduler/Speech.h"

namespace settings {

// The boxes of one group as they stand: before hour, after hour, before minutes, after minutes,
// before message; then the sample message.
struct SpeechTestBoxes {
  std::array<QString, 5> sentence;
  QString sample;
};

QString SpeechTestSentence(const SpeechTestBoxes& boxes);

// Speaks the sentence and the trimmed sample on a new voice and returns when both are spoken; the
// voice is handed back to be kept until the next test. Never throws; nothing happens without a voice.
std::unique_ptr<platform::Voice> SpeakTest(const SpeechTestBoxes& boxes, const scheduler::VoiceFactory& makeVoice);

}  // namespace settings
