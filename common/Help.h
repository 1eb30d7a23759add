// Opening the suite's help file and handing files or addresses to the desktop.
#pragma once
#include <QString>

namespace common {

// Hands file (relative names are taken in folder) to the desktop; verb, parameters and show
// command have no counterpart here. The result is ignored; a missing file opens nothing.
void ShellOpen(const QString& verb, const QString& file, const QString& parameters, const QString& folder,
               int showCommand);

// "Help.chm" of the program folder.
void ShowHelp();

}  // namespace common
