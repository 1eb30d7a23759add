// The Actions window: layout, load, activation, closing, keys, menu, buttons, positions, the copy
// menu, the progress sweep, the settings apply routine and the change signal.
#include "tavrino/frmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFileInfo>
#include <QHeaderView>
#include <QScopeGuard>
#include <QPointer>
#include <QTimer>
#include <utility>

#include "common/ChangeSignal.h"
#include "common/EscKey.h"
#include "common/HelpKey.h"
#include "common/INIFunctions.h"
#include "common/ListRows.h"
#include "common/ScreenFit.h"
#include "common/ScreenPlace.h"
#include "common/Settings.h"
#include "dayview/CopyMenu.h"
#include "dayview/DayListRows.h"
#include "dayview/FormPlacing.h"
#include "dayview/cal.h"
#include "dayview/TimelineForm.h"
#include "platform/activate.h"
#include "platform/clock.h"
#include "platform/clocknotice.h"
#include "platform/filewatch.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/threadbell.h"
#include "platform/units.h"
#include "platform/windowframe.h"
#include "records/ListFile.h"
#include "scheduler/DaySettings.h"
#include "tavrino/TavrinoState.h"
#include "tavrino/RowPictures.h"
#include "tavrino/TrayI.h"
#include "scheduler/SentMinute.h"
#include "scheduler/ViewLayout.h"
#include "tavrino/frmTestOnly.h"
#include "scheduler/mCloseApp.h"

namespace {
using platform::PixelsToTwips;
using platform::PlaceForm;
using platform::TwipsToPixels;

constexpr int kWindowWidth = scheduler::kViewWidth;
constexpr int kDesignHeight = 7245;
constexpr int kListTop = scheduler::kViewListTop;
constexpr int kListHeight = 3255;
constexpr int kButtonTop = 6240;
constexpr int kBannerRight = 9270;  // the run-state banner ends here, just left of the run frame
constexpr int kBannerTop = 360;

using dayview::Font;
using dayview::Place;
using dayview::SetColors;
using dayview::SetFrameColors;
using dayview::SetRows;

}  // namespace

