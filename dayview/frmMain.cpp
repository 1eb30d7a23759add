// Notebook's main window: controls, load, activation, the settings apply routine, the timers of the
// clock and the day, the buttons, the column box, the positions and the closing.
#include "dayview/frmMain.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHeaderView>

#include "common/ChangeSignal.h"
#include "common/INIFunctions.h"
#include "common/DrawnPicture.h"
#include "common/ListRows.h"
#include "common/ScreenFit.h"
#include "common/ScreenPlace.h"
#include "common/Settings.h"
#include "dayview/CopyMenu.h"
#include "dayview/DayListRows.h"
#include "dayview/FormPlacing.h"
#include "dayview/TimelineForm.h"
#include "dayview/cal.h"
#include "common/MainShell.h"
#include "settings/OpenSettings.h"
#include "platform/activate.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/units.h"
#include "platform/windowframe.h"
#include "scheduler/DaySettings.h"
#include "scheduler/ViewLayout.h"
#include "settings/Selection2.h"

namespace notebook {
namespace {
using dayview::Font;
using dayview::Place;
using dayview::SetColors;
using platform::PixelsToTwips;
using platform::FormPlace;
using platform::PlaceForm;
using platform::TwipsToPixels;

// Builds Notebook's main window from fixed twip placements and then runs it on four timers. The
// constructor builds controls, lists, timers and menus before the calendar and copy menu that use
// them. Form_Load reads the clock and the date rules and starts the timers, and the first
// activation applies the settings through pActiv. Timer1 (via MinuteClock) updates the clock label
// and advances today_'s timeline each minute; Timer2 loads today's records once; Timer3 types the
// calendar caption; Tp drives the progress sweep. A date picked in the calendar comes back through
// ShowCalendarDate into poLoad22, which reads it from Label[9].
constexpr int kDesignHeight = 9885;
constexpr int kListHeight = 3255;
constexpr int kButtonTop = 6240;
constexpr int kBoxHeight = 1815;
constexpr int kTimeColumnTwips = 900;
const QColor kPaneGrey(192, 192, 192);
const QColor kTimeBack(255, 128, 128);  // &H008080FF&

// Returns the label so a call can be chained, as at Label[7], which is then moved into Frame1.
QLabel* HiddenLabel(QLabel* label, const QString& text = {}) {
  label->setText(text);
  label->hide();
  return label;
}

// Reparents and hides the box; the caller places it, and ShowToday shows Text[0] only when the
// timeline has a box to show.
common::MessageText* MessageBox(common::MessageText* box, QWidget* parent) {
  box->setParent(parent);
  box->setFrameShape(QFrame::NoFrame);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  box->hide();
  return box;
}
}  // namespace

frmMain::frmMain() : QWidget(nullptr) {
  setWindowTitle("   REMINDER");
  platform::SetFrame(this, {});
  setFixedSize(TwipsToPixels(scheduler::kViewWidth), TwipsToPixels(kDesignHeight));
  dayview::SetSurfaceColors(this, QColor(0, 64, 0), Qt::white);
  BuildControls();
  BuildLists();
  BuildTimers();
  BuildMenus();
  common::FitToScreen(this);
  // Made after the controls because its selection signals run ShowCalendarDate, which reaches
  // Label, List and Text through this host; the copy menu likewise needs Text[0] and Text[1] to
  // exist.
  Calendar = new cal(*this, this);
  Copy = new CopyMenu(Text[0], Text[1], this);
  common::BindMainKeys(this);
  platform::OnActivate(this, [this] { Form_Activate(); });
}

frmMain::~frmMain() = default;

void frmMain::BuildControls() {
  Shape1 = new QFrame(this);
  Place(Shape1, 120, 720, 11055, 6375);
  dayview::SetFrameColors(Shape1, kTimeBack, kPaneGrey);

  bMenu = new QPushButton("Menu", this);
  bMenu->setStyleSheet("background: rgb(128,255,128);");
  Place(bMenu, 0, 0, 615, 255);

  // All fifteen labels are made here, before any is used; some are moved into Frame1 further down.
  for (auto& label : Label) label = new QLabel(this);
  Label[0]->setText("The time now  is ->");
  Place(Label[0], 1320, 240);
  Label[0]->adjustSize();  // this platform's fonts are wider than the design's
  L0 = new QLabel(this);
  L0->setFont(Font(27.75, true, "Times New Roman"));
  Place(L0, 3000, 0);
  dayview::ColourClock(L0, Label[0]);
  HiddenLabel(Label[1], "0");
  for (int i : {2, 3, 8, 9}) HiddenLabel(Label[i]);
  HiddenLabel(Label[5], "dir");
  HiddenLabel(Label[10], "X");

  Label[4]->setText(dayview::kNoRecords);
  Label[4]->setAlignment(Qt::AlignCenter);
  Label[4]->setFont(Font(12, true));
  Place(Label[4], 720, 745, 9855, 375);

  // Time badges over the two message boxes: Label[13] sits over Text[0] and follows its left edge
  // in ShowToday, and Label[14] sits in Frame1 over Text[1].
  for (int i : {13, 14}) {
    Label[i]->setAlignment(Qt::AlignCenter);
    Label[i]->setFont(Font(9.75, true));
    SetColors(Label[i], kTimeBack, Qt::white);
    Label[i]->hide();
  }
  Place(Label[13], 600, 840, 735, 225);
  for (auto& box : Text) box = new common::MessageText(this);
  Place(MessageBox(Text[0], this), 600, 1080, 3015, kBoxHeight);
  Text[2]->hide();

  Frame1 = new QFrame(this);
  Place(Frame1, 120, 720, 11055, 2295);
  SetColors(Frame1, kPaneGrey, Qt::black);
  Frame1->hide();
  Label[6]->setParent(Frame1);
  Label[6]->setText(dayview::kNoRecords);
  Label[6]->setAlignment(Qt::AlignCenter);
  Label[6]->setFont(Font(12, true));
  Place(Label[6], 0, 0, 9855, 375);
  HiddenLabel(Label[7], "dir")->setParent(Frame1);
  Label[7]->setFont(Font(9.75, false));
  Label[14]->setParent(Frame1);
  Place(Label[14], 480, 120, 735, 225);
  Place(MessageBox(Text[1], Frame1), 480, 360, 3015, kBoxHeight);
  for (auto& b : btn) b = new QPushButton(this);
  dayview::PlaceBackButton(btn[2], Frame1, "MS Sans Serif");
  dayview::DrawPaneEdges(Frame1);

  btn[0]->setText("(Add  Edit)");
  Place(btn[0], 8520, kButtonTop, 855, 255);
  btn[1]->setText("Okey");
  btn[1]->setToolTip(" Close   (esc) ");
  Place(btn[1], 9720, kButtonTop, 855, 255);
  Check = new QCheckBox("Show column: 'from list'", this);
  SetColors(Check, kPaneGrey, Qt::black);
  Place(Check, 840, 6840);
  Check->adjustSize();

  prog1 = new QProgressBar(this);
  prog1->setRange(0, 100);
  prog1->setValue(0);
  prog1->setTextVisible(false);
  Place(prog1, 0, 480, 11385, 195);
  prog1->hide();

  // The index is captured by value, so each button passes its own index to btn_Click.
  for (int i = 0; i < 3; ++i) connect(btn[i], &QPushButton::clicked, this, [this, i] { btn_Click(i); });
  connect(bMenu, &QPushButton::clicked, this, [this] { mnuMenu->popup(mapToGlobal(QPoint(0, bMenu->height()))); });
  connect(Check, &QCheckBox::toggled, this, &frmMain::Check_Click);
}

void frmMain::BuildLists() {
  const QStringList hidden{"N ", "Time", "From the list", "the PC will"};
  const QStringList shown{"N ", "Time", "From the list", "message"};
  for (int i = 0; i < 4; ++i) {
    // Lists 0 and 3 get the "the PC will" header and a top of -7000 twips, above the window, and
    // stay hidden; they hold today's list and the picked date's rows for the loads.
    QTreeWidget* list = List[i] = new common::RowList(this);
    common::ShowShortRows(list);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setUniformRowHeights(true);  // one line per row: a long day is laid out without measuring each row
    list->setHeaderLabels(i == 0 || i == 3 ? hidden : shown);
    list->header()->setMinimumSectionSize(1);  // "From the list" is hidden by a width of 1
    list->header()->setStretchLastSection(false);
    dayview::SizeNumberColumn(list);
    list->setColumnWidth(1, TwipsToPixels(kTimeColumnTwips));
    Place(list, 240, i == 0 || i == 3 ? -7000 : scheduler::kViewListTop, 10815, kListHeight);
  }
  // Only the timeline, List[1], shows at start; ShowCalendarDate swaps it for List[2].
  for (int i : {0, 2, 3}) List[i]->hide();
  for (int i : {1, 2}) {
    connect(List[i], &QTreeWidget::itemClicked, this, [this, i] { List_Click(i); });
  }
  // Labels over the lists, and the pane above everything in its place.
  for (int i : {11, 12}) {
    Label[i]->setAlignment(Qt::AlignCenter);
    Label[i]->setFont(Font(12, true));
    Label[i]->setStyleSheet("color: white; background: transparent;");
    Place(Label[i], 300, 6360, 4425, 300);
    Label[i]->raise();
  }
  Frame1->raise();
  // The form sees the keys of every control first, and the mouse-up of the column box.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  installEventFilter(this);
}

void frmMain::BuildTimers() {
  // Timer2 stops itself on its first tick, so it fires once, 500 ms after Form_Load; Timer3 steps
  // the caption every 300 ms and Tp the sweep every 15 ms.
  clock_ = new common::MinuteClock(&Timer1, [this] { Timer1_Tick(); });
  Timer2.setInterval(500);
  Timer3.setInterval(300);
  Tp.setInterval(15);
  connect(&Timer2, &QTimer::timeout, this, &frmMain::Timer2_Tick);
  connect(&Timer3, &QTimer::timeout, this, &frmMain::Timer3_Tick);
  connect(&Tp, &QTimer::timeout, this, &frmMain::Tp_Tick);
}

void frmMain::BuildMenus() {
  // Assigns the built menu into the MainMenu base, so mnuSett, mnuExit and mnuMenu exist only
  // after this line; the connects must follow it.
  static_cast<dayview::MainMenu&>(*this) = dayview::BuildMainMenu(this, "Tavrino", 25, 25);
  connect(mnuSett, &QAction::triggered, this, &frmMain::mnuSett_Click);
  connect(mnuExit, &QAction::triggered, this, &frmMain::close);
}

// ---- load, activation and the settings ----

void frmMain::Form_Load() {
  // ReadClock must come before SetClockReference, which takes minute_.at from it.
  PositionsSaved = "0";
  ReadClock(platform::Now());
  today_.SetClockReference(minute_.at);
  PlaceForm(this, {qRound(common::SettingNumber("lpo")), qRound(common::SettingNumber("tpo"))});
  Calendar->RestorePosition();
  // Rules and Applied start equal, so the first pActiv finds no change and starts no new day;
  // today's records come from Timer2 instead.
  Applied = Rules = scheduler::ReadDateRules();
  VacationFlags = Rules.vacationFlags;
  firstActivation_ = true;
  clock_->Start();
  Timer2.start();
}

void frmMain::Form_Activate() {
  // Later activations apply nothing; the settings dialog applies through ApplySettings.
  if (firstActivation_) pActiv();
  firstActivation_ = false;
}

void frmMain::pActiv() {
  dayview::ApplyTimelineLook(Controls());
  dayview::ApplyTimelineLayout(Controls());
  for (int i : {1, 2}) common::FitTimeColumn(List[i], 1, TwipsToPixels(kTimeColumnTwips));
  // vfrom1 of "1" shows the "From the list" column; any other value hides it.
  const bool fromList = common::SettingText("vfrom1") == "1";
  Check->setChecked(fromList);
  SetColumnWidths(fromList);
  for (size_t i = 0; i < SpeechTexts.size(); ++i) SpeechTexts[i] = common::SettingText(settings::SpeechTextKeys()[i]);
  common::PlaceOnScreen(this, FormPlace(this));
  Rules = scheduler::ReadDateRules();
  VacationFlags = Rules.vacationFlags;
  // The applied set is renewed whole, so a second apply of the same values reloads nothing.
  if (SameDayChoice(Applied, Rules)) return;
  Applied = Rules;
  StartNewDay();
}

void frmMain::SetColumnWidths(bool fromList) {
  for (int i : {0, 1, 2}) {
    // Width 1 hides column 2, which the header's minimum section size of 1 allows; column 3 then
    // gains those 2000 twips, 7450 + 2000 = 9450, so the row width stays the same.
    List[i]->setColumnWidth(2, fromList ? TwipsToPixels(2000) : 1);
    List[i]->setColumnWidth(3, TwipsToPixels(fromList ? 7450 : 9450));
  }
}

void frmMain::Check_Click() { SetColumnWidths(Check->isChecked()); }

void frmMain::Check_MouseUp() {
  // Written on mouse-up rather than on toggled, so the setChecked in pActiv changes the widths
  // without writing vfrom1 back.
  settingsWriter_->Run([on = Check->isChecked()] { WriteIni("vfrom1", on ? "1" : "0"); });
}

void frmMain::mnuSett_Click() { settings::OpenSettings(Selection2, this, this); }

void frmMain::StartProgressSweep() {
  setEnabled(false);
  prog1->setValue(0);
  prog1->show();
  Tp.start();
}

void frmMain::Tp_Tick() { settings::SweepProgress(this, prog1, &Tp); }

void frmMain::pCopy() { Copy->pCopy(); }

// ---- the clock, the day and today's timeline ----

void frmMain::Timer1_Tick() {
  const QDateTime now = platform::Now();
  const QString caption = now.toString("hh:mm");
  // A date set anew at the same minute is read too.
  if (now.date() != readDate_ && caption == L0->text()) ReadClock(now);
  if (caption != L0->text()) {
    L0->setText(caption);
    L0->adjustSize();
    ReadClock(now);
    // NewDay reloads the whole day; Advanced shows the count label and refreshes; any other result
    // leaves the timeline as it is.
    const auto tick = today_.MinuteTick(minute_, now.time());
    if (tick == dayview::TodayTimeline::Tick::NewDay) {
      StartNewDay();
    } else if (tick == dayview::TodayTimeline::Tick::Advanced) {
      Label[11]->show();
      ShowToday();
    }
  }
  // The day the clock read: a zone set back across midnight leaves the clock in the later day.
  if (QString::number(scheduler::WeekdayNumber(minute_.day)) != today_.WeekdayLabel()) StartNewDay();
}

void frmMain::ReadClock(const QDateTime& now) {
  // minute_ and readDate_ are set together, so the tick can see a date change that comes without a
  // minute change.
  minute_ = today_.Clock().Read(now);
  readDate_ = now.date();
}

void frmMain::Timer2_Tick() {
  // Stopped first so the load runs once, however long it takes.
  Timer2.stop();
  LoadTodayRecords();
}

void frmMain::LoadTodayRecords() {
  // The timeline is refreshed only when the load reports true; the weekday and date-key labels are
  // set either way.
  if (today_.LoadTodayRecords(platform::ProgramFolder(), minute_.day, Rules, minute_.first)) ShowToday();
  Label[2]->setText(today_.WeekdayLabel());
  Label[3]->setText(today_.DateKeyLabel());
}

void frmMain::StartNewDay() {
  // Cleared before BeginNewDay, so the timeline is empty even when no new day begins.
  List[1]->clear();
  if (!today_.BeginNewDay()) return;
  // In the timeline view the calendar is reset to today; in the picked-day view its caption is
  // typed instead and the picked date is shown again.
  if (!List[1]->isHidden()) {
    ReopenCalendar();
    today_.ReloadToday(platform::ProgramFolder(), minute_.day, Rules, minute_.first);
    ShowToday();
    return;
  }
  Calendar->SetPickedDayLook(false);
  // "Today: " and the ten characters of the date make 17 characters, typed one per Timer3 tick: 17
  // ticks of 300 ms, about 5 s, before the caption stands in "((" "))" and Timer3 stops.
  typedCaption_ = "Today: " + platform::Now().toString("dd:MM:yyyy");
  typedCount_ = 0;
  Calendar->setWindowTitle(QString());
  Timer3.start();
  today_.ReloadToday(platform::ProgramFolder(), minute_.day, Rules, minute_.first);
  ShowToday();
  ::ShowCalendarDate(*Calendar, *this);
}

void frmMain::ReopenCalendar() {
  // As if loaded anew: on today, in its place, with its own caption.
  Calendar->hide();
  // Load blocks the calendar's signals, so setting today's date here does not run
  // ShowCalendarDate.
  Calendar->Load();
  Calendar->RestorePosition();
  Calendar->SetPickedDayLook(true);
  Calendar->setWindowTitle("Calendar");
  // The calendar reappears only beside a visible main window.
  if (isVisible()) Calendar->show();
}

void frmMain::ShowToday() {
  const dayview::TodayTimeline& t = today_;
  Label[1]->setText(t.DueTime());
  Label[2]->setText(t.WeekdayLabel());
  Label[3]->setText(t.DateKeyLabel());
  Label[4]->setText(t.Status());
  Label[11]->setText(t.CountLine());
  const QString box = t.BoxText();  // the box takes CR LF line ends itself, without a copy of the text
  if (!Text[0]->Holds(box)) Text[0]->setPlainText(box);  // keeps the user's selection for the copy menu
  Text[0]->setVisible(t.BoxVisible());
  Label[13]->setText(t.BoxTime());
  // Follows Text[0]'s left edge and keeps its own top.
  Label[13]->move(Text[0]->x(), Label[13]->y());
  Label[13]->setVisible(t.BoxVisible());
  ShowTimelineChanges(today_.TakeChanges());
}

void frmMain::ShowTimelineChanges(const scheduler::EngineChanges& changes) {
  const dayview::TodayTimeline& t = today_;
  QTreeWidget* timeline = List[1];
  const QList<dayview::TimelineRow>& rows = t.Timeline();
  auto mark = [](QTreeWidgetItem* item, const dayview::TimelineRow& row) {
    dayview::MarkRow(item, static_cast<int>(row.icon), common::RowPicture(static_cast<int>(row.icon)));
  };
  // A fresh load rebuilds every row and adds them in one call; otherwise only the rows named in
  // changes.rows, numbered from 1, are re-marked, and those past the last row are skipped.
  if (changes.lists) {
    dayview::SetRows(List[0], t.TodayList());
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    for (const auto& r : rows) {
      items.append(new QTreeWidgetItem({QString::number(r.n), r.time, r.kindName, r.message}));
      mark(items.last(), r);
    }
    timeline->clear();
    timeline->addTopLevelItems(items);
    common::SelectExactly(timeline, [&rows](int i) { return rows[i].selected; });
  } else {
    QList<int> selected, unselected;
    common::ChangeRowsQuietly(timeline, [&] {
      for (int row : changes.rows) {
        if (row > timeline->topLevelItemCount()) continue;
        mark(timeline->topLevelItem(row - 1), rows[row - 1]);
        (rows[row - 1].selected ? selected : unselected).append(row - 1);
      }
    });
    common::SetRowsSelected(timeline, unselected, false);
    common::SetRowsSelected(timeline, selected, true);
    // With no selection change, today's list selection and the scroll position are left alone.
    if (!changes.selection) return;
  }
  List[0]->clearSelection();
  // TodaySelected counts from 1; 0 gives topLevelItem(-1), which is null, so nothing is selected.
  if (QTreeWidgetItem* today = List[0]->topLevelItem(t.TodaySelected() - 1)) today->setSelected(true);
  if (!changes.lists) {
    FollowDueRow();
    return;
  }
  if (QTreeWidgetItem* current = timeline->topLevelItem(t.TimelineCurrent() - 1)) {
    // NoUpdate makes the current row the one in view without changing the selection just set.
    timeline->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    timeline->scrollToItem(current);
  }
  followedRow_ = t.TimelineCurrent();
}

void frmMain::FollowDueRow() {
  QTreeWidget* timeline = List[1];
  // The due row is TodaySelected, from 1; with none the view does not move.
  QTreeWidgetItem* due = timeline->topLevelItem(today_.TodaySelected() - 1);
  if (!due) return;
  // A user who scrolled the rows last brought into view out of sight is reading other rows.
  if (QTreeWidgetItem* followed = timeline->topLevelItem(followedRow_ - 1)) {
    const QRect at = timeline->visualItemRect(followed);
    // When followedRow_ is 0 there is no followed row, and the due row is always brought into
    // view.
    if (!at.isValid() || !timeline->viewport()->rect().intersects(at)) return;
  }
  timeline->scrollToItem(due);
  followedRow_ = today_.TodaySelected();
}

void frmMain::Timer3_Tick() {
  QCoreApplication::processEvents();
  if (Calendar->TypeCaption(typedCaption_, typedCount_)) Timer3.stop();
}

// ---- the picked day ----

void frmMain::poLoad22() {
  Frame1->show();
  // Label[9] holds the date ShowCalendarDate wrote as yyyyMMdd, parsed back with the same format.
  const QDate picked = QDate::fromString(Label[9]->text(), "yyyyMMdd");
  const scheduler::DayRecords records = scheduler::RecordsOfDate(platform::ProgramFolder(), picked, Rules,
                                                                 scheduler::Source::Reminder, scheduler::DateUse::Picked);
  dayview::SetRows(List[3], records.rows);
  // An empty day stops before CopyDayList, so List[2] stays as ShowCalendarDate cleared it.
  if (records.rows.isEmpty()) return;
  CopyDayList();
  List[2]->clearSelection();
}

// ---- buttons, positions, keys and closing ----

void frmMain::SavePositions() {
  SettingsChanges changes;
  dayview::AddTimelinePositions(changes, this, Calendar);
  // The changes are captured by value, so the write can run after this method returns.
  settingsWriter_->Run([changes] { changes.Write(); });
}

dayview::TimelineControls frmMain::Controls() {
  // The order of these controls is the order of TimelineControls' fields.
  return {this, Text[0], Text[1], Label[13], Label[14], List[1], List[2], Shape1, btn[0], btn[1], Label[11], Label[12], Check};
}

void frmMain::btn_Click(int index) {
  // A close writes the positions with the rest of its keys, and the way back to the timeline its own.
  if (index == 0) {
    // If the Editor does not start, the positions are saved and the window stays open.
    if (!common::StartEditor()) return SavePositions();
    editorStarted_ = true;
    close();
  } else if (index == 1) {
    close();
  } else if (index == 2) {
    BackToTimeLine();
  }
}

void frmMain::ShowBoth() {
  show();
  Calendar->show();
}

void frmMain::HideBoth() {
  Calendar->hide();
  hide();
}

void frmMain::CalendarEscape() { close(); }

void frmMain::closeEvent(QCloseEvent* event) {
  // Once ended, a further close is accepted without writing again.
  if (ended_) return event->accept();
  // When the writer returns false the window stays open and nothing below runs.
  const bool written = settingsWriter_->CloseMayEnd(event, [this] {
    const common::SavingSettings saving(common::kPositionsNotSaved);
    SettingsChanges changes;
    // Positions are added only while PositionsSaved is "0", then it turns "1", so a second close
    // does not add them again.
    if (PositionsSaved.toInt() == 0) {
      dayview::AddTimelinePositions(changes, this, Calendar);
      PositionsSaved = "1";
    }
    // The Editor started from here writes the signal itself when it saves or closes. A "3" written
    // now would end Tavrino's wait before that save, and today's new records would never be loaded.
    if (!editorStarted_) common::AddViewClosed(changes);
    changes.Write();
  });
  if (!written) return;
  event->accept();
  ended_ = true;
  // Stopped so no tick touches the window after the end; the calendar is its own window and is
  // hidden separately.
  for (QTimer* t : {&Timer1, &Timer2, &Timer3, &Tp}) t->stop();
  Calendar->hide();
  if (OnEnded) OnEnded();
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
  // Forwards the key-ups of List[1] and List[2] and the mouse-up of Check, then returns the base
  // filter's answer, so every event still reaches its control.
  dayview::ForwardListKeysAndCheck(
      watched, event, List[1], List[2], Check, [this](int i) { List_KeyUp(i); }, [this] { Check_MouseUp(); });
  return QWidget::eventFilter(watched, event);
}

}  // namespace notebook
