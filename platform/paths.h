// The program folder: where the programs, the settings file and the list files live.
#pragma once
#include <QString>

namespace platform {

// The folder of the running executable, unless a test has named another.
QString ProgramFolder();
void SetProgramFolder(const QString& folder);

// A file written "\name" in the system's texts: the program folder, "/", name.
QString InProgramFolder(const QString& name);

}  // namespace platform
