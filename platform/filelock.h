// An advisory lock that one process at a time holds on a file, whoever runs it: the kernel lets it
// go when its holder ends, however it ends, so a killed holder never leaves it taken. Every lock of
// the suite is waited for by WaitForLock, with one limit.
#pragma once
#include <QString>
#include <chrono>

namespace platform {

enum class LockOutcome {
  Held,
  Busy,         // another holder kept it for the whole wait, or a close was asked for meanwhile
  Unavailable,  // the lock file can neither be opened nor made, or the kernel refused the lock
};

// How long a lock is waited for: 10 seconds (tests shorten it).
std::chrono::milliseconds LockWaitLimit();
void SetLockWaitLimit(std::chrono::milliseconds limit);

// Takes the exclusive lock of the open file, waiting for a holder at most `wait`; the wait ends the
// moment the holder lets go, and at once when the program is asked to close (SIGTERM), so a
// stopped holder never leaves a program deaf to it. Unless Held, fd is closed (at once, or by the
// waiting thread when the holder lets go at last) and errno says why.
LockOutcome WaitForLock(int fd, std::chrono::milliseconds wait);

class FileLock {
 public:
  using Outcome = LockOutcome;

  FileLock() = default;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock() { Release(); }

  // Takes the lock of the file at path, made when missing and readable by every user, so that the
  // programs of another login sharing the folder wait on it too. A holder is waited for at most
  // `wait`. When Unavailable, Refusal() says why in the system's words.
  Outcome Take(const QString& path, std::chrono::milliseconds wait);
  void Release();
  bool Held() const { return fd_ >= 0; }
  QString Refusal() const { return refusal_; }

 private:
  int fd_ = -1;
  QString refusal_;
};

}  // namespace platform
