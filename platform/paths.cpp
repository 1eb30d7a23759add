#include "platform/paths.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace platform {
namespace {
QString& Override() {
  static QString folder;
  return folder;
}
}  // namespace

QString ProgramFolder() {
  if (!Override().isEmpty()) return Override();
  // Before the application object exists (a message window reads its message first of all), from
  // where the application object would take it.
  if (!QCoreApplication::instance()) return QFileInfo(QFile::symLinkTarget("/proc/self/exe")).canonicalPath();
  return QCoreApplication::applicationDirPath();
}

void SetProgramFolder(const QString& folder) { Override() = folder; }

QString InProgramFolder(const QString& name) { return ProgramFolder() + "/" + name; }

}  // namespace platform
