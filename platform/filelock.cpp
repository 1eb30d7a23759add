#include "platform/filelock.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/suitefile.h"
#include "platform/termsignal.h"

namespace platform {
namespace {

std::atomic<long long> waitLimitMs{10000};

// The kernel has no timed wait for a lock: a thread of its own waits on it and tells of the end
// through a socket, and hands the lock back at once when the wait was given up meanwhile.
struct Waiting {
  std::mutex mutex;
  bool done = false;
  bool held = false;
  int refusal = 0;
  bool givenUp = false;
};

void WaitInThread(const std::shared_ptr<Waiting>& state, int fd, int tell) {
  std::thread([state, fd, tell] {
    int result;
    while ((result = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    const int refusal = result == 0 ? 0 : errno;
    {
      const std::lock_guard lock(state->mutex);
      state->done = true;
      state->held = result == 0;
      state->refusal = refusal;
      if (state->givenUp || !state->held) ::close(fd);
    }
    const char c = 1;
    [[maybe_unused]] auto n = ::send(tell, &c, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    ::close(tell);
  }).detach();
}

// Until the thread tells, the wait runs out, or a close is asked for.
void AwaitEnd(int told, std::chrono::milliseconds wait) {
  const auto end = std::chrono::steady_clock::now() + wait;
  const int heard = TerminateHeardFd();
  pollfd fds[2] = {{told, POLLIN, 0}, {heard, POLLIN, 0}};
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    const int n = ::poll(fds, heard >= 0 ? 2 : 1, int(std::min<long long>(left.count(), 1 << 30)));
    if (n > 0 || (n < 0 && errno != EINTR)) return;
  }
}

}  // namespace

std::chrono::milliseconds LockWaitLimit() { return std::chrono::milliseconds(waitLimitMs.load()); }
void SetLockWaitLimit(std::chrono::milliseconds limit) { waitLimitMs = limit.count(); }

LockOutcome WaitForLock(int fd, std::chrono::milliseconds wait) {
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return LockOutcome::Held;
  int refusal = errno;
  int ends[2];
  if (refusal != EWOULDBLOCK || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
    if (refusal == EWOULDBLOCK) refusal = errno;
    ::close(fd);
    errno = refusal;
    return refusal == EWOULDBLOCK ? LockOutcome::Busy : LockOutcome::Unavailable;
  }
  auto state = std::make_shared<Waiting>();
  WaitInThread(state, fd, ends[1]);
  AwaitEnd(ends[0], wait);
  ::close(ends[0]);
  const std::lock_guard lock(state->mutex);
  if (state->done) {
    if (state->held) return LockOutcome::Held;
    errno = state->refusal;
    return LockOutcome::Unavailable;
  }
  state->givenUp = true;  // the thread closes the file once its wait ends
  errno = EWOULDBLOCK;
  return LockOutcome::Busy;
}

FileLock::Outcome FileLock::Take(const QString& path, std::chrono::milliseconds wait) {
  Release();
  refusal_.clear();
  const QByteArray name = QFile::encodeName(path);
  // A link planted in the lock's place is not followed: the lock makes no file elsewhere.
  int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  // Whatever the maker's umask, every user may open it to wait on it (only its owner can change it).
  struct stat made;
  if (fd >= 0 && ::fstat(fd, &made) == 0 && (made.st_mode & 0044) != 0044)
    ::fchmod(fd, (made.st_mode & 07777) | 0044);
  int refused = fd < 0 ? errno : 0;
  if (fd < 0) fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);  // another user's
  if (fd < 0 && errno != ENOENT) refused = errno;
  // Only a file of its own holds the lock: a pipe or a device in its place is left alone.
  bool plain = true;
  if (struct stat opened; fd >= 0 && (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode))) {
    ::close(fd);
    fd = -1;
    plain = false;
  }
  const Outcome taken = fd < 0 ? Outcome::Unavailable : WaitForLock(fd, wait);
  if (taken == Outcome::Held) fd_ = fd;
  if (fd >= 0) refused = errno;  // the kernel's refusal of the lock itself
  if (taken == Outcome::Unavailable)
    refusal_ = plain && refused == ELOOP ? QStringLiteral("it is a symbolic link, which is not followed")
                                         : RefusalCause(path, FileUse::Write, refused);
  return taken;
}

void FileLock::Release() {
  if (fd_ >= 0) ::close(fd_);  // closing lets the lock go
  fd_ = -1;
}

}  // namespace platform
