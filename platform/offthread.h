// Work done on a thread of its own while the caller's window goes on: it repaints and takes keys
// meanwhile, and hears of the end from its event loop.
#pragma once
#include <QObject>
#include <functional>
#include <memory>

namespace platform {

class OffThread : public QObject {
 public:
  // `work` runs on a thread of its own; `ended` then runs on this object's thread, from its event
  // loop, once; never when this object went first.
  OffThread(std::function<void()> work, std::function<void()> ended, QObject* parent = nullptr);
  ~OffThread() override;

  // Waits here for the work to end and runs `ended` now, unless it ran already: for a program that
  // ends and has no event loop left to hear it by.
  void Settle();

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
  std::function<void()> ended_;
  bool told_ = false;
  void Tell();
};

}  // namespace platform
