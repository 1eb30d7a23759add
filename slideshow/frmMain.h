// frmMain: the slide show's only window. It owns the show's timers and shows its state: the
// current slide, the timeline, and after the show the message pane of any clicked record.
#pragma once
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "common/MessageText.h"
#include "common/SettingsWriter.h"
#include "slideshow/SlideShow.h"

class CopyMenu;

namespace slideshow {

class frmMain : public QWidget {
  Q_OBJECT
 public:
  // The ports' timers are the window's own; the other ports (program start, beep, voice, measurer,
  // screen height) may be handed in by tests.
  explicit frmMain(slideshow::SlidePorts ports = {});
  ~frmMain() override;

  // Controls, by the names and indexes the window gives them.
  std::array<QTreeWidget*, 3> List{};
  std::array<common::MessageText*, 4> Text{};
  std::array<QLabel*, 15> Label{};
  std::array<QPushButton*, 4> btn{};  // 1 "Okey", 2 " Back to TimeLine", 3 "Slide Show Again"
  QFrame* Frame1;
  QFrame* Shape1;
  QCheckBox* Check;
  QTimer Timer1, Timer2, Timer4;
  CopyMenu* Copy;

  slideshow::SlideShow& Show() { return *show_; }

  // Handlers and public members.
  void Form_Load();
  void Form_Activate();
  void poNext();
  void pCopy();
  void btn_Click(int index);
  void Check_Click();
  void Check_MouseUp();
  void Timer1_Tick();
  void Timer2_Tick();
  void Timer4_Tick();
  void List_Click(int index);
  void List_KeyUp(int index);
  void ShowRecordDetails(int index);
  void ShowTodayDetails();
  void BackToTimeLine();
  // Closing: every form goes and the program ends.
  void Unload();
  bool Ended() const { return ended_; }
  std::function<void()> OnEnded;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void BuildPane();
  void BuildLists();
  void BuildTimers();
  void ApplyLook();
  void ApplyLayout();
  void SetColumnWidths(bool fromList);
  void Position();
  // Runs one step of the show, then shows its state.
  void Run(const std::function<void(slideshow::SlideShow&)>& step);
  void ShowState();
  void ShowTimeline();

  std::unique_ptr<scheduler::QtEngineTimer> slideTimer_, speechTimer_;
  scheduler::FontMeasurer measurer_;
  std::unique_ptr<slideshow::SlideShow> show_;
  common::SettingsWriter* settingsWriter_ = new common::SettingsWriter(this);
  bool ended_ = false;
};

}  // namespace slideshow
