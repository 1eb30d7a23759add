#include "scheduler/Speech.h"

namespace scheduler {
namespace {

QString TrimBlanks(const QString& text) {
  qsizetype first = 0, last = text.size();
  while (first < last && text[first] == ' ') ++first;
  while (last > first && text[last - 1] == ' ') --last;
  return text.mid(first, last - first);
}

}  // namespace

QString TimeSentence(const QString& time, const SpeechTexts& t) {
  const int hour = time.mid(0, 2).toInt();
  const int minutes = time.mid(3, 2).toInt();
  QStringList parts{t.beforeHour, QString::number(hour), t.afterHour};
  if (minutes != 0) {
    const QString minutePart = minutes == 1 && !t.oneMinute.isEmpty()
                                   ? t.oneMinute
                                   : QString::number(minutes) + " " + t.afterMinutes;
    parts << t.beforeMinutes << minutePart;
  }
  parts << t.beforeMessage;
  QString sentence;
  for (const QString& part : parts) sentence += part + " ";
  return sentence;
}

SpokenMessage SpokenFromLine(const QStringList& line, const SpeechTexts& texts) {
  return {TimeSentence(line.value(0), texts), TrimBlanks(line.value(13))};
}

std::unique_ptr<platform::Voice> SpeakText(const QString& sentence, const QString& message,
                                           const VoiceFactory& makeVoice) {
  if (sentence.isEmpty() || !makeVoice) return nullptr;
  auto voice = makeVoice();
  if (!voice) return nullptr;
  voice->Speak(sentence);
  voice->Speak(message);
  voice->WaitUntilDone();
  return voice;
}

}  // namespace scheduler
