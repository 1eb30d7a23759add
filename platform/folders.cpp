// Folders made whole before anyone sees them under their name.
#include "platform/folders.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>

#include <QFile>
#include <QRandomGenerator>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

bool FolderHold::Take(const QString& path) {
  Release();
  const QByteArray name = QFile::encodeName(path);
  const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat held, there;
  // Whoever held it before may have removed it meanwhile: only the folder still under path counts.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &held) != 0 || ::lstat(name.constData(), &there) != 0 ||
      held.st_dev != there.st_dev || held.st_ino != there.st_ino) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

void FolderHold::Release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

QString MakeHeldFolderBeside(const QString& path, const QString& infix, FolderHold& hold) {
  // Between its making and its hold, another process may take the new folder for a leftover and
  // remove it; another name is then made.
  for (int attempt = 0; attempt < 10; ++attempt) {
    const QString made = MakeFolderBeside(path, infix);
    if (made.isEmpty()) return {};
    if (hold.Take(made)) return made;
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
