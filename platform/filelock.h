// An advisory lock that one process at a time holds on a file, whoever runs it: the kernel lets it
// go when its holder ends, however it ends, so a killed holder never leaves it taken.
#pragma once
#include <QString>
#include <chrono>

namespace platform {

class FileLock {
 public:
  enum class Outcome {
    Held,
    Busy,         // another holder kept it for the whole wait
    Unavailable,  // the lock file can neither be opened nor made (a folder that refuses new files)
  };

  FileLock() = default;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock() { Release(); }

  // Takes the lock of the file at path, made when missing and readable by every user, so that the
  // programs of another login sharing the folder wait on it too. A holder is waited for at most
  // `wait`; the wait ends the moment it lets go.
  Outcome Take(const QString& path, std::chrono::milliseconds wait);
  void Release();
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace platform
