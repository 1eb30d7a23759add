#include "scheduler/SentMinute.h"

#include <QCryptographicHash>
#include <QFile>

#include "platform/atomicfile.h"
#include "platform/suitefile.h"

namespace scheduler {

QByteArray SentKey(const QString& time, const QString& field) {
  // The characters as they stand: a message of megabytes is not converted first.
  auto bytes = [](const QString& text) {
    return QByteArrayView(reinterpret_cast<const char*>(text.utf16()), text.size() * qsizetype(sizeof(char16_t)));
  };
  QCryptographicHash hash(QCryptographicHash::Sha1);
  hash.addData(bytes(time));
  hash.addData(QByteArrayView("\0\0", 2));
  hash.addData(bytes(field));
  return hash.result().toHex();
}

bool SentMinute::Sent(qint64 minuteAt, const QByteArray& key) {
  if (path_.isEmpty()) return true;
  if (minuteAt == at_ && platform::AppendToOwnFile(path_, key + "\r\n")) return true;
  // A new minute starts the file anew, whole, so no reader finds the last minute's sends in it.
  if (!platform::ReplaceOwnFile(path_, QByteArray::number(minuteAt) + "\r\n" + key + "\r\n")) return false;
  at_ = minuteAt;
  return true;
}

QList<QByteArray> SentMinute::SentIn(qint64 minuteAt) {
  if (path_.isEmpty()) return {};
  // Messages go out a second apart at the closest: a minute's file is a few kilobytes.
  const platform::SuiteFile file = platform::ReadSuiteFile(path_, platform::kSmallFileLimit);
  if (!file.Read()) return {};
  const QList<QByteArray> lines = file.bytes.split('\n');
  bool ok = false;
  if (lines.isEmpty() || lines.first().trimmed().toLongLong(&ok) != minuteAt || !ok) return {};
  at_ = minuteAt;
  QList<QByteArray> keys;
  for (qsizetype i = 1; i < lines.size(); ++i)
    if (const QByteArray key = lines[i].trimmed(); key.size() == 40) keys.append(key);
  return keys;
}

}  // namespace scheduler
