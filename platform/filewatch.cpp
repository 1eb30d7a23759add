#include "platform/filewatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <cerrno>

#include "platform/links.h"

namespace platform {
namespace {
bool refused = false;
}  // namespace

void RefuseFileWatches(bool refuse) { refused = refuse; }

FileWatch::FileWatch(const QString& folder, const QString& name, QObject* parent)
    : QObject(parent), path_(folder + "/" + name) {
  if (refused) return;
  fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) return;
  WatchChain();
  if (names_.isEmpty()) {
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

void FileWatch::WatchChain() {
  // A write in place ends with the close; a replacement arrives by a rename into the folder, or is
  // made anew after the old one was removed (a link made again, say).
  const uint32_t mask = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_ONLYDIR;
  QHash<int, QList<QByteArray>> names;
  const QStringList chain = LinkChain(path_);
  for (const QString& file : chain) {
    const QFileInfo info(file);
    const int watch = ::inotify_add_watch(fd_, QFile::encodeName(info.path()).constData(), mask);
    // Without the name's own folder nothing is heard; a folder further on that cannot be watched
    // leaves the watch on the link.
    if (watch < 0 && file == chain.front()) break;
    if (watch >= 0) names[watch] << QFile::encodeName(info.fileName());
  }
  for (auto it = names_.cbegin(); it != names_.cend(); ++it)
    if (!names.contains(it.key())) ::inotify_rm_watch(fd_, it.key());
  names_ = names;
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
      else if (e->len > 0 && names_.value(e->wd).contains(QByteArray(e->name))) ours = true;
      at += ssize_t(sizeof(inotify_event)) + e->len;
    }
  }
  if (!ours) return;
  WatchChain();  // a link may name another file now
  emit Changed();
}

}  // namespace platform
