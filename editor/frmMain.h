// The Editor's record editor window: entry controls, the visible list, menu, buttons and timers.
#pragma once
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>
#include <memory>

#include "common/MessageText.h"
#include "editor/EditorLook.h"
#include "records/RecordStore.h"
#include "settings/SettingsHost.h"

class QAction;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class XPButton;
class ExpRec;
class ImpRec;
namespace settings {
class Selection2;
class Selection2b;
}  // namespace settings

namespace editor {

class frmMain : public QWidget, public settings::SettingsHost {
  Q_OBJECT

 public:
  explicit frmMain(QWidget* parent = nullptr);
  ~frmMain() override;

  // Reads the display settings and applies them: fonts, colours, layout, captions.
  void pActiv();
  void SavePositions();

  // The record editing of the window.
  void cboDate_Click();  // the kind selection
  void CboM_Click();     // the month choice checks the day
  void btn_Click(int index);
  void btnn_Click(int index);
  // False when nothing was added; room is the most rows the kind may hold after the add.
  bool AddRecord(int room = records::kMaxRowsPerKind);
  void DeleteSelectedRecord();
  void ClearKindList();
  // A click or a key release in List[index]: the current row's record fills the entry controls
  // and the list's selection becomes the kind's selection.
  void ShowSelectedRecord(int index);
  bool ValidateDay();  // false when the day box was refused (DayCheckFailed is then -1)
  void ApplyQuickOffset(int minutes);
  void Timer2_Timer();  // the start-up load, once
  // Runs `then` with the lists' lock handed to the store: at once when it is free, else once the
  // save that holds it ends (or the wait runs out), the window repainting, taking keys and showing
  // that it waits meanwhile.
  void WaitForLists(std::function<void()> then);
  void RunAfterLists(std::unique_ptr<platform::FileLock> lock, platform::FileLock::Outcome outcome);
  void ShowListsWait(bool waiting);
  // Loads the lists unless they are loaded already; the shown list then follows the kind box.
  void LoadListsOnce();
  void Tp_Timer();      // the progress sweep after a settings save
  void ShowWeeklyList();

  // The menu's "Files" items: the export and import dialogs, over the window while it is disabled.
  void mnuExpRec_Click();
  void mnuImRec_Click(int asAnnex);
  // The dialogs, made at their first opening and kept (hidden) after they close.
  ExpRec& ExportDialog();
  ImpRec& ImportDialog();

  // The twelve hidden lists, KindKeys, KindCount, CurrentKind and ListsSaved.
  records::RecordStore store;

  // Applied settings the settings dialog shows and edits while the Editor hosts it.
  std::array<QString, 12> SpeechTexts;
  QStringList VacationFlags;
  editor::EditorLayout layout;  // the layout last applied, in twips

  QPushButton* bMenu;
  QMenu* mnuMenu;
  QAction *mnuActivate, *mnuImRec, *mnuImRec2, *mnuExpRec, *mnuSett, *mnuSett2, *mnuAbout, *mnuHelp, *mnuExit;
  QComboBox *cboDate, *cboHour, *cboMinute, *cboHour2, *cboMinute2, *ComboLD, *CboM;
  QDateEdit* DTPicker;
  common::MessageText* Text1;
  QPlainTextEdit* Text3;
  QLineEdit* Text2;
  QLabel *Label5, *L0, *DayCaption;
  QWidget* Frame;
  std::array<QFrame*, 3> Shape1;
  // List[0] .. List[11] are the record store's hidden lists (store.List); only the visible
  // List[12] is a widget.
  std::array<QTreeWidget*, 13> List{};
  std::array<QPushButton*, 4> btn;
  std::array<XPButton*, 6> btnn;
  QProgressBar* prog1;
  QTimer *Timer1, *Timer2, *Tp;

  bool FirstActivation = true;
  bool ListsLoaded = false;
  QObject* listsWait_ = nullptr;  // the wait for the lists' lock, while one runs
  std::vector<std::function<void()>> afterLists_;  // what runs once the lock is there
  bool saveAsked_ = false;        // " Stand by " pressed while the lock was waited for
  int DayCheckFailed = 0;
  int DeleteRefused = 0;
  QString MonthNumber;

  // The settings dialogs, made when first opened and kept for the rest of the run.
  settings::Selection2* Selection2 = nullptr;
  settings::Selection2b* Selection2b = nullptr;
  void mnuSett_Click();
  void mnuSett2_Click();

  // What the settings dialogs need of their host.
  void ApplySettings() override { pActiv(); }
  void ShowMain() override { show(); }
  void HideMain() override { hide(); }
  void SetMainEnabled(bool enabled) override { setEnabled(enabled); }
  void StartProgressSweep() override;
  std::array<QString, 12>& SpeechTextCopies() override { return SpeechTexts; }
  QStringList& SharedVacationFlags() override { return VacationFlags; }
  QString ProgramTitle() const override { return QStringLiteral("Editor"); }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  void BuildMenu();
  void FillLists();
  void RestorePosition();
  void ShowKindList(int kind);
  void SetShownIcon(int i);
  void SaveAndClose();
  // Why the export snapshots could not be written, after the words that say so; else empty.
  QString ExportRefusedText() const;
  // Where the lists' lock file could not be used, the words that name it and the cause; else empty.
  QString LockRefusedText() const;
  QString MessageText() const;
  void SetMessageText(const QString& text);
  void SelectDayBox();
  bool FillFromRecord(int kind, int n);
  int SelectedRow(int kind) const;  // 1-based, 0 when none
  bool ShownSelected() const;
  void DeleteClicked();
  void ChangeClicked();
  void DeleteAllClicked();
  void CentreOver(QWidget* dialog);

  std::unique_ptr<ExpRec> expRec_;
  std::unique_ptr<ImpRec> impRec_;
};

}  // namespace editor
