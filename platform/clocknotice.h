// The kernel's word that the wall clock was set: by hand, by a time server, or on waking from
// sleep. A program that follows the clock then waits for the next minute and this word, and never
// has to look at the clock in between. The time itself is always read from platform/clock.
#pragma once
#include <QObject>

class QSocketNotifier;

namespace platform {

class ClockSetNotice : public QObject {
  Q_OBJECT
 public:
  explicit ClockSetNotice(QObject* parent = nullptr);
  ~ClockSetNotice() override;
  // False where the kernel gives no such word: the caller must then look at the clock itself.
  bool Active() const { return fd_ >= 0; }

 signals:
  void ClockSet();

 private:
  bool Arm();
  void Read();

  int fd_ = -1;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace platform
