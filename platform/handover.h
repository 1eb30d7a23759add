// One running process of a program takes in what later starts of the same program bring: the
// message windows share one process and one connection to the X server, however many messages
// come. The hand-over point is an abstract local socket named after the program, its program
// folder and the user; only processes of the same user may give or take.
#pragma once
#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <memory>
#include <optional>

namespace platform {

// Bytes brought to the point and read, that the bringer still holds as its own until confirmed.
class ReceivedHandOver {
 public:
  ReceivedHandOver(int connection, QByteArray bytes) : connection_(connection), bytes_(std::move(bytes)) {}
  ReceivedHandOver(ReceivedHandOver&& other) noexcept;
  ReceivedHandOver& operator=(ReceivedHandOver&&) = delete;
  ~ReceivedHandOver();

  const QByteArray& bytes() const { return bytes_; }
  // Tells the bringer its bytes are taken and hears it let go of them: only then are they the
  // taker's alone. False when the bringer gave up waiting (it then shows them itself).
  bool Confirm();

 private:
  int connection_;
  QByteArray bytes_;
};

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
  // The bytes of a waiting hand-over, to be confirmed; none when none waits or it came damaged.
  std::optional<ReceivedHandOver> Receive();

 private:
  explicit HandOverPoint(int fd) : fd_(fd) {}
  int fd_;
};

enum class HandOverResult {
  Taken,        // the holder confirmed the bytes: they are its own now
  NoTaker,      // no process holds the point, or the one that held it is ending: take it
  Foreign,      // the name is held by a process of another user: keep the bytes
  Unconfirmed,  // the holder did not confirm in time (it hangs, or is busy): keep the bytes
};

// Gives the bytes to the process that holds the program's hand-over point, if it confirms them
// before the deadline.
HandOverResult HandOver(const QString& program, const QByteArray& bytes, QDeadlineTimer deadline);

// The most a hand-over carries.
constexpr qint64 kLongestHandOver = qint64(64) << 20;

// How long either side waits for the other: a holder that has not confirmed by then is taken to
// hang, and the bringer shows its bytes itself.
constexpr int kHandOverMSecs = 2000;

}  // namespace platform
