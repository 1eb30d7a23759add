#include "platform/filewatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <QFile>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>

namespace platform {
namespace {
bool refused = false;
}  // namespace

void RefuseFileWatches(bool refuse) { refused = refuse; }

FileWatch::FileWatch(const QString& folder, const QString& name, QObject* parent)
    : QObject(parent), name_(QFile::encodeName(name)) {
  if (refused) return;
  fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) return;
  // A write in place ends with the close; a replacement arrives by a rename into the folder, or is
  // made anew after the old one was removed (a link made again, say).
  const uint32_t mask = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_ONLYDIR;
  if (::inotify_add_watch(fd_, QFile::encodeName(folder).constData(), mask) < 0) {
    ::close(fd_);
    fd_ = -1;
    return;
  }
  notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &FileWatch::Read);
}

FileWatch::~FileWatch() {
  delete notifier_;
  if (fd_ >= 0) ::close(fd_);
}

void FileWatch::Read() {
  alignas(inotify_event) char buffer[16 * 1024];
  bool ours = false;
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      break;
    }
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
      // An overflowing queue lost events, perhaps ours.
      if (e->mask & IN_Q_OVERFLOW) ours = true;
      else if (e->len > 0 && std::strcmp(e->name, name_.constData()) == 0) ours = true;
      at += ssize_t(sizeof(inotify_event)) + e->len;
    }
  }
  if (ours) emit Changed();
}

}  // namespace platform
