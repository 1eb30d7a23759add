// Which file stands at a path: the same bytes under a new file tell apart from the old one.
#include "platform/fileidentity.h"

#include <sys/stat.h>

#include <QFile>

namespace platform {

QByteArray FileIdentity(const QString& path) {
  struct stat s {};
  if (::lstat(QFile::encodeName(path).constData(), &s) != 0) return {};
  return QByteArray::number(quint64(s.st_dev)) + ":" + QByteArray::number(quint64(s.st_ino)) + ":" +
         QByteArray::number(qint64(s.st_mtim.tv_sec)) + "." + QByteArray::number(qint64(s.st_mtim.tv_nsec));
}

}  // namespace platform
