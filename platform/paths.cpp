#include "platform/paths.h"

#include <QCoreApplication>

namespace platform {
namespace {
QString& Override() {
  static QString folder;
  return folder;
}
}  // namespace

QString ProgramFolder() {
  if (!Override().isEmpty()) return Override();
  return QCoreApplication::applicationDirPath();
}

void SetProgramFolder(const QString& folder) { Override() = folder; }

QString InProgramFolder(const QString& name) { return ProgramFolder() + "/" + name; }

}  // namespace platform
