// Notebook's today: the records of today from the message-time list files, the timeline built from
// them, and the due record that follows the clock minute. It shows only; it fires nothing.
#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

#include "scheduler/DateRecords.h"
#include "scheduler/DayClock.h"
#include "scheduler/DueEngine.h"

namespace dayview {

// Pictures of the rows of the timeline and the day list.
enum class RowIcon { None = 0, Clicked = 1, Due = 6, Other = 7 };

struct TimelineRow {
  int n = 0;
  QString time;      // "HH:MM"
  QString kindName;  // "From the list"
  QString message;   // time, "| ", the folded message
  RowIcon icon = RowIcon::None;
  bool selected = false;
};

inline const QString kNoRecords = "No records in list.";
inline const QString kAllOver = "All Times from the list are Over.";

// The timeline's column 3 and the day list's: time, "| " and the message on one line.
QString FoldedRow(const scheduler::DayRow& row);

class TodayTimeline {
 public:
  // What the minute tick did.
  enum class Tick { Nothing, NewDay, Advanced };

  // Loads today's records once; a second call before ReloadToday does nothing. `clock` is the first
  // minute of today not yet passed ("hh:mm": the clock label's caption but on the night the zone's
  // offset changes). True when it added rows.
  bool LoadTodayRecords(const QString& folder, const QDate& today, const scheduler::DateRules& rules,
                        const QString& clock);
  void ReloadToday(const QString& folder, const QDate& today, const scheduler::DateRules& rules,
                   const QString& clock);

  void SelectNextDue(const QString& clock);
  // 0 rebuilds the (empty) timeline, 1 refreshes the marks of its rows.
  void RefreshTimeline(int mode);
  // The clock label's caption changed in `minute`; `now` is the moment of that change.
  Tick MinuteTick(const scheduler::ClockMinute& minute, const QTime& now);
  void AdvanceDue(const scheduler::ClockMinute& minute);

  // The first steps of a new day: the timeline emptied; false when today was never loaded, and
  // then nothing else changed. Otherwise the status line and the count line are emptied and the
  // message box hidden.
  bool BeginNewDay();

  // The first instant of the minute the clock was at (ms since the epoch).
  void SetClockReference(qint64 at) { clockReference_ = at; }
  // The clock the window reads its minutes from: today's minutes fall as it says, a new zone too.
  scheduler::DayClock& Clock() { return clock_; }

  // State, by the names the window gives it.
  const QList<scheduler::DayRow>& TodayList() const { return today_; }  // List(0)
  int TodaySelected() const { return todaySelected_; }                  // today row 1..n, 0 none
  const QList<TimelineRow>& Timeline() const { return timeline_; }      // List(1)
  int TimelineCurrent() const { return timelineCurrent_; }              // row 1..n scrolled to, 0 none
  QString DueTime() const { return dueTime_; }                          // Label(1)
  QString WeekdayLabel() const { return label2_; }                      // Label(2)
  QString DateKeyLabel() const { return label3_; }                      // Label(3)
  QString Status() const { return status_; }                           // Label(4)
  QString CountLine() const { return countLine_; }                      // Label(11)
  bool BoxVisible() const { return boxVisible_; }                       // Text(0) and Label(13)
  QString BoxText() const { return boxText_; }                          // Text(0)
  QString BoxTime() const { return boxTime_; }                          // Label(13)
  bool DuePending() const { return duePending_; }
  bool DueFound() const { return dueFound_; }
  int LastTodayTime() const { return lastTodayTime_; }
  qint64 ClockReference() const { return clockReference_; }
  // What changed since the last call: the lists replaced, the rows whose image or selection changed,
  // the today row or the current timeline row moved. The window shows only that.
  scheduler::EngineChanges TakeChanges() { return std::exchange(changes_, {}); }

 private:
  QString TodayTime(int row) const { return today_[row - 1].time.left(5); }
  void SetTodaySelected(int row);
  void SetTimelineCurrent(int row);
  void SetRow(int row, RowIcon icon, bool selected);
  // The rows of the due time take image 6 and the selection, the others image 7 and none.
  int MarkDueRows();
  scheduler::RowRange DueRange();  // the rows that fall due together with the due time

  QList<scheduler::DayRow> today_;
  int todaySelected_ = 0;
  QList<TimelineRow> timeline_;
  int timelineCurrent_ = 0;
  bool loaded_ = false;  // TodayLoaded
  int lastDueRow_ = 0;
  bool dueFound_ = false;
  bool duePending_ = false;
  qint64 clockReference_ = 0;
  int lastTodayTime_ = 0;
  QString dueTime_ = "99:99";
  QString label2_, label3_;
  QString status_ = kNoRecords;
  QString countLine_;
  bool boxVisible_ = false;
  QString boxText_, boxTime_;
  scheduler::EngineChanges changes_;
  scheduler::DueRows dueRows_;  // the rows marked due
  scheduler::DayClock clock_;
  QDate day_;
  // How today's minutes fall on the clock.
  scheduler::DayMinutes Minutes() { return clock_.Of(day_); }
};

}  // namespace dayview
