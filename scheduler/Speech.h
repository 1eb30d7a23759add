// The spoken time sentence and the speaking of a message.
#pragma once
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "platform/speech.h"

namespace scheduler {

// The words around the time: textbh, textah, textbmi, textami, onemins, textbm (or the slide
// show's keys ending in "2").
struct SpeechTexts {
  QString beforeHour, afterHour, beforeMinutes, afterMinutes, oneMinute, beforeMessage;
};

// The sentence for a message time "HH:MM".
QString TimeSentence(const QString& time, const SpeechTexts& texts);

// The sentence and the message of a message line (its fields 0 and 13), blanks around the message removed.
struct SpokenMessage {
  QString sentence;
  QString message;
};
SpokenMessage SpokenFromLine(const QStringList& messageLine, const SpeechTexts& texts);

// What a program tells when its voice could not speak (why, in the engine's words), and what goes
// on all the same.
QString SpeechFailedText(const QString& why, const QString& goesOn);

using VoiceFactory = std::function<std::unique_ptr<platform::Voice>()>;

// Speaks the sentence, then the message, on a new voice; returns when both are spoken. Nothing
// happens for an empty sentence. The voice is handed back so the caller can keep it until the next.
std::unique_ptr<platform::Voice> SpeakText(const QString& sentence, const QString& message,
                                           const VoiceFactory& makeVoice);

// Speaks one message after the other on a thread of its own, so a voice that hangs holds up no
// window, timer or message: the messages sent meanwhile wait their turn, and one that could not
// begin within `stale` of its sending is left unsaid (a time read out long after is no reminder).
class Speaker {
 public:
  // `failed` is rung on the speaker's thread the first time a voice could not speak (TakeFailure says why).
  explicit Speaker(VoiceFactory makeVoice, std::chrono::milliseconds stale = std::chrono::seconds(60),
                   std::function<void()> failed = {});
  // Waits for the voice at most a second; one that hangs is left behind with its thread.
  ~Speaker();
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  // As SpeakText, queued; returns at once.
  void Say(const QString& sentence, const QString& message);
  // True once everything queued was spoken or left unsaid, within the wait.
  bool WaitUntilIdle(std::chrono::milliseconds wait);
  // Why the voice could not speak, the first time only: nothing before, and nothing ever after.
  std::optional<QString> TakeFailure();

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
};

}  // namespace scheduler
