// The hint window: where Tavrino's launcher bar is, then "Okey", a goodbye line and the end.
#pragma once
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace welcome {

class frmRegion;

class Form1 : public QWidget {
  Q_OBJECT

 public:
  Form1(frmRegion* welcome, std::function<void()> endProgram);

  // Places the window, makes it top-most, rounds its corners, fills the text, starts Timer1.
  void Form_Load();
  void Timer1_Timer();
  // The goodbye line, the beep, the fade and the end of the program.
  void Command1_Click();

  QLabel* Label1;
  QPushButton* Command1;
  QTimer Timer1;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void ApplyRoundedRegion(QWidget* form);

  frmRegion* welcome_;
  std::function<void()> endProgram_;
};

}  // namespace welcome
