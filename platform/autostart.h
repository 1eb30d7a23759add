// Starting a program at log-on: an XDG autostart entry.
#pragma once
#include <QString>

namespace platform {

// $XDG_CONFIG_HOME/autostart/<name>.desktop (default ~/.config/autostart).
QString AutostartEntryPath(const QString& name);

bool AutostartEntryExists(const QString& name);

struct AutostartResult {
  enum Stage { Ok, OpeningFolder, WritingEntry } stage = Ok;
  int code = 0;  // errno of the failed step
};

// Writes the entry (creating the folder) that starts the program at programPath.
AutostartResult WriteAutostartEntry(const QString& name, const QString& programPath);

// Removes the entry; a missing entry is no error.
void RemoveAutostartEntry(const QString& name);

}  // namespace platform
