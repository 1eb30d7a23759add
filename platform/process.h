// Starting another program of the suite: always by its full path in the program folder, detached.
#pragma once
#include <QString>

namespace platform {

// Starts the named program of the program folder, working folder the program folder, not waited
// for. Never looks the name up on PATH or in the current folder. False when it could not start.
bool StartProgram(const QString& name);

// Ends the process on the spot: no further handler runs.
[[noreturn]] void EndAtOnce();

}  // namespace platform
