// The launcher bar: the icon tile that opens into five buttons which start the other programs.
#pragma once
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <array>

namespace tavrino {
class frmMain;
}  // namespace tavrino

class frmTestOnly : public QWidget {
  Q_OBJECT
 public:
  explicit frmTestOnly(tavrino::frmMain& main);

  QLabel* Image1;
  // 0 "Reminder", 1 "Editor", 2 "Actions", 3 "M", 4 "S".
  std::array<QPushButton*, 5> btnd{};
  // Run-state frames: 0 around "Actions", 1 around the icon.
  std::array<QFrame*, 2> Shape{};
  // Collapses the bar 8000 ms after it was opened by a button.
  QTimer Timer1;

  // The bar's background picture, whose outline the window takes.
  const QImage& Picture() const { return picture_; }
  bool Expanded() const;

  // The activation: shaped to the picture, placed at fmenul/fmenut, collapsed.
  void Form_Activate();
  void Image1_Click();
  void btnd_Click(int index);
  void Timer1_Tick();
  // Lets the user drag the bar; MoveFormEnded follows once the bar has come to rest at `at` (twips).
  void MoveForm();
  void MoveFormEnded(const QPoint& at);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  bool Image1Event(QEvent* event);
  void StandAtRest(int widthTwips);

  tavrino::frmMain& main_;
  QImage picture_;
  QPoint rest_;  // where the user put the bar, kept on the screen, in pixels
  // The window manager's move ends without a button release reaching us: the bar is taken to rest
  // once it has not moved for a moment.
  QTimer settle_;
  bool systemMove_ = false;
  // Our own drag where the window system offers none: where the mouse took hold of the bar.
  bool manualMove_ = false;
  QPoint grip_;
  bool held_ = false;  // pressed, not yet dragged
  int settleRounds_ = 0;
  // A double click gives one click, as a single one does.
  bool doubleClicked_ = false;
};
