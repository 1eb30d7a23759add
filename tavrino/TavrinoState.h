// Tavrino's program-wide values, shared by its forms.
#pragma once
#include <QString>

// -1: the next close request of the Actions window only hides it and the calendar window;
// 0: a close request ends Tavrino.
extern int HideOnClose;
// "0" the actions run; "1" stopped or paused; empty before the start-up, which counts as not running.
extern QString ActState;
// Length of the current pause in minutes, and the minutes of it counted so far.
extern int PauseMinutes;
extern int PauseCount;
// -1 while the day list shows a picked date.
extern int PickedDayMode;

// The file name Tavrino runs under, without a ".exe": its start-at-log-on entry bears this name.
QString TavrinoFileName();

// Every value back to its state at the program's start (tests build the forms more than once).
void ResetTavrinoState();
