// frmMain: Tavrino's Actions window. It carries every timer of the engine, the watch on the change
// signal and the lists the engine works on, so it lives as long as the program; closing it only
// hides it.
#pragma once
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>
#include <array>
#include <functional>

#include "common/MessageText.h"
#include "common/SettingsWriter.h"
#include "dayview/CalendarHost.h"
#include "dayview/TimelineForm.h"
#include <memory>

#include "scheduler/DueEngine.h"

class cal;
class CopyMenu;
namespace platform {
class ClockSetNotice;
class FileWatch;
class ThreadBell;
}  // namespace platform
class TrayI;
class frmTestOnly;

namespace tavrino {

class frmMain : public QWidget, public dayview::MainMenu, public CalendarHost, public scheduler::EngineHost {
  Q_OBJECT
 public:
  frmMain();
  ~frmMain() override;

  // Controls, by the names and indexes the window gives them.
  QPushButton* bMenu;
  QLabel* L0;
  std::array<QLabel*, 16> Label{};
  std::array<common::MessageText*, 4> Text{};
  std::array<QTreeWidget*, 4> List{};
  std::array<QPushButton*, 5> btn{};
  QFrame* Shape1;
  QFrame* Shape2;
  QFrame* Frame1;
  QProgressBar* prog1;
  QCheckBox* Check;

  // Timer6 reads the change signal every 3 s, only where the kernel refused to watch the folder.
  QTimer Timer1, Timer2, Timer3, Timer4, Timer5, Timer6, Timer7, Timer8, Tp;

  // The other forms of the program, made with this one.
  cal* Calendar;
  TrayI* Tray;
  frmTestOnly* Launcher;
  CopyMenu* Copy;

  // The due engine this window shows and drives with its timers.
  scheduler::DueEngine& Engine() { return *engine_; }
  // The applied snapshot of the day-choosing settings.
  scheduler::DateRules Applied;

  // Handlers and public members.
  void Form_Load();
  void Form_Activate();
  void ApplySettings();
  void SavePositions();
  void pPosition();
  void pPosition2();
  void pCopy();
  void pStopActB();
  // The run-state banner with this text, whole, inside the window and left of the run buttons.
  void ShowBanner(const QString& text);
  void poNext();
  void poLoad22() override;
  void StartNewDay();
  void LoadTodayRecords();
  void btn_Click(int index);
  // The day browser: clicks and keys on the timeline and the day list, the message pane, " Back to
  // TimeLine" and the calendar caption's typing.
  void List_Click(int index);
  void CopyDayList();
  void BackToTimeLine();
  void Timer3_Tick();
  void bMenu_Click();
  void mnuSett_Click();
  void mnuExit_Click();
  void Check_Click();
  void Check_MouseUp();
  void Timer1_Tick();
  // Sets Timer1 for the next minute.
  void ArmClock();
  // Runs one engine step with the current run state, then shows the engine's state.
  void RunEngine(const std::function<void(scheduler::DueEngine&)>& step);
  void ShowEngine();
  void ShowClock();  // L0
  // Refills the lists only when the engine replaced them; otherwise touches the rows it names.
  void ShowTimelineChanges(const scheduler::EngineChanges& changes);
  static void SelectOnly(QTreeWidget* list, int row, bool scroll);
  void Timer2_Tick();
  // Acts on the change signal, whoever wrote it and whenever: the watch on the settings file calls
  // it at each write.
  void ReadChangeSignal();
  // Set was started from the menu and has not answered yet: its answer shows the windows again.
  bool WaitsForSet() const { return waitsForSet_; }
  // The kernel's notice of a clock set, which ticks the clock at once; null once Tavrino ended.
  platform::ClockSetNotice* ClockNotice() const { return clockSet_; }
  platform::FileWatch* ZoneWatch() const { return zoneWatch_; }
  void Tp_Tick();
  // Shows the Actions window and the calendar window (the launcher's "Actions" and Set's answer).
  void ShowBoth();
  void HideBoth();
  // Starts a program of the folder; a failure is reported and false returned.
  bool Start(const QString& program);
  // Once per run, when a message could not be handed over because the program folder is gone.
  void TellFolderGone();
  // Once per run, when "m.rdf" could not be written (the messages still reach their windows).
  void TellMessageFileNotWritten(const QString& why);
  void TellSentFileNotKept(const QString& why);
  // Once in the program's life: a message window ended for want of an X server.
  void TellMessageWindowsCannotStart();
  // Once per run, when spoken messages cannot be heard (the reminders still show).
  void TellSpeechFailed(const QString& why);
  // Names the record lists that no reader takes (a pipe, a device, a folder), once for each change.
  void TellListsUnread();
  // The normal way out: what the launcher menu's "Exit" does; also taken at the end of the desktop
  // session and on SIGTERM, whatever HideOnClose says.
  void QuitTavrino();
  bool Ended() const { return ended_; }
  // Called once the program has ended its forms; Main quits the event loop here.
  std::function<void()> OnEnded;

  // CalendarHost
  QLabel* HostLabel(int index) override { return Label[index]; }
  // The today list List(0) is filled from the engine when first read after a load.
  QTreeWidget* HostList(int index) override;
  common::MessageText* HostText(int index) override { return Text[index]; }
  void SetPickedDayMode(int mode) override;
  int PickedDayModeNow() const override;
  void ShowDetailsFrom(int source) override;
  void CalendarEscape() override;

  // EngineHost
  bool TimelineVisible() override { return !List[1]->isHidden(); }
  void ReopenCalendar() override;
  void EnterPickedDayState(const QString& marquee) override;
  void ShowCalendarDate() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void BuildTimers();
  void BuildMenus();
  void AddListColumns();
  void SetColumnWidths(bool fromList);
  void ApplyLook();
  void ApplyLayout();
  dayview::TimelineControls Controls();
  void Unload();

  std::unique_ptr<scheduler::QtEngineTimer> spacing_, drain_, speech_;
  platform::ClockSetNotice* clockSet_ = nullptr;
  platform::FileWatch* settingsWatch_ = nullptr;
  // The system's time zone set anew (the computer taken to another zone): the wall clock moved,
  // though the kernel's clock did not.
  platform::FileWatch* zoneWatch_ = nullptr;
  bool waitsForSet_ = false;
  scheduler::FontMeasurer measurer_;
  std::unique_ptr<scheduler::DueEngine> engine_;
  QString shownMessage_;
  bool todayListFilled_ = true;
  bool firstActivate_ = false;
  // The calendar caption's typing: its text and how many characters of it have been typed.
  QString marquee_;
  int marqueePosition_ = 0;
  common::SettingsWriter* settingsWriter_ = new common::SettingsWriter(this);
  bool ended_ = false;
  bool folderGoneTold_ = false;
  bool messageFileTold_ = false;
  bool sentFileTold_ = false;
  bool messageWindowsTold_ = false;
  QString listsToldOf_;
  platform::ThreadBell* speechBell_ = nullptr;
};

}  // namespace tavrino
