// Folders made whole before anyone sees them under their name.
#include "platform/folders.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>

#include <QFile>
#include <QRandomGenerator>
#include <sys/stat.h>

namespace platform {

QString MakeFolderBeside(const QString& path, const QString& infix) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    QString name = path + infix;
    for (int i = 0; i < 6; ++i) name += QChar(kLetters[QRandomGenerator::global()->bounded(62)]);
    if (::mkdir(QFile::encodeName(name).constData(), 0777) == 0) return name;
    if (errno != EEXIST) return {};
  }
  return {};
}

RenameOutcome RenameWithoutReplacing(const QString& from, const QString& to) {
  const QByteArray source = QFile::encodeName(from), target = QFile::encodeName(to);
  if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
    return RenameOutcome::Done;
  if (errno == EEXIST) return RenameOutcome::TargetExists;
  if (errno != EINVAL) return RenameOutcome::Failed;
  // A file system that cannot refuse to replace: look first, as close to the rename as can be.
  struct stat there;
  if (::lstat(target.constData(), &there) == 0) return RenameOutcome::TargetExists;
  return ::rename(source.constData(), target.constData()) == 0 ? RenameOutcome::Done : RenameOutcome::Failed;
}

}  // namespace platform
