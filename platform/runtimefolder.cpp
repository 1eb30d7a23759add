/*
 * Chooses the runtime folder and makes a private folder within it.
 */
#include "platform/runtimefolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

namespace platform {

QString RuntimeFolder() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  return runtime.isEmpty() || !QDir(runtime).exists() ? QDir::tempPath() : runtime;
}

QString PrivateRuntimeFolder(const QString& name) {
  const QString path = RuntimeFolder() + "/" + name;
  const QByteArray native = QFile::encodeName(path);
  ::mkdir(native.constData(), 0700);
  struct stat s {};
  // Whatever mkdir did, lstat checks, without following a link, that the name is a folder of this
  // user closed to group and others.
  if (::lstat(native.constData(), &s) != 0 || !S_ISDIR(s.st_mode) || s.st_uid != ::getuid() ||
      (s.st_mode & (S_IRWXG | S_IRWXO)) != 0)
    return {};
  return path;
}

}  // namespace platform
