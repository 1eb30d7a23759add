// A simulated clock for the due engine: fake window timers that tick as the test moves the clock.
#pragma once
#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>

#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "records/ListFile.h"
#include "scheduler/DueEngine.h"

namespace enginetest {

inline qint64 NowMs() { return platform::Now().toMSecsSinceEpoch(); }

class FakeTimer : public scheduler::EngineTimer {
 public:
  void Start() override {
    active = true;
    due = NowMs() + interval;
  }
  void Stop() override { active = false; }
  bool IsActive() const override { return active; }
  void SetInterval(int ms) override {
    interval = ms;
    if (active) due = NowMs() + ms;
  }
  int Interval() const override { return interval; }

  bool active = false;
  int interval = 0;
  qint64 due = 0;
};

// Every line break adds a line; every 100 characters are 6300 twips.
class FakeMeasurer : public scheduler::TextMeasurer {
 public:
  double WidthTwips(const QString& text) override {
    qsizetype widest = 0;
    for (const auto& line : QString(text).replace("\r\n", "\n").split('\n')) widest = std::max(widest, line.size());
    return widest * 63.0;
  }
  double HeightTwips(const QString& text) override { return (text.count("\r\n") + 1) * 300.0; }
};

struct Sent {
  QDateTime at;  // UTC: a zone set anew would read a local time otherwise
  QString program;
  QStringList line;  // what "m.rdf" held when the program was started
  QString marked;    // the message column of the timeline row selected then, with its image
  bool onInput = false;  // the line came on the program's standard input, not from "m.rdf"
};

class RecordingVoice : public platform::Voice {
 public:
  explicit RecordingVoice(QStringList* said) : said_(said) {}
  void Speak(const QString& text) override { said_->append(text); }
  void WaitUntilDone() override {}

 private:
  QStringList* said_;
};

// An engine on a temporary program folder with the Everyday records given.
class Sim {
 public:
  explicit Sim(const QDateTime& start, bool programsExist = true) {
    platform::SetClock(start);
    scheduler::EnginePorts ports;
    ports.spacing = &spacing;
    ports.drain = &drain;
    ports.speech = &speech;
    ports.measurer = &measurer;
    ports.folder = dir.path();
    ports.screenHeight = [] { return 12000; };
    ports.beep = [this] { ++beeps; };
    ports.makeVoice = [this] { return std::make_unique<RecordingVoice>(&said); };
    ports.speakBase = [this] { return speakBase; };
    ports.startProgram = [this, programsExist](const QString& name) {
      QFile file(dir.filePath("m.rdf"));
      file.open(QIODevice::ReadOnly);
      QString text = QString::fromUtf8(file.readAll());
      text.chop(2);
      const int row = engine->TimelineSelected();
      const auto& timeline = engine->Timeline();
      const QString marked = row >= 1 && row <= timeline.size()
                                 ? timeline[row - 1].message + " " + QString::number(int(timeline[row - 1].icon))
                                 : QString();
      sent.append({platform::Now().toUTC(), name, text.split("*%*"), marked});
      return programsExist;
    };
    // Where "m.rdf" could not be written the line comes on the program's standard input.
    ports.startWithLine = [this, programsExist](const QString& name, const QByteArray& line) {
      QString text = QString::fromUtf8(line);
      text.chop(2);
      sent.append({platform::Now().toUTC(), name, text.split("*%*"), QString(), true});
      return programsExist;
    };
    ports.messageFileNotWritten = [this](const QString& why) { notWritten.append(why); };
    ports.sentFileNotKept = [this](const QString& why) { notKept.append(why); };
    engine = std::make_unique<scheduler::DueEngine>(ports);
    scheduler::EngineSettings settings;
    settings.message.beeps3 = 1;
    engine->SetSettings(settings);
    engine->ApplyInterval("3");
    engine->Start();
  }
  ~Sim() { platform::ReleaseClock(); }

  // "Speek base messages" checked, with the minutes word given.
  void SpeakBaseMessages(const QString& afterMinutes = {}) {
    speakBase = true;
    auto settings = engine->Settings();
    settings.speech.afterMinutes = afterMinutes;
    engine->SetSettings(settings);
  }

