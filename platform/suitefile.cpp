#include "platform/suitefile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <string.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>

#include "platform/links.h"
#include "platform/paths.h"

namespace platform {
namespace {

qint64 Nanoseconds(const timespec& t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; }

FileIdentity Identity(const struct stat& s) {
  return {s.st_dev, s.st_ino, qint64(s.st_size), Nanoseconds(s.st_mtim), Nanoseconds(s.st_ctim)};
}

// Opens the file only when it is a regular one: some devices act on a mere open, and a pipe
// would wait for a writer. The type is looked at again on what was opened, since the name may
// have been given to something else in between.
SuiteFile::State OpenRegular(const QString& path, int flags, int& fd, struct stat& s) {
  fd = -1;
  const QByteArray name = QFile::encodeName(path);
  if (::stat(name.constData(), &s) != 0)
    return errno == ENOENT || errno == ENOTDIR ? SuiteFile::State::Missing : SuiteFile::State::Failed;
  if (!S_ISREG(s.st_mode)) return SuiteFile::State::NotRegular;
  fd = ::open(name.constData(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? SuiteFile::State::Missing : SuiteFile::State::Failed;
  if (::fstat(fd, &s) != 0 || !S_ISREG(s.st_mode)) {
    const bool regular = S_ISREG(s.st_mode);
    ::close(fd);
    fd = -1;
    return regular ? SuiteFile::State::Failed : SuiteFile::State::NotRegular;
  }
  return SuiteFile::State::Read;
}

// Up to limit + 1 bytes, so that a file grown past the limit since its size was taken is told.
bool ReadUpTo(int fd, qint64 limit, qint64 expected, QByteArray& bytes) {
  bytes.resize(std::min(expected, limit) + 1);
  qint64 got = 0;
  while (got <= limit) {
    if (got == bytes.size()) bytes.resize(std::min(bytes.size() * 2, limit + 1));
    const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    got += n;
  }
  bytes.resize(got);
  return true;
}

}  // namespace

SuiteFile ReadSuiteFile(const QString& path, qint64 limit) {
  SuiteFile file;
  int fd;
  struct stat s {};
  file.state = OpenRegular(path, O_RDONLY, fd, s);
  if (file.state == SuiteFile::State::Read && s.st_size > limit) file.state = SuiteFile::State::TooLarge;
  if (file.state != SuiteFile::State::Read) {
    if (fd >= 0) ::close(fd);
    return file;
  }
  file.identity = Identity(s);
  if (!ReadUpTo(fd, limit, s.st_size, file.bytes))
    file.state = SuiteFile::State::Failed;
  else if (file.bytes.size() > limit)
    file.state = SuiteFile::State::TooLarge;
  ::close(fd);
  if (!file.Read()) file.bytes.clear();
  return file;
}

QString SuiteFileReason(SuiteFile::State state) {
  switch (state) {
    case SuiteFile::State::NotRegular:
      return QStringLiteral("It is not a plain file (it is a folder, a pipe or a device), so it is neither read nor replaced.");
    case SuiteFile::State::TooLarge:
      return QStringLiteral("It is far larger than any file the programs write, so it is not read.");
    default:
      return {};
  }
}

QString SuiteFileProblem(const QString& path, SuiteFile::State state) {
  if (state == SuiteFile::State::Read || state == SuiteFile::State::Missing) return {};
  // What stands there is named as every refusal names it.
  if (state == SuiteFile::State::NotRegular)
    if (const QString cause = RefusalCause(path, FileUse::Read); !cause.isEmpty())
      return "The file " + path + " cannot be read: " + cause + ", so it is neither read nor replaced.";
  const QString reason = SuiteFileReason(state);
  return "The file " + path + " cannot be read." + (reason.isEmpty() ? QString() : " " + reason);
}

SuiteFile::State SuiteFileStateOf(const QString& path, qint64 limit) {
  struct stat s {};
  if (::stat(QFile::encodeName(path).constData(), &s) != 0)
    return errno == ENOENT || errno == ENOTDIR ? SuiteFile::State::Missing : SuiteFile::State::Failed;
  if (!S_ISREG(s.st_mode)) return SuiteFile::State::NotRegular;
  return s.st_size > limit ? SuiteFile::State::TooLarge : SuiteFile::State::Read;
}

namespace {

// As the program itself would be refused: its effective user, without privileges it does not use.
bool Allowed(const QString& path, int mode) {
  return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), mode, AT_EACCESS) == 0;
}

QString KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return QStringLiteral("a folder");
  if (S_ISFIFO(mode)) return QStringLiteral("a pipe");
  if (S_ISSOCK(mode)) return QStringLiteral("a socket");
  return QStringLiteral("a device");
}

QString FolderNotWritable(const QString& folder, int refused) {
  const QString why = refused == EROFS ? QStringLiteral("it lies on a disk that is read-only")
                                     : QStringLiteral("you have no permission to write in it");
  if (QFileInfo(folder).absoluteFilePath() != QFileInfo(ProgramFolder()).absoluteFilePath())
    return "the folder " + folder + " cannot be written: " + why;
  // Shared installs are read-only to their users; the settings and the lists need a folder each user may write.
  return "the program folder " + folder + " cannot be written: " + why +
         ". The programs need a folder of their own that you can write: ./run copies them into one "
         "(~/.local/share/Tavrino, or the folder SUITE_DIR names) and starts them from there";
}

}  // namespace

