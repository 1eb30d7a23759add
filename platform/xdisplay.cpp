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
  // The server's reason for a refusal goes to stderr at every try; one try a second would fill the
  // session's log while the server stays full. (Called before any thread starts.)
  const int saved = ::dup(STDERR_FILENO);
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null >= 0) ::dup2(null, STDERR_FILENO);
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const int error = xcb_connection_has_error(connection);
  xcb_disconnect(connection);
  if (saved >= 0) ::dup2(saved, STDERR_FILENO);
  for (int fd : {saved, null})
    if (fd >= 0) ::close(fd);
  if (error == 0) return DisplayAnswer::Takes;
  return error == XCB_CONN_CLOSED_PARSE_ERR ? DisplayAnswer::None : DisplayAnswer::Refuses;
}

}  // namespace platform
