#include "platform/threadbell.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <QSocketNotifier>

namespace platform {

// The ringers and the bell share this; whichever lets go last closes the eventfd, so a bell gone
// first never has its descriptor reused under a late ring.
struct ThreadBell::Shared {
  int fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  ~Shared() {
    if (fd >= 0) ::close(fd);
  }
};

ThreadBell::ThreadBell(std::function<void()> heard, QObject* parent)
    : QObject(parent), shared_(std::make_shared<Shared>()) {
  if (shared_->fd < 0) return;
  auto* notifier = new QSocketNotifier(shared_->fd, QSocketNotifier::Read, this);
  connect(notifier, &QSocketNotifier::activated, this, [this, heard = std::move(heard)] {
    eventfd_t rings;
    if (::eventfd_read(shared_->fd, &rings) == 0) heard();
  });
}

ThreadBell::~ThreadBell() = default;

bool ThreadBell::Rings() const { return shared_->fd >= 0; }

std::function<void()> ThreadBell::Ringer() const {
  return [shared = shared_] {
    if (shared->fd >= 0) ::eventfd_write(shared->fd, 1);
  };
}

}  // namespace platform
