/*
 * Queues settings writes and runs them under the settings file's lock. Hold first tries the lock
 * without waiting; where another program holds it, Hold starts a single background wait, and that
 * wait's finish runs, with one shared lock, every write queued in the meantime. A notice covers
 * the window's foot once a wait lasts 300 ms. CloseMayEnd turns a close into one queued write and
 * refuses the event until that write has run; the wait's finish then closes the window again,
 * which comes back into CloseMayEnd with closeWritten_ set.
 */
#include "common/SettingsWriter.h"

#include <QCloseEvent>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include "common/INIFunctions.h"
#include "platform/filelock.h"
#include "platform/inifile.h"
#include "platform/offthread.h"

namespace common {

SettingsWriter::SettingsWriter(QWidget* window) : QObject(window), window_(window) {}

SettingsWriter::~SettingsWriter() = default;

void SettingsWriter::Run(std::function<void()> writes) {
  Hold([writes = std::move(writes)](const Lock&) { writes(); });
}

void SettingsWriter::Hold(std::function<void(const Lock&)> then) {
  queued_.push_back(std::move(then));
  if (wait_) return;  // one wait at a time
  const QString file = SettingsFileNow();
  // A zero wait only probes the lock. When the lock is free, this lock object goes to the queue
  // and is released once its last shared copy drops.
  if (auto now = std::make_shared<const platform::IniLock>(file, std::chrono::milliseconds(0)); !now->Busy())
    return RunQueued(now);
  auto waited = std::make_shared<Lock>();
  wait_ = new platform::OffThread(
      [waited, file] { *waited = std::make_shared<const platform::IniLock>(file, platform::LockWaitLimit()); },
      [this, waited] {
        wait_->deleteLater();
        wait_ = nullptr;
        ShowWaiting(false);
        // The lock had, or the wait given up, serves every write queued meanwhile.
        RunQueued(*waited);
        waited->reset();  // kept on only by a write that comes later (Hold)
        // While settling_ is set, CloseMayEnd itself is driving the wait to its end and checks
        // closeWritten_ right after, so no second close is asked for here.
        if (closeWritten_ && !settling_) window_->close();
      },
      this);
  // A wait of a moment shows nothing.
  QTimer::singleShot(300, wait_, [this] { ShowWaiting(true); });
}

void SettingsWriter::RunQueued(const Lock& lock) {
  while (!queued_.empty()) {
    const auto then = std::move(queued_.front());
    queued_.pop_front();
    then(lock);
  }
}

bool SettingsWriter::CloseMayEnd(QCloseEvent* event, std::function<void()> writes) {
  // Without writes but with a wait running, an empty write is queued, so the close ends only after
  // the writes that were asked for before it.
  if (!writes && !wait_) return true;  // nothing to write, nothing written meanwhile
  if (!writes) writes = [] {};
  // closing_ keeps a repeated close during the same wait from queueing its writes a second time.
  if (!closing_) {
    closing_ = true;
    Run([this, writes = std::move(writes)] {
      writes();
      closeWritten_ = true;
    });
  }
  if (!closeWritten_ && wait_ && EndingOnRequest()) {
    settling_ = true;
    wait_->Settle();
    settling_ = false;
  }
  if (!closeWritten_) {
    event->ignore();
    return false;
  }
  // Both flags start over, so a later close of the same window queues its writes afresh.
  closing_ = closeWritten_ = false;
  return true;
}

void SettingsWriter::ShowWaiting(bool waiting) {
  if (!waiting) {
    delete std::exchange(notice_, nullptr);
    return;
  }
  if (notice_) return;
  notice_ = new QLabel(QStringLiteral("Waiting for another program to finish writing the settings file..."), window_);
  notice_->setObjectName(QStringLiteral("SettingsWait"));
  notice_->setAlignment(Qt::AlignCenter);
  notice_->setAutoFillBackground(true);
  notice_->setAttribute(Qt::WA_TransparentForMouseEvents);  // a click meant for what stands below goes there
  notice_->setStyleSheet(QStringLiteral("background: #ffffe1; color: black; border: 1px solid #808080;"));
  // The notice is 8 px taller than its text needs and spans the window's whole width along the
  // bottom edge.
  const int height = notice_->sizeHint().height() + 8;
  notice_->setGeometry(0, window_->height() - height, window_->width(), height);
  notice_->show();
  notice_->raise();
}

}  // namespace common
