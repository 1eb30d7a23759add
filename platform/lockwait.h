// Waiting for a FileLock while the caller's window goes on: it repaints and takes keys meanwhile.
#pragma once
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

#include "platform/filelock.h"

namespace platform {

class LockWait : public QObject {
 public:
  // `ended` runs on this object's thread, from its event loop, with the lock (held when the outcome
  // is Held) once the lock is taken or the wait ran out; never when this object went first.
  using Ended = std::function<void(std::unique_ptr<FileLock> lock, FileLock::Outcome outcome)>;
  LockWait(const QString& path, std::chrono::milliseconds wait, Ended ended, QObject* parent = nullptr);
  ~LockWait() override;

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
  Ended ended_;
};

}  // namespace platform
