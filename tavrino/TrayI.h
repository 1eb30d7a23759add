// TrayI: the form that only owns Tavrino's pop-up menus and the run state's operations. Never seen.
#pragma once
#include <QAction>
#include <QMenu>
#include <QObject>
#include <array>
#include <memory>

namespace tavrino {
class frmMain;
}  // namespace tavrino

class TrayI : public QObject {
  Q_OBJECT
 public:
  explicit TrayI(tavrino::frmMain& main);
  ~TrayI() override;

  // "Pause" of the Actions window.
  QMenu* mnuPause;
  // A right click on a launcher button.
  QMenu* mnuStopStartAct;
  QAction* mnuStopAct;
  QAction* mnuStartAct;
  QMenu* mPause;
  // A right click on the launcher icon.
  QMenu* mnuMenu;
  QAction* mnuActivate;
  QAction* mnuSSAction;
  QMenu* mmPause;
  QMenu* mnuAction;
  QAction* mnuInfo;
  QAction* mnuSpeekBM;
  QAction* mnuSpeekSSM;
  QAction* mPopExit;

  // The eight lengths in each of the three pause menus, in menu order (mnu10 .. mnu12h and so on).
  static constexpr int kPauseLengths = 8;
  std::array<QAction*, kPauseLengths> mnuPauseItems{};
  std::array<QAction*, kPauseLengths> mPauseItems{};
  std::array<QAction*, kPauseLengths> mmPauseItems{};

  void pStartAct();
  void pStopAct();
  // code: 10, 30, 60, 2, 4, 6, 8 or 12, as the menus name the lengths; PauseMinutes is set already.
  void PauseActions(int code);
  void ClearPauseChecks();
  // "Exit": ends Tavrino through the Actions window's unload.
  void mPopExit_Click();
  // One tick of the pause countdown (Timer7 of the Actions window).
  void Timer7_Tick();

 private:
  void BuildMenus();
  void ChoosePause(int index);
  void SetFrames(bool shown, const QColor& border);

  tavrino::frmMain& main_;
  std::unique_ptr<QMenu> owner_[3];
};
