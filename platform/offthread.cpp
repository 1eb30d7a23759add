#include "platform/offthread.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform {

// The thread and the caller share this; whichever lets go last closes the eventfd, so a caller gone
// first never has its descriptor reused under the thread's last write.
struct OffThread::Shared {
  int fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  std::mutex mutex;
  std::condition_variable doneChanged;
  bool done = false;
  ~Shared() {
    if (fd >= 0) ::close(fd);
  }
};

OffThread::OffThread(std::function<void()> work, std::function<void()> ended, QObject* parent)
    : QObject(parent), shared_(std::make_shared<Shared>()), ended_(std::move(ended)) {
  if (shared_->fd < 0) {  // no descriptor to hear the thread by: the work holds the caller up instead
    work();
    shared_->done = true;
    QMetaObject::invokeMethod(this, [this] { Tell(); }, Qt::QueuedConnection);
    return;
  }
  auto* heard = new QSocketNotifier(shared_->fd, QSocketNotifier::Read, this);
  connect(heard, &QSocketNotifier::activated, this, [this, heard] {
    heard->setEnabled(false);
    eventfd_t value;
    ::eventfd_read(shared_->fd, &value);
    Tell();
  });
  // What the work leaves is written before its eventfd write and read after it: the write orders them.
  std::thread([shared = shared_, work = std::move(work)] {
    work();
    {
      const std::lock_guard lock(shared->mutex);
      shared->done = true;
    }
    shared->doneChanged.notify_all();
    ::eventfd_write(shared->fd, 1);
  }).detach();
}

OffThread::~OffThread() = default;

void OffThread::Settle() {
  std::unique_lock lock(shared_->mutex);
  shared_->doneChanged.wait(lock, [this] { return shared_->done; });
  lock.unlock();
  Tell();
}

void OffThread::Tell() {
  if (std::exchange(told_, true)) return;
  ended_();
}

}  // namespace platform
