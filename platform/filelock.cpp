#include "platform/filelock.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {
namespace {

// The kernel has no timed wait for a lock: a thread of its own waits on it, and hands the lock
// back at once when the wait was given up meanwhile.
struct Waiting {
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
  bool held = false;
  bool givenUp = false;
};

// Held, Busy when the wait ran out, Unavailable when the kernel refused the lock; the file is closed
// unless the lock is held.
FileLock::Outcome WaitInThread(int fd, std::chrono::milliseconds wait) {
  auto state = std::make_shared<Waiting>();
  std::thread([state, fd] {
    int result;
    while ((result = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    const std::lock_guard lock(state->mutex);
    state->done = true;
    state->held = result == 0;
    if (state->givenUp || !state->held) ::close(fd);
    state->ended.notify_all();
  }).detach();
  std::unique_lock lock(state->mutex);
  if (state->ended.wait_for(lock, wait, [&] { return state->done; }))
    return state->held ? FileLock::Outcome::Held : FileLock::Outcome::Unavailable;
  state->givenUp = true;  // the thread closes the file once its wait ends
  return FileLock::Outcome::Busy;
}

}  // namespace

FileLock::Outcome FileLock::Take(const QString& path, std::chrono::milliseconds wait) {
  Release();
  const QByteArray name = QFile::encodeName(path);
  // A link planted in the lock's place is not followed: the lock makes no file elsewhere.
  int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  // Whatever the maker's umask, every user may open it to wait on it (only its owner can change it).
  struct stat made;
  if (fd >= 0 && ::fstat(fd, &made) == 0 && (made.st_mode & 0044) != 0044)
    ::fchmod(fd, (made.st_mode & 07777) | 0044);
  if (fd < 0) fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);  // another user's
  if (fd < 0) return Outcome::Unavailable;
  // Only a file of its own holds the lock: a pipe or a device in its place is left alone.
  if (struct stat opened; ::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    ::close(fd);
    return Outcome::Unavailable;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    fd_ = fd;
    return Outcome::Held;
  }
  if (errno != EWOULDBLOCK) {
    ::close(fd);
    return Outcome::Unavailable;
  }
  const Outcome waited = WaitInThread(fd, wait);
  if (waited == Outcome::Held) fd_ = fd;
  return waited;
}

void FileLock::Release() {
  if (fd_ >= 0) ::close(fd_);  // closing lets the lock go
  fd_ = -1;
}

}  // namespace platform
