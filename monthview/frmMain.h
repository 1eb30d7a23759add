// Calmoro's main window: the month mode with its twelve month buttons and the day mode of one day.
#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>

#include "common/MessageText.h"
#include "common/SettingsWriter.h"
#include "monthview/MonthRecords.h"
#include "scheduler/DateRecords.h"
#include "scheduler/DayClock.h"
#include "scheduler/DueRows.h"
#include "settings/SettingsHost.h"

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace settings {
class Selection2;
}

namespace monthview {

class cal;

class frmMain : public QWidget, public settings::SettingsHost {
  Q_OBJECT

 public:
  explicit frmMain(QWidget* parent = nullptr);
  // Shows the window, then the Kind-of-records window it owns.
  void ShowWindows();

  // Public members other forms and the settings dialog call.
  void pPosition2();
  void butt_Click(int index);
  void poStart();
  void pcheck(int mode);
  void poLoad22();
  void pAct();

  // Window events.
  void Form_Activate();  // while not yet Activated: pAct
  void Timer2_Timer();   // the start-up load, once
  void Timer3_Timer();   // caption typing
  void Tp_Timer();       // the progress sweep after a settings save
  void MinuteTick();     // the clock label changed
  void btn_Click(int index);
  void Command3_MouseDown();  // the month/day switch
  void Check_Click();         // the "From the list" column widths
  void Check_MouseUp();
  void Check1_MouseUp(int index);  // a box of the Kind-of-records window
  void ShowMonthSelection(int index);  // a click or key release in List[12]
  void dList_Click(int index);
  void ShowRecordDetails(int index);  // a key release in dList[2]
  void DateChanged();
  void SavePositions();

  // The hidden month lists List(0) .. List(11) are data; only the visible List[12] is a widget.
  MonthLists Months;
  std::array<QTreeWidget*, 13> List{};
  // The hidden picked-day list dList(3) is data; only the visible day list dList[2] is a widget.
  scheduler::DayRecords PickedDay;
  std::array<QTreeWidget*, 4> dList{};

  std::array<QPushButton*, 12> butt{};
  std::array<QPushButton*, 2> btn{};
  QPushButton* Command3;
  QPushButton* bMenu;
  QMenu* mnuMenu;
  QAction *mnuActivate, *mnuSett, *mnuAbout, *mnuHelp, *mnuExit;
  QCheckBox* Check;
  QLabel* L0;
  std::array<QLabel*, 15> Label{};
  QLabel* Label77;
  QWidget* Frame;
  QFrame* Shape1;
  common::MessageText* Text1;
  QString Text3;  // the hidden copy of the message box's text
  std::array<common::MessageText*, 2> Text{};  // Text[1]: the day mode's message box
  QProgressBar* prog1;
  QTimer *Timer1, *Timer2, *Timer3, *Tp;
  cal* Kinds;  // the Kind-of-records window
  settings::Selection2* Selection2 = nullptr;  // the settings dialog, made at its first opening
  void mnuSett_Click();

  // What the settings dialog asks of its host: Calmoro applies last, after the sweep has started.
  void ApplySettings() override { pAct(); }
  bool AppliesAfterSweep() const override { return true; }
  void ShowMain() override { show(); }
  void HideMain() override { hide(); }
  void SetMainEnabled(bool enabled) override { setEnabled(enabled); }
  void StartProgressSweep() override;
  std::array<QString, 12>& SpeechTextCopies() override { return SpeechTexts; }
  QStringList& SharedVacationFlags() override { return VacationFlags; }
  QString ProgramTitle() const override { return QStringLiteral("Calmoro"); }
  bool ShowsCurrentListsCaption() const override { return false; }

  // Program-wide values of Calmoro.
  bool Activated = false;
  int ChosenMonth = 0;
  MonthKindFlags MonthKinds{1, 1, 1, 1};
  DayKindFlags DayKinds{1, 1, 1, 1, 1, 1};
  int OtherDayMode = 0;

  // What pAct keeps in memory, and the copy the shown records were last loaded with.
  scheduler::DateRules Rules;
  scheduler::DateRules Applied;
  QStringList VacationFlags;
  std::array<QString, 12> SpeechTexts;

  std::array<QString, 14> MonthNumber;  // 0..11 the buttons' months, 13 the chosen one
  QDate MonthsDate;  // the day the month buttons and lists were built on
  QString RecordWeekday, RecordWeekdayName;
  int CaptionCounter = 0;

  // Due tracking of the day mode.
  int LastDueRow = 0;
  // The day list's rows that carry the due picture, so a move of the due time touches only its rows.
  scheduler::DueRows DueRows;
  int DueFound = 0;
  int DuePending = 0;
  qint64 ClockReference = 0;  // the first instant of the minute of the last AdvanceDue

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  common::SettingsWriter* settingsWriter_ = new common::SettingsWriter(this);
  bool editorStarted_ = false;  // "(Add  Edit)" handed the change signal over to the Editor
  void BuildControls();
  void BuildMenu();
  void ShowMonth(int n);
  void ShowRecord(const MonthRow& row);  // the day, year and message of the record shown
  void TakeRecordWeekday(int index);
  void SwitchView(int mode);
  void ReloadAll();
  void ClearMonthLists();
  void CopyDayList();
  void SelectNextDue();
  void RefreshTimeline(int mode);
  void AdvanceDue();
  void ShowPickedDayDetails();
  void ShowDueTime(const QString& time);
  void SetColours(bool current);       // Text1 and List[12]: lbgc/lformc or lbgc2/lformc2
  void SetDayColours(bool current);    // Text[1] and dList[2]
  void SetFromListWidths(bool shown);
  QString ClockKey() const;
  // The clock minute as the due record sees it: by instants, whatever the zone's offset did.
  scheduler::ClockMinute ClockNow();
  scheduler::DayClock dayClock_;
};

}  // namespace monthview
