// Today's timeline: which record is due next, when it fires, the message buffer, and what happens
// when the clock jumps or a new day begins. The Actions window owns the timers and shows the state.
#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
#include <utility>

#include "platform/speech.h"
#include "scheduler/DateRecords.h"
#include "scheduler/DayClock.h"
#include "scheduler/DueRows.h"
#include "scheduler/Message.h"
#include "scheduler/SentMinute.h"
#include "scheduler/Speech.h"

namespace scheduler {

// A window timer as the engine sees it; the Actions window hands in its QTimers (QtEngineTimer).
class EngineTimer {
 public:
  virtual ~EngineTimer() = default;
  virtual void Start() = 0;  // (re)starts with the current interval
  virtual void Stop() = 0;
  virtual bool IsActive() const = 0;
  virtual void SetInterval(int ms) = 0;  // a running timer starts its interval anew
  virtual int Interval() const = 0;
};

class QtEngineTimer : public EngineTimer {
 public:
  // Messages are spaced by these timers: a coarse timer may tick up to 5 % early.
  explicit QtEngineTimer(QTimer& timer) : timer_(timer) { timer_.setTimerType(Qt::PreciseTimer); }
  void Start() override { timer_.start(); }
  void Stop() override { timer_.stop(); }
  bool IsActive() const override { return timer_.isActive(); }
  void SetInterval(int ms) override { timer_.setInterval(ms); }
  int Interval() const override { return timer_.interval(); }

 private:
  QTimer& timer_;
};

// The parts of a new day that belong to the windows.
class EngineHost {
 public:
  virtual ~EngineHost() = default;
  virtual bool TimelineVisible() { return true; }
  // Timeline view: the calendar window opens again on today, placed and shown.
  virtual void ReopenCalendar() {}
  // Picked-day view: the calendar's picked-day state and the caption marquee with this text.
  virtual void EnterPickedDayState(const QString& /*marquee*/) {}
  // Picked-day view, after today was reloaded: the picked date is loaded again.
  virtual void ShowCalendarDate() {}
};

struct EnginePorts {
  EngineTimer* spacing = nullptr;  // Timer4: one-shot, the message interval
  EngineTimer* drain = nullptr;    // Timer5: the buffer drain
  EngineTimer* speech = nullptr;   // Timer8: 222 ms, one-shot
  TextMeasurer* measurer = nullptr;
  EngineHost* host = nullptr;
  QString folder;  // where the list files and "m.rdf" are; the program folder when empty
  std::function<bool(const QString&)> startProgram;  // platform::StartProgram when empty
  // Starts the window program with the message line on its standard input, where "m.rdf" could not
  // be written; platform::StartProgramFeeding when empty.
  std::function<bool(const QString& program, const QByteArray& line)> startWithLine;
  std::function<void()> beep;                        // platform::Beep when empty
  std::function<int()> screenHeight;                 // platform::ScreenHeightTwips when empty
  VoiceFactory makeVoice;                            // platform::MakeVoice when empty
  // The check mark of "Speek base messages", asked at each message sent; never when empty.
  std::function<bool()> speakBase;
  // The message file could not be written (why, in the system's words); the message was handed to
  // its window by another way. Nothing when empty.
  std::function<void(const QString& why)> messageFileNotWritten;
  // The file of the minute's sends (kSentFile) could not be kept (why, in the same words), so a
  // start again within the minute would show its messages once more. Nothing when empty.
  std::function<void(const QString& why)> sentFileNotKept;
  // A message window the default starts started ended for want of an X server; nothing when empty.
  std::function<void()> messageWindowsCannotStart;
  // Rung on the speaker's thread, once, when a voice could not speak (TakeSpeechFailure says why);
  // firing goes on without speech. Nothing when empty.
  std::function<void()> speechFailed;
};

// The settings the engine works with, filled by the caller's settings apply routine.
struct EngineSettings {
  MessageSettings message;
  SpeechTexts speech;
  DateRules dates;
};

// Images of the timeline rows.
enum class RowIcon { None = 0, Clicked = 1, Sent = 2, Due = 6, Other = 7 };

struct TimelineRow {
  int n = 0;
  QString time;      // action time
  QString kindName;
  QString message;   // message time, "| ", the message on one line
  RowIcon icon = RowIcon::None;
};

inline const QString kNoRecords = "No records in list.";

// What the Actions window shows of the engine.
struct EngineDisplay {
  QString status = kNoRecords;  // Label(4)
  QString countLine;      // Label(11)
  bool countVisible = true;
  QString messageBox;     // Text(0)
  bool messageBoxVisible = true;
  QString messageTime;    // Label(13)
  bool messageTimeVisible = true;
};

// What changed for the windows since they last looked. The clock tick changes none of it unless
// the due row moves, so a window that refills only on `lists` and touches only the listed rows
// does constant work per tick whatever the length of the day.
struct EngineChanges {
  bool lists = false;      // the today list and the timeline were replaced: refill both
  QList<int> rows;         // timeline rows (1..n) whose icon changed
  bool selection = false;  // the selected row of the today list or of the timeline moved
};

inline const QString kAllOver = "All Times from the list are Over.";
inline const QString kBufferBanner = "<<<   IN THIS MOMENT RECORDS COME FROM BUFFER!!!   >>>";
constexpr int kDrainFirstMs = 50;
constexpr int kSpeechDelayMs = 222;

class DueEngine {
 public:
  explicit DueEngine(EnginePorts ports);
  ~DueEngine();

