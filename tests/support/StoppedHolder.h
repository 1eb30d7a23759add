// A child process that takes the advisory lock of a path (a folder, as a settings write does, or a
// lock file) and stops itself there (SIGSTOP), as a program stopped amid its write would.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QString>

namespace harness {

class StoppedHolder {
 public:
  explicit StoppedHolder(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    pid_ = ::fork();
    if (pid_ == 0) {
      const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
      if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
      ::raise(SIGSTOP);
      ::_exit(0);
    }
    int status = 0;
    stopped_ = pid_ > 0 && ::waitpid(pid_, &status, WUNTRACED) == pid_ && WIFSTOPPED(status);
  }
  ~StoppedHolder() { End(); }
  StoppedHolder(const StoppedHolder&) = delete;
  StoppedHolder& operator=(const StoppedHolder&) = delete;

  bool Stopped() const { return stopped_; }
  // Lets it go on, which ends it and frees the lock.
  void End() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGCONT);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  bool stopped_ = false;
};

}  // namespace harness
