// One instance per program, per installation, per user.
#pragma once
#include <QString>

namespace platform {

// True when this process is now the only instance of the named program of this program folder.
// The lock is held for the life of the process; nothing is written into the program folder.
bool AcquireSingleInstance(const QString& programName);

// What names the program of this program folder for this user, in a lock file or a socket name.
QString InstanceKey(const QString& programName);

}  // namespace platform
