// Today's records, the timeline and the due record of the day view.
#include "dayview/TodayTimeline.h"

#include <algorithm>

#include "scheduler/MessagePane.h"

namespace dayview {

// For example, "09:30" and a message give "09:30| " followed by the folded message.
QString FoldedRow(const scheduler::DayRow& row) { return row.time + "| " + scheduler::FoldedMessage(row.field); }

namespace {
// Only the first five characters ("HH:MM") are compared, so any longer stored time is matched by
// its minute.
QStringView TimeOf(const scheduler::DayRow& row) { return QStringView(row.time).left(5); }
}  // namespace

bool TodayTimeline::LoadTodayRecords(const QString& folder, const QDate& today, const scheduler::DateRules& rules,
                                     const QString& clock) {
  // Once loaded, only ReloadToday clears the flag that allows another load.
  if (loaded_) return false;
  loaded_ = true;
  lastDueRow_ = 0;
  label2_ = QString::number(scheduler::WeekdayNumber(today));
  label3_ = scheduler::DateKey(today);
  day_ = today;
  // The calendar filters belong to a picked date, never to today.
  scheduler::DayRecords loaded =
      scheduler::RecordsOfDate(folder, today, rules, scheduler::Source::Reminder, scheduler::DateUse::Today);
  // The lists count as changed when either the old or the new list had rows; going from empty to
  // empty reports nothing.
  if (!today_.isEmpty() || !loaded.rows.isEmpty()) changes_.lists = true;
  today_ = std::move(loaded.rows);
  // Reset before the empty check, so an empty day also ends with no today row selected.
  SetTodaySelected(0);
  if (today_.isEmpty()) return false;
  lastTodayTime_ = loaded.lastTime;
  SelectNextDue(clock);
  RefreshTimeline(0);
  return true;
}

void TodayTimeline::ReloadToday(const QString& folder, const QDate& today, const scheduler::DateRules& rules,
                                const QString& clock) {
  // "99:99" sorts after every zero-padded "HH:MM" time.
  dueTime_ = "99:99";
  if (!today_.isEmpty()) changes_.lists = true;
  today_.clear();
  SetTodaySelected(0);
  // Clearing the flag first is what lets the LoadTodayRecords call below run instead of returning
  // at once.
  loaded_ = false;
  LoadTodayRecords(folder, today, rules, clock);
}

void TodayTimeline::SetTodaySelected(int row) {
  // Only a real change raises the selection flag, so TakeChanges reports nothing for a repeated
  // value.
  if (row == todaySelected_) return;
  todaySelected_ = row;
  changes_.selection = true;
}

void TodayTimeline::SetTimelineCurrent(int row) {
  if (row == timelineCurrent_) return;
  timelineCurrent_ = row;
  changes_.selection = true;
}

void TodayTimeline::SetRow(int row, RowIcon icon, bool selected) {
  // Rows are 1-based; row 1 is timeline_[0].
  TimelineRow& r = timeline_[row - 1];
  if (r.icon == icon && r.selected == selected) return;
  r.icon = icon;
  r.selected = selected;
  // A row changed twice before TakeChanges appears twice in the list.
  changes_.rows.append(row);
}

scheduler::RowRange TodayTimeline::DueRange() {
  // The bound is the shorter of the two lists, so no row index runs past either today_ or
  // timeline_.
  return scheduler::RowsOfTimes(today_, std::min(today_.size(), timeline_.size()), dueTime_,
                                Minutes().PassesWith(dueTime_), TimeOf);
}

int TodayTimeline::MarkDueRows() {
  const scheduler::RowRange due = DueRange();
  auto mark = [&](int row) {
    const bool isDue = row >= due.first && row < due.second;
    SetRow(row, isDue ? RowIcon::Due : RowIcon::Other, isDue);
  };
  dueRows_.MoveTo(due, static_cast<int>(std::min(today_.size(), timeline_.size())), mark);
  return dueRows_.Count();
}

void TodayTimeline::SelectNextDue(const QString& clock) {
  dueFound_ = false;
  // Sorted rows: those not before the clock are the tail of the list.
  const auto notBefore = std::lower_bound(today_.begin(), today_.end(), clock,
                                          [](const auto& row, const QString& c) { return TimeOf(row) < c; });
  // lastDueRow_ + 1 keeps a repeated call from going back to a row already taken; AdvanceDue
  // zeroes it first.
  const int r = std::max(lastDueRow_ + 1, static_cast<int>(notBefore - today_.begin()) + 1);
  // Past the last row, dueFound_ stays false and the today selection stays as it was.
  if (r > today_.size()) return;
  SetTodaySelected(r);
  dueFound_ = true;
  lastDueRow_ = r;
}

void TodayTimeline::RefreshTimeline(int mode) {
  dueTime_ = todaySelected_ ? TodayTime(todaySelected_) : "99:99";
  int count = 0;
  if (mode == 1) {
    count = MarkDueRows();
  } else {
    timeline_.clear();
    timeline_.reserve(today_.size());
    const scheduler::RowRange dueRange =
        scheduler::RowsOfTimes(today_, today_.size(), dueTime_, Minutes().PassesWith(dueTime_), TimeOf);
    for (const scheduler::DayRow& r : today_) {
      // 1-based, so it can be compared with the row range the same way MarkDueRows does.
      const int i = static_cast<int>(timeline_.size()) + 1;
      const bool due = i >= dueRange.first && i < dueRange.second;
      count += due;
      timeline_.append({r.n, r.time, r.kindName, FoldedRow(r), due ? RowIcon::Due : RowIcon::None, due});
    }
    changes_.lists = true;
    dueRows_.Rebuilt(DueRange());  // the rows not due stay without an image until the next refresh
    if (todaySelected_) SetTimelineCurrent(todaySelected_);
  }
  // The box is filled only when SelectNextDue found a row on this round.
  if (dueFound_ && todaySelected_) {
    const scheduler::DayRow& due = today_[todaySelected_ - 1];
    boxText_ = scheduler::BoxMessage(due.field);
    boxTime_ = due.time;
    boxVisible_ = true;
    status_.clear();
    dueTime_ = due.time;
  }
  if (todaySelected_) {
    duePending_ = true;
  } else {
    // With no row selected, the due label shows the last record's time; it stays unchanged when
    // there are no records.
    dueTime_ = today_.isEmpty() ? dueTime_ : TodayTime(static_cast<int>(today_.size()));
    duePending_ = false;
    boxVisible_ = false;
    status_ = kAllOver;
    // Keeps the row's icon and drops only its selection.
    if (timelineCurrent_ >= 1 && timelineCurrent_ <= timeline_.size())
      SetRow(timelineCurrent_, timeline_[timelineCurrent_ - 1].icon, false);
  }
  countLine_ = scheduler::PaneCountLine(count);
}

TodayTimeline::Tick TodayTimeline::MinuteTick(const scheduler::ClockMinute& minute, const QTime& now) {
  const QString second = now.toString("hh:mm:ss");
  // Either of the first two seconds after midnight starts a new day.
  if (second == "00:00:00" || second == "00:00:01") return Tick::NewDay;
  // By instants: the hour an autumn night shows twice is no clock set back, and the due record's
  // time is over only once the clock has passed it.
  const bool setBack = minute.at < clockReference_;
  // The check is strict: a record due at 10:30 counts as passed only on the 10:31 tick.
  const bool duePassed = duePending_ && scheduler::MinuteNumber(dueTime_) < scheduler::MinuteNumber(minute.first);
  if (today_.isEmpty() || !(setBack || duePassed)) return Tick::Nothing;
  AdvanceDue(minute);
  return Tick::Advanced;
}

void TodayTimeline::AdvanceDue(const scheduler::ClockMinute& minute) {
  lastDueRow_ = 0;
  // When the clock is past the last record's time, the selection is cleared, so RefreshTimeline
  // takes its "all over" branch.
  if (lastTodayTime_ < scheduler::MinuteNumber(minute.first)) todaySelected_ = 0;
  SelectNextDue(minute.first);
  RefreshTimeline(1);
  // The reference moves only after the refresh, so the next set-back test compares against this
  // minute.
  clockReference_ = minute.at;
}

bool TodayTimeline::BeginNewDay() {
  if (!timeline_.isEmpty()) changes_.lists = true;
  timeline_.clear();
  SetTimelineCurrent(0);
  dueRows_.Cleared();
  // label2_ is set only by LoadTodayRecords, so an empty label means today was never loaded.
  if (label2_.isEmpty()) return false;
  status_.clear();
  // A new day without records must not keep the last day's count under its empty timeline.
  countLine_.clear();
  boxVisible_ = false;
  return true;
}

}  // namespace dayview
