// The slide show: which records are today's slides, how one follows another, what each writes and says.
#include "slideshow/SlideShow.h"

#include <algorithm>
#include <utility>

#include "common/INIFunctions.h"
#include "common/Settings.h"
#include "msgwin/MessageLineReader.h"
#include "dayview/TodayTimeline.h"
#include "platform/beep.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/units.h"
#include "scheduler/MessagePane.h"

namespace slideshow {
namespace {

using scheduler::RowIcon;

// Only the exact texts "1" to "12" pass, so "03", " 3" or "13" leave the current interval
// unchanged.
bool IsSecondsText(const QString& text) {
  static const QStringList valid{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"};
  return valid.contains(text);
}

}  // namespace

SlideSettings ReadSlideSettings() {
  using common::SettingText;
  const scheduler::EngineSettings shared = scheduler::ReadEngineSettings();
  SlideSettings s;
  s.message = shared.message;
  s.dates = shared.dates;
  s.dates.hidee = s.dates.hidew = 0;  // the calendar's filters are no business of the show
  // The show's message uses vclose2 in place of the shared vclose value.
  s.message.vclose = common::SettingNumberText("vclose2");
  s.speech = {SettingText("textbh2"),  SettingText("textah2"),  SettingText("textbmi2"),
              SettingText("textami2"), SettingText("onemins2"), SettingText("textbm2")};
  s.interval2 = ReadIni("interval2");
  s.vsshappear = ReadIni("vsshappear");
  return s;
}

// Every empty port is given its platform service here, so later code calls the ports without
// checking them. The timers get their first intervals, and the status starts as kNoRecords with
// the message box and time hidden.
SlideShow::SlideShow(SlidePorts ports) : ports_(std::move(ports)) {
  if (!ports_.startProgram) ports_.startProgram = platform::StartProgram;
  if (!ports_.beep) ports_.beep = platform::Beep;
  if (!ports_.screenHeight) ports_.screenHeight = platform::ScreenHeightTwips;
  if (!ports_.makeVoice) ports_.makeVoice = platform::MakeVoice;
  if (!ports_.speakSlides) ports_.speakSlides = [] { return ReadIni("vsssm"); };
  if (!ports_.endProgram) ports_.endProgram = [] {};
  if (ports_.slideTimer) ports_.slideTimer->SetInterval(kFirstSlideInterval);
  if (ports_.speechTimer) ports_.speechTimer->SetInterval(scheduler::kSpeechDelayMs);
  display_.status = kNoRecords;
  display_.messageBoxVisible = display_.messageTimeVisible = false;
}

SlideShow::~SlideShow() = default;

QString SlideShow::Folder() const { return ports_.folder.isEmpty() ? platform::ProgramFolder() : ports_.folder; }

void SlideShow::LoadTodayRecords() {
  // loaded_ makes this run only once per object, whatever the number of timer ticks or
  // activations.
  if (loaded_) return;
  loaded_ = true;
  shownRow_ = 0;
  const QDate today = platform::Now().date();
  weekday_ = QString::number(scheduler::WeekdayNumber(today));
  dateKey_ = scheduler::DateKey(today);
  today_ = scheduler::RecordsOfDate(Folder(), today, settings_.dates, scheduler::Source::Reminder,
                                    scheduler::DateUse::Today)
               .rows;
  if (today_.isEmpty()) {
    // Off the screen nobody would see "No records in list.", and a program left running would turn
    // every later start away as a second instance.
    if (settings_.vsshappear == "0") ports_.endProgram();
    return;
  }
  // This flags that the lists were replaced, so the window rebuilds them rather than re-marking
  // rows.
  changes_.lists = true;
  SetSelected(0);
  todayTimes_.clear();
  // todayTimes_ is the per-row time list that RowsOfTime searches; row i's time sits at element
  // i-1.
  for (const scheduler::DayRow& row : today_) todayTimes_ << row.time;
  SelectNextSlide();
  RefreshSlides(0);
}

void SlideShow::SetSelected(int row) {
  // A change is flagged only when the row really differs, so the window skips selection work
  // otherwise.
  if (row == selected_) return;
  selected_ = row;
  changes_.selection = true;
}

void SlideShow::SetTimelineSelected(int row) {
  if (row == timelineSelected_) return;
  timelineSelected_ = row;
  changes_.selection = true;
}

void SlideShow::MarkCurrentRows(scheduler::RowRange current) {
  // Rows are 1-based, and the current range is half-open: first <= row < second. Only rows whose
  // icon actually changes are added to changes_.rows.
  auto mark = [&](int row) {
    RowIcon& icon = timeline_[row - 1].icon;
    const RowIcon now = row >= current.first && row < current.second ? RowIcon::Due : RowIcon::Other;
    if (icon == now) return;
    icon = now;
    changes_.rows.append(row);
  };
  currentRows_.MoveTo(current, static_cast<int>(timeline_.size()), mark);
}

void SlideShow::SelectNextSlide() {
  slideChosen_ = false;
  // shownRow_ is the last row sent. With 3 rows and shownRow_ 3, nothing is chosen and
  // slideChosen_ stays false.
  if (shownRow_ >= RowCount()) return;
  SetSelected(shownRow_ + 1);
  shownRow_ = selected_;
  slideChosen_ = true;
}

void SlideShow::RefreshSlides(int mode) {
  // "99:99" stands for no selection; left(5) keeps hh:mm.
  currentTime_ = selected_ ? today_[selected_ - 1].time.left(5) : "99:99";
  const scheduler::RowRange current =
      scheduler::RowsOfTime(todayTimes_, todayTimes_.size(), currentTime_, [](const QString& t) { return QStringView(t); });
  // j counts the rows that share the slide's time. A range of {2, 5} gives 3.
  const int j = current.second - current.first;
  // Mode 0 rebuilds the whole timeline; any other mode only re-marks icons through
  // MarkCurrentRows.
  if (mode == 0) {
    timeline_.clear();
    timeline_.reserve(today_.size());
    for (int i = 0; i < RowCount(); ++i) {
      const scheduler::DayRow& row = today_[i];
      // i + 1 turns the 0-based index into the 1-based row number that the range uses.
      const bool now = i + 1 >= current.first && i + 1 < current.second;
      timeline_.append({row.n, row.time, row.kindName, dayview::FoldedRow(row), now ? RowIcon::Due : RowIcon::None});
    }
    changes_.lists = true;
    currentRows_.Rebuilt(current);
  } else {
    MarkCurrentRows(current);
  }
  if (selected_) SetTimelineSelected(selected_);
  if (slideChosen_) {
    const scheduler::DayRow& row = today_[selected_ - 1];
    display_.messageBox = scheduler::BoxMessage(row.field);
    display_.messageTime = row.time;
    display_.messageBoxVisible = display_.messageTimeVisible = true;
    display_.status.clear();
  }
  // When nothing is selected, the show is over: the time label shows the day's last time, the
  // message box hides, and the status reads kShowOver.
  if (!selected_) {
    if (!todayTimes_.isEmpty()) currentTime_ = todayTimes_.last();
    display_.messageBoxVisible = display_.messageTimeVisible = false;
    display_.status = kShowOver;
    SetTimelineSelected(0);
  }
  display_.countLine = scheduler::PaneCountLine(j);
  // slideCount_ caps the slides per activation at the row count. While slides go out, the timeline
  // is disabled and "again" is hidden. Both come back only once a refresh sends no slide.
  if (slideChosen_ && slideCount_ < RowCount()) {
    ++slideCount_;
    timelineEnabled_ = false;
    againVisible_ = false;
    ShowSlide();
    return;
  }
  timelineEnabled_ = true;
  againVisible_ = true;
  // This is also reached when the count cap is hit, not only at the last row.
  if (settings_.vsshappear == "0") ports_.endProgram();
}

void SlideShow::ShowSlide() {
  const QString text = display_.messageBox;
  // The static measurer is used only when no measurer port was given, and it is shared by every
  // SlideShow object.
  static scheduler::FontMeasurer fallbackMeasurer;
  scheduler::TextMeasurer& measurer = ports_.measurer ? *ports_.measurer : fallbackMeasurer;
  const scheduler::MessageSize size = scheduler::SizeMessage(text, settings_.message, measurer, ports_.screenHeight());
  slideLine_ = scheduler::MessageLineFields(settings_.message, display_.messageTime, size.height, text);
  // A message line that cannot be written, or a window program that is missing, must not stop the
  // show: the next slide may fare better, and the timeline shows every record anyway. A window is
  // not started on a line that was not written, or it would show the previous slide.
  const bool written = scheduler::WriteMessageFile(Folder(), slideLine_);
  // When vsshappear is "1", the line is written but no window program is started.
  if (written && settings_.vsshappear != "1") ports_.startProgram(scheduler::MessageProgram(size.big));
  if (settings_.message.beeps3 == 1) ports_.beep();
  if (ports_.speechTimer) ports_.speechTimer->Start();
  // For example, interval2 "5" gives 5000 ms. Invalid text keeps the previous interval, which
  // starts at kFirstSlideInterval.
  if (IsSecondsText(settings_.interval2)) interval_ = settings_.interval2.toInt() * 1000;
  if (ports_.slideTimer) {
    ports_.slideTimer->SetInterval(interval_);
    ports_.slideTimer->Start();
  }
}

void SlideShow::poNext() {
  // After the last row, the selection is cleared so that RefreshSlides(1) reports the show as
  // over.
  if (today_.isEmpty() || shownRow_ == RowCount()) {
    SetSelected(0);
    slideChosen_ = false;
  } else {
    SelectNextSlide();
  }
  RefreshSlides(1);
}

void SlideShow::SlideTick() {
  // The timer is stopped first; ShowSlide restarts it only when another slide goes out.
  if (ports_.slideTimer) ports_.slideTimer->Stop();
  poNext();
}

void SlideShow::SpeechTick() {
  // The speech timer fires once per slide, 222 ms after it is shown, and stops itself here. vsssm
  // is read anew at each tick.
  if (ports_.speakSlides() == "1") SpeakSlide(slideLine_);
  if (ports_.speechTimer) ports_.speechTimer->Stop();
}

void SlideShow::SpeakSlide(const QStringList& line) {
  // The same line is never spoken twice in a row.
  if (line.isEmpty() || line == lastSpoken_) return;
  const QString time = line.value(0);
  bool hourOk = false, minutesOk = false;
  // The line must start with hh:mm, such as "10:35": digits at 0-1 and 3-4. Anything else is not
  // spoken.
  time.left(2).toInt(&hourOk);
  time.mid(3, 2).toInt(&minutesOk);
  if (!hourOk || !minutesOk) return;
  const scheduler::SpokenMessage spoken = scheduler::SpokenFromLine(line, settings_.speech);
  auto voice = scheduler::SpeakText(spoken.sentence, spoken.message, ports_.makeVoice);
  if (!voice) return;  // no voice: nothing was said, so the line may be tried again
  const QString why = voice->Failure();
  // std::exchange sets the flag on the first failure, so speechFailed is called at most once per
  // SlideShow object.
  if (!why.isEmpty() && ports_.speechFailed && !std::exchange(speechFailureTold_, true)) ports_.speechFailed(why);
  // The voice is kept in voice_ until the next line replaces it.
  voice_ = std::move(voice);
  lastSpoken_ = line;
}

void SlideShow::SlideShowAgain() {
  // Clearing lastSpoken_ lets the first slide be spoken again.
  lastSpoken_.clear();
  SetSelected(today_.isEmpty() ? 0 : 1);
  slideCount_ = 0;
  shownRow_ = 0;
  // With shownRow_ at 0, poNext selects row 1 and sends it as the first slide again.
  poNext();
}

}  // namespace slideshow
