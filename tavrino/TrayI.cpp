// The run state: stop, start and pause of the actions, with their signs, and the launcher menus.
#include "tavrino/TrayI.h"

#include "common/INIFunctions.h"
#include "common/RunMenu.h"
#include "tavrino/TavrinoState.h"
#include "tavrino/frmMain.h"
#include "tavrino/frmTestOnly.h"

namespace {
// One pause length as the menus show it. inPause and inOthers differ only for 6, 8 and 12 hours
// ("hour" and "hours"). minutes becomes PauseMinutes, the countdown's target; code is what
// PauseActions matches on; ending finishes the banner.
struct PauseLength {
  const char* inPause;   // caption in mnuPause
  const char* inOthers;  // caption in mPause and mmPause
  int minutes;
  int code;
  const char* ending;  // of the banner
};
// In menu order: entry i is item i of each of the three pause menus. The eight codes are distinct,
// so PauseActions finds exactly one entry for a code taken from here.
constexpr PauseLength kLengths[TrayI::kPauseLengths] = {
    {"10 minutes", "10 minutes", 10, 10, "10 minutes!"}, {"30 minutes", "30 minutes", 30, 30, "30 minutes!"},
    {"60 minutes", "60 minutes", 60, 60, "1 hour!"},      {"2 hours", "2 hours", 120, 2, "2 hours!"},
    {"4 hour", "4 hour", 240, 4, "4 hours!"},             {"6 hour", "6 hours", 360, 6, "6 hours!"},
    {"8 hour", "8 hours", 480, 8, "8 hours!"},            {"12 hour", "12 hours", 720, 12, "12 hours!"}};
}  // namespace

// BuildMenus connects to the window's Timer7 and reads its members, so the window must already
// have its timers and controls when a TrayI is made.
TrayI::TrayI(tavrino::frmMain& main) : QObject(&main), main_(main) { BuildMenus(); }

TrayI::~TrayI() = default;

void TrayI::BuildMenus() {
  // The three top menus have no parent widget; owner_ deletes them with the TrayI, and the actions
  // and submenus added to them go with them.
  for (auto& m : owner_) m = std::make_unique<QMenu>();
  mnuPause = owner_[0].get();
  mnuPause->setTitle("Pause");
  mnuStopStartAct = owner_[1].get();
  mnuStopStartAct->setTitle("StopStar");
  mnuMenu = owner_[2].get();
  mnuMenu->setTitle("Menu");

  mnuStopAct = mnuStopStartAct->addAction("Stop Actions");
  mnuStartAct = mnuStopStartAct->addAction("Start Actions");
  mPause = mnuStopStartAct->addMenu("Pause Actions");

  mnuActivate = mnuMenu->addAction("Activate when windows starts");
  common::BindRunMenu(mnuMenu, mnuActivate, TavrinoFileName());
  mnuSSAction = mnuMenu->addAction("Stop Actions");
  mmPause = mnuMenu->addMenu("Pause Actions");
  mnuAction = mnuMenu->addMenu("Current Action");
  mnuInfo = mnuAction->addAction(QString());
  mnuMenu->addSeparator();
  mnuSpeekBM = mnuMenu->addAction("Speek base messages");
  mnuSpeekSSM = mnuMenu->addAction("Speek slideshow messages");
  mnuMenu->addSeparator();
  mPopExit = mnuMenu->addAction("Exit");
  // Their checks are set from "vsbm" and "vsssm" each time mnuMenu is about to show, so a change
  // made elsewhere is seen there.
  for (QAction* a : {mnuSpeekBM, mnuSpeekSSM}) a->setCheckable(true);

  for (int i = 0; i < kPauseLengths; ++i) {
    mnuPauseItems[i] = mnuPause->addAction(kLengths[i].inPause);
    mPauseItems[i] = mPause->addAction(kLengths[i].inOthers);
    mmPauseItems[i] = mmPause->addAction(kLengths[i].inOthers);
    for (QAction* a : {mnuPauseItems[i], mPauseItems[i], mmPauseItems[i]}) {
      a->setCheckable(true);
      // All three items of a length lead to the same choice; PauseActions then checks that length
      // in all three menus together.
      connect(a, &QAction::triggered, this, [this, i] { ChoosePause(i); });
    }
  }

  connect(mnuStopAct, &QAction::triggered, &main_, &tavrino::frmMain::pStopActB);
  connect(mnuStartAct, &QAction::triggered, this, &TrayI::pStartAct);
  // Only ActState "0" counts as running; "1" or an empty state starts the actions.
  connect(mnuSSAction, &QAction::triggered, this, [this] {
    if (ActState == "0") main_.pStopActB();
    else pStartAct();
  });
  // The triggered signal carries the new check state, which is written straight to the setting.
  connect(mnuSpeekBM, &QAction::triggered, this, [](bool on) { WriteIni("vsbm", on ? "1" : "0"); });
  connect(mnuSpeekSSM, &QAction::triggered, this, [](bool on) { WriteIni("vsssm", on ? "1" : "0"); });
  connect(mPopExit, &QAction::triggered, this, &TrayI::mPopExit_Click);
  connect(mnuMenu, &QMenu::aboutToShow, this, [this] {
    mnuSpeekBM->setChecked(ReadIni("vsbm") == "1");
    mnuSpeekSSM->setChecked(ReadIni("vsssm") == "1");
  });
  connect(&main_.Timer7, &QTimer::timeout, this, &TrayI::Timer7_Tick);
}

