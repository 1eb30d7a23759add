// Runs the program's event loop for a test, with a time-out, to see whether the program ends.
#pragma once
#include <QCoreApplication>
#include <QTimer>
#include <functional>

// Queues `act`, then runs the event loop: true when the program ended it within `ms`.
inline bool EndsTheProgram(const std::function<void()>& act, int ms = 3000) {
  bool timedOut = false;
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&timedOut] {
    timedOut = true;
    QCoreApplication::quit();
  });
  guard.start(ms);
  QTimer::singleShot(0, act);
  QCoreApplication::exec();
  return !timedOut;
}
