// The main-window handlers the Editor shares with the other viewers: the "Menu" button, the menu's
// Help and Exit items, Esc, the 10 ms clock and the progress sweep after a settings save.
#pragma once
#include <QString>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTimer;
class QWidget;

namespace editor {

// The small light-green "Menu" button at the form's top-left corner; a click pops the menu up
// just below it.
QPushButton* MakeMenuButton(QWidget* form, QMenu* menu);

// "Help", the given number of blanks, "(F1)": opens the help file.
QAction* AddHelpItem(QMenu* menu, int blanks);
// "Exit", the given number of blanks, "(esc)": closes the form.
QAction* AddExitItem(QMenu* menu, QWidget* form, int blanks);

// Esc closes the form on its release, but only when it was also pressed inside the form: the press
// that dismisses a message box, a menu or a drop-down list must not close the form with its release.
void BindEscClose(QWidget* form);

// Timer1: every 10 ms the clock label shows the time "hh:mm"; the label's text changes only when
// the minute does, so its change is a minute tick, reported to minuteTick when given.
QTimer* StartClock(QWidget* form, QLabel* clock, std::function<void()> minuteTick = {});

// One tick of Tp: the bar grows by one; at 100 it goes back to 0 and hides, the sweep stops and
// the form takes input again.
void SweepProgress(QWidget* form, QProgressBar* prog1, QTimer* Tp);

}  // namespace editor
