#include "platform/handover.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <utility>

#include "platform/singleinstance.h"

namespace platform {
namespace {

// The holder's answer once it has the bytes, and the bringer's once it has heard it: a bringer
// that gave up waiting before the answer came shows its bytes itself, and the holder, which then
// hears nothing back, drops them. So a message is shown by one of the two, never by both.
constexpr char kTaken = 'k';
constexpr char kLetGo = 'g';

// An abstract socket name: nothing is left in a folder, and the name is free once its holder ends.
sockaddr_un Address(const QString& program, socklen_t* length) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray name = "handover-" + InstanceKey(program).toUtf8();
  const size_t size = std::min<size_t>(name.size(), sizeof address.sun_path - 1);
  std::memcpy(address.sun_path + 1, name.constData(), size);
  *length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + size);
  return address;
}

// Abstract names know no file permissions: the other end must be a process of this user.
bool SameUser(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

// The next blocking call on the socket waits until the deadline at most; false once it has passed.
bool WaitAtMost(int fd, const QDeadlineTimer& deadline) {
  const qint64 ms = deadline.remainingTime();
  if (ms == 0) return false;
  const timeval t{static_cast<time_t>(ms / 1000), static_cast<suseconds_t>(ms % 1000 * 1000)};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &t, sizeof t);
  return true;
}

bool SendAll(int fd, const char* data, qint64 size, const QDeadlineTimer& deadline) {
  while (size > 0) {
    if (!WaitAtMost(fd, deadline)) return false;
    const ssize_t n = ::send(fd, data, static_cast<size_t>(size), MSG_NOSIGNAL);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return false;
    data += n;
    size -= n;
  }
  return true;
}

bool ReceiveAll(int fd, char* data, qint64 size, const QDeadlineTimer& deadline) {
  while (size > 0) {
    if (!WaitAtMost(fd, deadline)) return false;
    const ssize_t n = ::recv(fd, data, static_cast<size_t>(size), 0);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return false;
    data += n;
    size -= n;
  }
  return true;
}

}  // namespace

ReceivedHandOver::ReceivedHandOver(ReceivedHandOver&& other) noexcept
    : connection_(std::exchange(other.connection_, -1)), bytes_(std::move(other.bytes_)) {}

ReceivedHandOver::~ReceivedHandOver() {
  if (connection_ >= 0) ::close(connection_);
}

bool ReceivedHandOver::Confirm() {
  const QDeadlineTimer deadline(kHandOverMSecs);
  char answer = 0;
  return connection_ >= 0 && SendAll(connection_, &kTaken, 1, deadline) &&
         ReceiveAll(connection_, &answer, 1, deadline) && answer == kLetGo;
}

std::unique_ptr<HandOverPoint> HandOverPoint::Take(const QString& program) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return nullptr;
  socklen_t length = 0;
  const sockaddr_un address = Address(program, &length);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 || ::listen(fd, 128) != 0) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<HandOverPoint>(new HandOverPoint(fd));
}

std::unique_ptr<HandOverPoint> HandOverPoint::Adopt(int fd) {
  if (fd < 0 || ::fcntl(fd, F_SETFD, FD_CLOEXEC) != 0) return nullptr;
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  return std::unique_ptr<HandOverPoint>(new HandOverPoint(fd));
}

HandOverPoint::~HandOverPoint() { ::close(fd_); }

bool HandOverPoint::Wait(int ms) const {
  pollfd p{fd_, POLLIN, 0};
  return ::poll(&p, 1, ms) > 0;
}

std::optional<ReceivedHandOver> HandOverPoint::Receive() {
  const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
  if (c < 0) return std::nullopt;
  // The bringer sends all at once; one that stops halfway gave up, and is not waited for longer.
  const QDeadlineTimer deadline(kHandOverMSecs);
  quint64 size = 0;
  if (SameUser(c) && ReceiveAll(c, reinterpret_cast<char*>(&size), sizeof size, deadline) &&
      size <= quint64(kLongestHandOver)) {
    QByteArray received(static_cast<qsizetype>(size), Qt::Uninitialized);
    if (ReceiveAll(c, received.data(), received.size(), deadline)) return ReceivedHandOver(c, std::move(received));
  }
  ::close(c);
  return std::nullopt;
}

HandOverResult HandOver(const QString& program, const QByteArray& bytes, QDeadlineTimer deadline) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return HandOverResult::NoTaker;
  socklen_t length = 0;
  const sockaddr_un address = Address(program, &length);
  HandOverResult result = HandOverResult::NoTaker;
  // A holder that takes in nothing fills its queue of waiting starts; the connect then waits too.
  if (WaitAtMost(fd, deadline) && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
    const quint64 size = static_cast<quint64>(bytes.size());
    char answer = 0;
    if (!SameUser(fd))
      result = HandOverResult::Foreign;
    else if (!SendAll(fd, reinterpret_cast<const char*>(&size), sizeof size, deadline) ||
             !SendAll(fd, bytes.constData(), bytes.size(), deadline) || !ReceiveAll(fd, &answer, 1, deadline))
      result = deadline.hasExpired() ? HandOverResult::Unconfirmed : HandOverResult::NoTaker;
    else if (answer == kTaken && SendAll(fd, &kLetGo, 1, deadline))
      result = HandOverResult::Taken;
  }
  ::close(fd);
  return result;
}

}  // namespace platform
