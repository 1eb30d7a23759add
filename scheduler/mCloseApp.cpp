#include "scheduler/mCloseApp.h"

#include "platform/paths.h"

void CloseProgram(const QString& wantedName, int waitMs) {
  QString name = wantedName;
  if (name.endsWith(".exe", Qt::CaseInsensitive)) name.chop(4);
  // Only a file of the program folder itself: a name with a folder in it could reach elsewhere.
  if (name.isEmpty() || name.contains('/') || name == "." || name == "..") return;
  platform::CloseProcessesRunning(platform::InProgramFolder(name), waitMs);
}

bool SetRuns() { return !platform::ProcessesRunning(platform::InProgramFolder("Set")).empty(); }
