// The About box: a borderless panel that slides up into the bottom-right corner and down again.
#pragma once
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QAction;
class QLabel;
class QPushButton;

namespace common {

// The maker's home page that "Home Page" opens.
inline constexpr char kHomePage[] = "https://tavrino.example.org";

class About : public QWidget {
  Q_OBJECT
 public:
  // The box places itself just below the screen, flush with its right edge, on top of the others.
  // mnuAbout is the host's "About" item, enabled again when the box closes.
  explicit About(QAction* mnuAbout);

  // Does what "Close" does.
  void Delete();

  // The box's place in twips, as it moves.
  int Left() const { return left_; }
  int Top() const { return top_; }

  // Slide-in, slide-out (both 50 ms) and the close after 20 s; the ticks are public so the
  // movement can be stepped.
  QTimer Timer1, Timer2, Timer3;
  void Timer1_Timer();
  void Timer2_Timer();
  void Timer3_Timer();

  QLabel* Label1;
  QLabel* Label3;
  QPushButton* bHome;
  QPushButton* Command1;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void StartSlideOut();
  void MoveTo(int left, int top);

  QPointer<QAction> mnuAbout_;
  int left_ = 0;
  int top_ = 0;
};

// The host's "About" click: disables the item, shows the box and starts its slide-in and its
// 20-second close. The item stays disabled while the box is open.
About* ShowAbout(QAction* mnuAbout);

// Wires the host's item to ShowAbout.
void BindAboutItem(QAction* mnuAbout);

}  // namespace common