  // The Actions window's load: the last handled minute is the current one, nothing armed.
  void Start();

  void SetSettings(const EngineSettings& settings) { settings_ = settings; }
  const EngineSettings& Settings() const { return settings_; }
  // interval1 "1".."5" sets the message interval to that many seconds; anything else keeps it.
  void ApplyInterval(const QString& interval1);
  int MessageInterval() const { return interval_; }
  // "0" the actions run; anything else: records pass through but nothing is written or shown.
  void SetActState(const QString& state) { actState_ = state; }
  QString ActState() const { return actState_; }

  // Timer ticks.
  // Timer1; false when the tick changed nothing (the same minute of the same day).
  bool ClockTick();
  // The system's time zone was set anew: a change of the UTC offset, taken as summer time's are.
  // The clock minute is read again at once.
  void ZoneChanged();
  // Milliseconds until Timer1 should tick again: the start of the next minute, shown or unseen, so
  // a clock that moved without a word (a faked clock) or a zone set anew unannounced is seen within
  // a minute. A clock set by hand (or a wake from sleep) may come between: where the kernel tells of
  // it (`clockSetNoticed`) the notice ticks the clock at once; elsewhere the next tick is never more
  // than a second away.
  int NextClockTickIn(bool clockSetNoticed) const;
  void SpacingTick();  // Timer4; nothing once the timer was stopped
  void DrainTick();    // Timer5; nothing once the timer was stopped
  void SpeechTick();   // Timer8

  // The routines of the Actions window.
  void LoadTodayRecords();
  void SelectNextDue();
  void RefreshTimeline(int mode);
  void poNext();
  void ResyncTimeline();
  void ReloadToday();
  void StartNewDay();
  void FireDueRecord();

  // State for the windows and for tests.
  const QList<DayRow>& TodayList() const { return today_; }
  int TodaySelected() const { return todaySelected_; }  // row 1..n, 0 none
  const QList<TimelineRow>& Timeline() const { return timeline_; }
  int TimelineSelected() const { return timelineSelected_; }
  const EngineDisplay& Display() const { return display_; }
  QString ClockLabel() const { return l0_; }             // L0
  QString DueTime() const { return dueTime_; }           // Label(1)
  QString WeekdayLabel() const { return label2_; }       // Label(2)
  QString DateKeyLabel() const { return label3_; }       // Label(3)
  bool Armed() const { return armed_; }
  bool DuePending() const { return duePending_; }
  int BufferedCount() const { return static_cast<int>(buffer_.size()); }
  const QStringList& CurrentMessageLine() const { return currentLine_; }
  const std::array<int, 3>& AppliedWeekendDays() const { return appliedWeekend_; }
  // The voice speaks on a thread of its own; true once all it was given is said, within the wait.
  bool WaitForSpeech(std::chrono::milliseconds wait) { return speaker_.WaitUntilIdle(wait); }
  // Why spoken messages cannot be heard, once: after EnginePorts::speechFailed rang.
  std::optional<QString> TakeSpeechFailure() { return speaker_.TakeFailure(); }
  // What changed since the last call; the window shows it.
  EngineChanges TakeChanges() { return std::exchange(changes_, {}); }

 private:
  struct BufferEntry {
    QStringList line;
    bool big = false;
    int row = 0;  // today-list row; any size, so a long day is marked right
    QString day;  // the date key of the list the row belongs to
    QString time, field;  // the record, found again after a reload renumbered the rows
  };
  // A record as the user wrote it: its times and its field, whatever list holds it.
  using RecordKey = std::pair<QString, QString>;
  static RecordKey KeyOf(const DayRow& row) { return {row.time, row.field}; }

