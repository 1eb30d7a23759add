#include "platform/lockwait.h"

#include "platform/offthread.h"

namespace platform {

// What the waiting thread took, handed to the window's thread when it ends.
struct LockWait::Shared {
  std::unique_ptr<FileLock> lock = std::make_unique<FileLock>();
  FileLock::Outcome outcome = FileLock::Outcome::Unavailable;
};

LockWait::LockWait(const QString& path, std::chrono::milliseconds wait, Ended ended, QObject* parent)
    : QObject(parent), shared_(std::make_shared<Shared>()), ended_(std::move(ended)) {
  new OffThread([shared = shared_, path, wait] { shared->outcome = shared->lock->Take(path, wait); },
                [this] { ended_(std::move(shared_->lock), shared_->outcome); }, this);
}

LockWait::~LockWait() = default;

}  // namespace platform