QString FolderRefusal(const QString& folder) {
  if (!QFileInfo(folder).isDir() || Allowed(folder, W_OK | X_OK)) return {};
  return FolderNotWritable(folder, errno);
}

QString RefusalCause(const QString& path, FileUse use, int error) {
  const QByteArray name = QFile::encodeName(path);
  struct stat s {};
  const bool there = ::stat(name.constData(), &s) == 0;
  const QString target = LinkTarget(path);
  const QString folder = QFileInfo(target).absolutePath();
  // A write through a link to no file makes that file, where its folder is there to take it.
  if (!there && target != path && QFileInfo(path).isSymLink() && (use == FileUse::Read || !QFileInfo(folder).isDir()))
    return "the link points nowhere: " + target + " does not exist";
  if (there && !S_ISREG(s.st_mode)) return "it is not a plain file, but " + KindOf(s.st_mode);
  if (use == FileUse::Write) {
    // A file is replaced by a new one beside it: its folder must take one.
    if (QString refused = FolderRefusal(folder); !refused.isEmpty()) return refused;
    if (there && !Allowed(path, W_OK)) return QStringLiteral("you have no permission to write it");
  } else if (there && !Allowed(path, R_OK)) {
    return QStringLiteral("you have no permission to read it");
  }
  return error ? QString::fromLocal8Bit(::strerror(error)) : QString();
}

QString AsSentence(QString cause) {
  if (cause.isEmpty()) return cause;
  cause[0] = cause[0].toUpper();
  return cause + ".";
}

QString RefusalSentence(const QString& path, FileUse use, int error) {
  return AsSentence(RefusalCause(path, use, error));
}

FileIdentity IdentityOf(const QString& path) {
  struct stat s {};
  if (::stat(QFile::encodeName(path).constData(), &s) != 0) return {};
  return Identity(s);
}

bool MayReplace(const QString& path) {
  struct stat s {};
  if (::stat(QFile::encodeName(LinkTarget(path)).constData(), &s) != 0 || S_ISREG(s.st_mode)) return true;
  // The caller tells the user why, in the system's words: a folder is said to be one.
  errno = S_ISDIR(s.st_mode) ? EISDIR : EINVAL;
  return false;
}

bool AppendToOwnFile(const QString& path, const QByteArray& bytes) {
  int fd;
  struct stat s {};
  if (OpenRegular(path, O_WRONLY | O_APPEND | O_NOFOLLOW, fd, s) != SuiteFile::State::Read) return false;
  if (s.st_nlink != 1) {
    ::close(fd);
    return false;
  }
  bool written = true;
  for (qsizetype done = 0; written && done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    written = n > 0;
    if (written) done += n;
  }
  ::close(fd);
  return written;
}

}  // namespace platform
