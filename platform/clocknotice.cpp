#include "platform/clocknotice.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <cstdint>
#include <ctime>

namespace platform {

// A timer on the wall clock that is never meant to expire: the kernel cancels it whenever the
// clock is set, and the cancel is the word.
ClockSetNotice::ClockSetNotice(QObject* parent) : QObject(parent) {
  fd_ = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
  if (fd_ < 0) return;
  if (!Arm()) {
    ::close(fd_);
    fd_ = -1;
    return;
  }
  notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &ClockSetNotice::Read);
}

ClockSetNotice::~ClockSetNotice() {
  delete notifier_;
  if (fd_ >= 0) ::close(fd_);
}

bool ClockSetNotice::Arm() {
  // A century ahead of the clock as this process sees it; a preloaded fake clock turns it into
  // the kernel's time, still far ahead.
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  itimerspec when{};
  when.it_value.tv_sec = now.tv_sec + time_t(100) * 365 * 24 * 3600;
  return ::timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr) == 0;
}

void ClockSetNotice::Read() {
  std::uint64_t expirations = 0;
  const ssize_t n = ::read(fd_, &expirations, sizeof expirations);
  if (n < 0 && errno == EAGAIN) return;
  // Cancelled by a set clock, or (a clock set a century ahead) expired: either way the clock moved,
  // and the timer must be armed again or it would stay readable and wake the program at once.
  const bool armed = Arm();
  if (!armed) {
    delete notifier_;
    notifier_ = nullptr;
    ::close(fd_);
    fd_ = -1;
  }
  emit ClockSet();
}

}  // namespace platform