namespace tavrino {

frmMain::frmMain() : QWidget(nullptr) {
  setWindowTitle("   ACTIONS");
  platform::SetFrame(this, {});
  setAttribute(Qt::WA_QuitOnClose, false);
  setFixedSize(TwipsToPixels(kWindowWidth), TwipsToPixels(kDesignHeight));
  PlaceForm(this, {-29955, 660});
  dayview::SetSurfaceColors(this, QColor(0, 64, 0), Qt::white);
  BuildControls();
  BuildTimers();
  BuildMenus();
  common::FitToScreen(this);
  Calendar = new cal(*this, this);
  // Shown beside the Actions window, the calendar leaves it the keys: a window manager that gives
  // them to the window mapped last (xfwm4) would otherwise hand Esc and the arrows to the calendar.
  Calendar->setAttribute(Qt::WA_ShowWithoutActivating);
  PlaceForm(Calendar, {-8955, platform::FormPlace(Calendar).y()});
  common::BindHelpKey(this);
  common::BindEscClose(this, [this] { CalendarEscape(); });
  Copy = new CopyMenu(Text[0], Text[1], this);
  spacing_ = std::make_unique<scheduler::QtEngineTimer>(Timer4);
  drain_ = std::make_unique<scheduler::QtEngineTimer>(Timer5);
  speech_ = std::make_unique<scheduler::QtEngineTimer>(Timer8);
  scheduler::EnginePorts ports;
  ports.spacing = spacing_.get();
  ports.drain = drain_.get();
  ports.speech = speech_.get();
  ports.measurer = &measurer_;
  ports.host = this;
  // One state decides both what the launcher menu shows and whether a message is spoken.
  ports.speakBase = [this] { return Tray->mnuSpeekBM->isChecked(); };
  // Told once the engine's step is over: a box holds the thread, and the clock ticks on meanwhile.
  ports.messageFileNotWritten = [this](const QString& why) {
    QTimer::singleShot(0, this, [this, why] { TellMessageFileNotWritten(why); });
  };
  ports.sentFileNotKept = [this](const QString& why) {
    QTimer::singleShot(0, this, [this, why] { TellSentFileNotKept(why); });
  };
  ports.messageWindowsCannotStart = [form = QPointer<frmMain>(this)] {
    if (form) form->TellMessageWindowsCannotStart();
  };
  // The voice speaks on a thread of its own, which rings here; told once the ring is heard.
  speechBell_ = new platform::ThreadBell(
      [this] {
        if (const auto why = engine_->TakeSpeechFailure()) TellSpeechFailed(*why);
      },
      this);
  ports.speechFailed = speechBell_->Ringer();
  engine_ = std::make_unique<scheduler::DueEngine>(std::move(ports));
  Tray = new TrayI(*this);
  Launcher = new frmTestOnly(*this);
  platform::OnActivate(this, [this] { Form_Activate(); });
}

frmMain::~frmMain() {
  delete Launcher;
  delete Tray;
}

void frmMain::BuildControls() {
  Shape1 = new QFrame(this);
  Place(Shape1, 120, 720, 11055, 6375);
  SetFrameColors(Shape1, QColor(255, 128, 128), QColor(192, 192, 192));

  bMenu = new QPushButton("Menu", this);
  Place(bMenu, 0, 0, 615, 255);

  for (int i = 0; i < 16; ++i) Label[i] = new QLabel(this);
  Label[0]->setText("The time now  is ->");
  Label[0]->setAlignment(Qt::AlignCenter);
  Place(Label[0], 1320, 240, 1575, 255);

  L0 = new QLabel(this);
  L0->setFont(Font(27.75, true, "Times New Roman"));
  Place(L0, 3000, 0);
  dayview::ColourClock(L0, Label[0]);

  const struct { int index, left, top; } hiddenKeys[] = {{2, 5040, 480}, {3, 6000, 480}, {8, 6120, 0}, {9, 7080, 0}};
  for (auto k : hiddenKeys) {
    Label[k.index]->setFont(Font(12, true));
    Place(Label[k.index], k.left, k.top);
    Label[k.index]->hide();
  }
  Label[1]->setText("0");
  Place(Label[1], 9600, 120, 855, 360);
  Label[1]->hide();

  Shape2 = new QFrame(this);
  Place(Shape2, 9360, 120, 1575, 495);
  SetFrameColors(Shape2, QColor(224, 224, 224), QColor(128, 128, 128));
  for (int i = 0; i < 5; ++i) btn[i] = new QPushButton(this);
  btn[4]->setText("Pause");
  Place(btn[4], 9465, 180, 685, 375);
  btn[3]->setText("Stop");
  Place(btn[3], 10170, 180, 685, 375);
  for (int i : {3, 4}) btn[i]->setFont(Font(8.25, true));

  Label[15]->setFont(Font(9.75, true));
  SetColors(Label[15], QColor(255, 224, 192), QColor(192, 0, 0));
  Label[15]->setAlignment(Qt::AlignRight);
  Place(Label[15], kBannerRight, kBannerTop);
  Label[15]->hide();
  Label[10]->setText("X");
  Place(Label[10], 11160, 360);
  Label[10]->hide();

  prog1 = new QProgressBar(this);
  prog1->setRange(0, 100);
  prog1->setValue(0);
  prog1->setTextVisible(false);
  Place(prog1, -120, 480, 11385, 195);
  prog1->hide();

  Label[4]->setText("No records in list.");
  Label[4]->setAlignment(Qt::AlignCenter);
  Label[4]->setFont(Font(12, true));
  Place(Label[4], 720, 745, 9855, 375);

  for (int i = 0; i < 4; ++i) Text[i] = new common::MessageText(this);
  for (int i : {13, 14}) {
    Label[i]->setAlignment(Qt::AlignCenter);
    Label[i]->setFont(Font(9.75, true));
    SetColors(Label[i], QColor(255, 128, 128), Qt::white);
    Label[i]->hide();
  }
  Place(Label[13], 600, 1080, 735, 225);
  Place(Text[0], 480, 1320, 3015, 1575);
  Text[0]->setFrameShape(QFrame::NoFrame);
  Text[0]->hide();
  for (int i : {5, 7}) {
    Label[i]->setText("dir");
    Label[i]->hide();
  }
  Place(Label[5], 1200, 1320, 9735, 1455);
  Place(Label[7], 840, 480, 9735, 1455);

  Frame1 = new QFrame(this);
  Place(Frame1, 120, 720, 11055, 2295);
  SetColors(Frame1, QColor(192, 192, 192), Qt::black);
  Frame1->hide();
  Label[6]->setParent(Frame1);
  Label[6]->setText("No records in list.");
  Label[6]->setAlignment(Qt::AlignCenter);
  Label[6]->setFont(Font(12, true));
  Place(Label[6], 0, 0, 9855, 375);
  dayview::PlaceBackButton(btn[2], Frame1);
  dayview::DrawPaneEdges(Frame1);
  Label[14]->setParent(Frame1);
  Place(Label[14], 240, 360, 735, 225);
  Text[1]->setParent(Frame1);
  Text[1]->setFrameShape(QFrame::NoFrame);
  Place(Text[1], 240, 600, 3015, 1575);
  Text[1]->hide();

  for (int i = 0; i < 4; ++i) {
    List[i] = new common::RowList(this);
    common::ShowShortRows(List[i]);
    List[i]->setRootIsDecorated(false);
    List[i]->setSelectionMode(QAbstractItemView::ExtendedSelection);
    List[i]->setUniformRowHeights(true);  // one line per row: a long day is laid out without measuring each row
  }
  Place(List[1], 240, kListTop, 10815, kListHeight);
  Place(List[2], 240, kListTop, 10815, kListHeight);
  List[2]->hide();
  Place(List[0], 240, -7000, 10815, kListHeight);
  Place(List[3], 240, -7000, 10815, kListHeight);
  for (int i : {0, 3}) {
    List[i]->setHeaderLabels({"N ", "Time", "From the list", "the PC will"});
    List[i]->hide();
  }

  for (int i : {11, 12}) {
    Label[i]->setAlignment(Qt::AlignCenter);
    Label[i]->setFont(Font(12, true));
  }
  Label[11]->setStyleSheet("color: rgb(0,0,128);");
  Label[12]->setStyleSheet("color: white;");
  Place(Label[11], 240, 6360, 4425, 300);
  Place(Label[12], 240, 6480, 4425, 300);

  btn[0]->setText("(Add  Edit)");
  Place(btn[0], 8520, kButtonTop, 855, 255);
  btn[1]->setText("Okey");
  btn[1]->setToolTip(" Close   (esc) ");
  btn[1]->setStyleSheet("background: rgb(128,255,128);");
  Place(btn[1], 9720, kButtonTop, 855, 255);

  Check = new QCheckBox("Show column: 'from list'", this);
  SetColors(Check, QColor(192, 192, 192), Qt::black);
  Place(Check, 840, 6840, 2175, 255);

  Text[2]->hide();
  Place(Text[2], 4920, 6480, 3015, 615);
  Text[3]->hide();
  Place(Text[3], 8160, 6480, 3015, 1815);

  for (int i = 0; i < 5; ++i) connect(btn[i], &QPushButton::clicked, this, [this, i] { btn_Click(i); });
  for (int i : {1, 2}) connect(List[i], &QTreeWidget::itemClicked, this, [this, i] { List_Click(i); });
  connect(bMenu, &QPushButton::clicked, this, &frmMain::bMenu_Click);
  connect(Check, &QCheckBox::toggled, this, &frmMain::Check_Click);
  // The form sees the keys of every control first, and the mouse-up of the check box.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

void frmMain::BuildTimers() {
  const struct { QTimer* timer; int ms; bool on; } timers[] = {
      {&Timer1, 200, true},   {&Timer2, 500, true},   {&Timer3, 300, false}, {&Timer4, 2500, false},
      {&Timer5, 50, false},   {&Timer6, 3000, false}, {&Timer7, 60000, false}, {&Timer8, 222, false},
      {&Tp, 15, false}};
  for (auto t : timers) {
    t.timer->setInterval(t.ms);
    if (t.on) t.timer->start();
  }
  Timer1.setTimerType(Qt::PreciseTimer);  // lands on the minute, never before it
  connect(&Timer1, &QTimer::timeout, this, &frmMain::Timer1_Tick);
  // Between two minutes only a clock set by hand or a wake from sleep changes what the clock shows.
  clockSet_ = new platform::ClockSetNotice(this);
  connect(clockSet_, &platform::ClockSetNotice::ClockSet, this, &frmMain::Timer1_Tick);
  // A new zone of the system moves the wall clock, though no instant moved: taken at once, as summer
  // time's changes are. Unwatched, the clock's minute sees it.
  zoneWatch_ = new platform::FileWatch("/etc", "localtime", this);
  connect(zoneWatch_, &platform::FileWatch::Changed, this, [this] { RunEngine([](auto& e) { e.ZoneChanged(); }); });
  connect(&Timer4, &QTimer::timeout, this, [this] { RunEngine([](auto& e) { e.SpacingTick(); }); });
  connect(&Timer5, &QTimer::timeout, this, [this] { RunEngine([](auto& e) { e.DrainTick(); }); });
  connect(&Timer8, &QTimer::timeout, this, [this] { RunEngine([](auto& e) { e.SpeechTick(); }); });
  connect(&Timer2, &QTimer::timeout, this, &frmMain::Timer2_Tick);
  connect(&Timer3, &QTimer::timeout, this, &frmMain::Timer3_Tick);
  connect(&Timer6, &QTimer::timeout, this, &frmMain::ReadChangeSignal);
  connect(&Tp, &QTimer::timeout, this, &frmMain::Tp_Tick);
}

void frmMain::BuildMenus() {
  static_cast<dayview::MainMenu&>(*this) = dayview::BuildMainMenu(this, TavrinoFileName(), 26, 27);
  connect(mnuSett, &QAction::triggered, this, &frmMain::mnuSett_Click);
  connect(mnuExit, &QAction::triggered, this, &frmMain::mnuExit_Click);
}

void frmMain::AddListColumns() {
  const struct { const char* header; int width; } columns[] = {
      {"N", 1000}, {"Time", 1700}, {"From the list", 2000}, {"message", 5791}};
  for (int i : {1, 2}) {
    QStringList headers;
    for (auto c : columns) headers << c.header;
    List[i]->setHeaderLabels(headers);
    List[i]->header()->setMinimumSectionSize(1);  // "From the list" is hidden by a width of 1
    List[i]->header()->setStretchLastSection(false);
    for (int c = 0; c < 4; ++c) {
      List[i]->setColumnWidth(c, TwipsToPixels(columns[c].width));
      List[i]->headerItem()->setIcon(c, tavrino::ColumnPicture(c));
    }
    dayview::SizeNumberColumn(List[i]);
  }
}

void frmMain::SetColumnWidths(bool fromList) {
  for (int i : {1, 2}) {
    List[i]->setColumnWidth(2, fromList ? TwipsToPixels(2000) : 1);
    List[i]->setColumnWidth(3, TwipsToPixels(fromList ? 5790 : 7790));
  }
}

void frmMain::Form_Load() {
  AddListColumns();
  engine_->Start();
  Applied = scheduler::ReadEngineSettings().dates;
  firstActivate_ = true;
  // Watched before the read below, so that no value written after it goes unheard.
  const QFileInfo settings(common::SettingsFileNow());
  settingsWatch_ = new platform::FileWatch(settings.absolutePath(), settings.fileName(), this);
  connect(settingsWatch_, &platform::FileWatch::Changed, this, &frmMain::ReadChangeSignal);
  if (!settingsWatch_->Active()) Timer6.start();
  const QString seen = ReadIni(common::ediset::kKey);
  if (seen != common::ediset::kNothing) common::ResetChangeSignal(seen);
}

void frmMain::Form_Activate() {
  if (firstActivate_) ApplySettings();
  firstActivate_ = false;
}

void frmMain::ApplySettings() {
  scheduler::EngineSettings settings = scheduler::ReadEngineSettings();
  ApplyLook();
  ApplyLayout();
  const bool fromList = common::SettingText("vfrom4") == "1";
  {
    const QSignalBlocker quiet(Check);
    Check->setChecked(fromList);
  }
  SetColumnWidths(fromList);
  engine_->ApplyInterval(ReadIni("interval1"));
  Tray->mnuSpeekBM->setChecked(ReadIni("vsbm") == "1");
  Tray->mnuSpeekSSM->setChecked(ReadIni("vsssm") == "1");
  engine_->SetSettings(settings);
  // The snapshot is renewed whole at each reload, so a later apply of the same values never
  // reloads (and fires the current minute) again.
  if (SameDayChoice(Applied, settings.dates)) return;
  Applied = settings.dates;
  StartNewDay();
}

void frmMain::ApplyLook() {
  using namespace common;
  Text[3]->resize(TwipsToPixels(SettingInt("mwidth")), TwipsToPixels(SettingInt("mheith")));
  const QFont message = SettingFont("mfont", "mfsize", "mbold", "mital");
  Text[3]->setFont(message);
  measurer_.SetFont(message);
  Label[10]->setFont(message);
  dayview::ApplyTimelineLook(Controls());
}

void frmMain::ApplyLayout() { dayview::ApplyTimelineLayout(Controls()); }

dayview::TimelineControls frmMain::Controls() {
  return {this, Text[0], Text[1], Label[13], Label[14], List[1], List[2], Shape1, btn[0], btn[1], Label[11], Label[12], Check};
}

void frmMain::SavePositions() {
  SettingsChanges changes;
  dayview::AddTimelinePositions(changes, this, Calendar);
  settingsWriter_->Run([changes] {
    const common::SavingSettings saving(common::kPositionsNotSaved);
    changes.Write();
  });
}

void frmMain::pPosition() {
  common::PlaceOnScreen(this, {qRound(common::SettingNumber("lpo")), qRound(common::SettingNumber("tpo"))});
  pPosition2();
}

void frmMain::pPosition2() { Calendar->RestorePosition(); }

void frmMain::pCopy() { Copy->pCopy(); }

void frmMain::pStopActB() {
  WriteIni("ssact", "1");
  Tray->pStopAct();
  for (QFrame* f : Launcher->Shape) {
    f->setStyleSheet("border: 2px solid red;");
    f->show();
  }
  ShowBanner("The actions are stoped permannently!");
  Timer7.stop();
}

void frmMain::ShowBanner(const QString& text) {
  QLabel* banner = Label[15];
  banner->setText(text);
  banner->adjustSize();
  // Right-aligned: the banner grows to the left from its place, so it stays clear of the run frame.
  banner->move(TwipsToPixels(kBannerRight) - banner->width(), TwipsToPixels(kBannerTop));
  banner->show();
}

void frmMain::poNext() {
  RunEngine([](auto& e) { e.poNext(); });
}

void frmMain::poLoad22() {
  const QDate picked = QDate::fromString(Label[9]->text(), "yyyyMMdd");
  const scheduler::DayRecords records = scheduler::RecordsOfDate(
      platform::ProgramFolder(), picked, engine_->Settings().dates, scheduler::Source::Action, scheduler::DateUse::Picked);
  Frame1->show();
  SetRows(List[3], records.rows);
  if (records.rows.isEmpty()) return;
  CopyDayList();
  List[2]->clearSelection();
}

void frmMain::StartNewDay() {
  RunEngine([](auto& e) { e.StartNewDay(); });
}

void frmMain::LoadTodayRecords() {
  RunEngine([](auto& e) { e.LoadTodayRecords(); });
}

void frmMain::RunEngine(const std::function<void(scheduler::DueEngine&)>& step) {
  engine_->SetActState(ActState);
  // A step that comes between two ticks (a save, a button, a timer) starts from the minute it is.
  engine_->ClockTick();
  step(*engine_);
  ShowEngine();
  ArmClock();
}

void frmMain::ShowEngine() {
  const scheduler::DueEngine& e = *engine_;
  // Unseen, the minute's wake leaves the clock's text alone (setting it costs more than the whole
  // rest of the wake); the window shown shows the minute it is.
  if (isVisible()) ShowClock();
  Label[1]->setText(e.DueTime());
  Label[2]->setText(e.WeekdayLabel());
  Label[3]->setText(e.DateKeyLabel());
  const scheduler::EngineDisplay& d = e.Display();
  if (!e.WeekdayLabel().isEmpty()) Label[4]->setText(d.status);  // the design text until the first load
  Label[11]->setText(d.countLine);
  // While the day list is in view its own pane speaks; the timeline's lines wait behind it.
  const bool timeline = !List[1]->isHidden();
  Label[11]->setVisible(d.countVisible && timeline);
  if (shownMessage_ != d.messageBox) {
    shownMessage_ = d.messageBox;
    Text[0]->setPlainText(d.messageBox);
  }
  Text[0]->setVisible(d.messageBoxVisible && !d.messageBox.isEmpty());
  Label[13]->setText(d.messageTime);
  Label[13]->setVisible(d.messageTimeVisible && !d.messageTime.isEmpty() && timeline);
  ShowTimelineChanges(engine_->TakeChanges());
}

void frmMain::ShowClock() {
  if (L0->text() == engine_->ClockLabel()) return;
  L0->setText(engine_->ClockLabel());
  L0->adjustSize();
}

void frmMain::ShowTimelineChanges(const scheduler::EngineChanges& changes) {
  const scheduler::DueEngine& e = *engine_;
  if (changes.lists) {
    // The today list is never shown: it is filled when the day browser reads it, and meanwhile the
    // engine's rows are the only copy of a long day.
    List[0]->clear();
    todayListFilled_ = false;
    QList<QTreeWidgetItem*> items;
    items.reserve(e.Timeline().size());
    for (const auto& r : e.Timeline()) {
      items.append(new QTreeWidgetItem({QString::number(r.n), r.time, r.kindName, r.message}));
      items.last()->setIcon(0, tavrino::RowPicture(r.icon));
    }
    List[1]->clear();
    List[1]->addTopLevelItems(items);
  } else {
    common::ChangeRowsQuietly(List[1], [&] {
      for (int row : changes.rows)
        if (QTreeWidgetItem* item = List[1]->topLevelItem(row - 1))
          item->setIcon(0, tavrino::RowPicture(e.Timeline()[row - 1].icon));
    });
    if (!changes.selection) return;
  }
  if (todayListFilled_) SelectOnly(List[0], e.TodaySelected(), false);
  SelectOnly(List[1], e.TimelineSelected(), true);
}

QTreeWidget* frmMain::HostList(int index) {
  if (index == 0 && !todayListFilled_) {
    SetRows(List[0], engine_->TodayList());
    SelectOnly(List[0], engine_->TodaySelected(), false);
    todayListFilled_ = true;
  }
  return List[index];
}

void frmMain::SelectOnly(QTreeWidget* list, int row, bool scroll) {
  list->clearSelection();
  QTreeWidgetItem* item = row > 0 ? list->topLevelItem(row - 1) : nullptr;
  if (!item) return;
  item->setSelected(true);
  if (scroll) list->scrollToItem(item);
}

void frmMain::ReopenCalendar() {
  // The calendar opens again on today where it belongs; it stays hidden while Tavrino's windows are.
  Calendar->Load();
  pPosition2();
}

void frmMain::EnterPickedDayState(const QString& marquee) {
  Calendar->SetPickedDayLook(false);
  marquee_ = marquee;
  Calendar->setWindowTitle(QString());
  Timer3.start();
}

void frmMain::ShowCalendarDate() { ::ShowCalendarDate(*Calendar, *this); }

void frmMain::TellFolderGone() {
  if (folderGoneTold_ || !platform::ProgramFolderGone()) return;
  folderGoneTold_ = true;
  platform::MsgBox("Reminders cannot be shown: the program folder\n" + platform::ProgramFolder() +
                       "\nis gone, and with it the message windows and the record lists.\n\nStart Tavrino "
                       "again from the folder where the programs are now.",
                   std::nullopt, QMessageBox::Ok, QMessageBox::Warning);
}

void frmMain::TellMessageFileNotWritten(const QString& why) {
  if (platform::ProgramFolderGone()) return TellFolderGone();
  if (std::exchange(messageFileTold_, true)) return;
  platform::MsgBox("The message file\n" + platform::InProgramFolder("m.rdf") + "\ncould not be written (" + why +
                       ").\n\nReminders still show, but the settings' Test message and other programs that read "
                       "this file see an older message until it can be written again.",
                   std::nullopt, QMessageBox::Ok, QMessageBox::Warning);
}

void frmMain::TellSentFileNotKept(const QString& why) {
  if (platform::ProgramFolderGone()) return TellFolderGone();
  if (std::exchange(sentFileTold_, true)) return;
  platform::MsgBox("The file\n" + platform::InProgramFolder(scheduler::kSentFile) +
                       "\ncould not be written (" + why +
                       ").\n\nReminders still show, but if Tavrino is started again within the minute of a "
                       "reminder, it shows that reminder once more.",
                   std::nullopt, QMessageBox::Ok, QMessageBox::Warning);
}

void frmMain::TellMessageWindowsCannotStart() {
  if (std::exchange(messageWindowsTold_, true)) return;
  const QString display = qEnvironmentVariable("DISPLAY");
  const QString why = display.isEmpty() ? "no X server is named (DISPLAY is not set)"
                                        : "no X server answers at the display \"" + display + "\" (DISPLAY)";
  QTimer::singleShot(0, this, [why] {
    platform::MsgBox("The windows that show the reminders cannot start: " + why +
                         ".\n\nStart Tavrino in a session that offers X11 (XWayland on a Wayland desktop).",
                     std::nullopt, QMessageBox::Ok, QMessageBox::Warning);
  });
}

void frmMain::TellSpeechFailed(const QString& why) {
  platform::MsgBox(scheduler::SpeechFailedText(why, "Reminders still show at their minute, without speech."),
                   std::nullopt, QMessageBox::Ok, QMessageBox::Warning);
}

void frmMain::TellListsUnread() {
  const QString problems =
      records::ListFileProblems(platform::ProgramFolder(), {records::ListVariant::Action}).join("\n");
  if (std::exchange(listsToldOf_, problems) == problems || problems.isEmpty()) return;
  QTimer::singleShot(0, this, [problems] {
    platform::MsgBox("The reminders of these record lists cannot be shown:\n\n" + problems, std::nullopt,
                     QMessageBox::Ok, QMessageBox::Warning);
  });
}

bool frmMain::Start(const QString& program) {
  if (platform::StartProgram(program)) return true;
  platform::MsgBox("The program \"" + program + "\" could not be started.", std::nullopt, QMessageBox::Ok,
                   QMessageBox::Warning);
  return false;
}

void frmMain::btn_Click(int index) {
  switch (index) {
    case 0:
      SavePositions();
      if (!Start("Editor")) return;
      HideBoth();
      return;
    case 1:
      HideOnClose = -1;
      close();
      return;
    case 2:
      BackToTimeLine();
      return;
    case 3:
      if (ActState != "0") Tray->pStartAct();
      else pStopActB();
      return;
    case 4:
      Tray->mnuPause->popup(QCursor::pos());
      return;
  }
}

void frmMain::bMenu_Click() { mnuMenu->popup(mapToGlobal(QPoint(0, bMenu->height()))); }

void frmMain::mnuSett_Click() {
  if (!Start("Set")) return;
  HideBoth();
  waitsForSet_ = true;
  // Where the settings file refuses writes, Set can end without an answer, and no write tells of it.
  Timer6.start();
}

void frmMain::mnuExit_Click() {
  HideOnClose = -1;
  SavePositions();
  close();
}

void frmMain::Check_Click() { SetColumnWidths(Check->isChecked()); }

void frmMain::Check_MouseUp() {
  settingsWriter_->Run([on = Check->isChecked()] { WriteIni("vfrom4", on ? "1" : "0"); });
}

void frmMain::Timer1_Tick() {
  engine_->SetActState(ActState);
  // Most ticks fall in the minute already shown: nothing on screen changes then.
  if (engine_->ClockTick()) ShowEngine();
  ArmClock();
}

// Waiting wakes the program at each new minute, seen or unseen, and at a clock set meanwhile. A step
// of the engine may come in the middle of a minute, so each one arms the clock anew.
void frmMain::ArmClock() {
  if (!Timer1.isActive()) return;
  Timer1.setInterval(engine_->NextClockTickIn(clockSet_ && clockSet_->Active()));
}

void frmMain::Timer2_Tick() {
  ActState = ReadIni("ssact");
  if (ActState != "0") pStopActB();
  else Tray->pStartAct();
  LoadTodayRecords();
  TellListsUnread();
  HideBoth();
  Launcher->show();
  Timer2.stop();
}

void frmMain::ReadChangeSignal() {
  using namespace common::ediset;
  // Timer6 reads on while Set may end without a word, and for good where the folder is not watched.
  const auto settle = qScopeGuard([this] {
    if (!waitsForSet_ && settingsWatch_->Active()) Timer6.stop();
  });
  const QString value = ReadIni(kKey);
  if (value == kSettingsSaved) {
    common::ResetChangeSignal(value);
    ApplySettings();
  } else if (value == kRecordsSaved) {
    common::ResetChangeSignal(value);
    StartNewDay();
    TellListsUnread();
  } else if (value == kViewClosed) {
    common::ResetChangeSignal(value);
  } else if (value == kSetSaved) {
    ApplySettings();
    common::ResetChangeSignal(value);
    // Set started by hand leaves the windows as they are; Set started from the menu hid them.
    if (!std::exchange(waitsForSet_, false)) return;
    // The window may have been shown and closed by other ways since Set was started; shown, a
    // close request must only hide it again.
    HideOnClose = -1;
    show();
    prog1->show();
    Tp.start();
    Calendar->show();
  } else if (value == kSetCancelled) {
    common::ResetChangeSignal(value);
    if (std::exchange(waitsForSet_, false)) ShowBoth();
  } else if (waitsForSet_ && !common::SettingsWritable() && !SetRuns()) {
    // Set could not write its answer, and never will: the windows come back as after its Cancel.
    waitsForSet_ = false;
    ShowBoth();
  }
}

void frmMain::Tp_Tick() {
  prog1->setValue(prog1->value() + 1);
  if (prog1->value() < 100) return;
  prog1->setValue(0);
  Tp.stop();
  prog1->hide();
}

void frmMain::ShowBoth() {
  HideOnClose = -1;
  show();
  Calendar->show();
}

void frmMain::HideBoth() {
  Calendar->hide();
  hide();
}

void frmMain::SetPickedDayMode(int mode) { PickedDayMode = mode; }

int frmMain::PickedDayModeNow() const { return PickedDayMode; }

void frmMain::CalendarEscape() {
  HideOnClose = -1;
  close();
}

void frmMain::QuitTavrino() { Tray->mPopExit_Click(); }

void frmMain::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Shown mid-minute, the clock shows the minute it is.
  Timer1_Tick();
  ShowClock();
}

void frmMain::closeEvent(QCloseEvent* event) {
  if (ended_ || HideOnClose != -1) {
    // The positions asked to be written before are written before the end.
    if (!ended_ && !settingsWriter_->CloseMayEnd(event, {})) return;
    event->accept();
    Unload();
    return;
  }
  SavePositions();
  event->ignore();
  HideBoth();
  HideOnClose = 0;
}

void frmMain::Unload() {
  if (ended_) return;
  ended_ = true;
  // An ending Tavrino acts on nothing more: not on the close signals of the siblings it closes now.
  delete std::exchange(clockSet_, nullptr);
  delete std::exchange(zoneWatch_, nullptr);
  delete std::exchange(settingsWatch_, nullptr);
  for (const char* sibling : {"Editor.exe", "Notebook.exe", "Vistrel.exe", "Calmoro.exe"}) CloseProgram(sibling);
  for (QTimer* t : {&Timer1, &Timer2, &Timer3, &Timer4, &Timer5, &Timer6, &Timer7, &Timer8, &Tp}) t->stop();
  Calendar->hide();
  Launcher->hide();
  hide();
  if (OnEnded) OnEnded();
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
  dayview::ForwardListKeysAndCheck(
      watched, event, List[1], List[2], Check, [this](int i) { List_KeyUp(i); }, [this] { Check_MouseUp(); });
  return QWidget::eventFilter(watched, event);
}

}  // namespace tavrino