  void Everyday(const QList<records::RawRecord>& rows) { Kind(0, rows); }

  // Moves the clock from one timer tick to the next: the clock timer ticks when the engine asked it
  // to, the others when due (each at most once a millisecond).
  void RunFor(qint64 ms) {
    const qint64 end = NowMs() + ms;
    if (clockDue_ == 0) clockDue_ = NowMs();
    for (;;) {
      qint64 next = clockDue_;
      for (const FakeTimer* t : {&spacing, &drain, &speech})
        if (t->active) next = std::min(next, t->due);
      next = std::max(next, NowMs() + 1);
      if (next > end) break;
      platform::AdvanceClock(next - NowMs());
      if (NowMs() >= clockDue_) TickClock();
      Fire(spacing, [this] { engine->SpacingTick(); });
      Fire(drain, [this] { engine->DrainTick(); });
      Fire(speech, [this] { engine->SpeechTick(); });
    }
    platform::AdvanceClock(end - NowMs());
    // The voice speaks on a thread of its own: what it was given is said before the test looks.
    if (waitForSpeech) engine->WaitForSpeech(std::chrono::seconds(10));
  }
  void RunUntil(const QDateTime& moment) { RunFor(platform::Now().msecsTo(moment)); }

  // A jump of the clock (sleep, or the clock set by hand). The kernel's notice of it ticks the clock
  // at once; without the notice (a faked clock sends none, `told` false) the clock timer runs on
  // unaware of it, in its own time.
  void JumpTo(const QDateTime& moment, bool told = true) {
    // The timers count their own time, not the wall clock's.
    const qint64 by = moment.toMSecsSinceEpoch() - NowMs();
    clockDue_ += by;
    for (FakeTimer* t : {&spacing, &drain, &speech}) t->due += by;
    platform::SetClock(moment);
    if (told && clockSetNoticed) TickClock();
  }

  // The system's time zone set anew: the same instant, read in the other zone. The zone's watch
  // tells the engine at once (`told`), or no one does.
  void ChangeZone(const QByteArray& zone, bool told = true) {
    const qint64 now = NowMs();  // the pinned local time would be read in the new zone
    platform::SetClockZone(zone);
    platform::SetClock(QDateTime::fromMSecsSinceEpoch(now));
    if (told) engine->ZoneChanged();
  }

  // Records of any kind, by their action keys.
  void Kind(int kind, const QList<records::RawRecord>& rows) {
    records::WriteListFile(records::ListFilePath(dir.path(), kind, records::ListVariant::Action), records::JoinList(rows));
  }

  QStringList SentMessages() const {
    QStringList out;
    for (const auto& s : sent) out << s.line.value(13);
    return out;
  }

  QTemporaryDir dir;
  FakeTimer spacing, drain, speech;
  FakeMeasurer measurer;
  std::unique_ptr<scheduler::DueEngine> engine;
  QList<Sent> sent;
  QStringList said;
  QStringList notWritten;  // why "m.rdf" could not be written, at each message
  QStringList notKept;     // why "m.sent" could not be written, at each message
  int beeps = 0;
  int clockTicks = 0;
  bool clockSetNoticed = true;  // the kernel tells of a clock set, as it does for the program
  bool speakBase = false;  // "Speek base messages" checked
  bool waitForSpeech = true;  // RunFor ends once the voice has said what it was given

 private:
  void TickClock() {
    engine->ClockTick();
    ++clockTicks;
    clockDue_ = NowMs() + engine->NextClockTickIn(clockSetNoticed);
  }
  // As the Actions window runs each step: from the minute the clock reads now.
  template <typename Tick>
  void Fire(FakeTimer& timer, Tick tick) {
    if (timer.active && NowMs() >= timer.due) {
      timer.due = NowMs() + timer.interval;
      engine->ClockTick();
      tick();
    }
  }
  qint64 clockDue_ = 0;  // when the clock timer ticks next
};

inline QDateTime At(const QString& text) { return QDateTime::fromString(text, "yyyy-MM-dd hh:mm:ss.zzz"); }

}  // namespace enginetest
