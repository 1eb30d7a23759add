#include "platform/singleinstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QFile>

#include "platform/paths.h"
#include "platform/runtimefolder.h"

namespace platform {

QString InstanceKey(const QString& programName) {
  // The folder itself names the installation, not its path: a program started from the folder after
  // it was renamed finds the ones started before.
  const QByteArray path = QFile::encodeName(ProgramFolder());
  struct stat folder {};
  QByteArray identity = path;
  if (::stat(path.constData(), &folder) == 0)
    identity = QByteArray::number(quint64(folder.st_dev)) + ":" + QByteArray::number(quint64(folder.st_ino));
  const QByteArray folderHash = QCryptographicHash::hash(identity, QCryptographicHash::Sha1).toHex().left(16);
  return programName + "-" + QString::fromLatin1(folderHash) + "-" + QString::number(getuid());
}

bool AcquireSingleInstance(const QString& programName) {
  const QString lockPath = RuntimeFolder() + "/" + InstanceKey(programName) + ".lock";
  int fd = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return true;  // no lock to be had: rather run twice than never
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  return true;  // fd stays open on purpose: the lock lives as long as the process
}

}  // namespace platform
