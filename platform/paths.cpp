#include "platform/paths.h"

#include <limits.h>
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace platform {
namespace {
QString& Override() {
  static QString folder;
  return folder;
}

// The kernel names the running executable where it is now: the name follows a rename of any folder
// above it. (A file replaced since, by a new build installed over it, is named with " (deleted)" after
// it, in the folder where it was.)
QString ExecutablePath() {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
  if (n <= 0 || size_t(n) >= sizeof buffer) return {};
  return QFile::decodeName(QByteArray(buffer, int(n)));
}
}  // namespace

QString ProgramFolder() {
  if (!Override().isEmpty()) return Override();
  // Qt keeps the path it found at the start, which a renamed folder leaves behind.
  const QString exe = ExecutablePath();
  const qsizetype slash = exe.lastIndexOf('/');
  if (slash >= 0) return slash == 0 ? QStringLiteral("/") : exe.left(slash);
  return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

void SetProgramFolder(const QString& folder) { Override() = folder; }

QString InProgramFolder(const QString& name) {
  const QString folder = ProgramFolder();
  return folder.endsWith('/') ? folder + name : folder + "/" + name;
}

bool ProgramFolderGone() { return !QFileInfo(ProgramFolder()).isDir(); }

}  // namespace platform