  bool Running() const { return actState_ == "0"; }
  // A full reading of the clock and the minute tick's decisions.
  void ReadClock(bool zoneSetAnew);
  // The clock passed into a new day in this minute: the rest of the loaded day and each date the
  // change of offset skipped whole wait in the buffer before the new day's records.
  void BufferPassedDays();
  // The message of a record as it goes out; `text` is what its message box shows.
  BufferEntry EntryOf(const DayRow& record, const QString& day, int row, const QString& text);
  // The start-up load: what was sent in this minute before Tavrino started is not sent again.
  void StepOverSentBeforeStart();
  // What a record that went into the buffer does once the records of its minute have stepped on.
  enum class AfterStep { Banner, StartDrain };
  // One firing up to its step to the next record; what remains to do after the steps, if anything.
  std::optional<AfterStep> FireOne();
  void FinishBuffered(AfterStep step);
  void SetTodaySelected(int row);
  void SetTimelineSelected(int row);
  void SetIcon(int row, RowIcon icon);
  // The timeline rows that fall due together with that action time.
  RowRange RowsAt(const QString& time) const;
  // After a reload of the same day the rows of the messages still buffered have new numbers.
  void RenumberBuffered();
  // A record sent in this minute before the list was reloaded steps over without a second message.
  void StepOverSent();
  // The refresh's marks: the rows that fall due with the due time image 6, the others image 7 (rows
  // marked as sent from the buffer included).
  void MarkDueRows();
  void Send(const QStringList& line, bool big, const RecordKey& key);
  void ShowMessageBox(bool shown);
  QString Folder() const;

  EnginePorts ports_;
  EngineSettings settings_;
  int interval_ = 2500;
  QString actState_ = "0";

  QList<DayRow> today_;
  int todaySelected_ = 0;
  QList<TimelineRow> timeline_;
  int timelineSelected_ = 0;
  EngineDisplay display_;
  EngineChanges changes_;
  DueRows dueRows_;       // the rows that carry image 6
  QList<int> sentRows_;   // rows given image 2 since the last refresh

  QString l0_;
  // The minute of the last full clock reading, as [from, to) in milliseconds since the epoch, and
  // the weekday it found: a tick inside that minute on that day has nothing to do.
  qint64 minuteFrom_ = 0, minuteTo_ = 0;
  QString weekdayRead_;
  // The clock minute the decisions take: a change of the zone's offset moves no instant, so neither
  // the skipped nor the repeated hour of a changing night, nor a zone set anew, looks like a clock
  // set by hand.
  DayClock clock_;
  ClockMinute minute_;
  DayMinutes listDay_;  // the day of the loaded list, made again with the clock's at a change of zone
  SentMinute sentFile_;
  bool startLoaded_ = false;  // the start-up load is done
  qint64 lastHandledAt_ = 0;  // the first instant of the last handled minute
  QString dueTime_ = "99:99";
  int dueNumber_ = 0;
  bool duePending_ = false;
  bool armed_ = false;
  int lastSelected_ = 0;
  int searchPosition_ = 0;
  bool found_ = false;
  int lastActionTime_ = 0;
  bool loaded_ = false;
  QString label2_, label3_;
  std::array<int, 3> appliedWeekend_{0, 0, 0};

  QList<BufferEntry> buffer_;  // grows as needed: a busy minute never loses a message
  int sent_ = 0;
  QStringList currentLine_;
  // What the speech trigger says: the line last sent, which a record entering the buffer during
  // the short wait before speaking must not replace.
  QStringList spokenLine_;
  Speaker speaker_;
  bool firing_ = false;     // a firing is stepping to the next record
  bool fireAgain_ = false;  // that step found another record of the minute due
  // The records fired in this minute by the list loaded now, and those fired before it was loaded
  // that it has not yet stepped over (how many of each).
  QHash<RecordKey, int> firedThisMinute_, firedBeforeLoad_;
  qint64 spacedAt_ = 0;  // when the last message went out directly, spaced from the next one
};

// The timeline's message column: message time, "| ", the message with line breaks and runs of
// blanks folded to one blank.
QString TimelineMessage(const DayRow& row);


// The settings the engine needs, read from the settings file (a malformed value falls back to its
// first-run default).
EngineSettings ReadEngineSettings();

}  // namespace scheduler
