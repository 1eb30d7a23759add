#include "platform/lockwait.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <thread>

namespace platform {

// The waiting thread and the waiter share this; whichever lets go last closes the eventfd, so a
// waiter gone first never has its descriptor reused under the thread's last write.
struct LockWait::Shared {
  int fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  std::unique_ptr<FileLock> lock = std::make_unique<FileLock>();
  FileLock::Outcome outcome = FileLock::Outcome::Unavailable;
  ~Shared() {
    if (fd >= 0) ::close(fd);
  }
};

LockWait::LockWait(const QString& path, std::chrono::milliseconds wait, Ended ended, QObject* parent)
    : QObject(parent), shared_(std::make_shared<Shared>()), ended_(std::move(ended)) {
  if (shared_->fd < 0) {  // no descriptor to hear the thread by: the wait holds the caller up instead
    shared_->outcome = shared_->lock->Take(path, wait);
    QMetaObject::invokeMethod(
        this, [this] { ended_(std::move(shared_->lock), shared_->outcome); }, Qt::QueuedConnection);
    return;
  }
  auto* heard = new QSocketNotifier(shared_->fd, QSocketNotifier::Read, this);
  connect(heard, &QSocketNotifier::activated, this, [this, heard] {
    heard->setEnabled(false);
    eventfd_t value;
    ::eventfd_read(shared_->fd, &value);
    ended_(std::move(shared_->lock), shared_->outcome);
  });
  // Written before the thread starts, read after its eventfd write: the write orders them.
  std::thread([shared = shared_, path, wait] {
    shared->outcome = shared->lock->Take(path, wait);
    ::eventfd_write(shared->fd, 1);
  }).detach();
}

LockWait::~LockWait() = default;

}  // namespace platform
