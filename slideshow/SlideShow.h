// The slide show's rules: today's records as slides, one after the other, each sent to a message
// window program through the message line, optionally spoken. The window only shows this state.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/speech.h"
#include "scheduler/DateRecords.h"
#include "scheduler/DueEngine.h"
#include "scheduler/Message.h"
#include "scheduler/Speech.h"

namespace slideshow {

// The settings the show works with, as the window's last activation read them.
struct SlideSettings {
  scheduler::MessageSettings message;  // its vclose holds vclose2
  scheduler::SpeechTexts speech;       // the keys ending in "2"
  scheduler::DateRules dates;
  QString interval2 = "3";
  QString vsshappear = "0";
};

// Reads them from the settings file. Message sizes and colours that are not numbers take their
// first-run defaults; interval2 and vsshappear stay as stored ("?" when missing), since any value
// has a meaning there.
SlideSettings ReadSlideSettings();

// What the show needs from outside; every empty member takes the real service.
struct SlidePorts {
  scheduler::EngineTimer* slideTimer = nullptr;   // Timer4, the slide interval
  scheduler::EngineTimer* speechTimer = nullptr;  // Timer1, 222 ms
  scheduler::TextMeasurer* measurer = nullptr;
  QString folder;  // the program folder when empty
  std::function<bool(const QString&)> startProgram;
  std::function<void()> beep;
  std::function<int()> screenHeight;
  scheduler::VoiceFactory makeVoice;
  std::function<QString()> speakSlides;  // vsssm, read at each speech tick
  std::function<void()> endProgram;      // vsshappear "0": the show's end ends the program
  // Once per run, when a voice could not speak (why, in the engine's words); the show goes on.
  std::function<void(const QString& why)> speechFailed;
};

inline const QString kNoRecords = "No records in list.";
inline const QString kShowOver = "All Records from the list are Over.";
constexpr int kFirstSlideInterval = 2000;

class SlideShow {
 public:
  explicit SlideShow(SlidePorts ports);
  ~SlideShow();

  void SetSettings(const SlideSettings& settings) { settings_ = settings; }
  const SlideSettings& Settings() const { return settings_; }
  // Every activation of the window starts the count of slides sent anew.
  void ResetSlideCount() { slideCount_ = 0; }

  // Once per run: today's records from the message-time list files; the first slide goes out.
  void LoadTodayRecords();
  void SelectNextSlide();
  void RefreshSlides(int mode);
  void ShowSlide();
  void poNext();
  void SlideTick();   // Timer4
  void SpeechTick();  // Timer1
  void SpeakSlide(const QStringList& line);
  void SlideShowAgain();

  // State for the window and for tests.
  const QList<scheduler::DayRow>& TodayList() const { return today_; }
  int TodaySelected() const { return selected_; }  // 1..n, 0 none
  const QStringList& TodayTimes() const { return todayTimes_; }  // element i-1 = time of row i
  const QList<scheduler::TimelineRow>& Timeline() const { return timeline_; }
  int TimelineSelected() const { return timelineSelected_; }
  bool TimelineEnabled() const { return timelineEnabled_; }
  bool AgainVisible() const { return againVisible_; }
  const scheduler::EngineDisplay& Display() const { return display_; }
  QString CurrentSlideTime() const { return currentTime_; }  // Label(1)
  QString WeekdayLabel() const { return weekday_; }          // Label(2)
  QString DateKeyLabel() const { return dateKey_; }          // Label(3)
  const QStringList& SlideLine() const { return slideLine_; }
  const QStringList& LastSpoken() const { return lastSpoken_; }
  int SlideInterval() const { return interval_; }
  // What changed since the last call; the window refills its lists only when they were replaced.
  scheduler::EngineChanges TakeChanges() { return std::exchange(changes_, {}); }

 private:
  QString Folder() const;
  int RowCount() const { return static_cast<int>(today_.size()); }
  void SetSelected(int row);
  void SetTimelineSelected(int row);
  // Image 6 for the rows of the current slide's time, 7 for the others.
  void MarkCurrentRows(scheduler::RowRange current);

  SlidePorts ports_;
  SlideSettings settings_;
  QList<scheduler::DayRow> today_;
  QStringList todayTimes_;
  int selected_ = 0;
  int shownRow_ = 0;
  bool slideChosen_ = false;
  int slideCount_ = 0;
  QStringList slideLine_;
  QStringList lastSpoken_;
  QString currentTime_ = "99:99";
  QList<scheduler::TimelineRow> timeline_;
  int timelineSelected_ = 0;
  bool timelineEnabled_ = true;
  bool againVisible_ = false;
  scheduler::EngineDisplay display_;
  scheduler::EngineChanges changes_;
  scheduler::DueRows currentRows_;  // the rows that carry image 6
  QString weekday_, dateKey_;
  bool loaded_ = false;
  int interval_ = kFirstSlideInterval;
  std::unique_ptr<platform::Voice> voice_;
  bool speechFailureTold_ = false;
};

}  // namespace slideshow
