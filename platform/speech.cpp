#include "platform/speech.h"

#include <espeak-ng/speak_lib.h>

#include <QByteArray>

namespace platform {
namespace {

// The engine runs in one output mode, and it crashes when it is started again after a stop, so
// the first mode asked for is the one it keeps for the life of the process.
bool Initialise(espeak_AUDIO_OUTPUT mode) {
  static const espeak_AUDIO_OUTPUT kept = mode;
  static const bool ready = [] {
    const bool started = espeak_Initialize(kept, 0, nullptr, 0) > 0;
    if (started) espeak_SetVoiceByName("en");
    return started;
  }();
  return ready && kept == mode;
}

bool Synth(const QString& text, void* userData) {
  const QByteArray utf8 = text.toUtf8();
  return espeak_Synth(utf8.constData(), utf8.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                      userData) == EE_OK;
}

class EspeakVoice : public Voice {
 public:
  void Speak(const QString& text) override {
    if (Initialise(AUDIO_OUTPUT_PLAYBACK)) Synth(text, nullptr);
  }
  void WaitUntilDone() override {
    if (Initialise(AUDIO_OUTPUT_PLAYBACK)) espeak_Synchronize();
  }
};

int CollectSamples(short* wav, int count, espeak_EVENT* events) {
  auto* samples = static_cast<std::vector<short>*>(events ? events->user_data : nullptr);
  if (samples && wav && count > 0) samples->insert(samples->end(), wav, wav + count);
  return 0;
}

}  // namespace

std::unique_ptr<Voice> MakeVoice() { return std::make_unique<EspeakVoice>(); }

std::vector<short> SynthesizeToMemory(const QString& text) {
  std::vector<short> samples;
  if (!Initialise(AUDIO_OUTPUT_SYNCHRONOUS)) return samples;
  espeak_SetSynthCallback(CollectSamples);
  Synth(text, &samples);
  return samples;
}

}  // namespace platform
