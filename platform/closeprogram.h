// Finding the suite's other running programs by the file they run from, and ending them.
#pragma once
#include <sys/types.h>

#include <QString>
#include <vector>

namespace platform {

// How long a program is given to end after it was asked to close.
constexpr int kCloseWaitMs = 5000;

// Processes of this user, other than this one, whose executable is exactly this file (compared by
// full path after resolving links), so a program of the same name elsewhere never matches. A file
// replaced or removed while it runs still matches its old processes.
std::vector<pid_t> ProcessesRunning(const QString& executable);

// Asks every process of ProcessesRunning to close (SIGTERM), blocks until all have ended or waitMs
// has passed, then ends those still there (SIGKILL). Returns how many had to be killed.
int CloseProcessesRunning(const QString& executable, int waitMs = kCloseWaitMs);

}  // namespace platform
