#include "platform/atomicfile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <cstdio>
#include <utility>

#include "platform/links.h"
#include "platform/suitefile.h"

namespace platform {
namespace {

// What every staged file's name carries, so that a leftover can be told from a user's file.
const QString kStagedMark = QStringLiteral(".staged-");

// Keeps errno across the clean-up after a failed step, so the caller can tell why.
class KeepErrno {
 public:
  KeepErrno() : saved_(errno) {}
  ~KeepErrno() { errno = saved_; }

 private:
  int saved_;
};

bool WriteAll(int fd, const QByteArray& bytes, off_t at) {
  for (qsizetype done = 0; done < bytes.size();) {
    const ssize_t n = ::pwrite(fd, bytes.constData() + done, bytes.size() - done, at + done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += n;
  }
  return true;
}

// A write past the process's file size limit is cut short: in place, the old content would be
// left half overwritten.
bool WithinSizeLimit(qsizetype size) {
  rlimit limit {};
  if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || rlim_t(size) <= limit.rlim_cur)
    return true;
  errno = EFBIG;
  return false;
}

// Writes over the file where it stands. Room for the new content is taken first, so a full disk
// fails before a byte of the old content changes; the new content is then written from the start
// and the file cut to its length. A small content is one write, so a crash leaves the old file or
// the new one; only a crash between the write and the cut leaves old bytes after the new: no
// settings reader takes them, as the new content holds every key before them, and the next message
// line replaces them.
bool WriteInPlace(const QByteArray& file, const QByteArray& bytes) {
  if (!WithinSizeLimit(bytes.size())) return false;
  const int fd = ::open(file.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat opened {};
  if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return false;
  }
  bool written = true;
  if (!bytes.isEmpty() && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, bytes.size()) != 0)
    written = errno == EOPNOTSUPP || errno == ENOSYS;  // a file system that cannot reserve room goes on
  written = written && WriteAll(fd, bytes, 0) && ::ftruncate(fd, bytes.size()) == 0 && ::fsync(fd) == 0;
  const KeepErrno keep;
  ::close(fd);
  return written;
}

// Opens a new file beside target, named after it: "<name>.XXXXXX".
int OpenBeside(const QByteArray& target, QByteArray& name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = target + '.' + QByteArray::number(QRandomGenerator::global()->generate() % 1000000).rightJustified(6, '0');
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

enum class Replaced {
  Yes,
  Refused,  // no file could be put beside the target, or renamed over it: the old file is untouched
  Failed,   // the new content could not be written in full: the old file is untouched
};

// The content goes to a new file beside the target, written in full, synced and closed before the
// rename, so that the target is the old file or the new one whole, never a file the disk had no
// room for.
Replaced ReplaceThroughNewFile(const QByteArray& target, const QByteArray& bytes) {
  QByteArray name;
  const int fd = OpenBeside(target, name);
  if (fd < 0) return Replaced::Refused;
  // The file a reader finds must carry the permissions the old one had, not those of a new file.
  struct stat old {};
  if (::stat(target.constData(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
  const bool written = WriteAll(fd, bytes, 0) && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (written && closed && std::rename(name.constData(), target.constData()) == 0) return Replaced::Yes;
  const KeepErrno keep;
  ::unlink(name.constData());
  return written && closed ? Replaced::Refused : Replaced::Failed;
}

}  // namespace

bool ReplaceFile(const QString& path, const QByteArray& bytes) {
  if (!MayReplace(path)) return false;
  return ReplaceThroughNewFile(QFile::encodeName(LinkTarget(path)), bytes) == Replaced::Yes;
}

bool ReplaceOrWriteInPlace(const QString& path, const QByteArray& bytes) {
  if (!MayReplace(path)) return false;
  const QByteArray target = QFile::encodeName(LinkTarget(path));
  struct stat file {};
  const bool exists = ::stat(target.constData(), &file) == 0;
  // A rename would part a file of several names from the others; written in place, all keep it.
  if (exists && S_ISREG(file.st_mode) && file.st_nlink > 1) return WriteInPlace(target, bytes);
  switch (ReplaceThroughNewFile(target, bytes)) {
    case Replaced::Yes:
      return true;
    case Replaced::Refused:
      return exists && WriteInPlace(target, bytes);
    case Replaced::Failed:
      break;
  }
  return false;
}

bool ReplaceOwnFile(const QString& path, const QByteArray& bytes) {
  const QByteArray name = QFile::encodeName(path);
  struct stat own {};
  if (::lstat(name.constData(), &own) == 0 && !S_ISREG(own.st_mode)) {
    errno = EINVAL;
    return false;
  }
  switch (ReplaceThroughNewFile(name, bytes)) {
    case Replaced::Yes:
      return true;
    case Replaced::Refused:
      // A shared install whose folder takes no new file: the file alone, if it has no other name.
      return S_ISREG(own.st_mode) && own.st_nlink == 1 && WriteInPlace(name, bytes);
    case Replaced::Failed:
      break;
  }
  return false;
}

bool CommitStaged(const QString& staged, const QString& target) {
  if (!MayReplace(target)) return false;
  struct stat old;
  if (::stat(QFile::encodeName(target).constData(), &old) == 0 && S_ISREG(old.st_mode) && old.st_nlink > 1) {
    const SuiteFile content = ReadSuiteFile(staged, kListFileLimit);
    if (!content.Read() || !WriteInPlace(QFile::encodeName(target), content.bytes)) return false;
    // Until the staged file goes, a commit stopped here is done again from it.
    return QFile::remove(staged);
  }
  return std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(target).constData()) == 0;
}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : path_(std::exchange(other.path_, {})),
      target_(std::exchange(other.target_, {})),
      staged_(std::exchange(other.staged_, {})) {}

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept {
  if (this != &other) {
    Discard();
    path_ = std::exchange(other.path_, {});
    target_ = std::exchange(other.target_, {});
    staged_ = std::exchange(other.staged_, {});
  }
  return *this;
}

StagedFile::~StagedFile() { Discard(); }

bool StagedFile::Stage(const QString& path, const QByteArray& bytes) {
  Discard();
  const QString target = LinkTarget(path);
  if (!MayReplace(target)) return false;
  QTemporaryFile out(target + kStagedMark + "XXXXXX");
  out.setAutoRemove(false);
  if (!out.open()) return false;
  const QString name = out.fileName();
  // The file a reader finds must carry the permissions the old one had, not the private ones of
  // a temporary file.
  const QFileInfo old(target);
  out.setPermissions(old.exists() ? old.permissions()
                                  : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                        QFileDevice::ReadOther);
  const bool written = out.write(bytes) == bytes.size() && out.flush() && ::fsync(out.handle()) == 0;
  out.close();
  if (!written) {
    QFile::remove(name);
    return false;
  }
  path_ = path;
  target_ = target;
  staged_ = name;
  return true;
}

bool StagedFile::Commit() {
  if (staged_.isEmpty() || !CommitStaged(staged_, target_)) return false;
  staged_.clear();
  return true;
}

void StagedFile::Discard() {
  if (!staged_.isEmpty()) QFile::remove(staged_);
  staged_.clear();
}

void StagedFile::Release() { staged_.clear(); }

bool StagedFile::IsStagedName(const QString& name, const QString& target) {
  const QString prefix = target + kStagedMark;
  if (target.isEmpty() || target.contains('/') || name.size() != prefix.size() + 6 || !name.startsWith(prefix))
    return false;
  for (QChar c : name.sliced(prefix.size()))
    if (!(c.isDigit() || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  return true;
}

QStringList StagedLeftovers(const QString& folder, const std::function<bool(const QString& target)>& ours) {
  QStringList staged = QDir(folder).entryList({"*" + kStagedMark + "??????"}, QDir::Files | QDir::Hidden | QDir::System);
  staged.removeIf([&](const QString& name) {
    const QString target = name.first(name.size() - 6 - kStagedMark.size());
    return !ours(target) || !StagedFile::IsStagedName(name, target);
  });
  return staged;
}

}  // namespace platform
