#include "platform/atomicfile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cstdio>
#include <utility>

namespace platform {
namespace {

// What every staged file's name carries, so that a leftover can be told from a user's file.
const QString kStagedMark = QStringLiteral(".staged-");

// Writes over the file where it stands. Room for the new content is taken first, so a full disk
// fails before a byte of the old content changes; the new content is then written from the start
// and the file cut to its length. A small content is one write, so a crash leaves the old file or
// the new one; only a crash between the write and the cut leaves old bytes after the new: no
// settings reader takes them, as the new content holds every key before them, and the next message
// line replaces them.
bool WriteInPlace(const QString& file, const QByteArray& bytes) {
  const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool written = true;
  if (!bytes.isEmpty() && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, bytes.size()) != 0)
    written = errno != ENOSPC && errno != EDQUOT;  // a file system that cannot reserve room goes on
  for (qsizetype done = 0; written && done < bytes.size();) {
    const ssize_t n = ::pwrite(fd, bytes.constData() + done, bytes.size() - done, done);
    if (n < 0 && errno == EINTR) continue;
    written = n > 0;
    done += n > 0 ? n : 0;
  }
  written = written && ::ftruncate(fd, bytes.size()) == 0 && ::fsync(fd) == 0;
  ::close(fd);
  return written;
}

}  // namespace

bool ReplaceFile(const QString& path, const QByteArray& bytes) {
  QSaveFile out(path);
  out.setDirectWriteFallback(false);
  if (!out.open(QIODevice::WriteOnly)) return false;
  if (out.write(bytes) != bytes.size()) {
    out.cancelWriting();
    return false;
  }
  return out.commit();
}

bool ReplaceOrWriteInPlace(const QString& path, const QByteArray& bytes) {
  return ReplaceFile(path, bytes) || (QFileInfo::exists(path) && WriteInPlace(path, bytes));
}

QString WrittenPath(const QString& path) {
  QString written = path;
  // As many links as the kernel itself follows before it gives up on a loop.
  for (int hop = 0; hop < 40; ++hop) {
    const QFileInfo link(written);
    if (!link.isSymLink()) break;
    written = link.symLinkTarget();
  }
  return written;
}

bool CommitStaged(const QString& staged, const QString& target) {
  struct stat old;
  if (::stat(QFile::encodeName(target).constData(), &old) == 0 && S_ISREG(old.st_mode) && old.st_nlink > 1) {
    QFile content(staged);
    if (!content.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = content.readAll();
    if (content.error() != QFileDevice::NoError || !WriteInPlace(target, bytes)) return false;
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
  const QString target = WrittenPath(path);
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
