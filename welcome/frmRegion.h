// The welcome window: a borderless, top-most ellipse whose progress bar fills while Tavrino is
// started, then hands over to the hint window.
#pragma once
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "welcome/Rbarcontrol.h"

namespace welcome {

class Form1;

// An oval drawn onto the window with the not-mask-pen mix: each pixel becomes the inverse of the
// pen or fill colour ANDed with what lies below.
class OvalShape : public QWidget {
 public:
  OvalShape(QWidget* parent, const QColor& fill, const QColor& border, int borderWidth);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QColor fill_, border_;
  int borderWidth_;
};

class frmRegion : public QWidget {
  Q_OBJECT

 public:
  // endProgram ends the process at once; tests pass one that only records the end.
  explicit frmRegion(std::function<void()> endProgram);
  ~frmRegion() override;

  // The load handler: shape, place, top-most, no title bar, first-run test and defaults, then the
  // start delay. False when the program ended here (already set up, or the file not writable);
  // the window is to be shown only after it returned true.
  bool Form_Load();
  // Fades the window out and unloads it.
  void pUN();

  void Timer1_Timer();
  void Timer2_Timer();
  void Timer3_Timer();

  Form1* HintWindow() const { return hint_.get(); }

  QLabel* Label1[3];
  OvalShape* Shape1;
  Rbarcontrol* ProgressBar1;
  QTimer Timer1, Timer2, Timer3;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  bool WriteDefaultSettings();
  void Form_Unload();
  void SetShadowColor(qint32 color);
  void StartTavrino();

  std::function<void()> endProgram_;
  std::unique_ptr<Form1> hint_;
  bool fadedOut_ = false;
};

}  // namespace welcome
