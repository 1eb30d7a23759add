// The system voice: speaks a text and returns when it has been spoken (libespeak-ng).
#pragma once
#include <QString>
#include <memory>
#include <vector>

namespace platform {

class Voice {
 public:
  virtual ~Voice() = default;
  // Queues the text and returns at once.
  virtual void Speak(const QString& text) = 0;
  // Returns when everything queued has been spoken.
  virtual void WaitUntilDone() = 0;
  // Why this voice could not speak, in the speech engine's words; empty when it spoke, or stayed
  // silent only for want of a sound device.
  virtual QString Failure() const { return {}; }
};

// A voice on the sound device. Without a speech engine or a sound device it stays silent, and so it
// does in a process that has asked for samples (the engine keeps its first output mode). Speech data
// that is missing or damaged leaves it silent too, with the engine's reason as its Failure, and
// never ends the program.
std::unique_ptr<Voice> MakeVoice();

// The samples the speech engine makes for the text, without playing them; empty on failure and in
// a process whose voice has spoken.
std::vector<short> SynthesizeToMemory(const QString& text);

}  // namespace platform
