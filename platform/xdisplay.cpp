#include "platform/xdisplay.h"

#include <fcntl.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QByteArray>
#include <QtGlobal>

namespace platform {

DisplayAnswer AskDisplay() {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (!platform.isEmpty() && !platform.startsWith("xcb")) return DisplayAnswer::Takes;
  return AskXServer();
}

DisplayAnswer AskXServer() {
  // A server that refuses a client writes its reason, which the X library passes on to stderr; a
  // server that is not there has none. The reason is caught here rather than shown: at one try a
  // second it would fill the session's log while the server stays full. (Called before any thread
  // starts.)
  int reason[2] = {-1, -1};
  if (::pipe2(reason, O_CLOEXEC | O_NONBLOCK) != 0) reason[0] = reason[1] = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  const int saved = ::dup(STDERR_FILENO);
  if (reason[1] >= 0) ::dup2(reason[1], STDERR_FILENO);
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const int error = xcb_connection_has_error(connection);
  xcb_disconnect(connection);
  if (saved >= 0) ::dup2(saved, STDERR_FILENO);
  char said[256];
  const bool refused = reason[0] != reason[1] && ::read(reason[0], said, sizeof said) > 0;
  for (int fd : {saved, reason[0], reason[1] == reason[0] ? -1 : reason[1]})
    if (fd >= 0) ::close(fd);
  if (error == 0) return DisplayAnswer::Takes;
  return refused ? DisplayAnswer::Refuses : DisplayAnswer::None;
}

}  // namespace platform
