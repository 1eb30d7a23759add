// The launcher bar: the icon and the five buttons that start the other programs.
#pragma once
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <array>

class frmMain;

class frmTestOnly : public QWidget {
  Q_OBJECT
 public:
  explicit frmTestOnly(frmMain& main);

  QLabel* Image1;
  // 0 "Reminder", 1 "Editor", 2 "Actions", 3 "M", 4 "S".
  std::array<QPushButton*, 5> btnd{};
  // Run-state frames: 0 around "Actions", 1 around the icon.
  std::array<QFrame*, 2> Shape{};
  QTimer Timer1;

  void btnd_Click(int index);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  frmMain& main_;
};
