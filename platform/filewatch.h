// The kernel's word (inotify) that a file of a folder was written, in place or by a new file
// renamed over it, so a program waits for another program's change without reading the file again
// and again.
#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class QSocketNotifier;

namespace platform {

class FileWatch : public QObject {
  Q_OBJECT
 public:
  // Watches the folder, not the file: a file replaced by a rename is a new file, and a watch on the
  // old one would hear nothing more. Where the name is a symbolic link, the folder of the file it
  // names is watched too (of each link on the way), and a link changed to name another file is
  // followed there.
  FileWatch(const QString& folder, const QString& name, QObject* parent = nullptr);
  ~FileWatch() override;
  // False when the kernel refused the watch (too many watches, a folder it cannot watch): the
  // caller must then look at the file itself.
  bool Active() const { return fd_ >= 0; }

 signals:
  // The file was written and closed, made anew, or another file was renamed to its name. Several
  // writes read at one wake give one signal.
  void Changed();

 private:
  void Read();
  // Watches the folder of every file on the way from the name to the file it finally names.
  void WatchChain();

  int fd_ = -1;
  QString path_;
  QHash<int, QList<QByteArray>> names_;  // the names heard in each watched folder
  QSocketNotifier* notifier_ = nullptr;
};

// Tests: while refused, a new watch is not active, as when the kernel has no watch left to give.
void RefuseFileWatches(bool refuse);

}  // namespace platform
