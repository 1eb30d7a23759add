/*
 * Turns SIGTERM and SIGINT into a call on the event loop. The handler only writes one byte to a
 * socket pair whose notifier runs the callback. It also sends a byte to a second pair that is
 * never drained, so that pair's read end stays readable.
 */
#include "platform/termsignal.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>

namespace platform {
namespace {
int pipeFds[2] = {-1, -1};
int heardFds[2] = {-1, -1};  // never read: it stays readable once a request came

// Only write and send are called here, and both are allowed in a signal handler; their results are
// ignored.
void Handler(int) {
  char c = 1;
  [[maybe_unused]] auto n = ::write(pipeFds[1], &c, 1);
  if (heardFds[1] >= 0) n = ::send(heardFds[1], &c, 1, MSG_DONTWAIT | MSG_NOSIGNAL);
}
}  // namespace

void OnTerminateRequest(std::function<void()> onTerm) {
  // A later call makes no new pairs but adds another notifier and callback on the same read end.
  if (pipeFds[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pipeFds) != 0) return;
  if (heardFds[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, heardFds) != 0) heardFds[0] = heardFds[1] = -1;
  auto* notifier = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [onTerm = std::move(onTerm)] {
    char c;
    // One byte is read per activation, so each signal is heard once.
    [[maybe_unused]] auto n = ::read(pipeFds[0], &c, 1);
    onTerm();
  });
  struct sigaction sa {};
  sa.sa_handler = Handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &sa, nullptr);
  ::sigaction(SIGINT, &sa, nullptr);
}

int TerminateHeardFd() { return heardFds[0]; }

}  // namespace platform
