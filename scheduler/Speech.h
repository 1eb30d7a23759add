// The spoken time sentence and the speaking of a message.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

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

using VoiceFactory = std::function<std::unique_ptr<platform::Voice>()>;

// Speaks the sentence, then the message, on a new voice; returns when both are spoken. Nothing
// happens for an empty sentence. The voice is handed back so the caller can keep it until the next.
std::unique_ptr<platform::Voice> SpeakText(const QString& sentence, const QString& message,
                                           const VoiceFactory& makeVoice);

}  // namespace scheduler
