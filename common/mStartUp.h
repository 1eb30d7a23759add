// Starting Tavrino at log-on: the switch behind every "Activate when Windows start" item.
#pragma once
#include <QString>

namespace common {

// True when an autostart entry of that name exists, wherever it points; every failure reads as false.
bool IsRunAtStartup(const QString& name);

// On: writes the entry that starts folder + "/" + name; off: removes it (a missing entry is no
// error). A failure is told to the user in a message box with the program's title.
void SetRunAtStartup(const QString& name, const QString& folder, bool on);

}  // namespace common
