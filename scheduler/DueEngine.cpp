#include "scheduler/DueEngine.h"

#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "common/DefaultSettings.h"
#include "common/Settings.h"
#include "msgwin/MessageLineReader.h"
#include "platform/beep.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/suitefile.h"
#include "platform/units.h"
#include "platform/windowsystem.h"
#include "scheduler/DaySettings.h"
#include "scheduler/MessagePane.h"

namespace scheduler {

QString TimelineMessage(const DayRow& row) { return row.time.mid(5, 5) + "| " + FoldedMessage(QStringView(row.field).mid(3)); }

DueEngine::DueEngine(EnginePorts ports)
    : ports_(std::move(ports)),
      speaker_(ports_.makeVoice ? ports_.makeVoice : VoiceFactory(platform::MakeVoice), std::chrono::seconds(60),
               ports_.speechFailed) {
  // A message window that found no X server to show on ends at once, and says so only on its
  // standard error, which no user reads.
  platform::ProgramEnded ended;
  if (ports_.messageWindowsCannotStart)
    ended = [cannotStart = ports_.messageWindowsCannotStart](int status) {
      if (status == platform::kNoXServerStatus) cannotStart();
    };
  if (!ports_.startProgram)
    ports_.startProgram = [ended](const QString& program) { return platform::StartWatchedProgram(program, ended); };
  if (!ports_.startWithLine)
    ports_.startWithLine = [ended](const QString& program, const QByteArray& line) {
      return platform::StartProgramFeeding(program, {msgwin::kMessageOnInput}, line, ended);
    };
  if (!ports_.beep) ports_.beep = platform::Beep;
  if (!ports_.screenHeight) ports_.screenHeight = platform::ScreenHeightTwips;
  if (!ports_.makeVoice) ports_.makeVoice = platform::MakeVoice;
  if (!ports_.speakBase) ports_.speakBase = [] { return false; };
  static EngineHost noHost;
  if (!ports_.host) ports_.host = &noHost;
  if (ports_.drain) ports_.drain->SetInterval(kDrainFirstMs);
  if (ports_.speech) ports_.speech->SetInterval(kSpeechDelayMs);
}

DueEngine::~DueEngine() = default;

QString DueEngine::Folder() const {
  return ports_.folder.isEmpty() ? platform::ProgramFolder() : ports_.folder;
}

void DueEngine::Start() {
  lastHandledAt_ = clock_.Read(platform::Now()).at;
  dueNumber_ = 0;
  armed_ = false;
  buffer_.clear();
  sent_ = 0;
}

void DueEngine::ApplyInterval(const QString& interval1) {
  static const QStringList valid{"1", "2", "3", "4", "5"};
  if (valid.contains(interval1)) interval_ = interval1.toInt() * 1000;
}

void DueEngine::ShowMessageBox(bool shown) {
  display_.messageBoxVisible = shown;
  display_.messageTimeVisible = shown;
}

// ---- clock and minute tick ----

bool DueEngine::ClockTick() {
  // Until the next minute comes (or the clock jumps out of this one, or a load changes the day) a
  // tick reads no local time and changes nothing.
  const qint64 ms = platform::NowMSecs();
  if (ms >= minuteFrom_ && ms < minuteTo_ && weekdayRead_ == label2_) return false;
  ReadClock(false);
  return true;
}

void DueEngine::ZoneChanged() { ReadClock(true); }

void DueEngine::ReadClock(bool zoneSetAnew) {
  const QDateTime now = platform::Now();
  // Told by the zone's watch, or seen by the clock as an offset it did not expect.
  const int changes = clock_.ZoneChanges();
  if (zoneSetAnew) clock_.ZoneChanged(now.toMSecsSinceEpoch());
  const ClockMinute minute = clock_.Read(now);
  const bool zoneChanged = clock_.ZoneChanges() != changes;
  if (zoneChanged && listDay_.Day().isValid()) listDay_ = clock_.Of(listDay_.Day());
  if (minute.at != minute_.at) {
    firedThisMinute_.clear();
    firedBeforeLoad_.clear();
  }
  const bool shownChanged = minute.shown != l0_;
  minute_ = minute;
  minuteFrom_ = minute.at;
  minuteTo_ = minuteFrom_ + 60000;
  if (shownChanged || zoneChanged) {
    l0_ = minute.shown;
    // The clock is in a day other than the loaded one; it began in these two seconds at midnight, or
    // where a change of the offset took the clock into it, and otherwise the clock jumped there.
    const bool newDay = !label3_.isEmpty() && DateKey(minute_.day) != label3_;
    const qint64 intoDay = now.toMSecsSinceEpoch() - clock_.Of(minute_.day).Start();
    // By instants, the clock moved by hand (or the computer slept) when it went back, or when the due
    // record's minute went by unfired, into another day too; a change of the zone's offset does neither.
    const bool duePassed = duePending_ && (dueNumber_ < MinuteNumber(minute_.first) || newDay);
    if (intoDay >= 0 && intoDay < 2000) {
      if (newDay) BufferPassedDays();
      StartNewDay();
    } else if (minute_.at < lastHandledAt_ || duePassed) {
      ResyncTimeline();
    } else if (armed_ && minute_.Due(dueTime_)) {
      FireDueRecord();
    }
  }
  weekdayRead_ = QString::number(WeekdayNumber(minute_.day));
  if (weekdayRead_ != label2_) StartNewDay();
}

void DueEngine::BufferPassedDays() {
  const int before = static_cast<int>(buffer_.size());
  // The loaded day's records from the due one on, where the clock passed the rest of the day now.
  const ClockMinute rest = listDay_.Minute(platform::Now());
  if (todaySelected_ && listDay_.End() >= minute_.at) {
    for (int row = armed_ ? todaySelected_ : todaySelected_ + 1; row <= today_.size(); ++row)
      if (rest.Due(today_[row - 1].time.left(5))) buffer_.append(EntryOf(today_[row - 1], label3_, row, PaneMessage(today_[row - 1].field)));
  }
  // A date the change skipped whole passes now; one the clock jumped over does not.
  const QDate loaded = listDay_.Day();
  for (QDate day = loaded.addDays(1); day.isValid() && day < minute_.day && day <= loaded.addDays(2); day = day.addDays(1)) {
    const DayMinutes skipped = clock_.Of(day);
    if (skipped.Start() != skipped.End() || skipped.Start() < minute_.at) continue;
    const DayRecords records = RecordsOfDate(Folder(), day, settings_.dates, Source::Action, DateUse::Today);
    for (const DayRow& record : records.rows) buffer_.append(EntryOf(record, DateKey(day), 0, PaneMessage(record.field)));
  }
  if (buffer_.size() > before) FinishBuffered(AfterStep::StartDrain);
}

int DueEngine::NextClockTickIn(bool clockSetNoticed) const {
  constexpr qint64 kMinute = 60000, kUnnoticed = 1000, kBeforeLoad = 200;
  if (weekdayRead_ != label2_) return kBeforeLoad;
  const qint64 untilMinute = std::clamp<qint64>(minuteTo_ - platform::NowMSecs(), 1, kMinute);
  return int(clockSetNoticed ? untilMinute : std::min(untilMinute, kUnnoticed));
}

// ---- loading ----

void DueEngine::LoadTodayRecords() {
  if (loaded_) return;
  loaded_ = true;
  lastSelected_ = 0;
  armed_ = false;
  const QDate today = minute_.day.isValid() ? minute_.day : platform::Now().date();
  label2_ = QString::number(WeekdayNumber(today));
  label3_ = DateKey(today);
  if (listDay_.Day() != today) listDay_ = clock_.Of(today);
  DayRecords loaded = RecordsOfDate(Folder(), today, settings_.dates, Source::Action, DateUse::Today);
  if (!today_.isEmpty() || !loaded.rows.isEmpty()) changes_.lists = true;
  today_ = std::move(loaded.rows);
  RenumberBuffered();
  if (!std::exchange(startLoaded_, true)) StepOverSentBeforeStart();
  if (today_.isEmpty()) {
    display_.status = kNoRecords;  // also after a reload, which emptied the line first
    return;
  }
  SetTodaySelected(0);
  lastActionTime_ = loaded.lastTime;
  appliedWeekend_ = settings_.dates.weekendDays;
  SelectNextDue();
  RefreshTimeline(0);
}

void DueEngine::StepOverSentBeforeStart() {
  sentFile_.SetFolder(Folder());  // a folder moved since the start is found where it stands now
  QList<QByteArray> sent = sentFile_.SentIn(minute_.at);
  if (sent.isEmpty()) return;
  // Only the records of this minute can fire at the load.
  for (const DayRow& row : std::as_const(today_)) {
    if (!minute_.Due(row.time.left(5))) continue;
    if (sent.removeOne(SentKey(row.time, row.field))) ++firedBeforeLoad_[KeyOf(row)];
  }
}

void DueEngine::ReloadToday() {
  dueTime_ = "99:99";
  dueNumber_ = 9999;
  if (!today_.isEmpty()) changes_.lists = true;
  today_.clear();
  SetTodaySelected(0);
  loaded_ = false;
  // A step to the next record still pending from the old list would skip the new list's first one.
  if (ports_.spacing) ports_.spacing->Stop();
  // What went out in this minute is not sent again by the new list; what the save added or changed is.
  for (auto it = firedThisMinute_.cbegin(); it != firedThisMinute_.cend(); ++it) firedBeforeLoad_[it.key()] += it.value();
  firedThisMinute_.clear();
  LoadTodayRecords();
  // The new list starts at the clock minute.
  if (!l0_.isEmpty()) lastHandledAt_ = minute_.at;
}

void DueEngine::StartNewDay() {
  if (!timeline_.isEmpty()) changes_.lists = true;
  timeline_.clear();
  SetTimelineSelected(0);
  sentRows_.clear();
  dueRows_.Cleared();
  if (label2_.isEmpty()) return;
  display_.status.clear();
  ShowMessageBox(false);
  if (ports_.host->TimelineVisible()) {
    ports_.host->ReopenCalendar();
    ReloadToday();
  } else {
    // The caption names the day the reload takes: after midnight that is the new one.
    ReloadToday();
    ports_.host->EnterPickedDayState("Today: " + QDate::fromString(label3_, "yyyyMMdd").toString("dd:MM:yyyy"));
    ports_.host->ShowCalendarDate();
  }
}

// ---- the due pointer ----

void DueEngine::SetTodaySelected(int row) {
  if (row == todaySelected_) return;
  todaySelected_ = row;
  changes_.selection = true;
}

void DueEngine::SetTimelineSelected(int row) {
  if (row == timelineSelected_) return;
  timelineSelected_ = row;
  changes_.selection = true;
}

void DueEngine::SetIcon(int row, RowIcon icon) {
  RowIcon& now = timeline_[row - 1].icon;
  if (now == icon) return;
  now = icon;
  changes_.rows.append(row);
}

RowRange DueEngine::RowsAt(const QString& time) const {
  return RowsOfTimes(timeline_, timeline_.size(), time, listDay_.PassesWith(time),
                     [](const TimelineRow& row) { return QStringView(row.time); });
}

void DueEngine::RenumberBuffered() {
  if (sent_ >= buffer_.size()) return;
  QHash<RecordKey, QList<int>> rows;
  for (int i = 0; i < today_.size(); ++i) rows[KeyOf(today_[i])].append(i + 1);
  // Equal records take equal rows in turn, as they did in the list before.
  QHash<RecordKey, int> taken;
  for (BufferEntry& entry : buffer_) {
    if (entry.day != label3_) continue;
    const RecordKey key{entry.time, entry.field};
    int& k = taken[key];
    const QList<int> same = rows.value(key);
    entry.row = k < same.size() ? same[k] : 0;  // 0: the save took the record away
    ++k;
  }
}

void DueEngine::MarkDueRows() {
  const RowRange due = RowsAt(dueTime_);
  auto mark = [&](int row) { SetIcon(row, row >= due.first && row < due.second ? RowIcon::Due : RowIcon::Other); };
  for (int row : std::as_const(sentRows_)) mark(row);
  sentRows_.clear();
  dueRows_.MoveTo(due, static_cast<int>(timeline_.size()), mark);
}

void DueEngine::SelectNextDue() {
  found_ = false;
  // The rows are sorted by time: those not before the clock are the tail of the list.
  const auto notBefore = std::lower_bound(today_.begin(), today_.end(), minute_.first,
                                          [](const DayRow& row, const QString& clock) { return row.time < clock; });
  const int k = std::max(lastSelected_ + 1, static_cast<int>(notBefore - today_.begin()) + 1);
  if (k > today_.size()) {
    searchPosition_ = static_cast<int>(today_.size()) + 1;
    return;
  }
  SetTodaySelected(k);
  lastSelected_ = k;
  found_ = true;
  searchPosition_ = k;
}

void DueEngine::RefreshTimeline(int mode) {
  dueTime_ = todaySelected_ ? today_[todaySelected_ - 1].time.left(5) : "99:99";
  int counted = 0;
  const bool bufferEmpty = buffer_.isEmpty();
  if (mode == 0) {
    timeline_.clear();
    timeline_.reserve(today_.size());
    const RowRange dueRows = RowsOfTimes(today_, today_.size(), dueTime_, listDay_.PassesWith(dueTime_),
                                         [](const DayRow& row) { return QStringView(row.time).left(5); });
    for (int i = 1; i <= today_.size(); ++i) {
      const DayRow& row = today_[i - 1];
      const bool due = i >= dueRows.first && i < dueRows.second;
      timeline_.append({row.n, row.time.left(5), row.kindName, TimelineMessage(row),
                        due ? RowIcon::Due : RowIcon::None});
    }
    changes_.lists = true;
    dueRows_.Rebuilt(RowsAt(dueTime_));
    counted = dueRows_.Count();
    sentRows_.clear();
    SetTimelineSelected(todaySelected_);
  } else if (bufferEmpty) {
    MarkDueRows();
    counted = dueRows_.Count();
    SetTimelineSelected(todaySelected_);
  }
  if (found_ && todaySelected_) {
    const DayRow& due = today_[todaySelected_ - 1];
    display_.status = "When the time is: " + dueTime_ + " the computer will show a message:";
    display_.messageTime = due.time.mid(5, 5);
    display_.messageBox = PaneMessage(due.field);
    ShowMessageBox(true);
  }
  dueNumber_ = QString(dueTime_).remove(':').toInt();
  if (todaySelected_) {
    duePending_ = true;
  } else {
    duePending_ = false;
    ShowMessageBox(false);
    display_.status = kAllOver;
    if (buffer_.isEmpty()) SetTimelineSelected(0);
  }
  if (display_.status != kAllOver) {
    if (minute_.Due(dueTime_)) FireDueRecord();
    else armed_ = true;
  }
  display_.countLine = counted < 2 ? QString() : QString::number(counted) + " MESSAGES about this time!!!";
}

void DueEngine::poNext() {
  if (today_.isEmpty() || searchPosition_ == today_.size()) SetTodaySelected(0);
  else SelectNextDue();
  RefreshTimeline(1);
}

void DueEngine::ResyncTimeline() {
  lastSelected_ = 0;
  lastHandledAt_ = 0;
  armed_ = false;
  if (ports_.drain) {
    ports_.drain->SetInterval(kDrainFirstMs);
    ports_.drain->Stop();
  }
  ShowMessageBox(true);
  buffer_.clear();
  sent_ = 0;
  if (ports_.spacing) ports_.spacing->Stop();
  display_.countVisible = true;
  if (lastActionTime_ < MinuteNumber(minute_.first)) SetTodaySelected(0);
  SelectNextDue();
  RefreshTimeline(1);
  lastHandledAt_ = minute_.at;
}

// ---- firing ----

void DueEngine::Send(const QStringList& line, bool big, const RecordKey& key) {
  const QByteArray bytes = MessageLineBytes(line);
  const bool written = WriteMessageBytes(Folder(), bytes);
  const QString why =
      written ? QString() : platform::RefusalCause(Folder() + "/m.rdf", platform::FileUse::Write, errno);
  if (settings_.message.beeps3 == 1) ports_.beep();
  // A window started on a message file that could not be replaced would show the previous
  // message: that window takes this one's line from its standard input instead.
  const bool started = written ? ports_.startProgram(MessageProgram(big)) : ports_.startWithLine(MessageProgram(big), bytes);
  if (!written && ports_.messageFileNotWritten) ports_.messageFileNotWritten(why);
  // Noted once the window was started: a kill just before would show it again rather than never.
  // A message no window took is not noted, so a start again in this minute still shows it.
  if (started) {
    const qint64 ms = platform::NowMSecs();
    sentFile_.SetFolder(Folder());
    if (!sentFile_.Sent(ms - ms % 60000, SentKey(key.first, key.second)) && ports_.sentFileNotKept)
      ports_.sentFileNotKept(platform::RefusalCause(Folder() + "/" + kSentFile, platform::FileUse::Write, errno));
  }
  spokenLine_ = line;
  if (ports_.speakBase() && ports_.speech) ports_.speech->Start();
}

// A buffered record steps to the next one at once, and a next one of the same minute fires from that
// step: the records of a minute fire one inside the other. Taken as a loop instead, a minute of many
// thousand records cannot exhaust the stack; what each firing does after its step runs once the
// last one has stepped, the innermost first, as the nesting would have it.
void DueEngine::FireDueRecord() {
  if (firing_) {
    fireAgain_ = true;
    return;
  }
  firing_ = true;
  std::vector<AfterStep> after;
  do {
    fireAgain_ = false;
    if (const auto last = FireOne()) after.push_back(*last);
  } while (fireAgain_);
  firing_ = false;
  for (auto it = after.rbegin(); it != after.rend(); ++it) FinishBuffered(*it);
}

void DueEngine::FinishBuffered(AfterStep step) {
  if (step == AfterStep::Banner) {
    display_.status = kBufferBanner;
  } else if (ports_.drain && !ports_.drain->IsActive()) {
    ports_.drain->SetInterval(kDrainFirstMs);
    display_.status = kBufferBanner;
    ShowMessageBox(false);
    display_.countVisible = false;
    ports_.drain->Start();
  }
}

std::optional<DueEngine::AfterStep> DueEngine::FireOne() {
  armed_ = false;
  lastHandledAt_ = minute_.at;
  if (!todaySelected_) return std::nullopt;
  const DayRow& record = today_[todaySelected_ - 1];
  ++firedThisMinute_[KeyOf(record)];
  if (const auto before = firedBeforeLoad_.find(KeyOf(record)); before != firedBeforeLoad_.end()) {
    if (--*before == 0) firedBeforeLoad_.erase(before);
    StepOverSent();
    return std::nullopt;
  }
  const BufferEntry entry = EntryOf(record, label3_, todaySelected_, display_.messageBox);
  currentLine_ = entry.line;
  if (platform::Now().time().second() < 53) {
    if (!buffer_.isEmpty()) {
      buffer_.append(entry);
      poNext();
      return AfterStep::Banner;
    }
    if (Running()) Send(entry.line, entry.big, KeyOf(record));
    spacedAt_ = platform::NowMSecs();
    if (ports_.spacing) {
      ports_.spacing->SetInterval(interval_);
      ports_.spacing->Start();
    }
    return std::nullopt;
  }
  buffer_.append(entry);
  poNext();
  return AfterStep::StartDrain;
}

DueEngine::BufferEntry DueEngine::EntryOf(const DayRow& record, const QString& day, int row, const QString& text) {
  static FontMeasurer fallbackMeasurer;
  TextMeasurer& measurer = ports_.measurer ? *ports_.measurer : fallbackMeasurer;
  const MessageSize size = SizeMessage(text, settings_.message, measurer, ports_.screenHeight());
  return {MessageLineFields(settings_.message, record.time.mid(5, 5), size.height, text), size.big, row, day,
          record.time, record.field};
}

void DueEngine::StepOverSent() {
  // The next record of the minute still keeps its distance from the message sent before.
  const qint64 wait = spacedAt_ + interval_ - platform::NowMSecs();
  if (buffer_.isEmpty() && wait > 0 && ports_.spacing) {
    ports_.spacing->SetInterval(static_cast<int>(wait));
    ports_.spacing->Start();
    return;
  }
  poNext();
}

// A tick that comes after a catch-up stopped its timer (the clock was read first and had jumped)
// belongs to the list as it was: it would step past the record the catch-up just chose.
void DueEngine::SpacingTick() {
  if (!ports_.spacing || !ports_.spacing->IsActive()) return;
  ports_.spacing->Stop();
  poNext();
}

void DueEngine::DrainTick() {
  if (!ports_.drain->IsActive()) return;
  if (sent_ >= buffer_.size()) {
    ports_.drain->SetInterval(kDrainFirstMs);
    ShowMessageBox(true);
    buffer_.clear();
    sent_ = 0;
    ports_.drain->Stop();
    RefreshTimeline(1);
    display_.countVisible = true;
    return;
  }
  ports_.drain->SetInterval(interval_);
  const BufferEntry& entry = buffer_[sent_];
  // A message of a day that is over has no row in today's timeline, whatever joined the buffer after it.
  if (entry.day != label3_) {
    SetTimelineSelected(0);
    ShowMessageBox(false);
    display_.status = kBufferBanner;
    display_.countVisible = false;
  } else if (entry.row >= 1 && entry.row <= timeline_.size()) {
    SetTimelineSelected(entry.row);
    SetIcon(entry.row, RowIcon::Sent);
    sentRows_.append(entry.row);
  } else {
    SetTimelineSelected(0);
  }
  if (Running()) {
    currentLine_ = entry.line;
    Send(entry.line, entry.big, {entry.time, entry.field});
    ShowMessageBox(false);
  }
  ++sent_;
}

void DueEngine::SpeechTick() {
  const SpokenMessage spoken = SpokenFromLine(spokenLine_, settings_.speech);
  speaker_.Say(spoken.sentence, spoken.message);
  if (ports_.speech) ports_.speech->Stop();
}

// ---- settings ----

namespace {

QString ColourSetting(const QString& key) {
  const QString text = common::SettingText(key);
  bool ok = false;
  const qint64 value = text.trimmed().toLongLong(&ok);
  return ok && value >= 0 && value <= 0xFFFFFF ? text : common::DefaultOf(key);
}

}  // namespace

EngineSettings ReadEngineSettings() {
  using common::SettingInt;
  using common::SettingText;
  EngineSettings s;
  MessageSettings& m = s.message;
  // The message line carries these texts unchanged, but a window program cannot show a line whose
  // sizes are not numbers within a window's reach: such a one takes its first-run default.
  using common::SettingNumberText;
  m.mwidth = SettingNumberText("mwidth");
  m.mheith = SettingNumberText("mheith");
  m.mheith2 = SettingNumberText("mheith2");
  m.cbov = SettingNumberText("cbov");
  m.cbov2 = SettingNumberText("cbov2");
  m.mformc = ColourSetting("mformc");
  m.mbgc = ColourSetting("mbgc");
  m.mforec = ColourSetting("mforec");
  m.mfsize = SettingNumberText("mfsize");
  m.mfont = SettingText("mfont");
  m.mbold = SettingText("mbold");
  m.mital = SettingText("mital");
  m.beeps3 = SettingInt("beeps3");
  m.vclose = SettingNumberText("vclose");
  m.mtc = ColourSetting("mtc");
  m.mts = SettingNumberText("mts");
  s.speech = {SettingText("textbh"), SettingText("textah"), SettingText("textbmi"),
              SettingText("textami"), SettingText("onemins"), SettingText("textbm")};
  s.dates = ReadDateRules();
  return s;
}

}  // namespace scheduler