void TrayI::SetFrames(bool shown, const QColor& border) {
  for (QFrame* f : main_.Launcher->Shape) {
    f->setStyleSheet(QString("border: 2px solid %1;").arg(border.name()));
    f->setVisible(shown);
  }
}

// Starting clears every pause mark: the frames are hidden, the banner and the pause checks go, the
// countdown stops, and "ssact" is written "0".
void TrayI::pStartAct() {
  WriteIni("ssact", "0");
  mnuStartAct->setEnabled(false);
  ActState = "0";
  SetFrames(false, Qt::red);
  mnuStopAct->setEnabled(true);
  mnuAction->menuAction()->setVisible(true);
  main_.btn[3]->setText("Stop");
  mnuSSAction->setText("Stop Actions");
  main_.Label[15]->hide();
  ClearPauseChecks();
  main_.Timer7.stop();
}

// Only the state and the captions change here; callers write "ssact", style the frames, show the
// banner and run or stop Timer7 themselves.
void TrayI::pStopAct() {
  ActState = "1";
  mnuStopAct->setEnabled(false);
  mnuStartAct->setEnabled(true);
  mnuAction->menuAction()->setVisible(false);
  main_.btn[3]->setText("Start");
  mnuSSAction->setText("Start Actions");
}

// PauseMinutes must be set before the countdown starts, because Timer7_Tick compares against it.
// Example: index 3 gives 120 minutes and code 2.
void TrayI::ChoosePause(int index) {
  PauseMinutes = kLengths[index].minutes;
  PauseActions(kLengths[index].code);
}

// pStopAct sets ActState to "1", yet "ssact" is written "0", so a Tavrino started during the pause
// reads "0" in Timer2_Tick and runs the actions.
void TrayI::PauseActions(int code) {
  ClearPauseChecks();
  PauseCount = 0;
  pStopAct();
  main_.Timer7.start();
  QString ending;
  // Example: code 2 matches only the fourth entry, giving "2 hours!" and checking the fourth item
  // of each menu. A code matching no entry leaves the ending empty and nothing checked.
  for (int i = 0; i < kPauseLengths; ++i) {
    if (kLengths[i].code != code) continue;
    ending = kLengths[i].ending;
    for (QAction* a : {mnuPauseItems[i], mPauseItems[i], mmPauseItems[i]}) a->setChecked(true);
  }
  SetFrames(true, Qt::magenta);
  WriteIni("ssact", "0");
  main_.ShowBanner("The actions are stoped at " + main_.Engine().ClockLabel() + " for " + ending);
}

void TrayI::ClearPauseChecks() {
  for (auto* items : {&mnuPauseItems, &mPauseItems, &mmPauseItems})
    for (QAction* a : *items) a->setChecked(false);
}

// Timer7 is set to 60000 ms, so each tick counts one minute; a 30-minute pause restarts the
// actions on the 30th tick.
void TrayI::Timer7_Tick() {
  ++PauseCount;
  if (PauseCount != PauseMinutes) return;
  pStartAct();
  main_.Timer7.stop();
}

// With HideOnClose at 0, the window's close event ends Tavrino instead of only hiding its windows.
void TrayI::mPopExit_Click() {
  HideOnClose = 0;
  main_.close();
}
