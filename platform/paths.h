// The program folder: where the programs, the settings file and the list files live.
#pragma once
#include <QString>

namespace platform {

// The folder where the running executable is now, unless a test has named another. Asked anew at
// each use: the folder may be renamed or moved while a program runs.
QString ProgramFolder();
void SetProgramFolder(const QString& folder);

// A file written "\name" in the system's texts: the program folder, "/", name.
QString InProgramFolder(const QString& name);

// The program folder was removed while the program runs: none of its files can be reached.
bool ProgramFolderGone();

}  // namespace platform
