#include "platform/process.h"

#include <QFileInfo>
#include <QProcess>
#include <cstdio>
#include <cstdlib>

#include "platform/paths.h"

namespace platform {

bool StartProgram(const QString& name) {
  const QString path = InProgramFolder(name);
  if (!QFileInfo(path).isExecutable()) return false;
  return QProcess::startDetached(path, {}, ProgramFolder());
}

void EndAtOnce() {
  std::fflush(nullptr);
  std::_Exit(0);
}

}  // namespace platform
