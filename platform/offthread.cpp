#include "platform/offthread.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/threadbell.h"

namespace platform {

struct OffThread::Shared {
  std::mutex mutex;
  std::condition_variable doneChanged;
  bool done = false;
};

OffThread::OffThread(std::function<void()> work, std::function<void()> ended, QObject* parent)
    : QObject(parent), shared_(std::make_shared<Shared>()), ended_(std::move(ended)) {
  auto* bell = new ThreadBell([this] { Tell(); }, this);
  if (!bell->Rings()) {  // no way to hear the thread by: the work holds the caller up instead
    work();
    shared_->done = true;
    QMetaObject::invokeMethod(this, [this] { Tell(); }, Qt::QueuedConnection);
    return;
  }
  // What the work leaves is written before its ring and read after it: the ring orders them.
  std::thread([shared = shared_, work = std::move(work), ring = bell->Ringer()] {
    work();
    {
      const std::lock_guard lock(shared->mutex);
      shared->done = true;
    }
    shared->doneChanged.notify_all();
    ring();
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
