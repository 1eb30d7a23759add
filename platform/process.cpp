#include "platform/process.h"

#include <errno.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSocketNotifier>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/paths.h"

namespace platform {
namespace {

// A reader that stopped reading costs the feeder no more than this.
constexpr int kFeedSeconds = 30;

// Reaps the child once it ends and tells its status; where the kernel gives no handle on the
// process, a thread of its own waits for it, and nothing is told.
void Watch(pid_t child, const ProgramEnded& ended) {
  const int handle = int(::syscall(SYS_pidfd_open, child, 0));
  if (handle < 0) {
    std::thread([child] {
      int status = 0;
      while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
    return;
  }
  auto* notifier = new QSocketNotifier(handle, QSocketNotifier::Read);
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, handle, child, ended] {
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) != child) return;
    notifier->setEnabled(false);
    notifier->deleteLater();
    ::close(handle);
    ended(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  });
}

// Everything is made ready before the fork: between it and the exec only calls that are safe in a
// copy of a process with threads run. The program is started twice removed, so it is no child of
// ours that would wait to be reaped, unless it is watched: then it is our child, reaped as it ends.
// `input` -1 leaves it our standard input.
bool Spawn(const QByteArray& path, const std::vector<QByteArray>& args, const QByteArray& folder, int input,
           const ProgramEnded& ended) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path.constData()));
  for (const QByteArray& arg : args) argv.push_back(const_cast<char*>(arg.constData()));
  argv.push_back(nullptr);
  const bool watched = bool(ended);
  const pid_t between = ::fork();
  if (between < 0) return false;
  if (between == 0) {
    const pid_t program = watched ? 0 : ::fork();
    if (program != 0) ::_exit(program < 0 ? 1 : 0);
    if ((input >= 0 && ::dup2(input, STDIN_FILENO) < 0) || ::chdir(folder.constData()) != 0) ::_exit(127);
    ::execv(path.constData(), argv.data());
    ::_exit(127);
  }
  if (watched) {
    Watch(between, ended);
    return true;
  }
  int status = 0;
  while (::waitpid(between, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Writes the bytes on a thread of its own and ends the connection; a reader that went away is no
// signal to this process.
void Feed(int fd, QByteArray bytes) {
  std::thread([fd, bytes = std::move(bytes)] {
    const timeval limit{kFeedSeconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    for (qsizetype at = 0; at < bytes.size();) {
      const ssize_t n = ::send(fd, bytes.constData() + at, size_t(bytes.size() - at), MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      at += n;
    }
    ::close(fd);
  }).detach();
}

}  // namespace

bool StartProgram(const QString& name) {
  const QString path = InProgramFolder(name);
  if (!QFileInfo(path).isExecutable()) return false;
  return QProcess::startDetached(path, {}, ProgramFolder());
}

bool StartWatchedProgram(const QString& name, ProgramEnded ended) {
  if (!ended) return StartProgram(name);
  const QString path = InProgramFolder(name);
  if (!QFileInfo(path).isExecutable()) return false;
  return Spawn(QFile::encodeName(path), {}, QFile::encodeName(ProgramFolder()), -1, ended);
}

bool StartProgramFeeding(const QString& name, const QStringList& arguments, QByteArray input, ProgramEnded ended) {
  const QString path = InProgramFolder(name);
  if (!QFileInfo(path).isExecutable()) return false;
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
  std::vector<QByteArray> args;
  for (const QString& arg : arguments) args.push_back(QFile::encodeName(arg));
  // dup2 hands the program its end without the close-on-exec mark.
  const bool started = Spawn(QFile::encodeName(path), args, QFile::encodeName(ProgramFolder()), ends[1], ended);
  ::close(ends[1]);
  if (!started) {
    ::close(ends[0]);
    return false;
  }
  Feed(ends[0], std::move(input));
  return true;
}

std::optional<QByteArray> ReadFedInput(qint64 limit) {
  QByteArray bytes;
  char block[65536];
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return bytes;
    if (bytes.size() + n > limit) return std::nullopt;
    bytes.append(block, n);
  }
}

void EndAtOnce() {
  std::fflush(nullptr);
  std::_Exit(0);
}

}  // namespace platform
