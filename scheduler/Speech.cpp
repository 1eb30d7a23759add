/*
 * Builds the spoken sentence for a message time and speaks it, with its message, on a voice made
 * by a factory. TimeSentence joins the SpeechTexts words around the hour and minutes, and
 * SpokenFromLine pairs that sentence with the trimmed text field of a message line. SpeakText
 * speaks both on one new voice and blocks until they are done. Speaker queues Say calls under one
 * mutex in its Shared state, and the first Say starts a detached thread running Shared::Run, which
 * speaks entries one at a time with the lock released. The thread holds its own reference to
 * Shared, so the destructor may give up after a second. The first voice failure is stored once,
 * rung through `failed` and handed out by TakeFailure.
 */
#include "scheduler/Speech.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace scheduler {
namespace {

// Only spaces are trimmed: tabs and line breaks stay, and a text of blanks alone comes back empty.
QString TrimBlanks(const QString& text) {
  qsizetype first = 0, last = text.size();
  while (first < last && text[first] == ' ') ++first;
  while (last > first && text[last - 1] == ' ') --last;
  return text.mid(first, last - first);
}

}  // namespace

QString TimeSentence(const QString& time, const SpeechTexts& t) {
  // Hour from characters 0-1 and minutes from 3-4; a part that is not a number reads as 0.
  const int hour = time.mid(0, 2).toInt();
  const int minutes = time.mid(3, 2).toInt();
  QStringList parts{t.beforeHour, QString::number(hour), t.afterHour};
  // For "09:05" the parts are beforeHour, "9", afterHour, beforeMinutes, "5 " plus afterMinutes,
  // beforeMessage. At ":00" the minute words are left out.
  if (minutes != 0) {
    // At one minute a non-empty oneMinute stands alone, without the number.
    const QString minutePart = minutes == 1 && !t.oneMinute.isEmpty()
                                   ? t.oneMinute
                                   : QString::number(minutes) + " " + t.afterMinutes;
    parts << t.beforeMinutes << minutePart;
  }
  parts << t.beforeMessage;
  QString sentence;
  // Each part is followed by a blank, so the sentence ends in one, and an empty word leaves two
  // blanks.
  for (const QString& part : parts) sentence += part + " ";
  return sentence;
}

SpokenMessage SpokenFromLine(const QStringList& line, const SpeechTexts& texts) {
  return {TimeSentence(line.value(0), texts), TrimBlanks(line.value(13))};
}

QString SpeechFailedText(const QString& why, const QString& goesOn) {
  return "Messages cannot be spoken: the speech engine could not start.\n" + why + "\n\n" + goesOn +
         "\nSpeech comes back once the speech data is installed again (the package espeak-ng-data) and the "
         "program is started again.";
}

std::unique_ptr<platform::Voice> SpeakText(const QString& sentence, const QString& message,
                                           const VoiceFactory& makeVoice) {
  // Say drops an empty sentence too, so no entry is ever spoken without one.
  if (sentence.isEmpty() || !makeVoice) return nullptr;
  auto voice = makeVoice();
  if (!voice) return nullptr;
  voice->Speak(sentence);
  voice->Speak(message);
  voice->WaitUntilDone();
  return voice;
}

struct Speaker::Shared {
  struct Said {
    QString sentence, message;
    std::chrono::steady_clock::time_point at;
  };
  VoiceFactory makeVoice;
  std::chrono::milliseconds stale;
  std::function<void()> failed;
  QString failure;           // the first voice's reason, until taken
  bool failureSeen = false;  // a failure is told once for the life of the speaker
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<Said> queue;
  bool speaking = false;
  bool ending = false;
  bool running = false;  // the thread runs

  void Run();
};

void Speaker::Shared::Run() {
  // The previous voice is released before the next one is made, so two voices never exist at once.
  std::unique_ptr<platform::Voice> voice;  // kept until the next message replaces it
  std::unique_lock lock(mutex);
  for (;;) {
    // Ending is checked first, so whatever is still queued at shutdown is left unsaid.
    changed.wait(lock, [&] { return ending || !queue.empty(); });
    if (ending) break;
    const Said said = std::move(queue.front());
    queue.pop_front();
    // The age is measured from Say: with stale at 60 s, a message that waited 70 s behind a slow
    // voice is skipped.
    if (std::chrono::steady_clock::now() - said.at > stale) continue;
    // Set before unlocking, so WaitUntilIdle cannot report idle while the last popped message is
    // still being spoken.
    speaking = true;
    // Unlocked while speaking, so Say, TakeFailure and WaitUntilIdle never wait on a voice.
    lock.unlock();
    voice.reset();
    voice = SpeakText(said.sentence, said.message, makeVoice);
    const QString why = voice ? voice->Failure() : QString();
    lock.lock();
    speaking = false;
    // std::exchange sets failureSeen and returns its old value. Only the first failure is stored,
    // even after TakeFailure has cleared it.
    if (!why.isEmpty() && !std::exchange(failureSeen, true)) {
      failure = why;
      if (failed) {
        // Rung without the lock, so the callback may call TakeFailure or Say without deadlock.
        lock.unlock();
        failed();
        lock.lock();
      }
    }
    // Wakes WaitUntilIdle and the destructor, which wait on the same condition.
    changed.notify_all();
  }
  // Cleared under the lock, so the destructor's wait sees it.
  running = false;
  changed.notify_all();
}

Speaker::Speaker(VoiceFactory makeVoice, std::chrono::milliseconds stale, std::function<void()> failed)
    : shared_(std::make_shared<Shared>()) {
  shared_->makeVoice = std::move(makeVoice);
  shared_->stale = stale;
  shared_->failed = std::move(failed);
}

Speaker::~Speaker() {
  std::unique_lock lock(shared_->mutex);
  shared_->ending = true;
  shared_->changed.notify_all();
  // After one second a hung voice is left behind. The thread's own shared_ptr keeps Shared alive
  // until it ends.
  shared_->changed.wait_for(lock, std::chrono::seconds(1), [&] { return !shared_->running; });
}

void Speaker::Say(const QString& sentence, const QString& message) {
  if (sentence.isEmpty()) return;
  const std::lock_guard lock(shared_->mutex);
  shared_->queue.push_back({sentence, message, std::chrono::steady_clock::now()});
  shared_->changed.notify_all();
  // At most one thread runs: later calls only queue and notify.
  if (shared_->running) return;
  shared_->running = true;
  // The thread holds what it shares, so a Speaker gone before a hung voice returns leaves it whole.
  std::thread([shared = shared_] { shared->Run(); }).detach();
}

std::optional<QString> Speaker::TakeFailure() {
  const std::lock_guard lock(shared_->mutex);
  // Before any failure, and after one was taken, the string is empty and nothing is returned.
  if (shared_->failure.isEmpty()) return std::nullopt;
  return std::exchange(shared_->failure, QString());
}

bool Speaker::WaitUntilIdle(std::chrono::milliseconds wait) {
  std::unique_lock lock(shared_->mutex);
  return shared_->changed.wait_for(lock, wait, [&] { return shared_->queue.empty() && !shared_->speaking; });
}

}  // namespace scheduler
