// A word from a worker thread to the thread of a window: the window hears it from its event loop,
// so it never waits for the worker.
#pragma once
#include <QObject>
#include <functional>
#include <memory>

namespace platform {

class ThreadBell : public QObject {
 public:
  // `heard` runs on this object's thread after one ring or more (rings meanwhile are heard as one).
  ThreadBell(std::function<void()> heard, QObject* parent = nullptr);
  ~ThreadBell() override;
  // False where the kernel gave no descriptor to ring by: a ring is then never heard.
  bool Rings() const;
  // Rings from any thread; a ring after the bell went rings nothing.
  std::function<void()> Ringer() const;

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace platform
