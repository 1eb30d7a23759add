// The messages sent in the current minute, kept in the program folder with each send, so that a
// Tavrino started again within that minute (after it was killed, say) does not show them twice.
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

namespace scheduler {

// The file beside the message line.
inline const QString kSentFile = "m.sent";

// A record as the user wrote it, its times and its field, in a few bytes whatever its length.
QByteArray SentKey(const QString& time, const QString& field);

class SentMinute {
 public:
  // The file in `folder`.
  void SetFolder(const QString& folder) { path_ = folder + "/" + kSentFile; }
  // One message sent in the minute that begins at `minuteAt` (milliseconds since the epoch): the
  // file holds that minute's sends only. False (errno saying why) when the file could not be
  // written: a start again within the minute then shows the message once more.
  bool Sent(qint64 minuteAt, const QByteArray& key);
  // The keys the file holds for that minute, each as often as it was sent; none for another minute
  // or an unreadable file. Later sends of that minute are added to them.
  QList<QByteArray> SentIn(qint64 minuteAt);

 private:
  QString path_;
  qint64 at_ = -1;  // the minute the file holds, as this process wrote or read it
};

}  // namespace scheduler
