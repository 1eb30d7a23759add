#include "settings/SpeechTest.h"

namespace settings {

QString SpeechTestSentence(const SpeechTestBoxes& b) {
  scheduler::SpeechTexts texts;
  texts.beforeHour = b.sentence[0];
  texts.afterHour = b.sentence[1];
  texts.beforeMinutes = b.sentence[2];
  texts.afterMinutes = b.sentence[3];
  texts.beforeMessage = b.sentence[4];
  // The labels between the boxes show 10 and 35; 35 never calls for the one-minute text.
  return scheduler::TimeSentence("10:35", texts);
}

std::unique_ptr<platform::Voice> SpeakTest(const SpeechTestBoxes& boxes, const scheduler::VoiceFactory& makeVoice) {
  try {
    return scheduler::SpeakText(SpeechTestSentence(boxes), boxes.sample.trimmed(), makeVoice);
  } catch (...) {
    return nullptr;  // a failing voice ends the test silently
  }
}

}  // namespace settings
