// One running process of a program takes in what later starts of the same program bring: the
// message windows share one process and one connection to the X server, however many messages
// come. The hand-over point is an abstract local socket named after the program, its program
// folder and the user; only processes of the same user may give or take.
#pragma once
#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

namespace platform {

class HandOverPoint {
 public:
  // Takes the program's hand-over point; none when another process holds it.
  static std::unique_ptr<HandOverPoint> Take(const QString& program);
  // The point of a process that held it before it started itself anew (exec) on the same socket.
  static std::unique_ptr<HandOverPoint> Adopt(int fd);
  ~HandOverPoint();  // frees the point at once: the next start takes it
  HandOverPoint(const HandOverPoint&) = delete;
  HandOverPoint& operator=(const HandOverPoint&) = delete;

  // Readable when a hand-over waits (for a socket notifier, or `Wait`).
  int fd() const { return fd_; }
  bool Wait(int ms) const;
  // The bytes of a waiting hand-over, confirmed to the process that brought them; none when none
  // waits or the hand-over failed (the bringer then tries again).
  std::optional<QByteArray> Accept();

 private:
  explicit HandOverPoint(int fd) : fd_(fd) {}
  int fd_;
};

enum class HandOverResult {
  Taken,    // the holder confirmed the bytes
  NoTaker,  // no process holds the point, or the one that held it is ending: take it
  Foreign,  // the name is held by a process of another user: keep the bytes
};

// Gives the bytes to the process that holds the program's hand-over point.
HandOverResult HandOver(const QString& program, const QByteArray& bytes);

// The most a hand-over carries.
constexpr qint64 kLongestHandOver = qint64(64) << 20;

}  // namespace platform
