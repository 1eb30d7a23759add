// Today's records, the timeline and the due record of the day view.
#include "dayview/TodayTimeline.h"

#include "scheduler/MessagePane.h"

namespace dayview {

QString FoldedRow(const scheduler::DayRow& row) { return row.time + "| " + scheduler::FoldedText(row.field.mid(2)); }

QString BoxMessage(const QString& messageField) { return scheduler::WithoutTrailingLines(messageField.mid(2)); }

int ClockNumber(const QString& hhmm) { return QString(hhmm).remove(':').toInt(); }

bool TodayTimeline::LoadTodayRecords(const QString& folder, const QDate& today, const scheduler::DateRules& rules,
                                     const QString& clock) {
  if (loaded_) return false;
  loaded_ = true;
  lastDueRow_ = 0;
  label2_ = QString::number(scheduler::WeekdayNumber(today));
  label3_ = scheduler::DateKey(today);
  // The calendar filters belong to a picked date, never to today.
  const scheduler::DayRecords loaded =
      scheduler::RecordsOfDate(folder, today, rules, scheduler::Source::Reminder, scheduler::DateUse::Today);
  today_ = loaded.rows;
  todaySelected_ = 0;
  if (today_.isEmpty()) return false;
  lastTodayTime_ = loaded.lastTime;
  SelectNextDue(clock);
  RefreshTimeline(0);
  return true;
}

void TodayTimeline::ReloadToday(const QString& folder, const QDate& today, const scheduler::DateRules& rules,
                                const QString& clock) {
  dueTime_ = "99:99";
  today_.clear();
  todaySelected_ = 0;
  loaded_ = false;
  LoadTodayRecords(folder, today, rules, clock);
}

void TodayTimeline::SelectNextDue(const QString& clock) {
  dueFound_ = false;
  for (int r = lastDueRow_ + 1; r <= today_.size(); ++r) {
    if (TodayTime(r) < clock) continue;
    todaySelected_ = r;
    dueFound_ = true;
    lastDueRow_ = r;
    return;
  }
}

void TodayTimeline::RefreshTimeline(int mode) {
  dueTime_ = todaySelected_ ? TodayTime(todaySelected_) : "99:99";
  int count = 0;
  if (mode == 1) {
    for (int i = 1; i <= today_.size() && i <= timeline_.size(); ++i) {
      TimelineRow& row = timeline_[i - 1];
      const bool due = TodayTime(i) == dueTime_;
      row.icon = due ? RowIcon::Due : RowIcon::Other;
      row.selected = due;
      count += due;
    }
  } else {
    timeline_.clear();
    for (const scheduler::DayRow& r : today_) {
      const bool due = r.time.left(5) == dueTime_;
      count += due;
      timeline_.append({r.n, r.time, r.kindName, FoldedRow(r), due ? RowIcon::Due : RowIcon::None, due});
    }
    if (todaySelected_) timelineCurrent_ = todaySelected_;
  }
  if (dueFound_ && todaySelected_) {
    const scheduler::DayRow& due = today_[todaySelected_ - 1];
    boxText_ = BoxMessage(due.field);
    boxTime_ = due.time;
    boxVisible_ = true;
    status_.clear();
    dueTime_ = due.time;
  }
  if (todaySelected_) {
    duePending_ = true;
  } else {
    dueTime_ = today_.isEmpty() ? dueTime_ : TodayTime(static_cast<int>(today_.size()));
    duePending_ = false;
    boxVisible_ = false;
    status_ = kAllOver;
    if (timelineCurrent_ >= 1 && timelineCurrent_ <= timeline_.size()) timeline_[timelineCurrent_ - 1].selected = false;
  }
  countLine_ = scheduler::PaneCountLine(count);
}

TodayTimeline::Tick TodayTimeline::MinuteTick(const QString& clock, const QTime& now) {
  const QString second = now.toString("hh:mm:ss");
  if (second == "00:00:00" || second == "00:00:01") return Tick::NewDay;
  const int clockNumber = ClockNumber(clock);
  const int due = ClockNumber(dueTime_);
  if (today_.isEmpty() || !(clockNumber < clockReference_ || (clockNumber > due && duePending_))) return Tick::Nothing;
  AdvanceDue(clock);
  return Tick::Advanced;
}

void TodayTimeline::AdvanceDue(const QString& clock) {
  const int clockNumber = ClockNumber(clock);
  lastDueRow_ = 0;
  if (lastTodayTime_ < clockNumber) todaySelected_ = 0;
  SelectNextDue(clock);
  RefreshTimeline(1);
  clockReference_ = clockNumber;
}

bool TodayTimeline::BeginNewDay() {
  timeline_.clear();
  timelineCurrent_ = 0;
  if (label2_.isEmpty()) return false;
  status_.clear();
  // A new day without records must not keep the last day's count under its empty timeline.
  countLine_.clear();
  boxVisible_ = false;
  return true;
}

}  // namespace dayview
