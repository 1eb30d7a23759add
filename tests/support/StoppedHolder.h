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
      // Never waits for ever: a lock this very process still holds would hold both up.
      bool held = false;
      for (int tries = 0; fd >= 0 && !held && tries < 3000; ++tries) {
        held = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (!held) ::usleep(10000);
      }
      if (!held) ::_exit(1);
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
