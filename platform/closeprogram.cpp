#include "platform/closeprogram.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <memory>

namespace platform {
namespace {

// The path the kernel reports for a process started from this file.
QString ResolvedPath(const QString& executable) {
  const QFileInfo info(executable);
  if (const QString canonical = info.canonicalFilePath(); !canonical.isEmpty()) return canonical;
  const QString folder = info.absoluteDir().canonicalPath();
  return folder.isEmpty() ? QString() : folder + "/" + info.fileName();
}

QByteArray ProcFile(pid_t pid, const char* name) {
  return "/proc/" + QByteArray::number(pid) + "/" + name;
}

// Real and effective user both ours: a process another user runs, or one running with other
// rights, is never ours to end.
bool SameUser(pid_t pid) {
  QFile status(QString::fromLatin1(ProcFile(pid, "status")));
  if (!status.open(QIODevice::ReadOnly)) return false;
  for (QByteArray line; !(line = status.readLine()).isEmpty();) {
    if (!line.startsWith("Uid:")) continue;
    const QList<QByteArray> ids = line.mid(4).simplified().split(' ');
    const QByteArray me = QByteArray::number(::getuid());
    return ids.size() >= 2 && ids[0] == me && ids[1] == me;
  }
  return false;
}

QByteArray ExecutableOf(pid_t pid) {
  QByteArray target(4096, '\0');
  const ssize_t n = ::readlink(ProcFile(pid, "exe").constData(), target.data(), target.size());
  return n > 0 && n < target.size() ? target.left(n) : QByteArray();
}

bool Matches(pid_t pid, const QByteArray& path) {
  if (pid == ::getpid() || !SameUser(pid)) return false;
  const QByteArray exe = ExecutableOf(pid);
  return exe == path || exe == path + " (deleted)";
}

// One process to close. A pidfd pins the very process that was matched, so a signal can never reach
// another one that got its id after it ended; ended() also holds for a zombie nobody has reaped.
class Sibling {
 public:
  Sibling(pid_t pid, const QByteArray& path) : pid_(pid) {
    fd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (fd_ < 0 && errno == ESRCH)
      pid_ = 0;  // ended meanwhile
    else if (!Matches(pid, path))
      Drop();  // it ended and its id went to another process before it was pinned
  }
  ~Sibling() { Drop(); }
  Sibling(const Sibling&) = delete;
  Sibling& operator=(const Sibling&) = delete;

  bool valid() const { return pid_ > 0; }
  int fd() const { return fd_; }

  void signal(int sig) const {
    if (fd_ >= 0)
      ::syscall(SYS_pidfd_send_signal, fd_, sig, nullptr, 0);
    else
      ::kill(pid_, sig);
  }

  bool ended() const {
    if (fd_ >= 0) {
      pollfd p{fd_, POLLIN, 0};
      return ::poll(&p, 1, 0) > 0;
    }
    // Without pidfds (an old kernel): gone, or a zombie.
    QFile stat(QString::fromLatin1(ProcFile(pid_, "stat")));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close < 0 || text.mid(close + 2, 1) == "Z";
  }

 private:
  void Drop() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    pid_ = 0;
  }
  pid_t pid_;
  int fd_ = -1;
};

}  // namespace

std::vector<pid_t> ProcessesRunning(const QString& executable) {
  std::vector<pid_t> found;
  const QByteArray path = QFile::encodeName(ResolvedPath(executable));
  if (path.isEmpty()) return found;
  for (const QString& entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool number = false;
    const pid_t pid = entry.toInt(&number);
    if (number && pid > 0 && Matches(pid, path)) found.push_back(pid);
  }
  return found;
}

int CloseProcessesRunning(const QString& executable, int waitMs) {
  const QByteArray path = QFile::encodeName(ResolvedPath(executable));
  std::vector<std::unique_ptr<Sibling>> siblings;
  for (pid_t pid : ProcessesRunning(executable)) {
    auto sibling = std::make_unique<Sibling>(pid, path);
    if (!sibling->valid()) continue;
    sibling->signal(SIGTERM);
    siblings.push_back(std::move(sibling));
  }

  // Blocks the calling thread, as the close of the original design did, but wakes the moment the
  // last one ends, so a program that closes at once costs no more than its own closing.
  QElapsedTimer clock;
  clock.start();
  auto running = [&] {
    std::erase_if(siblings, [](const auto& s) { return s->ended(); });
    return !siblings.empty();
  };
  while (running() && clock.elapsed() < waitMs) {
    std::vector<pollfd> fds;
    for (const auto& s : siblings)
      if (s->fd() >= 0) fds.push_back({s->fd(), POLLIN, 0});
    const int slice = static_cast<int>(std::min<qint64>(waitMs - clock.elapsed(), 20));
    ::poll(fds.data(), fds.size(), std::max(slice, 0));
  }

  for (const auto& s : siblings) s->signal(SIGKILL);
  return static_cast<int>(siblings.size());
}

}  // namespace platform
