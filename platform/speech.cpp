#include "platform/speech.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>
#include <stdio.h>
#include <stdlib.h>

#include <QByteArray>

namespace platform {
namespace {

// The engine's own sentence for a status, naming the file it could not read where it knows one.
QString StatusText(espeak_ng_STATUS status, espeak_ng_ERROR_CONTEXT context) {
  char* text = nullptr;
  size_t size = 0;
  if (FILE* out = ::open_memstream(&text, &size)) {
    espeak_ng_PrintStatusCodeMessage(status, out, context);
    ::fclose(out);
  }
  QString said = QString::fromLocal8Bit(text, qsizetype(size)).trimmed();
  ::free(text);
  if (said.isEmpty()) {
    char buffer[512] = {};
    espeak_ng_GetStatusCodeMessage(status, buffer, sizeof buffer);
    said = QString::fromLocal8Bit(buffer).trimmed();
  }
  return said;
}

struct Engine {
  bool ready = false;
  QString failure;
};

// The engine runs in one output mode, and it crashes when it is started again after a stop, so
// the first mode asked for is the one it keeps for the life of the process. It is started in
// steps of its own: the one-call start ends the whole program when its data cannot be read.
const Engine& Start(espeak_AUDIO_OUTPUT mode) {
  static const espeak_AUDIO_OUTPUT kept = mode;
  static const Engine engine = [] {
    Engine e;
    espeak_ng_InitializePath(nullptr);
    espeak_ng_ERROR_CONTEXT context = nullptr;
    const espeak_ng_STATUS status = espeak_ng_Initialize(&context);
    if (status != ENS_OK) {
      e.failure = StatusText(status, context);
      espeak_ng_ClearErrorContext(&context);
      return e;
    }
    espeak_ng_InitializeOutput(kept == AUDIO_OUTPUT_SYNCHRONOUS ? ENOUTPUT_MODE_SYNCHRONOUS : ENOUTPUT_MODE_SPEAK_AUDIO,
                               0, nullptr);
    e.ready = espeak_ng_GetSampleRate() > 0;
    if (!e.ready) e.failure = QStringLiteral("The speech engine gave no sample rate.");
    if (e.ready) espeak_SetVoiceByName("en");
    return e;
  }();
  static const Engine otherMode{};
  return kept == mode ? engine : otherMode;
}

bool Synth(const QString& text, void* userData) {
  const QByteArray utf8 = text.toUtf8();
  return espeak_Synth(utf8.constData(), utf8.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                      userData) == EE_OK;
}

class EspeakVoice : public Voice {
 public:
  void Speak(const QString& text) override {
    if (Start(AUDIO_OUTPUT_PLAYBACK).ready) Synth(text, nullptr);
  }
  void WaitUntilDone() override {
    if (Start(AUDIO_OUTPUT_PLAYBACK).ready) espeak_Synchronize();
  }
  QString Failure() const override { return Start(AUDIO_OUTPUT_PLAYBACK).failure; }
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
  if (!Start(AUDIO_OUTPUT_SYNCHRONOUS).ready) return samples;
  espeak_SetSynthCallback(CollectSamples);
  Synth(text, &samples);
  return samples;
}

}  // namespace platform
