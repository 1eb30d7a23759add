// Closing the sibling programs the launcher bar and the Actions window started earlier.
#pragma once
#include <QString>

#include "platform/closeprogram.h"

// Closes every running instance of the named program of our program folder ("Editor", or
// "Editor.exe" as the launcher names it) through its own close handling, and ends one that has not
// ended waitMs after the request. Programs of that name elsewhere, other users' processes and this
// process are left alone; a program that is not running is no error. Blocks meanwhile.
void CloseProgram(const QString& wantedName, int waitMs = platform::kCloseWaitMs);

// Whether Set of our program folder runs: it can still give its answer through the change signal.
bool SetRuns();
