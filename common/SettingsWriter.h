// The settings writes of a window's close or Save, whose wait for the settings file's lock never
// holds the window up: it repaints and takes keys meanwhile, and shows that it waits.
#pragma once
#include <QObject>
#include <deque>
#include <functional>
#include <memory>

class QCloseEvent;
class QLabel;
class QWidget;

namespace platform {
class IniLock;
class OffThread;
}  // namespace platform

namespace common {

class SettingsWriter : public QObject {
 public:
  explicit SettingsWriter(QWidget* window);
  ~SettingsWriter() override;

  // Runs `writes` (the writes of one close or one Save, gathered in one SettingsChanges where it
  // can) once the settings file's lock is had, or once another program kept it for the whole wait;
  // every write in it then goes at once, or gives up at once. Where no other program holds the
  // lock, `writes` runs now. What is asked meanwhile runs after it, in order.
  void Run(std::function<void()> writes);
  // The same for writes that come later, after another wait of the window's: `then` gets the lock
  // (or the wait that found it kept), which lasts for as long as a copy of it is kept.
  using Lock = std::shared_ptr<const void>;
  void Hold(std::function<void(const Lock&)> then);

  // For a closeEvent: true when the close may go on, `writes` done. Otherwise the close waits: the
  // event is refused, the window stays as it is, and it is closed again once `writes` ran. A close
  // asked for from outside (EndingOnRequest) never waits: the lock's wait gives up at once then.
  // Without `writes`, the close waits only for the writes asked for before it.
  bool CloseMayEnd(QCloseEvent* event, std::function<void()> writes);

  bool Waiting() const { return wait_ != nullptr; }

 private:
  void RunQueued(const Lock& lock);
  void ShowWaiting(bool waiting);

  QWidget* window_;
  std::deque<std::function<void(const Lock&)>> queued_;
  platform::OffThread* wait_ = nullptr;
  QLabel* notice_ = nullptr;
  bool closing_ = false;       // a close waits for its writes
  bool closeWritten_ = false;  // they ran: the close may end
  bool settling_ = false;
};

}  // namespace common
