// The main-window handlers the Editor shares with the other viewers: the window's frame, the menu
// with its "Menu" button, F1 and Esc, the clock and the other timers, the visible lists and the
// close that ends the program.
#pragma once
#include <QSet>
#include <QString>
#include <QTreeWidget>
#include <functional>
#include <tuple>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class QWidget;

namespace common {

// The fixed-size window with a title bar and only the close button, its background filled.
void SetUpMainWindow(QWidget* form, const QString& title, int widthTwips, int heightTwips);

// The menu's first item: "Activate when Windows start", which ties Tavrino's start to the login.
std::tuple<QMenu*, QAction*> BeginMenu(QWidget* form);
// The menu's last items: "About", "Help", a separator and "Exit"; then the "Menu" button that pops
// the menu up.
std::tuple<QAction*, QAction*, QAction*, QPushButton*> EndMenu(QMenu* menu, QWidget* form);

// The small light-green "Menu" button at the form's top-left corner; a click pops the menu up
// just below it.
QPushButton* MakeMenuButton(QWidget* form, QMenu* menu);

// "Help", the given number of blanks, "(F1)": opens the help file.
QAction* AddHelpItem(QMenu* menu, int blanks);
// "Exit", the given number of blanks, "(esc)": closes the form.
QAction* AddExitItem(QMenu* menu, QWidget* form, int blanks);

// F1 opens the help file, Esc closes the form as above.
void BindMainKeys(QWidget* form);

// Timer1: the clock label shows the time "hh:mm", read at each minute (MinuteClock); a change of the
// label is a minute tick, reported to minuteTick when given.
QTimer* StartClock(QWidget* form, QLabel* clock, std::function<void()> minuteTick = {});
// A timer of the form, not started, calling `tick` every `ms`.
QTimer* MakeTimer(QWidget* form, int ms, std::function<void()> tick);

// "(Add  Edit)" of a viewer: starts the Editor. A failure is reported and false returned, and the
// viewer stays open, so the user is not left with nothing.
bool StartEditor();

// Closing the main window ends the program, even while the main window is hidden behind a settings
// dialog. The other windows go with it unasked: a dialog's own close would act (the settings
// dialog's as its Cancel, which writes the message file).
void CloseOthersAndQuit(QWidget* form);

// A request from outside to end (SIGTERM: the session's end, Tavrino closing its siblings) runs the
// form's closing as its close box does, with no box that waits for an answer, and then ends the
// program at once, whatever box or dialog is open.
void EndOnTerminateRequest(QWidget* form);

// A list that reports a click, or the release of a key pressed in it, once it has moved its own
// current row and selection (a click on a row already selected changes the selection only on release).
class ReleaseList : public QTreeWidget {
 public:
  explicit ReleaseList(QWidget* parent = nullptr);
  std::function<void()> clicked, keyReleased;

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  QSet<int> pressedHere_;  // keys pressed while the list had the focus, not yet released
};

}  // namespace common
