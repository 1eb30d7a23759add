#include "msgwin/ShownMessages.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "platform/atomicfile.h"
#include "platform/clock.h"
#include "platform/handover.h"
#include "platform/runtimefolder.h"
#include "platform/singleinstance.h"

namespace msgwin {
namespace {

// An entry is the moment its window closes, as a fixed-width number that is rewritten in place
// once the window shows, a line end, then the message line.
constexpr qsizetype kHeader = 21;

QByteArray Header(qint64 closesAt) { return QByteArray::number(closesAt).rightJustified(kHeader - 1, '0') + '\n'; }

// Named by when it was kept, so that the windows come back in the order they came.
bool IsEntry(const QString& name) {
  static const QRegularExpression entry(R"(^\d{13}-\d+-\d+$)");
  return entry.match(name).hasMatch();
}

}  // namespace

ShownMessages::ShownMessages(const QString& program)
    : folder_(platform::PrivateRuntimeFolder(platform::InstanceKey(program) + ".shown")) {}

std::vector<HeldMessage> ShownMessages::Left(qint64 now) const {
  std::vector<HeldMessage> left;
  if (folder_.isEmpty()) return left;
  const QDir dir(folder_);
  for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
    QFile file(dir.filePath(name));
    HeldMessage held{name, {}, 0};
    bool whole = IsEntry(name) && file.open(QIODevice::ReadOnly) && file.size() <= kHeader + platform::kLongestHandOver;
    if (whole) {
      const QByteArray header = file.read(kHeader);
      whole = header.size() == kHeader && header.endsWith('\n');
      if (whole) held.closesAt = header.chopped(1).toLongLong(&whole);
      held.line = file.readAll();
    }
    if (whole && (held.closesAt == 0 || held.closesAt > now)) left.push_back(std::move(held));
    else file.remove();  // its window would be gone by now, or it was never kept whole
  }
  return left;
}

HeldMessage ShownMessages::Keep(const QByteArray& line) {
  HeldMessage held{{}, line, 0};
  if (folder_.isEmpty()) return held;
  // Only the holder of the point writes here: a name no entry has yet stays free until written.
  QString name;
  do name = QString("%1-%2-%3").arg(platform::NowMSecs(), 13, 10, QChar('0')).arg(::getpid()).arg(next_++);
  while (QFile::exists(folder_ + "/" + name));
  if (platform::ReplaceFile(folder_ + "/" + name, Header(0) + line)) held.entry = name;
  return held;
}

void ShownMessages::Shown(HeldMessage& held, qint64 closesAt) const {
  held.closesAt = closesAt;
  if (held.entry.isEmpty()) return;
  const int fd = ::open(QFile::encodeName(folder_ + "/" + held.entry).constData(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return;
  const QByteArray header = Header(closesAt);
  [[maybe_unused]] const ssize_t n = ::pwrite(fd, header.constData(), header.size(), 0);
  ::close(fd);
}

void ShownMessages::Remove(const QString& entry) const {
  if (!entry.isEmpty()) QFile::remove(folder_ + "/" + entry);
}

void ShownMessages::Done() const {
  if (!folder_.isEmpty()) QDir().rmdir(folder_);
}

}  // namespace msgwin
