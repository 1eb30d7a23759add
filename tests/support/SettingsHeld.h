// Another program stopped amid its settings write (SIGSTOP) holds the settings file's lock while a
// window closes or saves: how long the window waited, whether it went on meanwhile, what it said.
#pragma once
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <chrono>
#include <functional>

#include "platform/filelock.h"
#include "tests/support/StoppedHolder.h"

namespace harness {

class SettingsHeld {
 public:
  // The lock's wait shortened, so that a test waits it out in a moment.
  static constexpr int kLimitMs = 1200;

  explicit SettingsHeld(const QString& programFolder) : holder_(programFolder) {
    platform::SetLockWaitLimit(std::chrono::milliseconds(kLimitMs));
  }
  ~SettingsHeld() {
    holder_.End();
    platform::SetLockWaitLimit(std::chrono::seconds(10));
  }
  SettingsHeld(const SettingsHeld&) = delete;
  SettingsHeld& operator=(const SettingsHeld&) = delete;

  bool Stopped() const { return holder_.Stopped(); }
  void LetGo() { holder_.End(); }

 private:
  StoppedHolder holder_;
};

// What a window did while its close or Save waited.
struct Waited {
  qint64 ms = 0;       // from the command to its end
  qint64 heldUp = 0;   // how long the command itself held the window's thread
  int turns = 0;       // turns of the event loop meanwhile, each at least 20 ms apart
  qint64 meanwhileAt = -1;  // when `meanwhile` ran, from the command
  bool ended = false;
};

// Runs `command` and then the event loop until `ended` holds (at most `withinMs`), running `meanwhile`
// once a few turns in, while the wait is certainly under way.
inline Waited WaitLive(const std::function<void()>& command, const std::function<bool()>& ended, int withinMs,
                       const std::function<void()>& meanwhile = {}) {
  Waited w;
  QElapsedTimer clock;
  clock.start();
  command();
  w.heldUp = clock.elapsed();
  QTimer turn;
  QObject::connect(&turn, &QTimer::timeout, [&] {
    if (++w.turns == 20 && meanwhile) {
      w.meanwhileAt = clock.elapsed();
      meanwhile();
    }
  });
  turn.start(20);
  w.ended = QTest::qWaitFor(ended, withinMs);
  w.ms = clock.elapsed();
  return w;
}

// The window went on while the command waited: the command itself returned well before a wait for
// the lock could have run out (a busy machine may take a while over the command's own work), and the
// event loop kept turning.
inline void ExpectStayedLive(const Waited& w) {
  EXPECT_LT(w.heldUp, SettingsHeld::kLimitMs) << "the command holds the window's thread";
  EXPECT_GE(w.turns, 20);
}

// The other program let go of the file in `meanwhile`: the command ended soon after, well before
// a wait could have run out (it is timed from the let-go, which a busy machine may bring late).
inline void ExpectEndedOnceFree(const Waited& w) {
  ASSERT_GE(w.meanwhileAt, 0);
  EXPECT_LT(w.ms - w.meanwhileAt, SettingsHeld::kLimitMs) << "the wait ends the moment the file is free";
}

// A wait that ran out: one wait, no second, and words that name the settings file, say that another
// program writes it and what was not saved.
inline void ExpectToldHeld(const Waited& w, int limitMs, const QString& said, const QString& file,
                           const QString& lost) {
  EXPECT_GE(w.ms, limitMs);
  EXPECT_LT(w.ms, 2 * limitMs) << "one wait for the whole command";
  EXPECT_TRUE(said.contains(file)) << said.toStdString();
  EXPECT_TRUE(said.contains("Another program is writing the settings file")) << said.toStdString();
  EXPECT_TRUE(said.contains(lost)) << said.toStdString();
}

}  // namespace harness
