// frmMain: Notebook's main window "   REMINDER": today's timeline with the due message, the message
// pane, and the records of a date picked in the calendar window.
#pragma once
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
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
#include "common/MinuteClock.h"
#include "dayview/CalendarHost.h"
#include "dayview/TimelineForm.h"
#include "dayview/TodayTimeline.h"
#include "scheduler/DateRecords.h"
#include "settings/SettingsHost.h"

class cal;
class CopyMenu;
namespace settings {
class Selection2;
}  // namespace settings

namespace notebook {

class frmMain : public QWidget, public dayview::MainMenu, public CalendarHost, public settings::SettingsHost {
  Q_OBJECT
 public:
  frmMain();
  ~frmMain() override;

  // Controls, by the names and indexes the window gives them.
  QPushButton* bMenu;
  QLabel* L0;
  std::array<QLabel*, 15> Label{};
  std::array<common::MessageText*, 3> Text{};
  std::array<QTreeWidget*, 4> List{};
  std::array<QPushButton*, 3> btn{};
  QFrame* Frame1;
  QFrame* Shape1;
  QProgressBar* prog1;
  QCheckBox* Check;
  QTimer Timer1, Timer2, Timer3, Tp;

  settings::Selection2* Selection2 = nullptr;  // made at first use, then kept

  cal* Calendar;
  CopyMenu* Copy;

  // -1 while the day list shows a picked date.
  int PickedDayMode = 0;
  // "1" once "(Add  Edit)" or "Okey" saved the positions; the close then saves them no more.
  QString PositionsSaved = "0";

  // The day-choosing settings the loads use, and the set last applied (compared by pActiv).
  scheduler::DateRules Rules;
  scheduler::DateRules Applied;
  // The twelve speech texts and chch split at ",", kept for the settings dialog.
  std::array<QString, 12> SpeechTexts;
  QStringList VacationFlags;

  dayview::TodayTimeline& Today() { return today_; }

  // Handlers and public members.
  void Form_Load();
  void Form_Activate();
  void pActiv();
  void pCopy();
  void poLoad22() override;
  void SavePositions();
  void btn_Click(int index);
  void Check_Click();
  void Check_MouseUp();
  void mnuSett_Click();
  void Timer1_Tick();
  void Timer2_Tick();
  void Timer3_Tick();
  void Tp_Tick();
  void LoadTodayRecords();
  void StartNewDay();
  void List_Click(int index);
  void CopyDayList();
  void BackToTimeLine();
  // Shows the window and the calendar window owned by it (the start routine and the settings dialog).
  void ShowBoth();
  void HideBoth();

  // Runs once the window has closed; the start routine ends the program there.
  std::function<void()> OnEnded;

  // CalendarHost
  QLabel* HostLabel(int index) override { return Label[index]; }
  QTreeWidget* HostList(int index) override { return List[index]; }
  common::MessageText* HostText(int index) override { return Text[index]; }
  void SetPickedDayMode(int mode) override { PickedDayMode = mode; }
  int PickedDayModeNow() const override { return PickedDayMode; }
  void ShowDetailsFrom(int source) override;
  void CalendarEscape() override;

  // SettingsHost
  void ApplySettings() override { pActiv(); }
  void ShowMain() override { ShowBoth(); }
  void HideMain() override { HideBoth(); }
  void SetMainEnabled(bool enabled) override { setEnabled(enabled); }
  void StartProgressSweep() override;
  std::array<QString, 12>& SpeechTextCopies() override { return SpeechTexts; }
  QStringList& SharedVacationFlags() override { return VacationFlags; }
  QString ProgramTitle() const override { return QStringLiteral("Reminder"); }
  QString FormsFontRefusal() const override {
    return QStringLiteral("Please reduce font size, becouse the message width is biger than the form width.");
  }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void BuildLists();
  void BuildTimers();
  void BuildMenus();
  dayview::TimelineControls Controls();
  void SetColumnWidths(bool fromList);
  void ReopenCalendar();
  // Puts the state of today's timeline into the controls.
  void ShowToday();
  // Refills the lists only when today was loaded anew; otherwise touches the rows named.
  void ShowTimelineChanges(const scheduler::EngineChanges& changes);
  // Brings the due row of an advance into view where the user has not scrolled away.
  void FollowDueRow();

  dayview::TodayTimeline today_;
  common::MinuteClock* clock_;  // drives Timer1
  scheduler::ClockMinute minute_;  // the minute the clock label shows
  QDate readDate_;                 // the local date when it was read
  void ReadClock(const QDateTime& now);
  int followedRow_ = 0;  // the timeline row last brought into view for the due record, 0 none
  bool firstActivation_ = true;
  QString typedCaption_;
  int typedCount_ = 0;
  common::SettingsWriter* settingsWriter_ = new common::SettingsWriter(this);
  bool ended_ = false;
  bool editorStarted_ = false;  // "(Add  Edit)" handed the change signal over to the Editor
};

}  // namespace notebook
